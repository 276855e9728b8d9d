#include "platform/web/WebDevice.h"

#include <emscripten/emscripten.h>

#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/web/WebJs.h"

#ifndef MARBLETH_VERSION
// Used only when the build defines no version of its own.
#define MARBLETH_VERSION "0.0.0"
#endif

namespace marbleth {

namespace {

// Takes ownership of a string the page's script allocated: it must come from malloc, as it is
// freed here after the copy. Null gives an empty string.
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

// A safe area without a positive width and height counts as not reported, and the whole screen is
// used: 1080 by 1920 until the first SetScreen.
ScreenRect WebDevice::SafeArea() const {
  if (safeArea_.width > 0 && safeArea_.height > 0) return safeArea_;
  return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

void WebDevice::SetScreen(int width, int height, ScreenRect safeArea) {
  // A size that is not positive is ignored as a whole, so the last good size and safe area stay.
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
  // Only the part before the first separator counts, in lower case: "pt_BR" becomes "pt" and gives
  // "Portuguese". An empty tag ends as "Unknown".
  std::string primary;
  for (char c : tag) {
    if (c == '-' || c == '_') break;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  auto it = names.find(primary);
  return it != names.end() ? it->second : "Unknown";
}

void WebDevice::KeepScreenAwake(bool awake) {
  mb_js_keep_screen_awake(awake ? 1 : 0);
}

bool WebDevice::PrefersReducedMotion() const {
  return mb_js_prefers_reduced_motion() != 0;
}

int WebDevice::OnlineReturns() const {
  return mb_js_device_online_returns();
}

}  // namespace marbleth
