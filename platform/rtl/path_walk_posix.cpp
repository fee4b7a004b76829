// The part-by-part walk of a path and its links rule, under the POSIX file calls.
#include "platform/rtl/path_walk_posix.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/posix_calls.h"

namespace rtl::posix {

namespace {

// As many links as the kernel follows in one lookup before it reports a loop.
constexpr int kMaxLinks = 40;

// The parts of a path; a trailing slash asks for a folder, as the system reads it.
std::vector<std::string> PartsOf(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty())
      parts.emplace_back(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return parts;
}

int OpenFolder(int at, const char* name, Fd& folder) {
  const int fd =
      Retried([&] { return ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
  if (fd < 0)
    return LastCode();
  folder = Fd(fd);
  return 0;
}

// The protected-links rule, kept here because the system may have it switched off: in a
// folder that everyone may write to and that has the sticky bit, a link that another user
// planted must not redirect the writer into a file of the writer's.
int MayFollow(int folder, const struct stat& link) {
  struct stat info {};
  if (Retried([&] { return ::fstat(folder, &info); }) != 0)
    return LastCode();
  const bool sharedSticky = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  if (sharedSticky && link.st_uid != ::geteuid() && link.st_uid != info.st_uid)
    return kAccessDenied;
  return 0;
}

// The links of /proc (a process's open files, its current folder) lead to the object
// itself, whatever their text says ("pipe:[…]", a deleted file): only the system follows
// them. A failure to tell is reported, not taken as "no": read as text, the link of a
// deleted file would name another file.
int FollowsItself(int folder, bool& itself) {
  struct statfs info {};
  if (Retried([&] { return ::fstatfs(folder, &info); }) != 0)
    return LastCode();
  itself = info.f_type == PROC_SUPER_MAGIC;
  return 0;
}

std::string LinkText(int folder, const std::string& name) {
  std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX));
  const ssize_t length =
      Retried([&] { return ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size()); });
  if (length < 0)
    return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Walks the path from the root or the current folder, each part opened in the folder
// before it and never through a link: every link is read and checked here, then its text
// walked in its place. Nothing is looked up by a path again afterwards.
class Walk {
 public:
  int Run(const std::string& path, Place& place) {
    if (path.empty())
      return kPathNotFound;
    if (const int code = Start(path); code != 0)
      return code;
    pending_ = PartsOf(path);
    if (path.back() == '/')
      pending_.emplace_back(".");
    std::reverse(pending_.begin(), pending_.end());
    while (!pending_.empty()) {
      std::string name = std::move(pending_.back());
      pending_.pop_back();
      const bool last = pending_.empty();
      struct stat info {};
      if (Retried([&] {
            return ::fstatat(folder_.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW);
          }) != 0) {
        if (errno == ENOENT && last) {
          place = Place{folder_.Release(), std::move(name)};
          return 0;
        }
        return LastCode();
      }
      if (S_ISLNK(info.st_mode)) {
        if (const int code = Follow(name, info, last, place); code != 0)
          return code;
        if (arrived_)
          return 0;
        continue;
      }
      if (last) {
        place = Place{folder_.Release(), std::move(name)};
        return 0;
      }
      Fd next;
      if (const int code = OpenFolder(folder_.Get(), name.c_str(), next); code != 0)
        return code;
      folder_ = std::move(next);
    }
    return kPathNotFound;
  }

 private:
  int Start(std::string_view path) {
    return OpenFolder(AT_FDCWD, path.front() == '/' ? "/" : ".", folder_);
  }

  // Puts the link's text in its place, or, for a link that only the system can follow,
  // opens what it leads to: as the place itself when it is the last part.
  int Follow(const std::string& name, const struct stat& link, bool last, Place& place) {
    if (++links_ > kMaxLinks)
      return CodeOf(ELOOP);
    if (const int code = MayFollow(folder_.Get(), link); code != 0)
      return code;
    bool itself = false;
    if (const int code = FollowsItself(folder_.Get(), itself); code != 0)
      return code;
    if (itself) {
      const int fd =
          Retried([&] { return ::openat(folder_.Get(), name.c_str(), O_PATH | O_CLOEXEC); });
      if (fd < 0)
        return LastCode();
      if (last) {
        place = Place{fd, {}};
        arrived_ = true;
        return 0;
      }
      folder_ = Fd(fd);
      return 0;
    }
    const std::string text = LinkText(folder_.Get(), name);
    if (text.empty())
      return LastCode();
    std::vector<std::string> parts = PartsOf(text);
    if (text.back() == '/' || parts.empty())
      parts.emplace_back(".");
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
      pending_.push_back(std::move(*part));
    if (text.front() == '/')
      return Start(text);
    return 0;
  }

  Fd folder_;
  std::vector<std::string> pending_;  // the parts still to walk, the next one last
  int links_ = 0;
  bool arrived_ = false;  // at the file itself, through a link of /proc
};

}  // namespace

int WalkPath(const std::string& path, Place& place) {
  return Walk().Run(path, place);
}

}  // namespace rtl::posix
