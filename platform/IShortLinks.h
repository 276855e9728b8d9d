/*
 * Asks for short links and reports links that were opened. A new link answers through its own
 * callback, opened ones through Initialize's.
 */
#pragma once
#include <functional>
#include <string>

namespace marbleth {

class IShortLinks {
 public:
  using LinkCallback = std::function<void(bool ok, const std::string& shortLink)>;
  using OpenedCallback = std::function<void(const std::string& url)>;
  virtual ~IShortLinks() = default;
  virtual void Initialize(OpenedCallback onLinkOpened) = 0;
  virtual void MakeShortLink(const std::string& longUrl, LinkCallback onDone) = 0;
};

}  // namespace marbleth
