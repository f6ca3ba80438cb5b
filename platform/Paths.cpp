// Folders of the program and of the user's configuration, and whole-file reading and atomic writing.
#include "platform/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

bool WriteFileAtomically(const std::string& path, std::string_view contents) {
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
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
  const mode_t mode = ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  ok = ok && ::fchmod(fd, mode) == 0;
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace platform
