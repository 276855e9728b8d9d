#include "platform/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include <cctype>
#include <cstdlib>
#include <map>

#ifndef MARBLETH_VERSION
#define MARBLETH_VERSION "0.0.0"
#endif

namespace marbleth {

namespace {

// clang-format off
// The id made on the first visit and kept in localStorage; a fresh random
// one per page load when storage is unavailable.
EM_JS(char*, mb_js_device_id, (), {
  const key = "marbleth.deviceId";
  const make = () => {
    if (globalThis.crypto && crypto.randomUUID) return crypto.randomUUID();
    const bytes = new Uint8Array(16);
    if (globalThis.crypto && crypto.getRandomValues) crypto.getRandomValues(bytes);
    else for (let i = 0; i < 16; i++) bytes[i] = Math.floor(Math.random() * 256);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
  };
  let id = "";
  try {
    id = localStorage.getItem(key) || "";
    if (!id) { id = make(); localStorage.setItem(key, id); }
  } catch (e) {
    id = make();
  }
  const length = lengthBytesUTF8(id) + 1;
  const result = _malloc(length);
  stringToUTF8(id, result, length);
  return result;
});
// clang-format on

// clang-format off
EM_JS(char*, mb_js_navigator_language, (), {
  const tag = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
  const length = lengthBytesUTF8(tag) + 1;
  const result = _malloc(length);
  stringToUTF8(tag, result, length);
  return result;
});
// clang-format on

// clang-format off
EM_JS(char*, mb_js_origin, (), {
  const origin = location.origin && location.origin !== "null" ? location.origin : "";
  const length = lengthBytesUTF8(origin) + 1;
  const result = _malloc(length);
  stringToUTF8(origin, result, length);
  return result;
});
// clang-format on

std::string Take(char* text) {
  std::string value = text ? text : "";
  std::free(text);
  return value;
}

}  // namespace

WebDevice::WebDevice()
    : deviceId_(Take(mb_js_device_id())),
      language_(LanguageName(Take(mb_js_navigator_language()))),
      baseUrl_(Take(mb_js_origin())) {}

std::string WebDevice::AppVersion() const {
  return MARBLETH_VERSION;
}

ScreenRect WebDevice::SafeArea() const {
  if (safeArea_.width > 0 && safeArea_.height > 0) return safeArea_;
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void WebDevice::SetScreen(int width, int height, ScreenRect safeArea) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  safeArea_ = safeArea;
}

std::string WebDevice::LanguageName(const std::string& tag) {
  static const std::map<std::string, std::string> names{
      {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
      {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},
      {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},    {"et", "Estonian"},
      {"eu", "Basque"},     {"fi", "Finnish"},    {"fo", "Faroese"},    {"fr", "French"},
      {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"id", "Indonesian"},
      {"in", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},
      {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nb", "Norwegian"},
      {"nn", "Norwegian"},  {"no", "Norwegian"},  {"nl", "Dutch"},      {"pl", "Polish"},
      {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
      {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sv", "Swedish"},    {"th", "Thai"},
      {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
  };
  std::string primary;
  for (char c : tag) {
    if (c == '-' || c == '_') break;
    primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  auto it = names.find(primary);
  return it != names.end() ? it->second : "Unknown";
}

}  // namespace marbleth
