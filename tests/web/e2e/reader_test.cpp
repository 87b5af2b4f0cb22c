// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The real page as a screen reader finds it, read from Chromium's own accessibility tree over
// the DevTools protocol: the board a group "Lampenring" with its seven lamps as toggle buttons
// "Lampe 1" to "Lampe 7" whose pressed state is their light, the task text and "Ende"; a
// reader's press (the element's click, as a reader's default action does it) presses; the
// message is an alert dialog with its title and text; the pattern disc's lamps are shown but
// not pressable. Played on the plain page and on the one with Asyncify's checks, where a press
// that opens a message on a path the list leaves out fails.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/BrowserSession.h"
#include "support/Layout.h"
#include "support/Places.h"

namespace {

using testing_support::BrowserSession;
using testing_support::Point;
using testing_support::StaticServer;

constexpr int kViewportWidth = 1280;
constexpr int kViewportHeight = 800;
constexpr Point kBoard = {(kViewportWidth - 610) / 2, (kViewportHeight - 560) / 2};

// A node of the accessibility tree as a reader is told of it.
struct Node {
  std::string role;
  std::string name;
  std::string description;
  std::optional<bool> pressed;
  bool disabled = false;
  bool focused = false;
  bool focusable = false;
  int dom = 0;  // its backend DOM node, for a press
  std::vector<std::string> children;
  std::string id;
};

std::optional<bool> Tristate(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>() == "true";
  if (value.is_boolean()) return value.get<bool>();
  return std::nullopt;
}

class ReaderTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    browser_.Navigate(server_.Url(GetParam()));
    ASSERT_TRUE(browser_.WaitFor("return window.__lampenringFirstPaint || 0;").is_number())
        << "the board was never painted";
    browser_.DevTools("Accessibility.enable", nlohmann::json::object());
  }
  void TearDown() override {
    EXPECT_EQ(browser_.TakeErrors(), std::vector<std::string>{}) << "the page's scripts failed";
  }

  // The whole tree, what is not ignored, by id; the ids in the tree's order.
  std::vector<Node> Tree() {
    const nlohmann::json nodes =
        browser_.DevTools("Accessibility.getFullAXTree", nlohmann::json::object())["nodes"];
    std::vector<Node> tree;
    for (const nlohmann::json& n : nodes) {
      Node node;
      node.id = n.value("nodeId", "");
      if (n.value("ignored", false)) {
        // An ignored node's children are its parent's, as a reader sees them.
        node.role = "";
      } else {
        node.role = n["role"].value("value", "");
      }
      if (n.contains("name")) node.name = n["name"].value("value", "");
      if (n.contains("description")) node.description = n["description"].value("value", "");
      node.dom = n.value("backendDOMNodeId", 0);
      for (const nlohmann::json& c : n.value("childIds", nlohmann::json::array()))
        node.children.push_back(c.get<std::string>());
      for (const nlohmann::json& p : n.value("properties", nlohmann::json::array())) {
        const std::string what = p.value("name", "");
        const nlohmann::json value = p["value"].value("value", nlohmann::json());
        if (what == "pressed") node.pressed = Tristate(value);
        if (what == "disabled") node.disabled = value == true;
        if (what == "focused") node.focused = value == true;
        if (what == "focusable") node.focusable = value == true;
      }
      tree.push_back(node);
    }
    return tree;
  }

  static const Node* Find(const std::vector<Node>& tree, const std::string& id) {
    for (const Node& n : tree) {
      if (n.id == id) return &n;
    }
    return nullptr;
  }

  // What a reader finds below `top`, in reading order, ignored nodes passed through.
  static std::vector<Node> Below(const std::vector<Node>& tree, const Node& top) {
    std::vector<Node> found;
    for (const std::string& id : top.children) {
      const Node* child = Find(tree, id);
      if (child == nullptr) continue;
      if (!child->role.empty()) found.push_back(*child);
      // A button is read whole: its words are its name.
      if (child->role == "button") continue;
      for (const Node& deeper : Below(tree, *child)) found.push_back(deeper);
    }
    return found;
  }

  // The items of the window a reader knows as `name` (a group), or nothing while it is not
  // there.
  std::optional<std::vector<Node>> Window(const std::string& name) {
    const std::vector<Node> tree = Tree();
    for (const Node& n : tree) {
      if (n.role == "group" && n.name == name) return Below(tree, n);
    }
    return std::nullopt;
  }

  // Polls until `ready` holds for the window's items; the last items seen.
  template <typename Ready>
  std::vector<Node> WaitForWindow(const std::string& name, Ready ready) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<std::vector<Node>> items;
    while (true) {
      items = Window(name);
      if (items && ready(*items)) return *items;
      if (std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return items.value_or(std::vector<Node>{});
  }

  static std::vector<Node> Lamps(const std::vector<Node>& items) {
    std::vector<Node> lamps;
    for (const Node& n : items) {
      if (n.name.starts_with("Lampe ")) lamps.push_back(n);
    }
    return lamps;
  }
  static std::set<std::string> Lit(const std::vector<Node>& items) {
    std::set<std::string> lit;
    for (const Node& n : Lamps(items)) {
      if (n.pressed == true) lit.insert(n.name);
    }
    return lit;
  }

  // A reader's press: its default action on the node is the element's click.
  void Press(const Node& node) {
    ASSERT_NE(node.dom, 0) << node.name << " has no element";
    const nlohmann::json object =
        browser_.DevTools("DOM.resolveNode", {{"backendNodeId", node.dom}})["object"];
    browser_.DevTools("Runtime.callFunctionOn",
                      {{"objectId", object["objectId"]},
                       {"functionDeclaration", "function() { this.click(); }"}});
  }

  // The board's lamps lit on the screen, bit 0 for the first of kBoardLamps.
  unsigned LitOnScreen() {
    const testing_support::Screenshot shot = browser_.Shot();
    unsigned lit = 0;
    for (std::size_t i = 0; i < testing_support::kBoardLamps.size(); ++i) {
      const Point p = testing_support::kBoardLamps.at(i);
      if (shot.At(kBoard.x + p.x, kBoard.y + p.y) == testing_support::kLampOn) lit |= 1U << i;
    }
    return lit;
  }

  StaticServer server_{LAMPENRING_WEB_DIR};
  BrowserSession browser_{{kViewportWidth, kViewportHeight, 1}};
};

std::vector<std::string> Names(const std::vector<Node>& nodes) {
  std::vector<std::string> names;
  for (const Node& n : nodes) names.push_back(n.name);
  return names;
}

// The board and the pattern disc read and played as a reader does, from the first press to the
// pattern, the message between them heard.
TEST_P(ReaderTest, TheBoardThePatternAndTheMessageAsAReaderFindsAndPressesThem) {
  std::vector<Node> board = WaitForWindow(
      testing_support::kBoardTitle, [](const std::vector<Node>& items) { return !items.empty(); });
  std::string task;
  for (const Node& n : Tree()) {
    if (n.role == "group" && n.name == testing_support::kBoardTitle) task = n.description;
  }
  EXPECT_EQ(task, "Schalte mit sieben Klicks alle Lampen an!") << "the board's description";
  const std::vector<Node> lamps = Lamps(board);
  EXPECT_EQ(Names(lamps), (std::vector<std::string>{"Lampe 1", "Lampe 2", "Lampe 3", "Lampe 4",
                                                    "Lampe 5", "Lampe 6", "Lampe 7"}));
  for (const Node& lamp : lamps) {
    EXPECT_EQ(lamp.role, "button") << lamp.name;
    EXPECT_EQ(lamp.pressed, false) << lamp.name << " is a toggle, off at the start";
    EXPECT_FALSE(lamp.disabled) << lamp.name;
  }
  std::vector<std::string> texts;
  std::vector<std::string> buttons;
  for (const Node& n : board) {
    if (n.role == "StaticText") texts.push_back(n.name);
    if (n.role == "button" && !n.pressed) buttons.push_back(n.name);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Schalte mit sieben", "Klicks alle Lampen an!"}));
  EXPECT_EQ(buttons, std::vector<std::string>{"Ende"});
  ASSERT_EQ(lamps.size(), 7U);

  // Lampe 1 switches itself and its neighbours, for the reader and on the screen alike.
  Press(lamps[0]);
  board = WaitForWindow(testing_support::kBoardTitle,
                        [](const std::vector<Node>& items) { return !Lit(items).empty(); });
  EXPECT_EQ(Lit(board), (std::set<std::string>{"Lampe 1", "Lampe 2", "Lampe 7"}));
  EXPECT_EQ(std::popcount(LitOnScreen()), 3);

  // Each of the others once: all seven lit, and the message opens as an alert dialog that says
  // its title and its words.
  for (std::size_t i = 1; i < lamps.size(); ++i) Press(lamps[i]);
  const auto message = [&]() -> std::optional<Node> {
    for (const Node& n : Tree()) {
      if (n.role == "dialog") return n;
    }
    return std::nullopt;
  };
  std::optional<Node> dialog;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(dialog = message()) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(dialog) << "no message";
  EXPECT_EQ(dialog->name, testing_support::kMessageTitle);
  EXPECT_EQ(dialog->description, testing_support::AllLitText(7));
  // The page below is out of a reader's reach while the message has it; the screen shows it.
  EXPECT_EQ(LitOnScreen(), 0b1111111U);
  // The message has the keyboard, on its button.
  const std::vector<Node> inMessage = Below(Tree(), *dialog);
  const Node* ok = nullptr;
  for (const Node& n : inMessage) {
    if (n.role == "button" && n.name == "OK") ok = &n;
  }
  ASSERT_NE(ok, nullptr) << "the message's OK";
  EXPECT_TRUE(ok->focused);
  Press(*ok);

  // The pattern stage: the disc's lamps say the pattern, but are not for pressing.
  const std::vector<Node> pattern =
      WaitForWindow("Muster", [](const std::vector<Node>& items) { return !items.empty(); });
  const std::vector<Node> shown = Lamps(pattern);
  EXPECT_EQ(Names(shown).size(), 7U) << "the pattern's lamps";
  int on = 0;
  for (const Node& lamp : shown) {
    EXPECT_EQ(lamp.role, "button") << lamp.name;
    EXPECT_TRUE(lamp.pressed.has_value()) << lamp.name << " says its state";
    EXPECT_TRUE(lamp.disabled) << lamp.name << " cannot be pressed";
    on += lamp.pressed == true ? 1 : 0;
  }
  EXPECT_GE(on, 1);
  EXPECT_LE(on, 5);
  bool again = false;
  for (const Node& n : pattern) again = again || (n.role == "button" && n.name == "neues Muster");
  EXPECT_TRUE(again) << "neues Muster is a button";
  EXPECT_EQ(Lit(WaitForWindow(testing_support::kBoardTitle,
                              [](const std::vector<Node>& items) { return Lit(items).empty(); })),
            std::set<std::string>{})
      << "the board is cleared";
  // A press on one of them does nothing: the pattern stays, the board stays dark.
  const std::set<std::string> before = Lit(pattern);
  ASSERT_FALSE(shown.empty());
  Press(shown.front());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Lit(Window("Muster").value_or(std::vector<Node>{})), before);
  EXPECT_EQ(Lit(Window(testing_support::kBoardTitle).value_or(std::vector<Node>{})),
            std::set<std::string>{});
}

// A reader's presses that come in one task of the page (two clicks on a lamp's element) are each
// a press, in order.
TEST_P(ReaderTest, QuickPressesOfAReaderAreEachCarriedOutInOrder) {
  const std::vector<Node> lamps = Lamps(WaitForWindow(
      testing_support::kBoardTitle, [](const std::vector<Node>& items) { return !items.empty(); }));
  ASSERT_EQ(lamps.size(), 7U);
  const nlohmann::json first =
      browser_.DevTools("DOM.resolveNode", {{"backendNodeId", lamps[0].dom}})["object"];
  browser_.DevTools("Runtime.callFunctionOn",
                    {{"objectId", first["objectId"]},
                     {"functionDeclaration",
                      "function() { for (let i = 0; i < 5; ++i) this.click(); "
                      "this.parentNode.children[1].click(); }"}});
  // Lampe 1 five times (once, as far as the lamps go), then Lampe 2: Lampe 3 and Lampe 7 lit.
  const std::vector<Node> board =
      WaitForWindow(testing_support::kBoardTitle, [](const std::vector<Node>& items) {
        return Lit(items) == std::set<std::string>{"Lampe 3", "Lampe 7"};
      });
  EXPECT_EQ(Lit(board), (std::set<std::string>{"Lampe 3", "Lampe 7"}));
}

// The keys play as before while the page's focus is on a reader's element, and the focus a
// reader is told of is the game's: it follows the game's, and a reader cannot put it elsewhere.
TEST_P(ReaderTest, TheFocusAReaderIsToldOfIsTheGamesAndKeysStillPlay) {
  const auto focused = [&](const std::vector<Node>& items) {
    std::string name;
    for (const Node& n : items) {
      if (n.focused) name = n.name;
    }
    return name;
  };
  browser_.Key("Tab");
  std::vector<Node> board =
      WaitForWindow(testing_support::kBoardTitle,
                    [&](const std::vector<Node>& items) { return focused(items) == "Lampe 1"; });
  EXPECT_EQ(focused(board), "Lampe 1") << "Tab gives Lampe 1 the focus";
  browser_.Key("ArrowDown");
  board = WaitForWindow(testing_support::kBoardTitle, [&](const std::vector<Node>& items) {
    return focused(items) == "Lampe 2";
  });
  EXPECT_EQ(focused(board), "Lampe 2") << "the arrow key moves it on";
  EXPECT_EQ(browser_.Run("return document.activeElement.textContent;"), "Lampe 2");

  // A reader that reads Lampe 5 (its browse mode moving there) cannot take the focus with it:
  // only the control with the game's focus takes the page's, and it stays there.
  const std::vector<Node> lamps = Lamps(board);
  ASSERT_EQ(lamps.size(), 7U);
  const nlohmann::json fifth =
      browser_.DevTools("DOM.resolveNode", {{"backendNodeId", lamps[4].dom}})["object"];
  browser_.DevTools(
      "Runtime.callFunctionOn",
      {{"objectId", fifth["objectId"]}, {"functionDeclaration", "function() { this.focus(); }"}});
  EXPECT_EQ(browser_.Run("return document.activeElement.textContent;"), "Lampe 2");
  for (const Node& lamp : Lamps(Window(testing_support::kBoardTitle).value_or(board))) {
    EXPECT_EQ(lamp.focusable, lamp.name == "Lampe 2") << lamp.name;
  }

  // Space on the element presses the game's focused lamp, once.
  browser_.Key(" ");
  board = WaitForWindow(testing_support::kBoardTitle,
                        [](const std::vector<Node>& items) { return !Lit(items).empty(); });
  EXPECT_EQ(Lit(board), (std::set<std::string>{"Lampe 1", "Lampe 2", "Lampe 3"}));
  EXPECT_EQ(std::popcount(LitOnScreen()), 3);
  EXPECT_EQ(focused(board), "Lampe 2");
}

// What a press changed, the disc that appeared and its pattern go to the page's polite live
// region, which a reader says whatever has the focus; F6 takes the page's focus, and a reader's,
// to "neues Muster" on the pattern disc, and back.
TEST_P(ReaderTest, PressesAndThePatternAreToldInALiveRegionAndF6TakesTheFocusAlong) {
  const auto news = [&] {
    return browser_
        .Run(R"(const n = document.getElementById('lampenring-news');
                return n ? n.getAttribute('aria-live') + ': ' + n.textContent : '';)")
        .get<std::string>();
  };
  const auto waitForNews = [&](const std::string& part) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (news().find(part) == std::string::npos && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return news();
  };
  browser_.Key("Tab");
  browser_.Key(" ");
  EXPECT_EQ(waitForNews("Lampe 7"), "polite: Lampe 1 an, Lampe 2 an und Lampe 7 an.");
  for (int lamp = 1; lamp < 7; ++lamp) {
    browser_.Key("Tab");
    browser_.Key(" ");
  }
  ASSERT_TRUE(browser_.WaitFor("return document.querySelector('dialog[open]') !== null;") == true)
      << "the all-lit message";
  browser_.Key("Enter");
  const std::string appeared = waitForNews("erschienen");
  EXPECT_NE(appeared.find("„Muster“ ist erschienen, F6 wechselt dorthin. Muster: Lampe "),
            std::string::npos)
      << appeared;

  // The innermost node that says it has the focus (the page's own says so too).
  const auto focusedName = [&] {
    std::string name;
    for (const Node& n : Tree()) {
      if (n.focused && n.role != "RootWebArea") name = n.name;
    }
    return name;
  };
  browser_.Key("F6");
  EXPECT_TRUE(browser_.WaitFor("return document.activeElement.textContent === 'neues Muster';") ==
              true)
      << "the page's focus on neues Muster";
  EXPECT_EQ(focusedName(), "neues Muster") << "and the reader's";
  browser_.Key("Tab");
  EXPECT_TRUE(browser_.WaitFor("return document.activeElement.textContent === 'Lampe 1';") == true)
      << "the pattern's lamps take the focus, in ring order";
  browser_.Key("F6");
  EXPECT_TRUE(browser_.WaitFor("return document.activeElement.textContent === 'Lampe 7';") == true)
      << "back on the board's lamp pressed last";
}

INSTANTIATE_TEST_SUITE_P(Pages, ReaderTest,
                         ::testing::Values("lampenring.html", "checked/lampenring.html"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "Page" : "CheckedPage");
                         });

}  // namespace
