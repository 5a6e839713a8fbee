#include "pkg/update/replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "pkg/update/system.h"

namespace korvane::update {
namespace {

Status WriteNewImage(const std::string& path, std::string_view image) {
  int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0755);
  if (fd < 0) return Fail(SystemError("open", path, errno));
  for (size_t done = 0; done < image.size();) {
    ssize_t n = write(fd, image.data() + done, image.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Error err = SystemError("write", path, errno);
      close(fd);
      return Fail(err);
    }
    done += static_cast<size_t>(n);
  }
  // On disk before it takes the target's name: a crash must not leave an
  // empty executable behind.
  if (fsync(fd) != 0) {
    Error err = SystemError("sync", path, errno);
    close(fd);
    return Fail(err);
  }
  if (close(fd) != 0) return Fail(SystemError("close", path, errno));
  return {};
}

Status Rename(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) return Fail(SystemError("rename", from + " " + to, errno));
  return {};
}

}  // namespace

Status ReplaceExecutable(std::string_view image, const std::string& target) {
  std::filesystem::path path(target);
  std::string dir = path.parent_path().empty() ? "." : path.parent_path().string();
  std::string name = path.filename().string();
  std::string new_path = JoinPath(dir, "." + name + ".new");
  std::string old_path = JoinPath(dir, "." + name + ".old");

  if (auto written = WriteNewImage(new_path, image); !written) {
    unlink(new_path.c_str());
    return written;
  }
  unlink(old_path.c_str());  // a leftover of an earlier update
  if (auto moved = Rename(target, old_path); !moved) {
    unlink(new_path.c_str());
    return moved;
  }
  if (auto placed = Rename(new_path, target); !placed) {
    (void)Rename(old_path, target);  // put the previous image back
    return placed;
  }
  // The ".NAME.old" name already hides the file on this system, so a
  // refused removal needs nothing more.
  unlink(old_path.c_str());
  return {};
}

}  // namespace korvane::update
