// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// The JSON the window definitions are written in, read into values: as much of a JSON library as
// the loader needs, which every program carries (the page transfers it), so no more. RFC 8259's
// grammar, strictly: one value and nothing after it but white space. An object's members are
// kept sorted by key (bytewise), the last of a repeated key winning; numbers are whole (those
// within 64 bits) or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit::core {

class JsonValue {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Whole, Fraction, String, Array, Object };

  [[nodiscard]] Kind TheKind() const { return kind_; }
  [[nodiscard]] bool IsObject() const { return kind_ == Kind::Object; }
  [[nodiscard]] bool IsArray() const { return kind_ == Kind::Array; }
  [[nodiscard]] bool IsString() const { return kind_ == Kind::String; }
  [[nodiscard]] bool IsBoolean() const { return kind_ == Kind::Boolean; }
  [[nodiscard]] bool IsWhole() const { return kind_ == Kind::Whole; }
  [[nodiscard]] bool IsFraction() const { return kind_ == Kind::Fraction; }

  [[nodiscard]] bool Boolean() const { return boolean_; }
  [[nodiscard]] std::int64_t Whole() const { return whole_; }
  [[nodiscard]] double Fraction() const { return fraction_; }
  [[nodiscard]] const std::string& String() const { return text_; }

  // An array's items, or an object's values in the order of Keys().
  [[nodiscard]] const std::vector<JsonValue>& Items() const { return items_; }
  [[nodiscard]] const std::vector<std::string>& Keys() const { return keys_; }
  [[nodiscard]] std::size_t Size() const { return items_.size(); }
  // An object's member of that key, or null when it has none (or is no object).
  [[nodiscard]] const JsonValue* Find(std::string_view key) const;

 private:
  friend class JsonReader;
  Kind kind_ = Kind::Null;
  bool boolean_ = false;
  std::int64_t whole_ = 0;
  double fraction_ = 0;
  std::string text_;
  std::vector<std::string> keys_;
  std::vector<JsonValue> items_;
};

// Why a text is no JSON: the offset of the byte where reading stopped, and what was wrong there.
struct JsonProblem {
  std::size_t offset = 0;
  std::string reason;
};

// The value the text holds; or none, and `problem` (if given) says where and why. It throws
// nothing, so that the page needs no exceptions for it.
std::optional<JsonValue> ParseJson(std::string_view text, JsonProblem* problem = nullptr);

}  // namespace toolkit::core
