// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The object model the game is written against: objects, named components, properties and the
// event types that stored window definitions bind to handlers by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// A property reads and writes through its owner's accessors, so that assigning to it has the
// owner's side effects (a repaint, a move) and reading it always sees the owner's current state.
template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(T)>
class Prop {
 public:
  explicit Prop(Owner* owner) : owner_(owner) {}
  Prop(const Prop&) = delete;
  Prop& operator=(const Prop& other) {
    if (this == &other) return *this;
    return *this = static_cast<T>(other);
  }
  Prop& operator=(T value) {
    (owner_->*Set)(std::move(value));
    return *this;
  }
  operator T() const { return (owner_->*Get)(); }  // NOLINT(google-explicit-constructor)
  T operator()() const { return (owner_->*Get)(); }

 private:
  Owner* owner_;
};

// The native window handle (an X11 window id, an HWND on Windows).
using THandle = std::uintptr_t;

enum class TMouseButton { mbLeft, mbRight, mbMiddle, mbExtra1, mbExtra2 };
using enum TMouseButton;

// Shift state as a bit set: ssShift, ssAlt, ssCtrl and the mouse buttons held.
enum TShiftStateFlag : std::uint32_t {
  ssShift = 1U << 0U,
  ssAlt = 1U << 1U,
  ssCtrl = 1U << 2U,
  ssLeft = 1U << 3U,
  ssRight = 1U << 4U,
  ssMiddle = 1U << 5U,
  ssExtra1 = 1U << 6U,
  ssExtra2 = 1U << 7U,
  ssDouble = 1U << 8U,
};
using TShiftState = std::uint32_t;

// The keys the toolkit gives a meaning of its own; every other key is Other.
enum class TKey : std::uint8_t { Other, Tab, Return, Escape, Space, Left, Up, Right, Down, F6 };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

class EInvalidCast : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  [[nodiscard]] const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] TComponent* GetOwner() const { return owner_; }

  // Looks up an owned component by name; names compare without regard to ASCII letter case.
  [[nodiscard]] TComponent* FindComponent(std::string_view AName) const;
  [[nodiscard]] int ComponentCount() const { return static_cast<int>(components_.size()); }
  [[nodiscard]] TComponent* Components(int index) const { return components_.at(index).get(); }
  // Destroys the owned components, the last inserted first.
  void DestroyComponents();

  // Takes ownership; components are destroyed with their owner, in reverse order of insertion.
  template <class T>
  T* Own(std::unique_ptr<T> component) {
    T* raw = component.get();
    components_.push_back(std::move(component));
    return raw;
  }

 private:
  std::string name_;
  TComponent* owner_;
  std::vector<std::unique_ptr<TComponent>> components_;
};

// The checked type conversion: a component of the wrong class, or none at all, is a programming
// error that must not go on as a wild pointer.
template <class T>
T& As(TObject* object) {
  auto* result = dynamic_cast<T*>(object);
  if (result == nullptr) throw EInvalidCast("invalid type cast");
  return *result;
}

}  // namespace toolkit
