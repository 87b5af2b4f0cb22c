// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// What a screen reader learns of a form's window on Qt (over AT-SPI on Linux): the window under
// the form's name, and a child for each control the core says has something to tell a reader,
// with its role, name, states, place and its press.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <map>
#include <optional>

#include "QtBackend.h"

namespace toolkit::qt {

namespace {

class FormInterface;

// A control of the form. Not an object of Qt's: it asks the core each time, so what it says is
// what the form is now.
class ItemInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  ItemInterface(FormWindow& window, std::size_t id) : window_(&window), id_(id) {}

  [[nodiscard]] bool isValid() const override { return Item().has_value(); }
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override {
    return window_ ? window_->windowHandle() : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* parent() const override {
    return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override {
    return -1;
  }
  [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
    return nullptr;
  }
  [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
  [[nodiscard]] QString text(QAccessible::Text text) const override {
    const std::optional<backend::AccessibleItem> item = Item();
    return item && text == QAccessible::Name ? ToQString(item->name) : QString();
  }
  void setText(QAccessible::Text /*text*/, const QString& /*value*/) override {}

  [[nodiscard]] QAccessible::Role role() const override {
    const std::optional<backend::AccessibleItem> item = Item();
    if (!item) return QAccessible::NoRole;
    switch (item->role) {
      case TAccessibleRole::arButton:
        return QAccessible::Button;
      // Qt (6.4) has no toggle button for a screen reader: a checkable button reaches AT-SPI as
      // a push button, and readers say nothing of its state. A check box is said with its
      // state by every one of them; one that is only shown, read-only.
      case TAccessibleRole::arToggleButton:
      case TAccessibleRole::arIndicator:
        return QAccessible::CheckBox;
      case TAccessibleRole::arStaticText:
        return QAccessible::StaticText;
      default:
        return QAccessible::NoRole;
    }
  }

  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    const std::optional<backend::AccessibleItem> item = Item();
    if (!item) {
      state.invisible = true;
      return state;
    }
    state.focusable = item->focusable;
    state.focused = item->focused;
    const bool onOff =
        item->role == TAccessibleRole::arToggleButton || item->role == TAccessibleRole::arIndicator;
    state.checkable = onOff;
    state.checked = onOff && item->checked;
    state.readOnly = item->role == TAccessibleRole::arIndicator;
    return state;
  }

  [[nodiscard]] QRect rect() const override {
    const std::optional<backend::AccessibleItem> item = Item();
    if (!item || !window_) return {};
    return {window_->mapToGlobal(QPoint(item->bounds.left, item->bounds.top)),
            QSize(item->bounds.Width(), item->bounds.Height())};
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  // QAccessibleActionInterface: what can be pressed is pressed as Space presses it.
  [[nodiscard]] QStringList actionNames() const override {
    const std::optional<backend::AccessibleItem> item = Item();
    // None while it would not be taken (a message is open): AT-SPI then answers the reader's
    // press with an error, as it does for a control without that action.
    if (!item || !item->pressable) return {};
    return {pressAction()};
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && window_) static_cast<void>(window_->Events().ReaderPress(id_));
  }
  [[nodiscard]] QStringList keyBindingsForAction(const QString& /*name*/) const override {
    return {};
  }

  [[nodiscard]] std::size_t Id() const { return id_; }

 private:
  [[nodiscard]] std::optional<backend::AccessibleItem> Item() const {
    if (!window_) return std::nullopt;
    for (const backend::AccessibleItem& item : window_->Events().ReaderItems()) {
      if (item.id == id_) return item;
    }
    return std::nullopt;
  }

  QPointer<FormWindow> window_;
  std::size_t id_;
};

// What the window tells readers of its own accord: a notification, the last child of the window
// once there is something to tell. Qt 6.4 has no announcement event for AT-SPI; a notification
// that shows is what readers (Orca among them) speak whatever has the focus, and keep in their
// list of notifications.
class NewsInterface final : public QAccessibleInterface {
 public:
  explicit NewsInterface(FormWindow& window) : window_(&window) {}
  [[nodiscard]] bool isValid() const override { return window_ && !window_->News().isEmpty(); }
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override {
    return window_ ? window_->windowHandle() : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* parent() const override {
    return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
  }
  [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override {
    return -1;
  }
  [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
    return nullptr;
  }
  [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
  [[nodiscard]] QString text(QAccessible::Text text) const override {
    return window_ && text == QAccessible::Name ? window_->News() : QString();
  }
  void setText(QAccessible::Text /*text*/, const QString& /*value*/) override {}
  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Notification; }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !isValid();
    return state;
  }
  // Nowhere on the disc: it is heard, not seen.
  [[nodiscard]] QRect rect() const override { return {}; }

 private:
  QPointer<FormWindow> window_;
};

// The form's window: named as the form says, its children the core's items.
class FormInterface final : public QAccessibleWidget {
 public:
  explicit FormInterface(FormWindow* window)
      : QAccessibleWidget(window, QAccessible::Window), window_(window) {}
  FormInterface(const FormInterface&) = delete;
  FormInterface& operator=(const FormInterface&) = delete;
  FormInterface(FormInterface&&) = delete;
  FormInterface& operator=(FormInterface&&) = delete;

  [[nodiscard]] QString text(QAccessible::Text text) const override {
    if (text == QAccessible::Name && window_) return ToQString(window_->Events().ReaderName());
    if (text == QAccessible::Description && window_) {
      return ToQString(window_->Events().ReaderDescription());
    }
    return QAccessibleWidget::text(text);
  }
  [[nodiscard]] int childCount() const override {
    return static_cast<int>(Items().size()) + (HasNews() ? 1 : 0);
  }
  [[nodiscard]] QAccessibleInterface* child(int index) const override {
    const std::vector<backend::AccessibleItem> items = Items();
    if (index == static_cast<int>(items.size()) && HasNews()) return News();
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return Child(items.at(static_cast<std::size_t>(index)).id);
  }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<backend::AccessibleItem> items = Items();
    if (child != nullptr && child == news_ && HasNews()) return static_cast<int>(items.size());
    const auto* item = dynamic_cast<const ItemInterface*>(child);
    if (item == nullptr) return -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].id == item->Id()) return static_cast<int>(i);
    }
    return -1;
  }
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override {
    if (!window_) return nullptr;
    const QPoint client = window_->mapFromGlobal(QPoint(x, y));
    const std::vector<backend::AccessibleItem> items = Items();
    // The topmost first, as the mouse finds them.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if (it->bounds.Contains({client.x(), client.y()})) return Child(it->id);
    }
    return nullptr;
  }
  [[nodiscard]] QAccessibleInterface* focusChild() const override {
    for (const backend::AccessibleItem& item : Items()) {
      if (item.focused) return Child(item.id);
    }
    return nullptr;
  }

  // The news, one interface for the window's whole life, registered with Qt, which owns it.
  [[nodiscard]] NewsInterface* News() const {
    if (news_ == nullptr && window_) {
      // NOLINTNEXTLINE(cppcoreguidelines-owning-memory): owned by Qt once registered
      news_ = new NewsInterface(*window_);
      news_id_ = QAccessible::registerAccessibleInterface(news_);
    }
    return news_;
  }

  // The same interface for a control every time, registered with Qt, which owns it.
  [[nodiscard]] ItemInterface* Child(std::size_t id) const {
    const auto found = children_.find(id);
    if (found != children_.end()) {
      if (auto* known =
              dynamic_cast<ItemInterface*>(QAccessible::accessibleInterface(found->second))) {
        return known;
      }
    }
    // Qt owns what is registered with it, and deletes it with the form's interface.
    auto* made = new ItemInterface(*window_, id);  // NOLINT(cppcoreguidelines-owning-memory)
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): owned by Qt from here on
    const QAccessible::Id registered = QAccessible::registerAccessibleInterface(made);
    children_[id] = registered;
    return static_cast<ItemInterface*>(QAccessible::accessibleInterface(registered));
  }

 protected:
  ~FormInterface() override {
    for (const auto& [id, unique] : children_) QAccessible::deleteAccessibleInterface(unique);
    if (news_ != nullptr) QAccessible::deleteAccessibleInterface(news_id_);
  }

 private:
  [[nodiscard]] std::vector<backend::AccessibleItem> Items() const {
    return window_ ? window_->Events().ReaderItems() : std::vector<backend::AccessibleItem>();
  }
  [[nodiscard]] bool HasNews() const { return window_ && !window_->News().isEmpty(); }
  QPointer<FormWindow> window_;
  mutable std::map<std::size_t, QAccessible::Id> children_;
  mutable NewsInterface* news_ = nullptr;
  mutable QAccessible::Id news_id_ = 0;
};

QAccessibleInterface* FormInterfaceFor(const QString& /*className*/, QObject* object) {
  auto* window = dynamic_cast<FormWindow*>(object);
  return window == nullptr ? nullptr : new FormInterface(window);
}

}  // namespace

void FormWindow::Announce(const std::string& text) {
  news_ = ToQString(text);
  if (!QAccessible::isActive()) return;
  auto* form = dynamic_cast<FormInterface*>(QAccessible::queryAccessibleInterface(this));
  if (form == nullptr) return;
  // Shown anew for every piece of news, whether or not it was shown before: the showing is what
  // readers speak.
  NewsInterface* news = form->News();
  QAccessibleEvent named(news, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  QAccessibleEvent shown(news, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void InstallAccessibility() {
  QAccessible::installFactory(FormInterfaceFor);
}

void FormWindow::AccessibleChanged(std::size_t id, backend::AccessibleChange change) {
  // Nobody listening: nothing to tell, and no interfaces made for it.
  if (!QAccessible::isActive()) return;
  auto* form = dynamic_cast<FormInterface*>(QAccessible::queryAccessibleInterface(this));
  if (form == nullptr) return;
  ItemInterface* item = form->Child(id);
  switch (change) {
    case backend::AccessibleChange::State: {
      QAccessible::State changed;
      changed.checked = true;
      QAccessibleStateChangeEvent event(item, changed);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case backend::AccessibleChange::Focus: {
      QAccessibleEvent event(item, QAccessible::Focus);
      QAccessible::updateAccessibility(&event);
      break;
    }
    case backend::AccessibleChange::Shown: {
      QAccessibleEvent event(item,
                             item->isValid() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
      QAccessible::updateAccessibility(&event);
      break;
    }
  }
}

}  // namespace toolkit::qt
