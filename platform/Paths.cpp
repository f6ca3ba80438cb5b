// Folders of the program and of the user's configuration, and whole-file reading and atomic writing.
#include "platform/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace platform {

namespace {

std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string UserConfigDir() {
  std::string folder = EnvValue("CURVELLA_CONFIG_DIR");
  if (folder.empty()) {
    std::string base = EnvValue("XDG_CONFIG_HOME");
    if (base.empty()) base = JoinPath(EnvValue("HOME"), ".config");
    folder = JoinPath(base, "Curvella");
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

std::string ProgramDir() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::filesystem::current_path(error).string();
  return exe.parent_path().string();
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string result(folder);
  if (result.back() != '/') result += '/';
  result += name;
  return result;
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

int OpenRegularFile(const std::string& path, int flags) {
  // Without O_NONBLOCK, opening a FIFO waits until another process opens its other end.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return -1;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadFilePrefix(const std::string& path, std::size_t limit, std::string& contents) {
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  std::string data;
  struct stat info;
  if (::fstat(fd, &info) == 0 && info.st_size > 0)
    data.reserve(std::min(limit, static_cast<std::size_t>(info.st_size)));
  char block[65536];
  bool ok = true;
  while (data.size() < limit) {
    const ssize_t n = ::read(fd, block, std::min(sizeof block, limit - data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    data.append(block, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return false;
  contents = std::move(data);
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  return ReadFilePrefix(path, std::string().max_size(), contents);
}

namespace {

// A temporary file is named "<file name>.curvella-save-<6 letters or digits>.tmp" beside its target.
constexpr std::string_view kTemporaryMarker = ".curvella-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryRandom = 6;
// The longest name a folder entry can have.
constexpr std::size_t kMaxNameLength = NAME_MAX;

// The folder part of a path ("." when it has none) and its file name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// What the temporaries of a file name begin with: the name and the marker. A name too long to leave
// room for the rest is cut (on a character boundary) and followed by a hash of the whole name, so that
// the temporaries still belong to this one file.
std::string TemporaryPrefix(std::string_view fileName) {
  const std::size_t room =
      kMaxNameLength - kTemporaryMarker.size() - kTemporaryRandom - kTemporarySuffix.size();
  if (fileName.size() <= room) return std::string(fileName) + std::string(kTemporaryMarker);
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : fileName) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, hash, 16).ptr;
  std::string tail = "~" + std::string(static_cast<std::size_t>(digits + sizeof digits - end), '0');
  tail.append(digits, end);
  std::size_t keep = room - tail.size();
  while (keep > 0 && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) --keep;
  return std::string(fileName.substr(0, keep)) + tail + std::string(kTemporaryMarker);
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTemporaryRandom + kTemporarySuffix.size()) return false;
  if (name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix)
    return false;
  for (const char c : name.substr(prefix.size(), kTemporaryRandom))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// Creates a new temporary file for the target and takes its lock, which tells every other writer that
// the file is in use. -1 when none can be made.
int CreateTemporary(const std::string& folder, const std::string& prefix, std::string& name) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string pattern =
        JoinPath(folder, prefix + std::string(kTemporaryRandom, 'X') + std::string(kTemporarySuffix));
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
    if (fd < 0) return -1;
    // Another program's clean-up may have taken the new file away before it was locked: then it
    // is not the one the name stands for, and another is made.
    struct stat own;
    struct stat named;
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &own) == 0 && ::stat(pattern.c_str(), &named) == 0 &&
        own.st_dev == named.st_dev && own.st_ino == named.st_ino) {
      name = std::move(pattern);
      return fd;
    }
    ::close(fd);
  }
  return -1;
}

// The file a write to the path replaces: the path itself, or for a symbolic link the file the links lead
// to, which may not exist yet. False when that is no regular file (a folder, a device, a FIFO), or the
// links go round or cannot be read.
bool WriteTarget(const std::string& path, std::string& target) {
  // As many links as the system itself follows in one path.
  constexpr int kMaxLinks = 40;
  target = path;
  for (int links = 0;; ++links) {
    struct stat entry;
    if (::lstat(target.c_str(), &entry) != 0) return errno == ENOENT;
    if (!S_ISLNK(entry.st_mode)) return S_ISREG(entry.st_mode);
    if (links == kMaxLinks) return false;
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(target, error);
    if (error) return false;
    target =
        link.is_absolute() ? link.string() : (std::filesystem::path(target).parent_path() / link).string();
  }
}

}  // namespace

void IgnoreFileSizeSignal() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
}

std::string TemporaryFilePrefix(const std::string& path) {
  const auto [folder, name] = SplitPath(path);
  return JoinPath(folder, TemporaryPrefix(name));
}

int RemoveStaleTemporaries(const std::string& path) {
  const auto [folder, name] = SplitPath(path);
  const std::string prefix = TemporaryPrefix(name);
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (!IsTemporaryName(entryName, prefix)) continue;
    // Only a regular file of this user that no writer holds locked: a link, a folder or another
    // user's file stays, and so does the temporary of a save in progress.
    struct stat named;
    if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid())
      continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(dirFd, entry->d_name, 0) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  // A write beyond the file size limit fails here instead of ending the program.
  IgnoreFileSizeSignal();
  // A symbolic link stays a link: the file it leads to is replaced, with its temporary beside it.
  std::string target;
  if (!WriteTarget(path, target)) return false;
  const auto [folder, name] = SplitPath(target);
  std::string temp;
  const int fd = CreateTemporary(folder, TemporaryPrefix(name), temp);
  if (fd < 0) return false;
  // A second descriptor of the file keeps its lock after the first is closed, until the temporary has
  // become the target or is gone.
  const int holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  bool ok = true;
  std::size_t written = 0;
  while (ok && written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      written += static_cast<std::size_t>(n);
  }
  // Keep the permissions an existing target had; a new file gets the usual 0644.
  struct stat info;
  const mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  ok = ok && ::fchmod(fd, mode) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  if (holder >= 0) ::close(holder);
  // The temporaries that earlier saves of this file left when they were cut short go now.
  if (ok) RemoveStaleTemporaries(target);
  return ok;
}

}  // namespace platform
