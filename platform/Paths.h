// Folders of the program and of the user's configuration, and whole-file reading and atomic writing.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The folder the program's settings live in: $CURVELLA_CONFIG_DIR when set, else
// $XDG_CONFIG_HOME/Curvella, else ~/.config/Curvella. Created when missing.
std::string UserConfigDir();

// The folder of the running program's executable.
std::string ProgramDir();

// Joins two path pieces with one "/".
std::string JoinPath(std::string_view folder, std::string_view name);

bool FileExists(const std::string& path);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

// Writes a temporary file beside the target, flushes it to disk and renames it over the target, so
// that the target is either the old file or the complete new one. False when any step failed
// (the temporary file is then removed).
bool WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace platform
