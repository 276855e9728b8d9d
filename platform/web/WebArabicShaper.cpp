/*
 * Shapes text by handing it to a temporary presentation-layer ArabicShaper on each call.
 */
#include "platform/web/WebArabicShaper.h"

#include "presentation/ArabicShaper.h"

namespace marbleth {

std::string WebArabicShaper::Shape(const std::string& text) const {
  return ArabicShaper().Shape(text);
}

}  // namespace marbleth
