#include "platform/web/WebFileSystem.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/web/WebCallbacks.h"
#include "platform/web/WebJs.h"

namespace marbleth {

namespace fs = std::filesystem;

void WebFileSystem::Mount(std::function<void(bool loaded)> onLoaded) {
  const int id = WebCallbacks::Register(
      [onLoaded = std::move(onLoaded)](int code, const std::string&) { onLoaded(code == 1); });
  mb_js_files_mount(kPersistentPath, kSecondPath, id);
  // An installed game is what a browser grants persistence to unasked.
  mb_js_storage_persist(1);
}

void WebFileSystem::RequestPersistentStorage() {
  mb_js_storage_persist(0);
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
  if (fs::create_directories(path, error)) mb_js_files_changed(path.c_str());
  // create_directories returns false for a folder that already exists, so success is judged by
  // whether the folder is there now.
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
  // The caller's string is replaced only after a complete read; on failure it keeps its old
  // content. An empty file is a success with empty text.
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
  // fclose comes first in the test so the file is closed even after a short write; it can also
  // fail itself, when buffered data cannot be written.
  ok = std::fclose(file) == 0 && ok;
  // Reported even when the write failed, because opening with "wb" has already emptied the old
  // file.
  mb_js_files_changed(path.c_str());
  return ok;
}

bool WebFileSystem::MoveFile(const std::string& from, const std::string& to) {
  // The in-memory folders keep a file renamed over in their name table: a
  // later delete of `to` would bring the old contents back. Nothing reads
  // the folders between the two calls, so removing `to` first loses nothing.
  std::error_code error;
  if (from != to && fs::is_regular_file(from, error)) std::remove(to.c_str());
  const bool ok = std::rename(from.c_str(), to.c_str()) == 0;
  if (ok) {
    mb_js_files_changed(from.c_str());
    mb_js_files_changed(to.c_str());
  }
  return ok;
}

bool WebFileSystem::DeleteFile(const std::string& path) {
  std::error_code error;
  if (fs::remove(path, error)) mb_js_files_changed(path.c_str());
  // A file that was not there is no error, so deleting it again still returns true.
  return !error;
}

bool WebFileSystem::DeleteDirectoryRecursive(const std::string& path) {
  std::error_code error;
  // On an error remove_all returns the largest uintmax_t, which also passes this test, so a partly
  // removed folder is reported too.
  if (fs::remove_all(path, error) > 0) mb_js_files_changed(path.c_str());
  return !error;
}

bool WebFileSystem::WritesStored() const {
  return mb_js_files_stored() != 0;
}

void WebFileSystem::Flush() {
  // Every change has already asked for a write-back; this only makes it
  // start now instead of shortly after.
  mb_js_files_flush();
}

void WebFileSystem::KeepCopy() {
  mb_js_files_keep_copy();
}

}  // namespace marbleth
