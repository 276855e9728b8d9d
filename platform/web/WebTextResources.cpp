/*
 * Has the page fetch the text resources into an in-memory folder, then serves them from there.
 * Load finds files once Preload has reported back.
 */
#include "platform/web/WebTextResources.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/web/WebCallbacks.h"
#include "platform/web/WebFileSystem.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace fs = std::filesystem;

void WebTextResources::Preload(std::function<void()> onDone) {
  // onDone is called unchecked, so it must hold a function.
  const int id =
      WebCallbacks::Register([onDone = std::move(onDone)](int, const std::string&) { onDone(); });
  mb_js_resources_preload(kFolder, id);
}

std::vector<std::string> WebTextResources::SiteFiles() {
  char* raw = mb_js_site_files();
  std::vector<std::string> files;
  if (!raw) return files;
  const std::string text(raw);
  std::free(raw);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Blank lines are skipped, and the last name needs no newline after it.
    if (end > start) files.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return files;
}

bool WebTextResources::Load(const std::string& name, std::string& out) const {
  // Names with a slash are refused; lookup covers the folder's direct entries.
  if (name.empty() || name.find('/') != std::string::npos) return false;
  const fs::path folder(kFolder);
  std::error_code error;
  const fs::path exact = folder / name;
  // A full file name wins over a match without extension.
  if (fs::is_regular_file(exact, error)) return WebFileSystem::ReadWholeFile(exact.string(), out);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    // stem() drops just the last extension: "a.b" finds a.b.json. If several files share a stem,
    // the first one listed wins.
    if (file.stem() == name && it->is_regular_file(error)) {
      return WebFileSystem::ReadWholeFile(file.string(), out);
    }
  }
  return false;
}

}  // namespace marbleth
