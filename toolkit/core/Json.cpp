// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Reads JSON by recursive descent, one byte at a time: the definitions are a few kilobytes.
#include "toolkit/core/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace toolkit::core {

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  const auto found = std::lower_bound(keys_.begin(), keys_.end(), key);
  if (found == keys_.end() || *found != key) return nullptr;
  return &items_[static_cast<std::size_t>(found - keys_.begin())];
}

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  bool Document(JsonValue& out) {
    Space();
    if (!Value(out, 0)) return false;
    Space();
    return at_ == text_.size() || Fail("more after the value");
  }
  [[nodiscard]] const JsonProblem& Problem() const { return problem_; }

 private:
  // Deeper than any definition, shallow enough for any stack.
  static constexpr int kDeepest = 64;

  bool Fail(const char* reason) {
    problem_ = {at_, reason};
    return false;
  }
  [[nodiscard]] bool More() const { return at_ < text_.size(); }
  [[nodiscard]] char Peek() const { return More() ? text_[at_] : '\0'; }
  void Space() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("not a value");
    at_ += word.size();
    return true;
  }

  bool Value(JsonValue& out, int depth) {
    if (depth > kDeepest) return Fail("nested too deeply");
    switch (Peek()) {
      case '{':
        return Object(out, depth);
      case '[':
        return Array(out, depth);
      case '"':
        out.kind_ = JsonValue::Kind::String;
        return String(out.text_);
      case 't':
        out.kind_ = JsonValue::Kind::Boolean;
        out.boolean_ = true;
        return Word("true");
      case 'f':
        out.kind_ = JsonValue::Kind::Boolean;
        return Word("false");
      case 'n':
        return Word("null");
      default:
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return Number(out);
        return Fail(More() ? "not a value" : "the text ends where a value should be");
    }
  }

  bool Object(JsonValue& out, int depth) {
    out.kind_ = JsonValue::Kind::Object;
    ++at_;
    Space();
    if (Peek() == '}') {
      ++at_;
      return true;
    }
    while (true) {
      Space();
      if (Peek() != '"') return Fail("a member's key must be a string");
      std::string key;
      if (!String(key)) return false;
      Space();
      if (Peek() != ':') return Fail("':' expected after a key");
      ++at_;
      Space();
      JsonValue value;
      if (!Value(value, depth + 1)) return false;
      // Kept sorted by key, the last of a repeated key winning: the order a std::map gives.
      const auto place = std::lower_bound(out.keys_.begin(), out.keys_.end(), key);
      const auto index = place - out.keys_.begin();
      if (place != out.keys_.end() && *place == key) {
        out.items_[static_cast<std::size_t>(index)] = std::move(value);
      } else {
        out.keys_.insert(place, std::move(key));
        out.items_.insert(out.items_.begin() + index, std::move(value));
      }
      Space();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() == '}') {
        ++at_;
        return true;
      }
      return Fail("',' or '}' expected");
    }
  }

  bool Array(JsonValue& out, int depth) {
    out.kind_ = JsonValue::Kind::Array;
    ++at_;
    Space();
    if (Peek() == ']') {
      ++at_;
      return true;
    }
    while (true) {
      Space();
      out.items_.emplace_back();
      if (!Value(out.items_.back(), depth + 1)) return false;
      Space();
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      if (Peek() == ']') {
        ++at_;
        return true;
      }
      return Fail("',' or ']' expected");
    }
  }

  static void Utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool Hex4(std::uint32_t& code) {
    code = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = Peek();
      code <<= 4U;
      if (c >= '0' && c <= '9') {
        code |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return Fail("\\u must be followed by four hex digits");
      }
    }
    return true;
  }

  bool Escape(std::string& out) {
    const char c = Peek();
    ++at_;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        --at_;
        return Fail("unknown escape");
    }
    std::uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a low surrogate without its high one");
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (text_.substr(at_, 2) != "\\u") return Fail("a high surrogate without its low one");
      at_ += 2;
      if (!Hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate without its low one");
      code = 0x10000 + ((code - 0xD800) << 10U) + (low - 0xDC00);
    }
    Utf8(out, code);
    return true;
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (true) {
      if (!More()) return Fail("the text ends inside a string");
      const auto c = static_cast<unsigned char>(Peek());
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return Fail("a control character inside a string");
      ++at_;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else {
        out += static_cast<char>(c);
      }
    }
  }

  bool Digits(std::string_view& digits) {
    const std::size_t from = at_;
    while (Peek() >= '0' && Peek() <= '9') ++at_;
    digits = text_.substr(from, at_ - from);
    return !digits.empty() || Fail("a digit expected");
  }

  bool Number(JsonValue& out) {
    const bool negative = Peek() == '-';
    if (negative) ++at_;
    std::string_view whole;
    if (Peek() == '0') {
      whole = text_.substr(at_++, 1);
      if (Peek() >= '0' && Peek() <= '9') return Fail("a number must not start with 0");
    } else if (!Digits(whole)) {
      return false;
    }
    std::string_view fraction;
    if (Peek() == '.') {
      ++at_;
      if (!Digits(fraction)) return false;
    }
    bool exponentNegative = false;
    std::string_view exponent;
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') {
        exponentNegative = Peek() == '-';
        ++at_;
      }
      if (!Digits(exponent)) return false;
    }
    if (fraction.empty() && exponent.empty()) {
      // Whole, where it fits 64 bits; beyond them, as a fraction does.
      std::uint64_t magnitude = 0;
      bool fits = true;
      for (const char d : whole) {
        const auto digit = static_cast<std::uint64_t>(d - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) fits = false;
        magnitude = magnitude * 10 + digit;
      }
      const auto largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      const std::uint64_t limit = negative ? largest + 1 : largest;
      if (fits && magnitude <= limit) {
        out.kind_ = JsonValue::Kind::Whole;
        out.whole_ = negative ? static_cast<std::int64_t>(0 - magnitude)
                              : static_cast<std::int64_t>(magnitude);
        return true;
      }
    }
    double value = 0;
    for (const char d : whole) value = value * 10 + (d - '0');
    double scale = 1;
    for (const char d : fraction) {
      scale /= 10;
      value += (d - '0') * scale;
    }
    int power = 0;
    for (const char d : exponent) power = std::min(power * 10 + (d - '0'), 100000);
    value *= std::pow(10.0, exponentNegative ? -power : power);
    out.kind_ = JsonValue::Kind::Fraction;
    out.fraction_ = negative ? -value : value;
    return true;
  }
  std::string_view text_;
  std::size_t at_ = 0;
  JsonProblem problem_;
};

std::optional<JsonValue> ParseJson(std::string_view text, JsonProblem* problem) {
  JsonReader reader(text);
  JsonValue value;
  if (reader.Document(value)) return value;
  if (problem != nullptr) *problem = reader.Problem();
  return std::nullopt;
}

}  // namespace toolkit::core
