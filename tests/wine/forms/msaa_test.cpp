// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The forms as a Windows screen reader reads them through MSAA: the object oleacc hands over for
// each window (AccessibleObjectFromWindow, which asks the window with WM_GETOBJECT), its
// children as AccessibleChildren lists them, their names, roles, states and places, a press
// through accDoDefaultAction, the events a reader's hook hears, and an object that outlives its
// form. Windows only: the other back ends' readers are tested by their own clients.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/GameFixture.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <ole2.h>
#include <oleacc.h>

#include "wine/probe/Msaa.h"

namespace {

using testing_support::DialogCloser;
using testing_support::Driver;
using testing_support::GameTest;

// A reference held, and let go of at the end.
class Object {
 public:
  Object() = default;
  explicit Object(IAccessible* held) : held_(held) {}
  ~Object() {
    if (held_ != nullptr) held_->Release();
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  IAccessible* operator->() const { return held_; }
  [[nodiscard]] IAccessible* get() const { return held_; }
  IAccessible** out() { return &held_; }

 private:
  IAccessible* held_ = nullptr;
};

// A control as a reader reads it.
struct Read {
  LONG id = 0;
  std::string name;
  LONG role = 0;
  LONG state = 0;
  RECT place{};
  std::string action;  // its default action, empty if it has none
};

std::string Name(IAccessible* object, LONG id) {
  BSTR name = nullptr;
  if (FAILED(object->get_accName(Child(id), &name))) return "(no name)";
  std::string utf8 = Utf8(name);
  SysFreeString(name);
  return utf8;
}

LONG Long(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible* object,
          LONG id) {
  VARIANT value;
  VariantInit(&value);
  if (FAILED((object->*get)(Child(id), &value)) || V_VT(&value) != VT_I4) return -1;
  return V_I4(&value);
}

Read ReadChild(IAccessible* object, LONG id) {
  Read read;
  read.id = id;
  read.name = Name(object, id);
  read.role = Long(&IAccessible::get_accRole, object, id);
  read.state = Long(&IAccessible::get_accState, object, id);
  LONG left = 0;
  LONG top = 0;
  LONG width = 0;
  LONG height = 0;
  if (SUCCEEDED(object->accLocation(&left, &top, &width, &height, Child(id)))) {
    read.place = {left, top, left + width, top + height};
  }
  BSTR action = nullptr;
  if (object->get_accDefaultAction(Child(id), &action) == S_OK) {
    read.action = Utf8(action);
    SysFreeString(action);
  }
  return read;
}

class MsaaTest : public GameTest {
 protected:
  // The application's title, as the game's own start sets it: the board is read under it.
  void SetUp() override {
    toolkit::Application->Title = "Lampenring";
    GameTest::SetUp();
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(started) || started == RPC_E_CHANGED_MODE);
  }
  void TearDown() override {
    GameTest::TearDown();
    toolkit::Application->Title.clear();
  }

  // A reader's press is carried out by the loop, a turn or a timer's tick later.
  template <class Done>
  static bool TurnUntil(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Driver().ProcessEvents();
      Sleep(5);
    }
    return true;
  }

  static HWND Window(toolkit::TForm& form) { return reinterpret_cast<HWND>(form.GetHandle()); }

  // What a reader gets for the window's client, as it asks for it.
  static void Take(toolkit::TForm& form, Object& object) {
    const HRESULT result =
        AccessibleObjectFromWindow(Window(form), static_cast<DWORD>(OBJID_CLIENT),
                                   __uuidof(IAccessible), reinterpret_cast<void**>(object.out()));
    ASSERT_EQ(result, S_OK);
    ASSERT_NE(object.get(), nullptr);
  }

  // The children in the order AccessibleChildren gives them, each read whole.
  static std::vector<Read> Children(IAccessible* object) {
    LONG count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    std::vector<VARIANT> ids(static_cast<std::size_t>(std::max(count, 0L)));
    LONG got = 0;
    EXPECT_EQ(AccessibleChildren(object, 0, count, ids.data(), &got), S_OK);
    EXPECT_EQ(got, count);
    std::vector<Read> children;
    for (LONG i = 0; i < got; ++i) {
      VARIANT& id = ids.at(static_cast<std::size_t>(i));
      EXPECT_EQ(V_VT(&id), VT_I4) << "child " << i << " is a simple element";
      if (V_VT(&id) == VT_I4) children.push_back(ReadChild(object, V_I4(&id)));
      VariantClear(&id);
    }
    return children;
  }

  static std::vector<Read> Lamps(const std::vector<Read>& children) {
    std::vector<Read> lamps;
    std::copy_if(children.begin(), children.end(), std::back_inserter(lamps),
                 [](const Read& c) { return c.name.starts_with("Lampe "); });
    return lamps;
  }

  // Which lamps a reader reads as lit, as a bit set: bit 0 for Lampe 1 ... bit 6 for Lampe 7.
  static unsigned LitAsRead(IAccessible* object) {
    unsigned lit = 0;
    for (const Read& lamp : Lamps(Children(object))) {
      if ((lamp.state & STATE_SYSTEM_CHECKED) != 0) {
        lit |= 1U << static_cast<unsigned>(std::stoi(lamp.name.substr(6)) - 1);
      }
    }
    return lit;
  }

  static RECT OnScreen(const toolkit::TControl& control) {
    const toolkit::TRect box = control.BoundsRect();
    POINT origin{box.left, box.top};
    ClientToScreen(Window(*control.Form()), &origin);
    return {origin.x, origin.y, origin.x + box.Width(), origin.y + box.Height()};
  }
};

void ExpectSame(const RECT& read, const RECT& expected, const std::string& what) {
  EXPECT_TRUE(read.left == expected.left && read.top == expected.top &&
              read.right == expected.right && read.bottom == expected.bottom)
      << what << " at " << read.left << "," << read.top << " - " << read.right << "," << read.bottom
      << ", not " << expected.left << "," << expected.top << " - " << expected.right << ","
      << expected.bottom;
}

TEST_F(MsaaTest, TheBoardReadsAsLampenringWithSevenToggleLampsItsTaskAndEnde) {
  Object board;
  Take(Board(), board);
  EXPECT_EQ(Name(board.get(), CHILDID_SELF), "Lampenring");
  EXPECT_EQ(Long(&IAccessible::get_accRole, board.get(), CHILDID_SELF), ROLE_SYSTEM_CLIENT);
  BSTR task = nullptr;
  ASSERT_EQ(board->get_accDescription(Child(CHILDID_SELF), &task), S_OK);
  EXPECT_EQ(Utf8(task), "Schalte mit sieben Klicks alle Lampen an!") << "the board says its task";
  SysFreeString(task);

  const std::vector<Read> children = Children(board.get());
  const std::vector<Read> lamps = Lamps(children);
  ASSERT_EQ(lamps.size(), 7U);
  const auto shapes = Board().Lamps();
  for (std::size_t i = 0; i < lamps.size(); ++i) {
    const Read& lamp = lamps[i];
    const std::string name = "Lampe " + std::to_string(i + 1);
    EXPECT_EQ(lamp.name, name) << "in ring order";
    EXPECT_EQ(lamp.role, ROLE_SYSTEM_CHECKBUTTON) << name;
    EXPECT_EQ(lamp.state & (STATE_SYSTEM_CHECKED | STATE_SYSTEM_READONLY | STATE_SYSTEM_INVISIBLE),
              0)
        << name << " is dark, pressable and shown: state " << std::hex << lamp.state;
    EXPECT_NE(lamp.state & STATE_SYSTEM_FOCUSABLE, 0) << name;
    EXPECT_EQ(lamp.action, "Drücken") << name;
    ExpectSame(lamp.place, OnScreen(*shapes.at(i)), name);
  }

  std::vector<std::string> texts;
  std::vector<std::string> buttons;
  for (const Read& child : children) {
    if (child.role == ROLE_SYSTEM_STATICTEXT) {
      texts.push_back(child.name);
      EXPECT_NE(child.state & STATE_SYSTEM_READONLY, 0) << child.name;
      EXPECT_EQ(child.action, "") << child.name << " is not pressed";
    }
    if (child.role == ROLE_SYSTEM_PUSHBUTTON) {
      buttons.push_back(child.name);
      EXPECT_EQ(child.action, "Drücken") << child.name;
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Schalte mit sieben", "Klicks alle Lampen an!"}));
  EXPECT_EQ(buttons, std::vector<std::string>{"Ende"});

  // Where a reader's mouse finds the fourth lamp, and that the first child is the first item.
  const RECT fourth = lamps[3].place;
  VARIANT hit;
  VariantInit(&hit);
  ASSERT_EQ(
      board->accHitTest((fourth.left + fourth.right) / 2, (fourth.top + fourth.bottom) / 2, &hit),
      S_OK);
  EXPECT_EQ(V_VT(&hit), VT_I4);
  EXPECT_EQ(V_I4(&hit), lamps[3].id) << "the hit is Lampe 4";
  VARIANT first;
  VariantInit(&first);
  ASSERT_EQ(board->accNavigate(NAVDIR_FIRSTCHILD, Child(CHILDID_SELF), &first), S_OK);
  EXPECT_EQ(V_I4(&first), children.front().id);
  VARIANT next;
  VariantInit(&next);
  ASSERT_EQ(board->accNavigate(NAVDIR_NEXT, first, &next), S_OK);
  EXPECT_EQ(V_I4(&next), children.at(1).id);
}

// EVENT_OBJECT_LIVEREGIONCHANGED, which MinGW's headers may lack.
constexpr DWORD kLiveRegionChanged = 0x8019;

// The events of a window's client a reader's hook hears while it lives: which event, of which
// child. Heard as the loop turns.
class Listener {
 public:
  explicit Listener(HWND window) {
    heard_.clear();
    window_ = window;
    hook_ = SetWinEventHook(EVENT_OBJECT_SHOW, kLiveRegionChanged, nullptr, Hear,
                            GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook_, nullptr);
  }
  ~Listener() {
    if (hook_ != nullptr) UnhookWinEvent(hook_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  [[nodiscard]] bool Heard(DWORD event, LONG child) const {
    return std::find(heard_.begin(), heard_.end(), std::pair{event, child}) != heard_.end();
  }
  [[nodiscard]] long Count(DWORD event) const {
    return std::count_if(heard_.begin(), heard_.end(),
                         [event](const auto& e) { return e.first == event; });
  }

 private:
  static void CALLBACK Hear(HWINEVENTHOOK /*hook*/, DWORD event, HWND hwnd, LONG object, LONG child,
                            DWORD /*thread*/, DWORD /*time*/) {
    if (hwnd == window_ && object == OBJID_CLIENT) heard_.emplace_back(event, child);
  }
  static inline std::vector<std::pair<DWORD, LONG>> heard_;
  static inline HWND window_ = nullptr;
  HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(MsaaTest, AReadersPressSwitchesTheLampAndItsNeighboursAndTellsOfTheirStates) {
  Object board;
  Take(Board(), board);
  const std::vector<Read> lamps = Lamps(Children(board.get()));
  ASSERT_EQ(lamps.size(), 7U);
  const Listener listener(Window(Board()));
  ASSERT_EQ(board->accDoDefaultAction(Child(lamps[0].id)), S_OK);
  // Pressed at the next turn of the loop, as the reader has its answer first.
  EXPECT_EQ(BoardPattern(), 0U);
  EXPECT_TRUE(TurnUntil([] { return BoardPattern() != 0; }));
  EXPECT_EQ(BoardPattern(), 0b1000011U) << "Lampe 1 switched itself and Lampe 2 and 7";
  EXPECT_EQ(LitAsRead(board.get()), 0b1000011U) << "the states read follow the lamps";
  // The hook's calls come as the loop turns.
  Driver().ProcessEvents();
  for (const std::size_t lamp : {0U, 1U, 6U}) {
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_STATECHANGE, lamps[lamp].id))
        << "a state change of " << lamps[lamp].name << " is told";
  }
  EXPECT_EQ(listener.Count(EVENT_OBJECT_STATECHANGE), 3) << "only the three lamps switched";

  // The same press again switches them back; the text is not pressed at all.
  ASSERT_EQ(board->accDoDefaultAction(Child(lamps[0].id)), S_OK);
  EXPECT_TRUE(TurnUntil([&] { return LitAsRead(board.get()) == 0; }));
  for (const Read& child : Children(board.get())) {
    if (child.role != ROLE_SYSTEM_STATICTEXT) continue;
    EXPECT_EQ(board->accDoDefaultAction(Child(child.id)), DISP_E_MEMBERNOTFOUND) << child.name;
  }
  Driver().ProcessEvents();
  EXPECT_EQ(BoardPattern(), 0U);
  BSTR none = nullptr;
  EXPECT_EQ(board->get_accName(Child(1000), &none), E_INVALIDARG) << "no such child";
}

// A reader's presses that come quicker than the game's turns are each a press, in order: none is
// lost while the answer to the reader was S_OK.
TEST_F(MsaaTest, QuickPressesOfAReaderAreEachCarriedOutInOrder) {
  Object board;
  Take(Board(), board);
  const std::vector<Read> lamps = Lamps(Children(board.get()));
  ASSERT_EQ(lamps.size(), 7U);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(board->accDoDefaultAction(Child(lamps[0].id)), S_OK);
  ASSERT_EQ(board->accDoDefaultAction(Child(lamps[1].id)), S_OK);
  EXPECT_TRUE(TurnUntil([] { return unit1::KLICK == 6; })) << "six presses: " << unit1::KLICK;
  // Lampe 1 five times (once, as far as the lamps go), then Lampe 2.
  EXPECT_EQ(BoardPattern(), 0b1000011U ^ 0b0000111U);
}

// While a message has the game, a reader's press fails, and is not carried out later either.
TEST_F(MsaaTest, AReadersPressWhileAMessageIsOpenFailsAndIsNeverCarriedOut) {
  Object board;
  Take(Board(), board);
  const std::vector<Read> lamps = Lamps(Children(board.get()));
  ASSERT_EQ(lamps.size(), 7U);
  HRESULT during = S_OK;
  {
    DialogCloser closer;
    closer.whileOpen = [&] { during = board->accDoDefaultAction(Child(lamps[0].id)); };
    for (toolkit::TShape* lamp : Board().Lamps()) ClickLamp(lamp);
    ASSERT_EQ(closer.Seen().size(), 1U) << "the all-lit message";
  }
  EXPECT_EQ(during, E_FAIL);
  Driver().ProcessEvents();
  EXPECT_EQ(BoardPattern(), 0U) << "the refused press never came";
  EXPECT_EQ(unit1::KLICK, 0);
}

TEST_F(MsaaTest, TheKeyboardFocusIsReadAndToldAsItMoves) {
  Object board;
  Take(Board(), board);
  const std::vector<Read> lamps = Lamps(Children(board.get()));
  ASSERT_EQ(lamps.size(), 7U);
  const Listener listener(Window(Board()));
  Driver().Key(Board(), toolkit::TKey::Tab);
  Driver().ProcessEvents();
  EXPECT_TRUE(listener.Heard(EVENT_OBJECT_FOCUS, lamps[0].id)) << "Tab gives Lampe 1 the focus";
  VARIANT focus;
  VariantInit(&focus);
  ASSERT_EQ(board->get_accFocus(&focus), S_OK);
  EXPECT_EQ(V_VT(&focus), VT_I4);
  EXPECT_EQ(V_I4(&focus), lamps[0].id);
  EXPECT_NE(ReadChild(board.get(), lamps[0].id).state & STATE_SYSTEM_FOCUSED, 0);

  Driver().Key(Board(), toolkit::TKey::Down);
  Driver().ProcessEvents();
  EXPECT_TRUE(listener.Heard(EVENT_OBJECT_FOCUS, lamps[1].id)) << "the arrow moves it on";
  EXPECT_EQ(ReadChild(board.get(), lamps[0].id).state & STATE_SYSTEM_FOCUSED, 0);
  EXPECT_NE(ReadChild(board.get(), lamps[1].id).state & STATE_SYSTEM_FOCUSED, 0);
}

TEST_F(MsaaTest, TheTaskTextIsToldHiddenAsThePatternStageBegins) {
  Object board;
  Take(Board(), board);
  std::vector<LONG> texts;
  for (const Read& child : Children(board.get())) {
    if (child.role == ROLE_SYSTEM_STATICTEXT) texts.push_back(child.id);
  }
  ASSERT_EQ(texts.size(), 2U);
  const Listener listener(Window(Board()));
  EnterPatternStage();
  Driver().ProcessEvents();
  for (const LONG text : texts) {
    EXPECT_TRUE(listener.Heard(EVENT_OBJECT_HIDE, text)) << "child " << text;
    EXPECT_EQ(Long(&IAccessible::get_accState, board.get(), text), STATE_SYSTEM_INVISIBLE);
  }
  const std::vector<Read> children = Children(board.get());
  EXPECT_TRUE(std::none_of(children.begin(), children.end(), [](const Read& c) {
    return c.role == ROLE_SYSTEM_STATICTEXT;
  })) << "no text among the children";
  BSTR task = nullptr;
  EXPECT_EQ(board->get_accDescription(Child(CHILDID_SELF), &task), S_FALSE) << "nor a task";
  EXPECT_EQ(Lamps(children).size(), 7U);
}

TEST_F(MsaaTest, ThePatternDiscsLampsAreReadOnlyWithThePatternsState) {
  EnterPatternStage();
  Object pattern;
  Take(Pattern(), pattern);
  EXPECT_EQ(Name(pattern.get(), CHILDID_SELF), "Muster");
  const std::vector<Read> children = Children(pattern.get());
  const std::vector<Read> lamps = Lamps(children);
  ASSERT_EQ(lamps.size(), 7U);
  const unsigned shown = PatternPattern();
  EXPECT_EQ(LitAsRead(pattern.get()), shown);
  for (const Read& lamp : lamps) {
    EXPECT_EQ(lamp.role, ROLE_SYSTEM_CHECKBUTTON) << lamp.name;
    EXPECT_NE(lamp.state & STATE_SYSTEM_READONLY, 0) << lamp.name;
    EXPECT_EQ(lamp.action, "") << lamp.name << " has nothing to do";
    EXPECT_EQ(pattern->accDoDefaultAction(Child(lamp.id)), DISP_E_MEMBERNOTFOUND) << lamp.name;
  }
  Driver().ProcessEvents();
  EXPECT_EQ(PatternPattern(), shown) << "no reader's press changes the pattern";

  const auto button = std::find_if(children.begin(), children.end(),
                                   [](const Read& c) { return c.role == ROLE_SYSTEM_PUSHBUTTON; });
  ASSERT_NE(button, children.end());
  EXPECT_EQ(button->name, "neues Muster");
  EXPECT_EQ(button->action, "Drücken");
}

TEST_F(MsaaTest, AnObjectHeldPastItsFormAnswersThatItIsGone) {
  Object board;
  Take(Board(), board);
  LONG count = 0;
  ASSERT_EQ(board->get_accChildCount(&count), S_OK);
  ASSERT_GT(count, 2);
  const LONG shown = count;
  // A copy of an enumeration of the children, taken after the first two, outlives the form too.
  IEnumVARIANT* children = nullptr;
  ASSERT_EQ(board->QueryInterface(__uuidof(IEnumVARIANT), reinterpret_cast<void**>(&children)),
            S_OK);
  ASSERT_EQ(children->Reset(), S_OK);
  ASSERT_EQ(children->Skip(2), S_OK);
  IEnumVARIANT* rest = nullptr;
  ASSERT_EQ(children->Clone(&rest), S_OK);
  children->Release();
  toolkit::Application->DestroyForms();
  unit1::Form1 = nullptr;
  unit2::Form2 = nullptr;
  EXPECT_EQ(board->get_accChildCount(&count), RPC_E_DISCONNECTED);
  BSTR name = nullptr;
  EXPECT_EQ(board->get_accName(Child(CHILDID_SELF), &name), RPC_E_DISCONNECTED);
  EXPECT_EQ(board->accDoDefaultAction(Child(1)), RPC_E_DISCONNECTED);

  std::vector<VARIANT> ids(static_cast<std::size_t>(shown));
  ULONG fetched = 0;
  EXPECT_EQ(rest->Next(static_cast<ULONG>(shown), ids.data(), &fetched), S_FALSE);
  EXPECT_EQ(fetched, static_cast<ULONG>(shown - 2)) << "the children after the first two";
  EXPECT_EQ(rest->Skip(1), S_FALSE) << "none left";
  rest->Release();
}

// F6 gives the pattern disc the foreground and the keyboard focus, which readers follow: the
// board no longer says it has the focus, the pattern disc's "neues Muster" does. What the game
// tells of its own accord (the disc that appeared, the pattern) is an alert child whose change is
// a live region's.
TEST_F(MsaaTest, F6MovesTheForegroundAndTheFocusAndTheNewsIsALiveRegion) {
  const Listener listener(Window(Board()));
  EnterPatternStage();
  Object board;
  Take(Board(), board);
  const auto newsOf = [](IAccessible* object) {
    Read found;
    for (const Read& child : Children(object)) {
      if (child.role == ROLE_SYSTEM_ALERT) found = child;
    }
    return found;
  };
  Read news;
  EXPECT_TRUE(TurnUntil([&] { return !(news = newsOf(board.get())).name.empty(); }));
  EXPECT_NE(news.name.find("„Muster“ ist erschienen, F6 wechselt dorthin."), std::string::npos)
      << news.name;
  EXPECT_NE(news.name.find("Muster: Lampe "), std::string::npos) << "the pattern: " << news.name;
  Driver().ProcessEvents();
  EXPECT_TRUE(listener.Heard(kLiveRegionChanged, news.id)) << "the news is a live region's";
  EXPECT_EQ(board->accDoDefaultAction(Child(news.id)), DISP_E_MEMBERNOTFOUND);

  HWND disc = Window(Pattern());
  Driver().Key(Board(), toolkit::TKey::F6);
  EXPECT_TRUE(TurnUntil([&] { return GetForegroundWindow() == disc && GetFocus() == disc; }))
      << "F6 gives the pattern disc the foreground and the focus";
  Object pattern;
  Take(Pattern(), pattern);
  VARIANT focus;
  VariantInit(&focus);
  ASSERT_EQ(pattern->get_accFocus(&focus), S_OK);
  ASSERT_EQ(V_VT(&focus), VT_I4);
  EXPECT_EQ(Name(pattern.get(), V_I4(&focus)), "neues Muster");
  EXPECT_EQ(Long(&IAccessible::get_accState, board.get(), CHILDID_SELF) & STATE_SYSTEM_FOCUSED, 0)
      << "only one window says it has the focus";
  VARIANT none;
  VariantInit(&none);
  EXPECT_EQ(board->get_accFocus(&none), S_FALSE) << "no control of the board has it";
}

}  // namespace
