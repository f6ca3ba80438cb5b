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
// (the temporary file is then removed). The temporary is named "<name>.curvella-save-XXXXXX.tmp"
// (a name too long for that is cut and followed by a hash of the whole name) and locked while it is
// written; after a successful write the temporaries of the same target that no writer holds (left
// when a save was cut short) are removed. Writing beyond the file size limit fails with the rest.
// A symbolic link stays: the file it leads to is written (created when missing), its temporary beside
// it, its permissions kept. A target that is no regular file (a folder, a device, a FIFO; directly or
// through links) is not replaced: the write fails.
bool WriteFileAtomically(const std::string& path, std::string_view contents);

// What the temporaries of a target's atomic writes begin with: "<folder>/<name>.curvella-save-".
std::string TemporaryFilePrefix(const std::string& path);

// Removes the target's temporaries that no writer holds locked: regular files of this user named
// exactly as its atomic writes name them, and nothing else. The count removed.
int RemoveStaleTemporaries(const std::string& path);

// Makes a write beyond the file size limit fail with an error instead of ending the process: the
// signal it raises is ignored, unless the process already handles it.
void IgnoreFileSizeSignal();

}  // namespace platform
