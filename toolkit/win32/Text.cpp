// SPDX-FileCopyrightText: 2026 the Lampenring developers
// SPDX-License-Identifier: MIT
// Text on Windows: UTF-16 at the boundary, the faces the game's fonts are drawn in, and how long
// a line of them is.
#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <utility>

#include "Win32Backend.h"
#include "toolkit/core/Fonts.h"

namespace toolkit::win32 {

namespace {

int CALLBACK FoundFace(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                       LPARAM found) {
  *FromInteger<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const std::wstring& face) {
  if (face.empty() || face.size() >= LF_FACESIZE) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(query.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The first face of a stored name's candidates that is there. Windows itself would fall back to
// whatever its font mapper likes best for a face it does not have, which is not always a face of
// the same shape.
std::wstring FindFace(std::string_view stored) {
  for (const std::string& face : core::FaceCandidates(stored)) {
    std::wstring wide = Wide(face);
    if (FaceInstalled(wide)) return wide;
  }
  return L"Arial";  // the font mapper's choice, then
}

std::wstring FaceFor(std::string_view stored) {
  // Asking Windows for a face goes through all its fonts: once per stored name.
  static std::map<std::string, std::wstring, std::less<>> found;
  if (const auto known = found.find(stored); known != found.end()) return known->second;
  std::wstring face = FindFace(stored);
  found.emplace(std::string(stored), face);
  return face;
}

BYTE Pitch(TFontPitch pitch) {
  switch (pitch) {
    case TFontPitch::fpFixed:
      return FIXED_PITCH;
    case TFontPitch::fpVariable:
      return VARIABLE_PITCH;
    case TFontPitch::fpDefault:
      break;
  }
  return DEFAULT_PITCH;
}

}  // namespace

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(length, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

HFONT FontFor(const TFontSpec& stored) {
  // A handful of fonts in all; each is made once.
  static std::vector<std::pair<TFontSpec, HFONT>> fonts;
  for (const auto& [made, font] : fonts) {
    if (made == stored) return font;
  }
  // Heights are character heights in pixels, as stored (or the default size), whatever the
  // screen's DPI.
  const int pixels = core::FontPixelHeight(stored);
  const std::wstring face = FaceFor(stored.Name);
  HFONT font = CreateFontW(-pixels, 0, 0, 0, stored.Bold ? FW_BOLD : FW_NORMAL,
                           stored.Italic ? TRUE : FALSE, stored.Underline ? TRUE : FALSE,
                           stored.StrikeOut ? TRUE : FALSE, static_cast<BYTE>(stored.CharSet),
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                           static_cast<BYTE>(Pitch(stored.Pitch) | FF_DONTCARE), face.c_str());
  fonts.emplace_back(stored, font);
  return font;
}

HDC MeasuringDc() {
  static HDC const dc = CreateCompatibleDC(nullptr);
  return dc;
}

TSize TextExtentOf(const TFontSpec& font, std::string_view utf8) {
  HDC dc = MeasuringDc();
  HGDIOBJ original = SelectObject(dc, FontFor(font));
  const std::wstring text = Wide(utf8);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, original);
  return {extent.cx, metrics.tmHeight};
}

}  // namespace toolkit::win32
