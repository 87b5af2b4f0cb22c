// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Bringing Qt up, once per process: its application object, the platform it runs on, and what it
// says if it cannot start.
#ifdef __linux__
#include <dlfcn.h>
#endif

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
#include <mutex>
#include <thread>
#include <vector>

#include "QtBackend.h"

namespace toolkit::qt {

namespace {

std::atomic<bool> starting = false;
QtMessageHandler previous_handler = nullptr;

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

// A factor rounded as Qt rounds the desktop's (RoundPreferFloor): up from .75, else down, and
// never below 1.
double WholeFactor(double factor) {
  const double whole = std::floor(factor);
  return std::max(1.0, factor - whole >= 0.75 ? whole + 1 : whole);
}

// The factors a user or desktop may set for Qt, made whole the same way: Qt itself applies them
// as they stand.
void WholeScaleFactors() {
  bool ok = false;
  const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  if (ok) qputenv("QT_SCALE_FACTOR", QByteArray::number(WholeFactor(factor)));
  // "2;1.5" or "HDMI-1=2;DP-2=1.5".
  if (!qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS")) {
    QStringList screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").split(u';');
    for (QString& screen : screens) {
      const qsizetype equals = screen.lastIndexOf(u'=');
      const double each = screen.mid(equals + 1).toDouble(&ok);
      if (ok) screen = screen.left(equals + 1) + QString::number(WholeFactor(each));
    }
    qputenv("QT_SCREEN_SCALE_FACTORS", screens.join(u';').toUtf8());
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
  WholeScaleFactors();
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
  // Every form and dialog without an icon of its own shows the game's (embedded from resources/).
  // Read as the PNG it is: left to guess, Qt loads every image format plugin it has to ask them.
  QImageReader icon(QStringLiteral(":/icons/lampenring.png"), "png");
  icon.setAutoDetectImageFormat(false);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
}

}  // namespace toolkit::qt
