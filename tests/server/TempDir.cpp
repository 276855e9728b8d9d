/*
 * Makes a uniquely named folder under the system's temporary directory, fills it through Write,
 * which creates parent folders as needed, and deletes it with the object.
 */
#include "tests/server/TempDir.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

namespace marbleth {

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "marbleth-server-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative,
                                     const std::string& content) const {
  auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

}  // namespace marbleth
