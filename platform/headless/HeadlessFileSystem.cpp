#include "platform/headless/HeadlessFileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace marbleth {

namespace fs = std::filesystem;

namespace {

std::string MakeTemporaryRoot() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "marbleth-files-XXXXXX").string();
  // mkdtemp() replaces the X characters in place, so it needs a writable buffer that ends in a
  // null character.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
  return buffer.data();
}

bool WriteAll(int fd, const char* data, size_t size) {
  // write() may take fewer bytes than asked for, so the rest is sent again from where it stopped.
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool SyncFolder(const std::string& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

HeadlessFileSystem::HeadlessFileSystem() : root_(MakeTemporaryRoot()) {
  fs::create_directories(PersistentDataPath());
  fs::create_directories(SecondFolderPath());
}

HeadlessFileSystem::~HeadlessFileSystem() {
  if (keep_) return;
  // With an error code, remove_all() reports failure without throwing, as a destructor must not
  // let an exception out.
  std::error_code error;
  fs::remove_all(root_, error);
}

void HeadlessFileSystem::ClearFailures() {
  failingWrites_.clear();
  failingMoves_.clear();
}

std::string HeadlessFileSystem::PersistentDataPath() const {
  return root_ + "/persistent";
}

std::string HeadlessFileSystem::SecondFolderPath() const {
  return root_ + "/second";
}

bool HeadlessFileSystem::FileExists(const std::string& path) const {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool HeadlessFileSystem::DirectoryExists(const std::string& path) const {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool HeadlessFileSystem::CreateDirectory(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  // Judged by the result, so a folder that was already there counts as success.
  return DirectoryExists(path);
}

bool HeadlessFileSystem::ReadFile(const std::string& path, std::string& out) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return false;
  // Assigned only after the read succeeded; on failure the caller's string is untouched.
  out = text.str();
  return true;
}

bool HeadlessFileSystem::WriteFile(const std::string& path, const std::string& data) {
  const bool fail = failingWrites_.count(path) > 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // An injected failure still truncates the file and writes half, rounded down: 4 of 9 bytes. The
  // old content is lost, as in a real interrupted write.
  const size_t size = fail ? data.size() / 2 : data.size();
  bool ok = WriteAll(fd, data.data(), size) && ::fsync(fd) == 0;
  // close() stands first so that it runs even when the write failed; the other order would leak
  // the descriptor.
  ok = ::close(fd) == 0 && ok;
  return ok && !fail;
}

bool HeadlessFileSystem::MoveFile(const std::string& from, const std::string& to) {
  if (failingMoves_.count(from) > 0) return false;
#ifdef __EMSCRIPTEN__
  // Emscripten's in-memory folders keep a file renamed over in their name
  // table, so a later delete of `to` would bring the old file back. There
  // is no power loss to guard against in memory: remove it first.
  std::error_code error;
  if (from != to && fs::is_regular_file(from, error)) std::remove(to.c_str());
#endif
  if (std::rename(from.c_str(), to.c_str()) != 0) return false;
  // The rename lives in the folder's entries: flush the folder too, or a
  // power loss may bring back the old file. The new file is in place either
  // way, so a folder that cannot be flushed does not fail the move.
  const std::string folder = fs::path(to).parent_path().string();
  if (!SyncFolder(folder))
    std::fprintf(stderr, "files: could not flush the folder %s\n", folder.c_str());
  return true;
}

bool HeadlessFileSystem::DeleteFile(const std::string& path) {
  std::error_code error;
  fs::remove(path, error);
  // A file that was not there is no error for remove(), so deleting it twice returns true both
  // times.
  return !error;
}

bool HeadlessFileSystem::DeleteDirectoryRecursive(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  return !error;
}

}  // namespace marbleth
