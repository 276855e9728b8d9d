#include "platform/web/WebArabicShaper.h"

namespace marbleth {

std::string WebArabicShaper::Shape(const std::string& text) const {
  return text;
}

}  // namespace marbleth
