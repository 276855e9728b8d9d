#include "platform/web/WebFileSystem.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/web/WebCallbacks.h"

namespace marbleth {

namespace fs = std::filesystem;

namespace {

// clang-format off
// Mounts the folders on IDBFS, loads them, and sets up marbleth.files: the
// write-back to IndexedDB. Writes are coalesced: one FS.syncfs at a time,
// another one queued when something changed while it ran. idle() tells
// whether everything written so far is stored.
EM_JS(void, mb_js_files_mount, (const char* first, const char* second, int callbackId), {
  const folders = [UTF8ToString(first), UTF8ToString(second)];
  const files = {
    dirty: false,
    syncing: false,
    timer: 0,
    syncs: 0,
    errors: 0,
    request() {
      this.dirty = true;
      if (!this.timer && !this.syncing) {
        this.timer = setTimeout(() => { this.timer = 0; this.run(); }, 0);
      }
    },
    flushNow() {
      if (this.timer) { clearTimeout(this.timer); this.timer = 0; }
      this.run();
    },
    run() {
      if (this.syncing || !this.dirty) return;
      this.dirty = false;
      this.syncing = true;
      FS.syncfs(false, (error) => {
        this.syncing = false;
        this.syncs++;
        if (error) {
          // Still unsaved: idle() stays false and the next write or flush
          // tries again (not at once, which could spin on a full disk).
          this.errors++;
          this.dirty = true;
          console.warn("marbleth: saving to IndexedDB failed", error);
          return;
        }
        if (this.dirty) this.run();
      });
    },
    idle() { return !this.dirty && !this.syncing && !this.timer; }
  };
  const root = (globalThis.marbleth = globalThis.marbleth || {});
  root.files = files;
  let mounted = true;
  for (const folder of folders) {
    try { FS.mkdir(folder); } catch (e) {}
    try {
      FS.mount(IDBFS, {}, folder);
    } catch (e) {
      mounted = false;
      console.warn("marbleth: IndexedDB folder unavailable", folder, e);
    }
  }
  if (!mounted) { Module._mb_callback(callbackId, 0, 0, 0); return; }
  FS.syncfs(true, (error) => {
    if (error) console.warn("marbleth: loading from IndexedDB failed", error);
    Module._mb_callback(callbackId, error ? 0 : 1, 0, 0);
  });
});
// clang-format on

// clang-format off
EM_JS(void, mb_js_files_request_sync, (), { globalThis.marbleth.files.request(); });
// clang-format on
// clang-format off
EM_JS(void, mb_js_files_flush, (), { globalThis.marbleth.files.flushNow(); });
// clang-format on

}  // namespace

void WebFileSystem::Mount(std::function<void()> onLoaded) {
  const int id = WebCallbacks::Register(
      [onLoaded = std::move(onLoaded)](int, const std::string&) { onLoaded(); });
  mb_js_files_mount(kPersistentPath, kSecondPath, id);
}

bool WebFileSystem::FileExists(const std::string& path) const {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool WebFileSystem::DirectoryExists(const std::string& path) const {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool WebFileSystem::CreateDirectory(const std::string& path) {
  std::error_code error;
  if (fs::create_directories(path, error)) mb_js_files_request_sync();
  return DirectoryExists(path);
}

bool WebFileSystem::ReadWholeFile(const std::string& path, std::string& out) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::string text;
  char buffer[16384];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (ok) out = std::move(text);
  return ok;
}

bool WebFileSystem::ReadFile(const std::string& path, std::string& out) const {
  return ReadWholeFile(path, out);
}

bool WebFileSystem::WriteFile(const std::string& path, const std::string& data) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  ok = std::fclose(file) == 0 && ok;
  mb_js_files_request_sync();
  return ok;
}

bool WebFileSystem::MoveFile(const std::string& from, const std::string& to) {
  const bool ok = std::rename(from.c_str(), to.c_str()) == 0;
  if (ok) mb_js_files_request_sync();
  return ok;
}

bool WebFileSystem::DeleteFile(const std::string& path) {
  std::error_code error;
  if (fs::remove(path, error)) mb_js_files_request_sync();
  return !error;
}

bool WebFileSystem::DeleteDirectoryRecursive(const std::string& path) {
  std::error_code error;
  if (fs::remove_all(path, error) > 0) mb_js_files_request_sync();
  return !error;
}

void WebFileSystem::Flush() {
  // Every change has already asked for a write-back; this only makes it
  // start now instead of shortly after.
  mb_js_files_flush();
}

}  // namespace marbleth
