// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// A form's window on the web: one <canvas>, position: fixed, painted by the core into the
// window's own pixels at the page's scale and handed to the canvas from there; the colour key as
// alpha 0 and a clip path of the key's shape, so that what is keyed is neither seen nor hit. The
// page is its window manager: a drag keeps the middle of its disc on the screen.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "WebBackend.h"
#include "toolkit/core/Placement.h"

namespace toolkit::web {

namespace {

// Stacking: creation order within the ordinary windows and within those that stay on top; the
// hint and the messages lie above both (Page.css).
constexpr int kOrdinaryLayer = 10;
constexpr int kOnTopLayer = 1000;

std::vector<FormWindow*>& Windows() {
  static std::vector<FormWindow*> windows;
  return windows;
}

int NextId() {
  static int last = 0;
  return ++last;
}

// The page's element of an item as Page.js makes it; nothing for a role a reader has no use for.
const char* ReaderRole(TAccessibleRole role) {
  switch (role) {
    case TAccessibleRole::arToggleButton:
      return "toggle";
    case TAccessibleRole::arIndicator:
      return "indicator";
    case TAccessibleRole::arButton:
      return "button";
    case TAccessibleRole::arStaticText:
      return "text";
    case TAccessibleRole::arDefault:
    case TAccessibleRole::arNone:
      break;
  }
  return nullptr;
}

// A name on one line of its own: the page splits the items at tabs and line ends.
std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return text;
}

const char* CssCursor(TCursor cursor) {
  switch (cursor) {
    case crHandPoint:
      return "pointer";
    case crCross:
      return "crosshair";
    case crIBeam:
      return "text";
    case crArrow:
    case crDefault:
      break;
  }
  return "default";
}

}  // namespace

FormWindow::FormWindow(backend::WindowEvents& events) : events_(events), id_(NextId()) {
  lr_window_new(id_);
  lr_window_layer(id_, kOrdinaryLayer + id_);
  Windows().push_back(this);
}

FormWindow::~FormWindow() {
  std::erase(Windows(), this);
  lr_window_delete(id_);
}

FormWindow* FormWindow::Of(int id) {
  for (FormWindow* window : Windows()) {
    if (window->id_ == id) return window;
  }
  return nullptr;
}

const std::vector<FormWindow*>& FormWindow::All() {
  return Windows();
}

void FormWindow::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    // Painted whole before it is seen: never a blank canvas for a frame.
    pending_ = {};
    Paint({0, 0, size_.width, size_.height});
    // Its elements are there for a reader the moment it is.
    SendReaderItems();
    // Shown where the game put it, which the window manager looks at once the turn is over.
    Placed();
  }
  lr_window_visible(id_, visible ? 1 : 0);
}

void FormWindow::MoveFrame(TPoint topLeft) {
  if (moving_ && visible_) {
    // The player drags it: as far as its disc's middle stays on the screen, so that a part of
    // the disc (a quarter at least) is always there to take hold of again.
    topLeft = core::KeepInReach(topLeft, Disc(), App().ScreenRect());
    dragged_ = true;
  } else if (visible_) {
    Placed();
  }
  position_ = topLeft;
  SendPosition();
}

void FormWindow::Placed() {
  placed_ = true;
  App().Placed();
}

void FormWindow::Place(TPoint topLeft) {
  position_ = topLeft;
  SendPosition();
}

void FormWindow::SendPosition() {
  lr_window_move(id_, App().ToPicture(position_.x), App().ToPicture(position_.y));
}

TRect FormWindow::Disc() const {
  const TRect whole{0, 0, size_.width, size_.height};
  if (!key_ || shape_stale_ || shape_.Empty()) return whole;
  // The shape is the picture's: its edges at the nearest of the game's pixels.
  const TRect r = shape_.BoundingRect();
  const double scale = App().Scale();
  const auto game = [scale](int v) { return static_cast<int>(std::lround(v / scale)); };
  return TRect{game(r.left), game(r.top), game(r.right), game(r.bottom)}.Intersected(whole);
}

TRect FormWindow::ShownOnPage() const {
  const TRect picture{0, 0, picture_.width, picture_.height};
  const TRect r = !key_ || shape_stale_ || shape_.Empty() ? picture : shape_.BoundingRect();
  const TPoint at{App().ToPicture(position_.x), App().ToPicture(position_.y)};
  return TRect::At(at + r.TopLeft(), r.Size());
}

void FormWindow::SetClientSize(TSize size) {
  const TSize wanted{std::max(size.width, 0), std::max(size.height, 0)};
  if (wanted == size_) return;
  size_ = wanted;
  SendSize();
  if (visible_) Placed();
}

void FormWindow::Rescale() {
  SendSize();
  SendPosition();
}

void FormWindow::SendSize() {
  picture_ = {App().ToPicture(size_.width), App().ToPicture(size_.height)};
  buffers_stale_ = true;
  shape_stale_ = true;
  canvas_blank_ = true;
  lr_window_size(id_, size_.width, size_.height, picture_.width, picture_.height);
  if (key_) {
    // Until it is painted the window is all there, as a reset shape has it.
    const std::int32_t whole[4] = {0, 0, picture_.width, picture_.height};
    lr_window_shape(id_, whole, 1);
  }
  Invalidate({0, 0, size_.width, size_.height});
}

void FormWindow::EnsureBuffers() {
  if (!buffers_stale_) return;
  buffers_stale_ = false;
  pixels_.Resize(picture_);
}

void FormWindow::SetCaption(const std::string& utf8) {
  lr_window_label(id_, utf8.c_str());
}

void FormWindow::SetStayOnTop(bool on) {
  on_top_ = on;
  lr_window_layer(id_, (on ? kOnTopLayer : kOrdinaryLayer) + id_);
}

void FormWindow::SetColorKey(std::optional<TPixel> key) {
  key_ = key;
  shape_stale_ = true;
  if (!key) lr_window_shape(id_, nullptr, -1);
  // The alpha of every pixel changes with the key.
  if (visible_) {
    Paint({0, 0, size_.width, size_.height});
  } else {
    Invalidate({0, 0, size_.width, size_.height});
  }
}

void FormWindow::Invalidate(const TRect& area) {
  // Gathered and painted once per turn of the loop (WebApplication::Turn): a change of several
  // controls in a row costs one picture.
  pending_ = pending_.United(area.Intersected({0, 0, size_.width, size_.height}));
}

void FormWindow::Repaint(const TRect& area) {
  const TRect r = area.Intersected({0, 0, size_.width, size_.height});
  if (r.Empty()) return;
  if (!visible_) {
    Invalidate(r);
    return;
  }
  Paint(r);
}

void FormWindow::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  lr_window_cursor(id_, CssCursor(cursor));
}

void FormWindow::StandForApplication(const std::string& title) {
  // A page has one entry in the browser's tabs and windows: its title.
  lr_title(title.c_str());
}

void FormWindow::AccessibleChanged(std::size_t /*id*/, backend::AccessibleChange /*change*/) {
  // The whole list is a few short lines: sent again, and the page finds what changed.
  SendReaderItems();
}

void FormWindow::TakeKeyboard() {
  // The reader elements first, so that the focus goes to the control's element.
  SendReaderItems();
  lr_window_focus(id_);
}

void FormWindow::Announce(const std::string& text) {
  lr_news(text.c_str());
}

void FormWindow::PaintPending() {
  if (!visible_) return;
  // A caption's new words come with no change of their own, and the window's keyboard focus as
  // the page reported it: once a turn, so a reader hears of both.
  SendReaderItems();
  if (pending_.Empty()) return;
  Paint(pending_);
}

void FormWindow::SendReaderItems() {
  if (!visible_) return;
  std::string sent = OneLine(events_.ReaderName());
  sent += '\t' + OneLine(events_.ReaderDescription()) + '\n';
  for (const backend::AccessibleItem& item : events_.ReaderItems()) {
    const char* role = ReaderRole(item.role);
    // What the player cannot see is not there for a reader either.
    if (role == nullptr || !InSight(item.bounds)) continue;
    sent += std::to_string(item.id) + '\t' + role + '\t' + (item.checked ? '1' : '0') + '\t' +
            (item.focused ? '1' : '0') + '\t' + OneLine(item.name) + '\n';
  }
  if (sent == reader_sent_) return;
  reader_sent_ = sent;
  const std::size_t tab = sent.find('\t');
  const std::size_t end = sent.find('\n');
  lr_window_reader(id_, sent.substr(0, tab).c_str(), sent.substr(tab + 1, end - tab - 1).c_str(),
                   sent.c_str() + end + 1);
}

void FormWindow::Paint(const TRect& area) {
  const TRect r = area.Intersected({0, 0, size_.width, size_.height});
  if (r.Empty()) return;
  EnsureBuffers();
  const double scale = App().Scale();
  {
    WebPainter painter(pixels_.View(), scale);
    painter.SetClip(r);
    events_.Paint(painter, r);
  }
  const TRect picture{core::ToPicture(r.left, scale), core::ToPicture(r.top, scale),
                      core::ToPicture(r.right, scale), core::ToPicture(r.bottom, scale)};
  Show(picture.Intersected({0, 0, picture_.width, picture_.height}));
  // What was waiting to be painted there has been.
  if (r.Intersected(pending_) == pending_) pending_ = {};
  painted_ = painted_.United(r);
}

void FormWindow::Show(const TRect& area) {
  const core::PixelView view = pixels_.View();
  const std::uint32_t key = key_ ? (*key_ & 0x00FFFFFFU) : 0xFFFFFFFFU;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = view.Row(y);
    for (int x = area.left; x < area.right; ++x) {
      // 0x00RRGGBB to the bytes R, G, B, A; written out here, as the web build inlines no call.
      const std::uint32_t p = row[x] & 0x00FFFFFFU;
      const std::uint32_t alpha = p == key ? 0U : 0xFF000000U;
      row[x] = ((p >> 16U) & 0xFFU) | (p & 0xFF00U) | ((p & 0xFFU) << 16U) | alpha;
    }
  }
  if (!key_) {
    lr_window_put(id_, view.pixels, area.left, area.top, area.Width(), area.Height());
    canvas_blank_ = false;
    return;
  }
  if (shape_stale_) {
    // Reset to the whole window: the first paint after a change of size or key is of all of it.
    shape_.Reset(picture_);
    shape_stale_ = false;
  }
  // The shape compares colours whatever the alpha: the key's own bytes, in the canvas's order.
  const std::uint32_t keyBytes = ((key >> 16U) & 0xFFU) | (key & 0xFF00U) | ((key & 0xFFU) << 16U);
  const TPixel* origin = view.Row(area.top) + area.left;
  const bool reshaped = shape_.Update(area, origin, view.stride, keyBytes);
  // On a blank canvas the key is there already: only what the shape holds needs handing over (on
  // the board, its disc: half the pixels of the first picture).
  const TRect put = canvas_blank_ ? area.Intersected(shape_.BoundingRect()) : area;
  if (!put.Empty()) {
    lr_window_put(id_, view.pixels, put.left, put.top, put.Width(), put.Height());
  }
  canvas_blank_ = false;
  if (reshaped) SendShape();
}

void FormWindow::SendShape() {
  const std::vector<TRect> rects = shape_.Rects();
  std::vector<std::int32_t> flat;
  flat.reserve(rects.size() * 4);
  for (const TRect& r : rects) flat.insert(flat.end(), {r.left, r.top, r.right, r.bottom});
  lr_window_shape(id_, flat.data(), static_cast<int>(rects.size()));
}

const core::PixelBuffer& FormWindow::Painted() {
  if (visible_) {
    PaintPending();
  } else {
    // A hidden window is not painted; what it would show is.
    EnsureBuffers();
    WebPainter painter(pixels_.View(), App().Scale());
    events_.Paint(painter, {0, 0, size_.width, size_.height});
  }
  return pixels_;
}

TRect FormWindow::TakePainted() {
  return std::exchange(painted_, TRect{});
}

bool FormWindow::InSight(const TRect& client) const {
  const TRect screen = App().ScreenRect();
  return !TRect::At(position_ + client.TopLeft(), client.Size()).Intersected(screen).Empty();
}

void FormWindow::DeliverKey(TKey key, TShiftState modifiers, bool repeat) {
  const auto focused = [this]() -> std::optional<backend::AccessibleItem> {
    for (const backend::AccessibleItem& item : events_.ReaderItems()) {
      if (item.focused) return item;
    }
    return std::nullopt;
  };
  const bool presses = key == TKey::Space || key == TKey::Return;
  if (presses) {
    // A control the player cannot see is not pressed by a key either.
    const std::optional<backend::AccessibleItem> on = focused();
    if (on && !InSight(on->bounds)) return;
  }
  static_cast<void>(events_.KeyDown(key, modifiers, repeat));
  const bool moves = key == TKey::Tab || key == TKey::Left || key == TKey::Up ||
                     key == TKey::Right || key == TKey::Down;
  if (!moves) return;
  // The focus goes on past what the player cannot see, as far as once round the form.
  for (std::size_t round = events_.ReaderItems().size(); round > 0; --round) {
    const std::optional<backend::AccessibleItem> on = focused();
    if (!on || InSight(on->bounds)) return;
    static_cast<void>(events_.KeyDown(key, modifiers, repeat));
  }
}

void FormWindow::Deliver(const Event& event) {
  const TPoint client{event.x, event.y};
  const auto shift = static_cast<TShiftState>(event.buttons | event.modifiers);
  switch (event.kind) {
    case EventKind::Press:
      events_.MouseDown(static_cast<TMouseButton>(event.button), shift, client);
      break;
    case EventKind::Release:
      events_.MouseUp(static_cast<TMouseButton>(event.button), shift, client);
      break;
    case EventKind::Move: {
      const bool before = std::exchange(moving_, true);
      events_.MouseMove(shift, client);
      moving_ = before;
      break;
    }
    case EventKind::Leave:
      events_.MouseLeave();
      break;
    case EventKind::Key:
      DeliverKey(static_cast<TKey>(event.button), static_cast<TShiftState>(event.modifiers),
                 event.buttons != 0);
      break;
    case EventKind::Focus:
      events_.FocusChanged(event.button != 0);
      break;
    case EventKind::ReaderPress: {
      // Sent before the window was moved out of sight, it comes too late. A page's click has no
      // answer to give a reader: one that is refused does nothing.
      const auto id = static_cast<std::size_t>(event.button);
      for (const backend::AccessibleItem& item : events_.ReaderItems()) {
        if (item.id == id && InSight(item.bounds)) static_cast<void>(events_.ReaderPress(id));
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace toolkit::web
