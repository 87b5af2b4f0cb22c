// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
#include "toolkit/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <map>

#include "Native.h"
#include "Platform.h"
#include "X11.h"

namespace toolkit {

bool RequireDerivedFormResource = false;
// Live as long as the process; making them touches nothing that could fail.
TApplication* Application = new TApplication();  // NOLINT(cert-err58-cpp)
TScreen* Screen = new TScreen();                 // NOLINT(cert-err58-cpp)

namespace {
std::map<THandle, detail::FormWidget*>& HandleRegistry() {
  static std::map<THandle, detail::FormWidget*> registry;
  return registry;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// TPublisher

std::string TPublisher::Key(std::string_view name) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

const TPublisher::Handler* TPublisher::FindMethod(std::string_view name) const {
  const auto found = methods_.find(Key(name));
  return found == methods_.end() ? nullptr : &found->second;
}

EFormDefinitionError::EFormDefinitionError(const std::string& definition, const std::string& key,
                                           const std::string& problem)
    : std::runtime_error("window definition " + definition +
                         (key.empty() ? std::string() : ", key " + key) + ": " + problem),
      definition_(definition),
      key_(key) {}

// ---------------------------------------------------------------------------------------------
// TForm

TForm::TForm(TComponent* AOwner)
    : TComponent(AOwner), widget_(std::make_unique<detail::FormWidget>(this)) {}

TForm::~TForm() {
  // The controls' widgets are children of the form's window: they go first, while it exists.
  DestroyComponents();
}

int TForm::GetLeft() const {
  return widget_->FramePos().x();
}
void TForm::SetLeft(int value) {
  widget_->MoveFrame({value, widget_->FramePos().y()});
}
int TForm::GetTop() const {
  return widget_->FramePos().y();
}
void TForm::SetTop(int value) {
  widget_->MoveFrame({widget_->FramePos().x(), value});
}

int TForm::GetWidth() const {
  return widget_->frameGeometry().width();
}
void TForm::SetWidth(int value) {
  widget_->resize(value - (widget_->frameGeometry().width() - widget_->width()), widget_->height());
}
int TForm::GetHeight() const {
  return widget_->frameGeometry().height();
}
void TForm::SetHeight(int value) {
  widget_->resize(widget_->width(),
                  value - (widget_->frameGeometry().height() - widget_->height()));
}
int TForm::GetClientWidth() const {
  return widget_->width();
}
void TForm::SetClientWidth(int value) {
  widget_->resize(value, widget_->height());
}
int TForm::GetClientHeight() const {
  return widget_->height();
}
void TForm::SetClientHeight(int value) {
  widget_->resize(widget_->width(), value);
}

void TForm::SetColor(TColor value) {
  color_ = value;
  widget_->update();
}

void TForm::SetCaption(std::string value) {
  caption_ = std::move(value);
  widget_->setWindowTitle(detail::ToQString(caption_));
}

bool TForm::GetVisible() const {
  return widget_->isVisible();
}
void TForm::SetVisible(bool value) {
  if (value) {
    Show();
  } else {
    Hide();
  }
}

void TForm::SetFormStyle(TFormStyle value) {
  form_style_ = value;
  widget_->SetStayOnTop(value == fsStayOnTop || value == fsSystemStayOnTop);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  border_style_ = value;
  widget_->SetBorderless(value == bsNone);
}

THandle TForm::GetHandle() const {
  return widget_->Handle();
}

void TForm::Show() {
  if (widget_->isVisible()) return;
  if (position_ == poDesktopCenter || position_ == poScreenCenter) {
    // Centred on its first showing only; afterwards the window stays where it was put.
    position_ = poDesignedPosition;
    widget_->CentreOnDesktop();
  }
  widget_->show();
}

void TForm::Hide() {
  widget_->hide();
}

void TForm::Close() {
  widget_->close();
}

void TForm::LoadFromResource() {
  const QString path = QStringLiteral(":/forms/%1.json").arg(QLatin1String(ClassName()));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (!RequireDerivedFormResource) return;
    throw EFormDefinitionError(std::string(ClassName()), "",
                               "no stored window definition is embedded for this form class");
  }
  const QByteArray data = file.readAll();
  LoadDefinition(std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                 std::string(ClassName()));
}

// ---------------------------------------------------------------------------------------------
// TApplication, TScreen

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  detail::EnsureQApplication();
}

void TApplication::AddForm(TForm* form) {
  detail::EnsureQApplication();
  if (main_form_ == nullptr) main_form_ = form;
  try {
    form->LoadFromResource();
  } catch (const EFormDefinitionError& error) {
    detail::FatalStartError(error.what());
  }
}

void TApplication::Run() {
  if (main_form_ == nullptr) return;
  main_form_->Show();
  QApplication::exec();
  // The windows are destroyed with the application, before the process ends.
  main_form_ = nullptr;
  DestroyComponents();
}

void TApplication::Terminate() {
  QCoreApplication::quit();
}

void TApplication::DestroyForms() {
  main_form_ = nullptr;
  DestroyComponents();
}

int TScreen::GetWidth() const {
  detail::EnsureQApplication();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? 0 : screen->geometry().width();
}

int TScreen::GetHeight() const {
  detail::EnsureQApplication();
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? 0 : screen->geometry().height();
}

bool SetWindowColorKey(THandle handle, std::optional<TColor> key) {
  detail::FormWidget* widget = detail::FormWidget::FromHandle(handle);
  if (widget == nullptr) return false;
  widget->SetColorKey(key ? std::optional<QRgb>(detail::ToQColor(*key).rgb()) : std::nullopt);
  return true;
}

bool IsWindowHandle(THandle handle) {
  return detail::FormWidget::FromHandle(handle) != nullptr;
}

namespace detail {

// ---------------------------------------------------------------------------------------------
// FormWidget

FormWidget::FormWidget(TForm* form) : QWidget(nullptr), form_(form) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Painted completely by paintEvent; nothing of the system palette shows through.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // A hint shows while the pointer rests on its control, as on Windows: the discs float over
  // other programs, so theirs is often not the active window.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  // The shape is brought up to date once the paints of one turn of the event loop are done.
  shape_timer_.setSingleShot(true);
  shape_timer_.setInterval(0);
  QObject::connect(&shape_timer_, &QTimer::timeout, this, &FormWidget::FlushShapeUpdate);
}

FormWidget::~FormWidget() {
  if (handle_ != 0) HandleRegistry().erase(handle_);
}

QPoint FormWidget::ClientOrigin() const {
  return FramePos() + (geometry().topLeft() - frameGeometry().topLeft());
}

void FormWidget::MoveFrame(QPoint pos) {
  if (pos == frame_pos_ && !position_unknown_) return;
  frame_pos_ = pos;
  position_unknown_ = false;
  pending_moves_.push_back(pos);
  // A window that never got a confirmation (hidden, or a system that does not answer) must not
  // collect them without end.
  if (pending_moves_.size() > 64) pending_moves_.erase(pending_moves_.begin());
  move(pos);
}

void FormWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  const QPoint reported = frameGeometry().topLeft();
  last_reported_ = reported;
  const auto found = std::find(pending_moves_.begin(), pending_moves_.end(), reported);
  if (found != pending_moves_.end()) {
    // The system caught up with one of our own moves; later ones may still be on their way.
    pending_moves_.erase(pending_moves_.begin(), found + 1);
    unmatched_reports_ = 0;
    return;
  }
  // While our own moves are on their way, a report of something else is an older state or a
  // passing one (Qt says 0,0 while a window manager takes the window over); only a window
  // manager that keeps putting the window elsewhere has the last word.
  if (!pending_moves_.empty() && ++unmatched_reports_ < 3) return;
  pending_moves_.clear();
  unmatched_reports_ = 0;
  position_unknown_ = true;
}

QPoint FormWidget::FramePos() const {
  if (position_unknown_ && pending_moves_.empty()) {
    position_unknown_ = false;
    frame_pos_ = X11FramePosition(*this).value_or(last_reported_);
  }
  return frame_pos_;
}

void FormWidget::CentreOnDesktop() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect desktop = screen->virtualGeometry();
  const QSize frame = frameGeometry().size();
  MoveFrame({desktop.x() + (desktop.width() - frame.width()) / 2,
             desktop.y() + (desktop.height() - frame.height()) / 2});
}

void FormWidget::SetStayOnTop(bool on) {
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  if (flags == windowFlags() && stay_on_top_ == on) return;
  stay_on_top_ = on;
  if (windowHandle() != nullptr && SetX11StayOnTop(*this, on)) return;
  if (windowHandle() == nullptr) {
    setWindowFlags(flags);  // no native window yet: nothing is lost
  } else {
    overrideWindowFlags(flags);
    windowHandle()->setFlags(flags);
  }
}

void FormWidget::SetBorderless(bool on) {
  Qt::WindowFlags flags = windowFlags() | Qt::Window;
  flags.setFlag(Qt::FramelessWindowHint, on);
  if (flags == windowFlags()) return;
  if (QWindow* window = windowHandle()) {
    overrideWindowFlags(flags);
    window->setFlags(flags);
  } else {
    setWindowFlags(flags);
  }
}

THandle FormWidget::Handle() {
  if (handle_ == 0) {
    handle_ = static_cast<THandle>(winId());
    HandleRegistry()[handle_] = this;
  }
  return handle_;
}

FormWidget* FormWidget::FromHandle(THandle handle) {
  const auto found = HandleRegistry().find(handle);
  return found == HandleRegistry().end() ? nullptr : found->second;
}

void FormWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), ToQColor(form_->GetColor()));
  if (key_) ScheduleShapeUpdate(event->region());
}

void FormWidget::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted() && Application->MainForm() == form_) Application->Terminate();
}

void FormWidget::SetColorKey(std::optional<QRgb> key) {
  key_ = key;
  shape_dirty_ = QRegion();
  shape_deferred_ = false;
  if (!key_) {
    shape_ = QRegion();
    SetWindowMask(QRegion());
    return;
  }
  shape_ = QRegion(rect());
  // A hidden window is shaped when it is shown, never unshaped on the screen: a window that
  // starts hidden (the pattern disc) costs nothing at start-up.
  shape_deferred_ = !isVisible();
  if (!shape_deferred_) UpdateShape(rect(), true);
}

// The shape goes to the native window alone. As a mask of the widget, Qt would also clip every
// paint of the form's controls to it: the box of a lamp that reaches past the disc's edge is then
// no rectangle, and drawing a picture into anything else takes Qt's slow path (split over its
// thread pool, the threads woken for each lamp). The window system clips what is shown anyway.
void FormWidget::SetWindowMask(const QRegion& region) {
  if (QWindow* window = windowHandle()) window->setMask(region);
}

QRegion FormWidget::KeyedShape() {
  if (shape_deferred_) UpdateShape(rect(), true);
  return shape_;
}

void FormWidget::setVisible(bool visible) {
  if (visible && shape_deferred_) UpdateShape(rect(), true);
  QWidget::setVisible(visible);
}

void FormWidget::ScheduleShapeUpdate(const QRegion& region) {
  shape_dirty_ += region;
  if (shape_update_queued_) return;
  shape_update_queued_ = true;
  shape_timer_.start();
}

void FormWidget::FlushShapeUpdate() {
  shape_update_queued_ = false;
  const QRect area = shape_dirty_.boundingRect();
  shape_dirty_ = QRegion();
  if (key_ && !area.isEmpty()) UpdateShape(area, false);
}

void FormWidget::UpdateShape(const QRect& area, bool force) {
  if (!key_) return;
  if (shape_deferred_) {
    // Nothing of the shape is known yet: all of it is worked out, whatever area was asked for.
    shape_deferred_ = false;
    UpdateShape(rect(), true);
    return;
  }
  const QRect clipped = area & rect();
  if (clipped.isEmpty() && !force) return;
  // The window itself cannot be rendered for this: Qt clips that to the mask in force, and the
  // pixels outside it are the very ones that may have changed. The form paints only its colour;
  // its controls, which have no masks, are rendered one by one in stacking order.
  // A band of rows at a time: the whole window at once would take as much memory again as its
  // backing store, at the very moment the first frame is painted.
  constexpr int kBandRows = 64;
  QRegion found;
  for (int top = clipped.top(); top <= clipped.bottom(); top += kBandRows) {
    const QRect band(clipped.left(), top, clipped.width(),
                     std::min(kBandRows, clipped.bottom() + 1 - top));
    QImage pixels(band.size(), QImage::Format_RGB32);
    pixels.fill(ToQColor(form_->GetColor()));
    {
      QPainter painter(&pixels);
      for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isHidden() || child->isWindow()) continue;
        const QRect part = child->geometry() & band;
        if (part.isEmpty()) continue;
        child->render(&painter, part.topLeft() - band.topLeft(),
                      QRegion(part.translated(-child->pos())), QWidget::DrawChildren);
      }
    }
    found += RegionNotKey(pixels, *key_, band.topLeft());
  }
  const QRegion shape = (shape_ - clipped) + found;
  if (shape == shape_ && !force) return;
  shape_ = shape;
  // An empty mask would mean "no mask" to Qt; a window keyed away completely keeps one pixel
  // outside its own area instead, which shows nothing and takes no input.
  // Platforms without a screen have nothing to shape (and say so on every try); the shape is
  // still kept, for whoever asks.
  static const bool screenless = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                                 QGuiApplication::platformName() == QLatin1String("minimal");
  if (!screenless) SetWindowMask(shape_.isEmpty() ? QRegion(-1, -1, 1, 1) : shape_);
}

QRegion RegionNotKey(const QImage& image, QRgb key, QPoint origin) {
  const QImage rgb =
      image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
          ? image
          : image.convertToFormat(QImage::Format_RGB32);
  const QRgb wanted = key | 0xFF000000U;
  const int width = rgb.width();
  const int height = rgb.height();
  // Rows with the same runs as the row above make one band, as Qt itself keeps a region: fewer
  // rectangles to send, and a shape that did not change compares equal to the one in force.
  std::vector<QRect> runs;
  std::size_t band = 0;  // where the band of the row above starts in `runs`
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    const std::size_t row = runs.size();
    int x = 0;
    while (x < width) {
      while (x < width && (line[x] | 0xFF000000U) == wanted) ++x;
      const int start = x;
      while (x < width && (line[x] | 0xFF000000U) != wanted) ++x;
      if (x > start) runs.emplace_back(origin.x() + start, origin.y() + y, x - start, 1);
    }
    const std::size_t count = runs.size() - row;
    const bool same = y > 0 && count == row - band && count > 0 &&
                      std::equal(runs.begin() + static_cast<std::ptrdiff_t>(row), runs.end(),
                                 runs.begin() + static_cast<std::ptrdiff_t>(band),
                                 [](const QRect& a, const QRect& b) {
                                   return a.left() == b.left() && a.right() == b.right();
                                 });
    if (same) {
      runs.resize(row);
      for (std::size_t i = band; i < row; ++i) runs[i].setBottom(runs[i].bottom() + 1);
    } else {
      band = row;
    }
  }
  QRegion region;
  region.setRects(runs.data(), static_cast<int>(runs.size()));
  return region;
}

}  // namespace detail
}  // namespace toolkit
