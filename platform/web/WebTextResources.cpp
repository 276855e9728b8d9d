#include "platform/web/WebTextResources.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/web/WebCallbacks.h"
#include "platform/web/WebFileSystem.h"

namespace marbleth {

namespace fs = std::filesystem;

namespace {

// clang-format off
EM_JS(void, mb_js_resources_preload, (const char* folder, int callbackId), {
  const target = UTF8ToString(folder);
  const root = (globalThis.marbleth = globalThis.marbleth || {});
  root.siteFiles = root.siteFiles || new Set();
  try { FS.mkdir(target); } catch (e) {}
  const done = (ok) => Module._mb_callback(callbackId, ok ? 1 : 0, 0, 0);
  fetch("files.json", {cache: "no-cache"})
      .then((response) => { if (!response.ok) throw new Error("files.json " + response.status); return response.json(); })
      .then((list) => {
        for (const name of list) root.siteFiles.add(name);
        const prefix = "resources/";
        const wanted = list.filter((name) => name.startsWith(prefix) && name.indexOf("/", prefix.length) < 0);
        return Promise.all(wanted.map((name) =>
            fetch(name)
                .then((response) => { if (!response.ok) throw new Error(name + " " + response.status); return response.arrayBuffer(); })
                .then((buffer) => FS.writeFile(target + "/" + name.substring(prefix.length), new Uint8Array(buffer)))
                .catch((error) => console.warn("marbleth: resource not loaded", name, error))));
      })
      .then(() => done(true))
      .catch((error) => { console.warn("marbleth: site file list not loaded", error); done(false); });
});
// clang-format on

}  // namespace

void WebTextResources::Preload(std::function<void()> onDone) {
  const int id =
      WebCallbacks::Register([onDone = std::move(onDone)](int, const std::string&) { onDone(); });
  mb_js_resources_preload(kFolder, id);
}

bool WebTextResources::Load(const std::string& name, std::string& out) const {
  if (name.empty() || name.find('/') != std::string::npos) return false;
  const fs::path folder(kFolder);
  std::error_code error;
  const fs::path exact = folder / name;
  if (fs::is_regular_file(exact, error)) return WebFileSystem::ReadWholeFile(exact.string(), out);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    if (file.stem() == name && it->is_regular_file(error)) {
      return WebFileSystem::ReadWholeFile(file.string(), out);
    }
  }
  return false;
}

}  // namespace marbleth
