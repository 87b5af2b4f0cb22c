// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// One game per user and display on X11. The running game owns a selection (as window managers
// own WM_S0), on a connection of its own beside Qt's; a later start takes the selection where
// nobody holds it, or asks the holder to come forward and waits for its answer. A holder that
// does not answer (a game stopped or hung, a program that only holds the name) is given up on,
// and the start takes the selection itself: the player is never left with nothing.
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "X11.h"

#include <xcb/xcb.h>

namespace toolkit::qt {

namespace {

using Clock = std::chrono::steady_clock;

// What the selection's window of a game is (WM_CLASS, instance and class, each with its NUL):
// a game that loses its selection to another game lets it go; to anything else, it takes it back.
constexpr char kGameClass[] = "lampenring\0Lampenring";

// The first two words of the game's messages: the window that sent it, and what it is.
constexpr std::uint32_t kAsk = 1;     // come forward, and answer
constexpr std::uint32_t kAnswer = 2;  // come forward, as asked

// Owners that go while they are asked (games that end as this one starts) are looked past this
// many times before this start gives up on telling.
constexpr int kMostOwners = 8;

// A selection taken from the game this many times within kInsistingPeriod is left to whoever
// keeps taking it: the two would go on taking it from each other for good.
constexpr int kMostTakenBack = 10;
constexpr auto kInsistingPeriod = std::chrono::seconds(10);

// xcb's replies and events are malloc'd.
struct Free {
  void operator()(void* memory) const {
    std::free(memory);  // NOLINT(cppcoreguidelines-no-malloc)
  }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

class TheClaim {
 public:
  TheClaim(xcb_connection_t* connection, int screen, const std::string& name, void (*forward)())
      : connection_(connection), forward_(forward) {
    selection_ = Intern(name + "_U" + std::to_string(geteuid()) + "_S" + std::to_string(screen));
    message_ = Intern(name + "_FORWARD");
    window_ = xcb_generate_id(connection_);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_,
                      xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root, -1, -1, 1, 1,
                      0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof kGameClass, kGameClass);
  }
  ~TheClaim() { xcb_disconnect(connection_); }
  TheClaim(const TheClaim&) = delete;
  TheClaim& operator=(const TheClaim&) = delete;
  TheClaim(TheClaim&&) = delete;
  TheClaim& operator=(TheClaim&&) = delete;

  // The whole of a start: this run's claim, a running game come forward, or neither.
  backend::InstanceClaim Start() {
    if (selection_ == XCB_ATOM_NONE || message_ == XCB_ATOM_NONE) {
      return Failure("the X server gave no name for the game's claim");
    }
    xcb_window_t givenUp = XCB_NONE;
    for (int owners = 0; owners < kMostOwners; ++owners) {
      // Looked for and taken in one step: of any number of games started at the same moment,
      // one takes it, and every other finds that one.
      xcb_grab_server(connection_);
      const xcb_window_t owner = SelectionOwner();
      const bool ours = owner == XCB_NONE || owner == givenUp;
      if (ours) xcb_set_selection_owner(connection_, window_, selection_, XCB_CURRENT_TIME);
      xcb_ungrab_server(connection_);
      if (ours) {
        // Taken from under it at once (by a program that does not ask first): whoever has it
        // now is asked.
        if (SelectionOwner() != window_) continue;
        return {};
      }
      bool gone = false;
      if (Ask(owner, gone)) return {backend::InstanceClaim::Outcome::CameForward, {}};
      if (!gone) givenUp = owner;
      if (xcb_connection_has_error(connection_) != 0) {
        return Failure("the connection to the X server broke");
      }
    }
    return Failure("whoever holds its claim went " + std::to_string(kMostOwners) +
                   " times in a row as it was asked");
  }

  // From now on this run is the game: it answers later starts and keeps its claim.
  void Serve() {
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
    // What came in with the replies of the start is read already, and will not wake the
    // notifier: it is handled once the loop runs.
    first_.setSingleShot(true);
    QObject::connect(&first_, &QTimer::timeout, [this] { Drain(); });
    first_.start(0);
  }

 private:
  static backend::InstanceClaim Failure(const std::string& reason) {
    return {backend::InstanceClaim::Outcome::Failed,
            "the game cannot tell whether it runs already on this display: " + reason + "."};
  }

  xcb_atom_t Intern(const std::string& name) {
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply == nullptr ? static_cast<xcb_atom_t>(XCB_ATOM_NONE) : reply->atom;
  }

  xcb_window_t SelectionOwner() {
    const Owned<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, selection_), nullptr));
    return reply == nullptr ? static_cast<xcb_window_t>(XCB_NONE) : reply->owner;
  }

  // Whether a window is the selection's window of a game.
  bool IsAGame(xcb_window_t window) {
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 16),
        nullptr));
    if (reply == nullptr || reply->format != 8) return false;
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    return length == sizeof kGameClass &&
           std::memcmp(xcb_get_property_value(reply.get()), kGameClass, length) == 0;
  }

  void Send(xcb_window_t to, std::uint32_t what) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = to;
    event.type = message_;
    event.data.data32[0] = window_;
    event.data.data32[1] = what;
    // No event mask: to the client that made the window, whatever it listens to.
    xcb_send_event(connection_, 0, to, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
  }

  // Asks the owner to come forward and waits for its answer: true once it has answered; false
  // when it did not within the wait, or when it went meanwhile (then `gone`).
  bool Ask(xcb_window_t owner, bool& gone) {
    // Its window's end is seen as it goes: a game that ends as it is asked does not answer.
    const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (const Owned<xcb_generic_error_t> error(
            xcb_request_check(connection_, xcb_change_window_attributes_checked(
                                               connection_, owner, XCB_CW_EVENT_MASK, &structure)));
        error != nullptr) {
      gone = true;
      return false;
    }
    Send(owner, kAsk);
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(backend::kRunningAnswerMs);
    while (true) {
      while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
        const unsigned type = event->response_type & 0x7FU;
        if (type == XCB_CLIENT_MESSAGE) {
          const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
          if (message->window == window_ && message->type == message_ &&
              message->data.data32[0] == owner && message->data.data32[1] == kAnswer) {
            return true;
          }
        } else if (type == XCB_DESTROY_NOTIFY &&
                   reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window ==
                       owner) {
          gone = true;
          return false;
        }
      }
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || xcb_connection_has_error(connection_) != 0) return false;
      pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&readable, 1, static_cast<int>(left));
    }
  }

  void Drain() {
    while (const Owned<xcb_generic_event_t> event{xcb_poll_for_event(connection_)}) {
      const unsigned type = event->response_type & 0x7FU;
      if (type == XCB_CLIENT_MESSAGE) {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        if (message->window == window_ && message->type == message_ &&
            message->data.data32[1] == kAsk) {
          forward_();
          Send(message->data.data32[0], kAnswer);
        }
      } else if (type == XCB_SELECTION_CLEAR) {
        const auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(event.get());
        if (clear->selection == selection_ && clear->owner == window_) TakenAway();
      }
    }
    // The display has gone: Qt's own connection says so, and ends the game.
    if (xcb_connection_has_error(connection_) != 0) notifier_->setEnabled(false);
  }

  // Another program has taken the selection. Another game is asked from now on, and this one
  // lets it go (it keeps running, as it was started); from anything else it is taken back, or
  // the next start would not find this game.
  void TakenAway() {
    const xcb_window_t taker = SelectionOwner();
    if (taker == window_ || (taker != XCB_NONE && IsAGame(taker))) return;
    const Clock::time_point now = Clock::now();
    if (now - insisting_since_ > kInsistingPeriod) {
      insisting_since_ = now;
      taken_back_ = 0;
    }
    if (++taken_back_ > kMostTakenBack) return;
    xcb_set_selection_owner(connection_, window_, selection_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_;
  void (*forward_)();
  xcb_atom_t selection_ = XCB_ATOM_NONE;
  xcb_atom_t message_ = XCB_ATOM_NONE;
  xcb_window_t window_ = XCB_NONE;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer first_;
  Clock::time_point insisting_since_;
  int taken_back_ = 0;
};

}  // namespace

backend::InstanceClaim X11ClaimTheOneGame(const std::string& name, void (*forward)()) {
  // Only where Qt shows the game on X11 (not on its offscreen platform, say).
  if (qGuiApp == nullptr ||
      qGuiApp->nativeInterface<QNativeInterface::QX11Application>() == nullptr) {
    return {};
  }
  // A connection of its own: it waits for an answer before Qt's loop runs, and it serves later
  // starts from the loop without a word with Qt's events.
  int screen = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return {backend::InstanceClaim::Outcome::Failed,
            "the game cannot tell whether it runs already on this display: the X server took "
            "no second connection of the game's."};
  }
  auto claim = std::make_unique<TheClaim>(connection, screen, name, forward);
  backend::InstanceClaim found = claim->Start();
  if (found.outcome == backend::InstanceClaim::Outcome::ThisRun) {
    // Lives as long as the game, which holds the claim until it ends.
    static TheClaim* const served = claim.release();
    served->Serve();
  }
  return found;
}

}  // namespace toolkit::qt
