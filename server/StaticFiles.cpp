/*
 * Turns a request path into a file below root_ and fills in the reply. Serve refuses encoded
 * separators, lets Resolve vet the path and find the file, looks for compressed copies beside it,
 * picks one by Accept-Encoding and then answers 200, 304 or 404. IsPlainFile checks both the file
 * and its copies. The tag and the bytes come from the copy that is sent, the content type and
 * cache rule from the file that was asked for. root_ is set only in the constructor.
 */
#include "server/StaticFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace marbleth {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Trim(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

bool IsSafeRequestPath(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  // Compares whole segments: "/a/../b" yields "a", then "..", and is refused, while "/a..b" is one
  // ordinary segment and passes.
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

// "%2F" and "%5C" in the raw target would be separators once decoded; no
// file name of the site needs them.
bool HasEncodedSeparator(const std::string& target) {
  // The query is cut off first, so an encoded slash in a parameter does not cause a 404; with no
  // "?" the whole target is searched.
  std::string lower = Lower(target.substr(0, target.find('?')));
  return lower.find("%2f") != std::string::npos || lower.find("%5c") != std::string::npos;
}

bool IsHex(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool HasBuildId(const std::filesystem::path& file) {
  std::string stem = file.stem().string();  // "game.0123abcd" of "game.0123abcd.wasm"
  std::size_t dot = stem.rfind('.');
  // "game.wasm" has the stem "game", with no dot left in it, and so carries no id.
  if (dot == std::string::npos || dot == 0) return false;
  std::string id = stem.substr(dot + 1);
  return id.size() >= 8 && id.size() <= 64 && IsHex(id);
}

// q-value of `coding` in an Accept-Encoding value: -1 when not listed.
double QualityOf(const std::string& acceptEncoding, const std::string& coding) {
  // An entry that names the coding wins over "*" wherever either stands, so the wildcard's value
  // is held back until the list ends: "*;q=0.5, br;q=0" gives 0 for "br" and 0.5 for "gzip".
  double wildcard = -1;
  std::size_t start = 0;
  while (start <= acceptEncoding.size()) {
    std::size_t end = acceptEncoding.find(',', start);
    if (end == std::string::npos) end = acceptEncoding.size();
    std::string item = acceptEncoding.substr(start, end - start);
    start = end + 1;
    std::size_t semicolon = item.find(';');
    std::string name = Lower(Trim(item.substr(0, semicolon)));
    double q = 1;
    if (semicolon != std::string::npos) {
      std::string param = Lower(Trim(item.substr(semicolon + 1)));
      if (param.rfind("q=", 0) == 0) {
        try {
          q = std::stod(param.substr(2));
        } catch (...) {
          // A q that does not start with a number counts as 0, so the coding is not used.
          q = 0;
        }
      }
    }
    if (name == coding) return q;
    if (name == "*") wildcard = q;
  }
  return wildcard;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) {
  if (root.empty()) return;
  std::error_code ec;
  // Links in the root path itself are resolved here, so IsPlainFile only has to look at the steps
  // below it. If that fails, the path is kept as given.
  root_ = std::filesystem::weakly_canonical(root, ec);
  if (ec) root_ = std::move(root);
}

bool StaticFiles::IsPlainFile(const std::filesystem::path& relative) const {
  // Every step below the root must be a real folder or file, not a link.
  std::error_code ec;
  std::filesystem::path walked = root_;
  for (const auto& part : relative) {
    walked /= part;
    // symlink_status describes the link itself; status would follow it, and the link would go
    // unnoticed.
    auto status = std::filesystem::symlink_status(walked, ec);
    if (ec || std::filesystem::is_symlink(status)) return false;
  }
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(walked, ec)) && !ec;
}

std::optional<std::filesystem::path> StaticFiles::Resolve(const std::string& requestPath) const {
  if (root_.empty() || !IsSafeRequestPath(requestPath)) return std::nullopt;
  std::string relative = requestPath.substr(1);
  // "/" becomes "index.html" and "/docs/" becomes "docs/index.html". A folder asked for without
  // the final slash is not a regular file and is not found.
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  // Drops the slash left over from a path such as "//a/b". Joined as an absolute path, it would
  // replace root_ instead of extending it.
  std::filesystem::path inside = std::filesystem::path(relative).relative_path();
  if (!IsPlainFile(inside)) return std::nullopt;
  return root_ / inside;
}

std::string StaticFiles::ContentTypeFor(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> types{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".webmanifest", "application/manifest+json"},
      {".txt", "text/plain; charset=utf-8"},
      {".ico", "image/x-icon"},
      {".mp3", "audio/mpeg"},
      {".ogg", "audio/ogg"},
      {".wav", "audio/wav"},
  };
  auto it = types.find(Lower(file.extension().string()));
  return it != types.end() ? it->second : "application/octet-stream";
}

std::string StaticFiles::CacheControlFor(const std::filesystem::path& file) {
  static const std::set<std::string> revalidated{".html", ".js",   ".mjs",        ".css",
                                                 ".wasm", ".json", ".webmanifest"};
  // Tested before the extension, so "game.0123abcd.wasm" is cached for a year although ".wasm" is
  // in the revalidated set.
  if (HasBuildId(file)) return "public, max-age=31536000, immutable";
  if (revalidated.count(Lower(file.extension().string())) > 0) return "no-cache";
  return "public, max-age=3600";
}

std::string StaticFiles::EntityTagFor(const std::filesystem::path& file, std::size_t size) {
  std::error_code ec;
  auto modified = std::filesystem::last_write_time(file, ec);
  long long stamp = ec ? 0 : static_cast<long long>(modified.time_since_epoch().count());
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on a chain
  // of operator+ with a literal first.
  std::string tag(1, '"');
  tag.append(std::to_string(size)).append(1, '-').append(std::to_string(stamp)).append(1, '"');
  return tag;
}

bool StaticFiles::IsFresh(const std::filesystem::path& copy, const std::filesystem::path& file) {
  std::error_code copyError;
  std::error_code fileError;
  const auto copyTime = std::filesystem::last_write_time(copy, copyError);
  const auto fileTime = std::filesystem::last_write_time(file, fileError);
  // Equal times count as fresh; a time that cannot be read counts as stale.
  return !copyError && !fileError && copyTime >= fileTime;
}

std::string StaticFiles::ChooseEncoding(const std::string& acceptEncoding, bool haveBrotli,
                                        bool haveGzip) {
  // Brotli wins whenever the client accepts it at all: "gzip, br;q=0.1" still gives "br".
  if (haveBrotli && QualityOf(acceptEncoding, "br") > 0) return "br";
  if (haveGzip && QualityOf(acceptEncoding, "gzip") > 0) return "gzip";
  return {};
}

void StaticFiles::Serve(const HttpRequest& req, HttpResponse& res) const {
  // Set first, so that the early returns for a refused, missing or unreadable file report a miss.
  res.status = 404;
  if (HasEncodedSeparator(req.target)) return;
  auto file = Resolve(req.path);
  if (!file) return;

  std::filesystem::path brotli = file->string() + ".br";
  std::filesystem::path gzip = file->string() + ".gz";
  // A compressed copy older than the file it was made from is stale (the
  // file was changed by hand or by a later build step) and is not used.
  const bool haveBrotli = IsPlainFile(brotli.lexically_relative(root_)) && IsFresh(brotli, *file);
  const bool haveGzip = IsPlainFile(gzip.lexically_relative(root_)) && IsFresh(gzip, *file);
  const std::string encoding = ChooseEncoding(req.Header("Accept-Encoding"), haveBrotli, haveGzip);
  const std::filesystem::path sent = encoding == "br" ? brotli : encoding == "gzip" ? gzip : *file;

  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(sent, ec);
  if (ec) return;
  // A revalidation that matches is answered from the file's size and time
  // alone, without reading it. Each encoding has its own tag.
  std::string tag = EntityTagFor(sent, static_cast<std::size_t>(size));
  // Goes in before the closing quote: "1200-5" for a Brotli copy becomes "1200-5-br".
  if (!encoding.empty()) tag.insert(tag.size() - 1, "-" + encoding);
  const bool unchanged = req.Header("If-None-Match") == tag;
  std::optional<std::string> content;
  if (!unchanged) {
    content = ReadFile(sent);
    if (!content) return;
  }
  // Headers are set only from here on, so a failed read leaves a 404 without a cache rule or tag.
  res.SetHeader("Cache-Control", CacheControlFor(*file));
  res.SetHeader("ETag", tag);
  // Sent with the uncompressed file too, because a cache must know that another Accept-Encoding
  // could have brought a different reply.
  if (haveBrotli || haveGzip) res.SetHeader("Vary", "Accept-Encoding");
  if (unchanged) {
    res.status = 304;
    return;
  }
  res.status = 200;
  if (!encoding.empty()) res.SetHeader("Content-Encoding", encoding);
  res.SetContent(std::move(*content), ContentTypeFor(*file));
}

}  // namespace marbleth
