// What a folder holds, as one text, so that a test can show that an operation left it as it was.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Paths.h"

namespace curvella::test {

// Every entry of the folder and of the folders in it (links are not followed), one line each in name
// order: its path below the folder, type and permissions, owner and size, a link's target and a regular
// file's contents where they can be read.
inline std::string FolderState(const std::string& folder) {
  std::set<std::string> entries;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) continue;
    std::string state = it->path().lexically_relative(folder).string() + " " + std::to_string(info.st_mode) +
                        " " + std::to_string(info.st_uid) + " " + std::to_string(info.st_size);
    std::error_code linkError;
    if (S_ISLNK(info.st_mode)) state += " -> " + std::filesystem::read_symlink(path, linkError).string();
    std::string contents;
    if (S_ISREG(info.st_mode) && platform::ReadWholeFile(path, contents)) state += " : " + contents;
    entries.insert(state);
  }
  std::string text;
  for (const std::string& state : entries) text += state + "\n";
  return text;
}

}  // namespace curvella::test
