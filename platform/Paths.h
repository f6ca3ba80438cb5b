// Folders of the program and of the user's configuration, and whole-file reading and atomic writing.
#pragma once

#include <cstddef>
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

// Opens a file with the open flags (O_RDONLY, O_RDWR, O_CREAT...; a new file gets 0666 less the umask)
// only when it is a regular file: a FIFO is opened without waiting for a writer and refused like a
// folder or a device. Returns the descriptor, which the caller closes, or -1 with errno set.
int OpenRegularFile(const std::string& path, int flags);

// Reads a whole regular file; false when it cannot be opened or read, or is no regular file.
bool ReadWholeFile(const std::string& path, std::string& contents);

// Reads at most `limit` bytes from the start of a regular file; false as ReadWholeFile.
bool ReadFilePrefix(const std::string& path, std::size_t limit, std::string& contents);

// Writes a temporary file beside the target, flushes it to disk and renames it over the target, so
// that the target is either the old file or the complete new one. False when any step failed
// (the temporary file is then removed).
bool WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace platform
