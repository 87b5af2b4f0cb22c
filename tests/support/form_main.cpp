// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Form tests run the real forms on Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler qt_handler = nullptr;

// The offscreen platform says so on every dialog shown: it has no window manager to pass size
// hints to. Thousands of dialogs in the long tests would bury everything else.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text == QLatin1String("This plugin does not support propagateSizeHints()")) return;
  qt_handler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qt_handler = qInstallMessageHandler(QuietOffscreen);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
