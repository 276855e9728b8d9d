#pragma once
#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace marbleth {

// Serves the built web game from one folder. Request paths are decoded by
// httplib; a path with a ".." segment, a backslash or a NUL never maps to a
// file, so nothing outside the folder is reachable through it. "/" and any
// path ending in "/" serve that folder's index.html.
class StaticFiles {
 public:
  // An empty `root` serves nothing.
  explicit StaticFiles(std::filesystem::path root);

  // The regular file for `requestPath`, or nothing.
  std::optional<std::filesystem::path> Resolve(const std::string& requestPath) const;

  // Content type by file extension (case-insensitive); unknown types are
  // application/octet-stream.
  static std::string ContentTypeFor(const std::filesystem::path& file);
  // Pages, code and data (html, js, css, wasm, json, manifest) change
  // together with each release and are revalidated on every load, so game.js
  // and game.wasm never come from different builds; pictures and sounds may
  // be cached for an hour.
  static std::string CacheControlFor(const std::filesystem::path& file);
  // Validator from size and modification time; a request whose
  // If-None-Match equals it is answered 304 without a body.
  static std::string EntityTagFor(const std::filesystem::path& file, std::size_t size);

  // GET/HEAD handler. On a miss it sets status 404 and leaves the body empty
  // for the server's error handler.
  void Serve(const httplib::Request& req, httplib::Response& res) const;

 private:
  std::filesystem::path root_;
};

}  // namespace marbleth
