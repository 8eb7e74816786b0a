/*
 * Inline helpers for the Win32 side: conversions between UTF-8 and UTF-16 that size the result
 * with a first call and fill it with a second, and the system's text for an error code.
 */
#pragma once
// UTF-8 <-> UTF-16 at the Win32 boundary, and the system's reason for an error.
#include <windows.h>

#include <string>

namespace platform {

inline std::wstring widen(const std::string& s) {
  if (s.empty()) return std::wstring();
  // The length is given explicitly, so no terminator is converted and this call returns the exact
  // character count.
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), &w[0], n);
  return w;
}

inline std::string narrow(const std::wstring& w) {
  if (w.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
  return s;
}

inline std::string systemMessage(DWORD code) {
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // n counts the characters FormatMessageW wrote; the trimming that follows removes the CR LF
  // system texts end with, and with no text the result falls back to "error " and the decimal
  // code.
  std::wstring msg(text ? text : L"", n);
  if (text) LocalFree(text);
  while (!msg.empty() && (msg.back() == L'\n' || msg.back() == L'\r' || msg.back() == L' ')) msg.pop_back();
  return msg.empty() ? "error " + std::to_string(code) : narrow(msg);
}

}  // namespace platform
