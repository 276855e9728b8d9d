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

bool IsSafeRequestPath(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> StaticFiles::Resolve(const std::string& requestPath) const {
  if (root_.empty() || !IsSafeRequestPath(requestPath)) return std::nullopt;
  std::string relative = requestPath.substr(1);
  if (relative.empty() || relative.back() == '/') relative += "index.html";
  std::filesystem::path file = root_ / std::filesystem::path(relative).relative_path();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return file;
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

void StaticFiles::Serve(const httplib::Request& req, httplib::Response& res) const {
  res.status = 404;
  auto file = Resolve(req.path);
  std::error_code ec;
  const std::uintmax_t size = file ? std::filesystem::file_size(*file, ec) : 0;
  if (!file || ec) return;
  // A revalidation that matches is answered from the file's size and time
  // alone, without reading it.
  const std::string tag = EntityTagFor(*file, static_cast<std::size_t>(size));
  const bool unchanged = req.get_header_value("If-None-Match") == tag;
  std::optional<std::string> content;
  if (!unchanged) {
    content = ReadFile(*file);
    if (!content) return;
  }
  res.set_header("Cache-Control", CacheControlFor(*file));
  res.set_header("ETag", tag);
  if (unchanged) {
    res.status = 304;
    return;
  }
  res.status = 200;
  res.set_content(std::move(*content), ContentTypeFor(*file));
}

}  // namespace marbleth
