/*
 * Writes files readable by their owner only, through POSIX calls. A whole replacement goes to a
 * temporary file that is synced and renamed over the target, so the target holds either the old or
 * the new content. An append is synced in place and cut back to its former length on failure. Both
 * sync the folder when the name is new or replaced, so the entry survives a crash.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "private_file.hpp"

namespace solvane::team_server {
namespace {

// write may take only part of the buffer, so this loops; it retries on EINTR and treats zero or an
// error as failure.
bool write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The rename is durable only once the folder's entry is on disk too.
void sync_folder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool write_private_file_atomically(const std::filesystem::path& path, std::string_view content) {
  std::error_code ec;
  const std::filesystem::path folder = path.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return false;

  std::string temp = path.string() + ".XXXXXX";
  // mkstemp creates the file with mode 0600.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // fchmod sets 0600 whatever mkostemp chose; close runs even after a failed step, and its own
  // failure also counts.
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && write_all(fd, content) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  sync_folder(folder.empty() ? std::filesystem::path(".") : folder);
  return true;
}

bool append_private_file_durably(const std::filesystem::path& path, std::string_view content,
                                 bool& cut_back) {
  // Starts true because failures before writing leave the file at its former length.
  cut_back = true;
  const bool existed = std::filesystem::exists(path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  struct stat before {};
  if (::fstat(fd, &before) != 0) {
    ::close(fd);
    return false;
  }
  bool ok = write_all(fd, content) && ::fdatasync(fd) == 0;
  // before.st_size is the length before this append, so truncating to it removes a partial write.
  if (!ok) cut_back = ::ftruncate(fd, before.st_size) == 0 && ::fdatasync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  // A new file's name must reach the disk too.
  if (ok && !existed) sync_folder(path.parent_path());
  return ok;
}

}  // namespace solvane::team_server
