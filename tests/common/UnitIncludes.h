// The units of a source folder with the units of the same folder whose headers they include, read from
// the source tree at test time, so that a new include shows in the tests of the ties between units.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace curvella::test {

// Each unit (Name.h with Name.cpp) with the other units of its folder whose headers it includes.
using TUnitIncludes = std::map<std::string, std::set<std::string>>;

inline TUnitIncludes FolderUnitIncludes(const std::string& sourceDir, const std::string& folder) {
  const std::string prefix = "#include \"" + folder + "/";
  TUnitIncludes units;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(sourceDir) / folder)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    const std::string unit = entry.path().stem().string();
    std::set<std::string>& included = units[unit];
    std::ifstream file(entry.path());
    for (std::string line; std::getline(file, line);) {
      if (line.rfind(prefix, 0) != 0) continue;
      const std::size_t end = line.find(".h\"", prefix.size());
      if (end == std::string::npos) continue;
      const std::string other = line.substr(prefix.size(), end - prefix.size());
      if (other != unit) included.insert(other);
    }
  }
  return units;
}

}  // namespace curvella::test
