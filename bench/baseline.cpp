// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a start costs with nothing of Lampenring in it: one frameless window of the board's size
// with one painted circle and one bold 13-pixel label, in plain Qt Widgets. The benchmark holds
// the game's start against this, so that Qt's own start-up and its font database do not count
// against the game.
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class Disc : public QWidget {
 public:
  Disc() : QWidget(nullptr, Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Baseline"));
    setFixedSize(610, 560);
    auto* label = new QLabel(QStringLiteral("Schalte mit sieben"), this);
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    label->setFont(font);
    label->setGeometry(150, 208, 126, 18);
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(0x80, 0, 0), 14));
    painter.setBrush(QColor(104, 192, 95));
    painter.drawEllipse(15, 11, 386, 386);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Disc disc;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    disc.move(desktop.x() + (desktop.width() - disc.width()) / 2,
              desktop.y() + (desktop.height() - disc.height()) / 2);
  }
  disc.show();
  return QApplication::exec();
}
