// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Bringing Qt up, once per process: its application object, the platform it runs on, and what it
// says if it cannot start.
#ifdef __linux__
#include <dlfcn.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Display.h"
#include "QtBackend.h"
#include "toolkit/core/Scaling.h"

namespace toolkit::qt {

namespace {

std::atomic<bool> starting = false;
QtMessageHandler previous_handler = nullptr;

// Where nothing can be made: a directory of that name cannot be there.
constexpr char kNowhere[] = "/dev/null";
// Set while Qt starts without a runtime directory to make (KeepQtsRuntimeDirectory), and what
// $TMPDIR was before.
bool noRuntimeDirectory = false;
std::optional<QByteArray> temporaryBefore;

// What Qt says of the runtime directory it was kept from making.
bool AboutTheRuntimeDirectory(const QString& text) {
  return noRuntimeDirectory && text.startsWith(QLatin1String("QStandardPaths: ")) &&
         text.contains(QLatin1String(kNowhere));
}

// What Qt says while the application object is being made, held back until it is known whether
// the start succeeds: then it is passed on as said; if not, one line of ours says why instead.
struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};
std::vector<HeldMessage>& Held() {
  static std::vector<HeldMessage> held;
  return held;
}
// Qt's own threads may speak while the application object is being made.
std::mutex held_mutex;

// Qt gives up on a display it cannot open with a fatal message and an abort; that is no way for
// a game to say so. While the application object is being made, a fatal message becomes a line
// of ours and exit code 1.
void StartMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (!starting) {
    if (previous_handler != nullptr) previous_handler(type, context, text);
    return;
  }
  const std::lock_guard lock(held_mutex);
  if (type != QtFatalMsg) {
    if (!AboutTheRuntimeDirectory(text))
      Held().push_back({type, QByteArray(context.category), text});
    return;
  }
  bool unreachable = false;
  for (const HeldMessage& message : Held()) {
    unreachable = unreachable || message.text.contains(QLatin1String("could not connect"));
  }
  if (unreachable && qEnvironmentVariableIsEmpty("DISPLAY") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::fprintf(stderr,
                 "lampenring: no X11 display can be reached (DISPLAY is not set): the game needs "
                 "X11; in a Wayland session XWayland provides one.\n");
  } else if (unreachable) {
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "lampenring: no display can be reached (DISPLAY=%s): the game needs a "
                 "graphical desktop.\n",
                 display.isEmpty() ? "not set" : display.constData());
  } else {
    // Not for want of a display: Qt's first word on it is the best reason there is.
    const QString reason = Held().empty() ? text : Held().front().text;
    std::fprintf(stderr, "lampenring: the windowing system could not be started: %s\n",
                 reason.section(QLatin1Char('\n'), 0, 0).toLocal8Bit().constData());
  }
  std::_Exit(1);
}

// With no session bus to find, libdbus would start one of its own for Qt's accessibility bridge
// (dbus-launch --autolaunch, a daemon that outlives the game and leaves its address in the home
// directory). A game leaves nothing behind: without a bus, Qt is told there is none.
void NoSessionBusOfOurOwn() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus"))) return;
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// fontconfig reads its whole configuration (every file under /etc/fonts, the cache of every font
// directory) the first time any text is drawn: with Qt that is just before the board can be
// shown, several milliseconds on the way to it. Begun on a thread of its own while the
// application object is being made, it is done by then; fontconfig is safe to start from two
// threads. It is the copy Qt itself links; where there is none, nothing is read ahead.
std::thread ReadFontConfigurationAhead() {
#ifdef __linux__
  using FcInitFunction = int (*)();
  if (void* symbol = dlsym(RTLD_DEFAULT, "FcInit")) {
    auto* const init = reinterpret_cast<FcInitFunction>(symbol);
    return std::thread([init] { init(); });
  }
#endif
  return {};
}

// Qt itself takes the desktop's and the player's scale settings as they stand: a factor of 1000
// makes windows of gigapixels, "inf" one that never shows. The game takes them as a whole factor,
// at most the largest at which its largest window still fits on the screen, and gives Qt that
// one factor alone. A setting that is no scale, or asks for more than fits, is told in one line.
void ChooseTheScale(const DisplayFacts& display) {
  std::string note;
  const auto asSaid = [](const char* name) {
    return std::string(name) + "=" + qEnvironmentVariable(name).toStdString();
  };
  const auto setting = [&](const char* name) -> std::optional<double> {
    if (qEnvironmentVariableIsEmpty(name)) return std::nullopt;
    const QString value = qEnvironmentVariable(name);
    // "2;1.5" or "HDMI-1=2;DP-2=1.5": one factor for the whole desktop, so the largest.
    std::optional<double> largest;
    for (const QString& each : value.split(u';', Qt::SkipEmptyParts)) {
      bool ok = false;
      const double factor = each.mid(each.lastIndexOf(u'=') + 1).toDouble(&ok);
      if (ok && std::isfinite(factor) && factor > 0) {
        largest = std::max(largest.value_or(factor), factor);
      } else if (note.empty()) {
        note = asSaid(name) + " is not a scale";
      }
    }
    return largest;
  };
  double asked = core::WholeFactor(setting("QT_SCALE_FACTOR").value_or(1));
  // What asked for it, for the line that says it was more than fits.
  std::string said =
      qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? "" : asSaid("QT_SCALE_FACTOR");
  const auto alsoSaid = [&](const std::string& more) {
    said += (said.empty() ? "" : " with ") + more;
  };
  const bool desktopScale = qEnvironmentVariable("QT_ENABLE_HIGHDPI_SCALING") != u"0";
  if (const std::optional<double> screens = setting("QT_SCREEN_SCALE_FACTORS")) {
    asked *= core::WholeFactor(*screens);
    alsoSaid(asSaid("QT_SCREEN_SCALE_FACTORS"));
  } else if (desktopScale && display.xftDpi) {
    constexpr double kBaseDpi = 96;
    if (std::isfinite(*display.xftDpi) && *display.xftDpi > 0) {
      asked *= core::WholeFactor(*display.xftDpi / kBaseDpi);
      alsoSaid("Xft.dpi " + QString::number(*display.xftDpi).toStdString());
    } else if (note.empty()) {
      note = "Xft.dpi " + QString::number(*display.xftDpi).toStdString() + " is not a scale";
    }
  }
  // Two whole factors multiplied: past an int's range no screen holds it either.
  constexpr double kLargest = std::numeric_limits<int>::max();
  const int factor =
      core::FittedFactor(static_cast<int>(std::min(asked, kLargest)), display.screen);
  if (asked > factor && note.empty()) {
    note = said + " would make the game larger than the screen (" +
           std::to_string(display.screen.width) + "x" + std::to_string(display.screen.height) + ")";
  }
  if (!note.empty()) std::fprintf(stderr, "lampenring: %s; drawn at %dx\n", note.c_str(), factor);
  qputenv("QT_SCALE_FACTOR", QByteArray::number(factor));
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

// A screen of a palette (8 bits and fewer) shows no exact colour of the game's, and Qt draws on
// it without a word: the game says it cannot, and ends. One without SHAPE shows the discs whole,
// white corners and all: playable, and the player is told why it looks so.
void CheckWhatTheScreenShows(const DisplayFacts& display) {
  constexpr int kTrueColourDepth = 15;
  if (display.depth < kTrueColourDepth || !display.trueColour) {
    std::fprintf(stderr,
                 "lampenring: the screen shows %d bits a pixel%s: the game needs a screen of true "
                 "colour, 15 bits a pixel or more.\n",
                 display.depth, display.trueColour ? "" : " from a palette");
    std::_Exit(1);
  }
  if (!display.shape) {
    std::fprintf(stderr,
                 "lampenring: the X server has no SHAPE extension: the discs show as squares, "
                 "with white around them.\n");
  }
}

// Without XDG_RUNTIME_DIR (sudo, su, ssh, cron) Qt makes $TMPDIR/runtime-<user> of its own,
// leaves it, and says so at every start; it only looks there for a file it never finds, once, as
// it starts. A directory of the player's that is already there and as private as a runtime
// directory must be (0700, theirs) serves it as well and leaves nothing behind: the session's
// own in /run/user, else the home. Where there is neither (a home of 0755, as older systems make
// them), Qt is given none that it could make while it starts: its temporary directory is
// /dev/null until then, where nothing can be made, and what it says about that is left unsaid.
// True in that case.
bool KeepQtsRuntimeDirectory() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return false;
  const auto privateOfOurs = [](const std::string& path) {
    struct stat status {};
    return !path.empty() && lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 07777U) == 0700U;
  };
  const std::string session = "/run/user/" + std::to_string(geteuid());
  const std::string home = qEnvironmentVariable("HOME").toStdString();
  for (const std::string& path : {session, home}) {
    if (privateOfOurs(path)) {
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path));
      return false;
    }
  }
  if (qEnvironmentVariableIsSet("TMPDIR")) temporaryBefore = qgetenv("TMPDIR");
  qputenv("TMPDIR", kNowhere);
  return true;
}

// After Qt has started: its temporary directory as it was.
void GiveBackTheTemporaryDirectory() {
  if (temporaryBefore) {
    qputenv("TMPDIR", *temporaryBefore);
  } else {
    qunsetenv("TMPDIR");
  }
}

}  // namespace

void StartQt() {
  if (QCoreApplication::instance() != nullptr) return;
  // Positioning, stacking and shaping of the discs need X11; a Wayland session has XWayland.
  const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  if (wayland && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  // The compositor scales XWayland's windows itself: scaled here too, they would be twice so.
  if (wayland && qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("xcb")) &&
      !qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING")) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  }
  // Everything the game computes is in 96-DPI pixels; on a desktop set to a larger scale the
  // discs are drawn that much larger, by a whole factor, so that each of their pixels is an exact
  // block of the screen's and no edge, colour or shape is smoothed.
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform.startsWith(QLatin1String("xcb"))) {
    if (const std::optional<DisplayFacts> display = AskTheDisplay()) {
      CheckWhatTheScreenShows(*display);
      ChooseTheScale(*display);
    }
  }
  noRuntimeDirectory = KeepQtsRuntimeDirectory();
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
  NoSessionBusOfOurOwn();
  std::thread fonts = ReadFontConfigurationAhead();
  static int argc = 1;
  static char name[] = "lampenring";
  static char* argv[] = {name, nullptr};
  starting = true;
  previous_handler = qInstallMessageHandler(StartMessageHandler);
  // Lives until the process ends, as the windows do.
  static auto* const application = new QApplication(argc, argv);
  static_cast<void>(application);
  if (fonts.joinable()) fonts.join();
  if (noRuntimeDirectory) GiveBackTheTemporaryDirectory();
  qInstallMessageHandler(previous_handler);
  {
    const std::lock_guard lock(held_mutex);
    starting = false;
    for (const HeldMessage& message : Held()) {
      const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
      if (previous_handler != nullptr) previous_handler(message.type, context, message.text);
    }
    Held().clear();
  }
  QApplication::setQuitOnLastWindowClosed(false);
  InstallAccessibility();
  // Every form and dialog without an icon of its own shows the game's (embedded from resources/).
  // Read as the PNG it is: left to guess, Qt loads every image format plugin it has to ask them.
  QImageReader icon(QStringLiteral(":/icons/lampenring.png"), "png");
  icon.setAutoDetectImageFormat(false);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
}

}  // namespace toolkit::qt
