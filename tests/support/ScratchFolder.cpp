/*
 * Makes a uniquely named folder for a test and removes it again, and reads and writes whole files
 * as bytes. Failing to make the folder or to write a file throws, while the clean-up ignores the
 * errors it is given.
 */
#include "support/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchFolder::ScratchFolder() {
  // mkdtemp writes the chosen letters over the six X in place, so name holds the real path
  // afterwards.
  std::string name = (std::filesystem::temp_directory_path() / "gesnpx-XXXXXX").string();
  if (!::mkdtemp(name.data())) {
    throw std::runtime_error("cannot create a folder from " + name);
  }
  root_ = name;
}

ScratchFolder::~ScratchFolder() {
  // A test may have taken the write permission away from a folder inside.
  std::error_code ignored;
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  // A folder is visited before the iterator descends into it, so its permissions are back in time
  // for its entries to be listed and later removed.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
    // is_directory follows links; without the second test a link to a folder elsewhere would have
    // its target's permissions changed.
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  std::filesystem::remove_all(root_, ignored);
}

std::vector<std::string> ScratchFolder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_)) {
    names.push_back(entry.path().filename().string());
  }
  // The file system lists entries in no particular order, so sorting lets tests compare against a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    throw std::runtime_error("cannot write " + path);
  }
}
