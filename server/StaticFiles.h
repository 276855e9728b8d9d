#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

namespace marbleth {

// Serves the built web game from one folder, and nothing outside it: a
// request path with a ".." segment, a backslash, a NUL or an encoded
// separator ("%2F", "%5C") never maps to a file, and neither does a path
// through a symbolic link inside the folder (the folder itself may be one).
// "/" and any path ending in "/" serve that folder's index.html.
//
// A file may have pre-compressed copies beside it ("game.wasm.br",
// "game.wasm.gz"); a client whose Accept-Encoding takes one gets it, with
// Content-Encoding, and every reply for such a file says Vary:
// Accept-Encoding.
class StaticFiles {
 public:
  // An empty `root` serves nothing.
  explicit StaticFiles(std::filesystem::path root);

  // The regular file for the decoded `requestPath`, or nothing.
  std::optional<std::filesystem::path> Resolve(const std::string& requestPath) const;

  // Content type by file extension (case-insensitive); unknown types are
  // application/octet-stream.
  static std::string ContentTypeFor(const std::filesystem::path& file);
  // A name that carries a build id ("game.0123abcd.wasm": 8 to 64 hex digits
  // before the extension) never changes content and is cached for a year as
  // immutable. Otherwise pages, code and data (html, js, css, wasm, json,
  // manifest) change together with each release and are revalidated on
  // every load, so game.js and game.wasm never come from different builds;
  // pictures and sounds may be cached for an hour.
  static std::string CacheControlFor(const std::filesystem::path& file);
  // Validator from size and modification time; a request whose
  // If-None-Match equals it is answered 304 without a body.
  static std::string EntityTagFor(const std::filesystem::path& file, std::size_t size);
  // The encoding to send, "br", "gzip" or "" (none), for an Accept-Encoding
  // value and the encodings on offer (br preferred).
  static std::string ChooseEncoding(const std::string& acceptEncoding, bool haveBrotli,
                                    bool haveGzip);
  // Whether a compressed copy is at least as new as the file it stands for.
  static bool IsFresh(const std::filesystem::path& copy, const std::filesystem::path& file);

  // GET/HEAD handler. On a miss it sets status 404 and leaves the body empty
  // for the server's error body.
  void Serve(const HttpRequest& req, HttpResponse& res) const;

 private:
  // `relative` (below the root) names a regular file reached through no link.
  bool IsPlainFile(const std::filesystem::path& relative) const;

  std::filesystem::path root_;
};

}  // namespace marbleth
