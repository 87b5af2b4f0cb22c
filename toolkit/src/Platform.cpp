#include "Platform.h"

#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace toolkit::detail {

namespace {

bool starting = false;
QtMessageHandler previous_handler = nullptr;

// Qt gives up on a display it cannot open with a fatal message and an abort; that is no way for
// a game to say so. While the application object is being made, a fatal message becomes a line
// of ours and exit code 1.
void StartMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && starting) {
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "lampenring: no display can be reached (DISPLAY=%s): the game needs a "
                 "graphical desktop.\n",
                 display.isEmpty() ? "not set" : display.constData());
    std::_Exit(1);
  }
  if (type == QtWarningMsg && starting && text.contains(QLatin1String("could not connect"))) {
    return;  // said in our own line just after
  }
  if (previous_handler != nullptr) previous_handler(type, context, text);
}

}  // namespace

void EnsureQApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Every size of the game is in 96-DPI pixels: no scaling by the desktop's factor.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qputenv("QT_FONT_DPI", "96");
  // Positioning, stacking and shaping of the discs need X11; a Wayland session has XWayland.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  static int argc = 1;
  static char name[] = "lampenring";
  static char* argv[] = {name, nullptr};
  starting = true;
  previous_handler = qInstallMessageHandler(StartMessageHandler);
  // Lives until the process ends, as the windows do.
  static auto* const application = new QApplication(argc, argv);
  static_cast<void>(application);
  qInstallMessageHandler(previous_handler);
  starting = false;
  QApplication::setQuitOnLastWindowClosed(false);
  // Every form and dialog without an icon of its own shows the game's (embedded from resources/).
  // Read as the PNG it is: left to guess, Qt loads every image format plugin it has to ask them.
  QImageReader icon(QStringLiteral(":/icons/lampenring.png"), "png");
  icon.setAutoDetectImageFormat(false);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
}

void FatalStartError(const std::string& message) {
  std::fprintf(stderr, "lampenring: %s\n", message.c_str());
  std::exit(1);
}

}  // namespace toolkit::detail
