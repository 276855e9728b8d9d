/*
 * Edits a reply's header list so that a name set through SetHeader stands in it once, whatever its
 * case; SetContent relies on this to replace an earlier Content-Type.
 */
#include "server/http/HttpResponse.h"

#include <algorithm>

#include "server/http/HttpRequest.h"

namespace marbleth {

void HttpResponse::SetHeader(const std::string& name, const std::string& value) {
  // Removal comes first, so a replaced header moves to the end of the list.
  headers.erase(
      std::remove_if(headers.begin(), headers.end(),
                     [&name](const auto& header) { return EqualsIgnoreCase(header.first, name); }),
      headers.end());
  headers.emplace_back(name, value);
}

std::string HttpResponse::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return {};
}

void HttpResponse::SetContent(std::string content, const std::string& contentType) {
  body = std::move(content);
  SetHeader("Content-Type", contentType);
}

}  // namespace marbleth
