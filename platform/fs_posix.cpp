/*
 * Implements the platform file-system calls over POSIX: listing folders, probing and creating
 * paths, writing new files through NewFile, reading through InputFile, copying with times and mode
 * kept, and removing items and trees. Failures store errno in one process-wide atomic code through
 * fail(), and lastSystemError() later turns that code into a message. NewFile also keeps its own
 * error_ so each writer can report its own reason. Descriptors are owned by the Unique wrappers Fd
 * and Dir, or by NewFile and InputFile, which close them on destruction. ReadOnly::Keep and
 * ReadOnly::Delete imitate Windows: a read-only target is either refused or made writable before
 * it is replaced.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>

#include "fs.h"
#include "platform.h"
#include "unique_handle.h"

namespace platform {
namespace {

// The code alone, in plain module storage: thread-local storage with a
// destructor keeps an add-in's module from ever being unloaded, and any
// thread-local storage of an unloaded module trips LeakSanitizer. Atomic, as
// the unpacking's writers fail on threads of their own (they read their
// reasons from their files).
std::atomic<int> lastErrorCode{0};

// Returns false so callers can write `return fail();` or `ok || fail()`. Relaxed order is enough
// because only this single value is shared; no other data is published with it.
bool fail() {
  lastErrorCode.store(errno, std::memory_order_relaxed);
  return false;
}

// strerror's own words; std::error_code's message is safe on any thread.
SystemError systemError(int code) {
  return SystemError{static_cast<unsigned long>(code), std::error_code(code, std::generic_category()).message()};
}

// A failure with its code, also handed to the caller's own `error`.
bool failWith(int code, SystemError* error) {
  // errno is set first so that fail() records this code rather than whatever an earlier call left
  // behind.
  errno = code;
  fail();
  if (error) *error = systemError(code);
  return false;
}

// open returns -1 on failure, so -1 serves as the empty value and a failed open yields an empty
// Fd.
struct FdTraits {
  using Handle = int;
  static int none() { return -1; }
  static void close(int fd) { ::close(fd); }
};
using Fd = Unique<FdTraits>;

// opendir returns null on failure, so null serves as the empty value.
struct DirTraits {
  using Handle = DIR*;
  static DIR* none() { return nullptr; }
  static void close(DIR* d) { closedir(d); }
};
using Dir = Unique<DirTraits>;

}  // namespace

// Gives the code from the most recent failure on any thread, so it matches this thread's failure
// only if no other failure came in between.
SystemError lastSystemError() { return systemError(lastErrorCode.load(std::memory_order_relaxed)); }

// Returns the entries without "." and "..", each flagged as a link, folder or file. It returns
// nullopt, with the error recorded, when the folder cannot be opened or a read fails.
std::optional<std::vector<DirEntry>> listDirectory(const std::string& folder) {
  Dir dir(opendir(folder.c_str()));
  if (!dir) {
    fail();
    return std::nullopt;
  }
  std::vector<DirEntry> entries;
  // readdir ends with a null both at the end and on an error: only errno tells.
  errno = 0;
  while (dirent* e = readdir(dir.get())) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    DirEntry entry;
    entry.name = name;
    unsigned char type = e->d_type;
    // Some file systems report DT_UNKNOWN, so lstat classifies the entry instead. lstat does not
    // follow links, so a link to a folder stays a link. If lstat fails, all three flags stay
    // false.
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (lstat((folder + "/" + name).c_str(), &st) == 0)
        type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    entry.isLink = type == DT_LNK;
    entry.isDirectory = type == DT_DIR;
    entry.isFile = type == DT_REG;
    entries.push_back(std::move(entry));
    // Reset before the next readdir, because the body's lstat can leave errno nonzero, and after
    // the loop that would look like a read error.
    errno = 0;
  }
  if (errno != 0) {
    fail();
    return std::nullopt;
  }
  return entries;
}

// ENOTDIR counts as not found because a path through a file, such as "a.txt/b", cannot exist.
bool isNotFound(const SystemError& error) { return error.code == ENOENT || error.code == ENOTDIR; }

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool pathExists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// stat follows links, so a link to a regular file counts as a regular file.
bool isRegularFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isLink(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Only the owner's write bit is checked. A path that cannot be stat'd is reported as not
// read-only.
bool isReadOnly(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

// Succeeds when it makes the folder, with created set to true, and also when a folder already
// stands at the path, with created left false.
bool createDirectory(const std::string& path, bool* created) {
  if (created) *created = false;
  if (mkdir(path.c_str(), 0777) == 0) {
    if (created) *created = true;
    return true;
  }
  struct stat st {};
  // stat follows links, so an existing link to a folder also counts as success. A file at the path
  // fails with EEXIST recorded.
  if (errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  return fail();
}

std::optional<NewFile> NewFile::createMovable(const std::string& path, SystemError* error) {
  // O_TRUNC empties an existing file. Mode 0666 is reduced by the process umask.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (error) *error = systemError(errno);
    fail();
    return std::nullopt;
  }
  return NewFile(fd, path);
}

// POSIX moves any file its owner may write: both are the same.
std::optional<NewFile> NewFile::create(const std::string& path) { return createMovable(path); }

// The error goes into the file's own error_ as well as the shared code, so error() still reports
// this file's reason after other threads fail.
bool NewFile::failed() {
  error_ = static_cast<unsigned long>(errno);
  return fail();
}

SystemError NewFile::error() const { return systemError(static_cast<int>(error_)); }

// The moved-from object gets -1, so its destructor's close() does nothing.
NewFile::NewFile(NewFile&& o) noexcept : handle_(o.handle_), path_(std::move(o.path_)), error_(o.error_) {
  o.handle_ = -1;
}

// The destructor discards close's result; call close() or closeAndMoveTo to see whether closing
// failed.
NewFile::~NewFile() { close(); }

// Loops because write may accept fewer bytes than asked; the pointer advances by what was taken.
// On EINTR the same chunk is tried again. A size of 0 writes nothing and returns true.
bool NewFile::write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(static_cast<int>(handle_), p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed();
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool NewFile::setTimes(const FileTimes& times) {
  // Only whole seconds are set. times.creation is not used here.
  struct timespec ts[2] = {{static_cast<time_t>(times.access), 0}, {static_cast<time_t>(times.write), 0}};
  return futimens(static_cast<int>(handle_), ts) == 0 || failed();
}

bool NewFile::setTimesAndAttributes(const FileTimes& times, const FileAttributes& attributes) {
  struct stat st {};
  if (!setTimes(times)) return false;
  if (fstat(static_cast<int>(handle_), &st) != 0) return failed();
  // Setting readOnly clears all three write bits, so 0644 becomes 0444. Otherwise only the owner's
  // write bit is added, so 0444 becomes 0644. The 07777 mask drops the file-type bits of st_mode.
  const mode_t mode = attributes.readOnly ? (st.st_mode & 07777 & ~mode_t(0222)) : ((st.st_mode & 07777) | S_IWUSR);
  return fchmod(static_cast<int>(handle_), mode) == 0 || failed();
}

bool NewFile::close() {
  // handle_ is cleared before ::close, so a second close or the destructor never closes this
  // descriptor again, even when this close fails.
  if (handle_ < 0) return true;
  int fd = static_cast<int>(handle_);
  handle_ = -1;
  return ::close(fd) == 0 || failed();
}

// Copies `from` into a new file at `path` and returns it still open, for the caller to move into
// place. Once the target exists, any later failure unlinks the partial file. The caller's `buffer`
// is reused and its size sets each read.
std::optional<NewFile> NewFile::copyOf(const std::string& from, const std::string& path, std::vector<char>& buffer,
                                       SystemError* error) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!in || fstat(in.get(), &st) != 0) {
    failWith(errno, error);
    return std::nullopt;
  }
  Fd out(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!out && errno == EACCES) {
    // A read-only file left by an interrupted copy.
    ::unlink(path.c_str());
    // unlink needs write permission only on the folder, so the second open creates a fresh file.
    out = Fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  }
  if (!out) {
    failWith(errno, error);
    return std::nullopt;
  }
  // The code is passed in because unlink may overwrite errno. `out` is closed before the unlink.
  auto dropped = [&](int code) {
    out.reset();
    ::unlink(path.c_str());
    failWith(code, error);
    return std::nullopt;
  };
#if defined(__linux__)
  // In the kernel where the file systems allow it; the loop below goes on
  // from where this one stopped.
  for (;;) {
    // With null offsets both file positions advance, so the read loop below continues where this
    // one stopped. Each call asks for up to 1 GiB, and 0 means the end of the source. EXDEV,
    // ENOSYS, EINVAL and EOPNOTSUPP mean the kernel cannot copy here, so the fallback loop takes
    // over.
    ssize_t n = copy_file_range(in.get(), nullptr, out.get(), nullptr, size_t(1) << 30, 0);
    if (n > 0) continue;
    if (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
    if (errno != EINTR) return dropped(errno);
  }
#endif
  for (;;) {
    ssize_t n = read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return dropped(errno);
    if (n == 0) break;
    // Inner loop for partial writes: each ::write resumes at `done` until all n bytes read are
    // out.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out.get(), buffer.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return dropped(errno);
      done += w;
    }
  }
  // Times are set after the last write, since writing would change mtime. The mode is set last, so
  // a read-only source gives a read-only copy, yet the descriptor already open for writing stays
  // usable.
  struct timespec ts[2] = {st.st_atim, st.st_mtim};
  if (futimens(out.get(), ts) != 0 || fchmod(out.get(), st.st_mode & 07777) != 0) return dropped(errno);
  // release() hands the descriptor to NewFile so that Fd's destructor does not close it.
  return std::optional<NewFile>(NewFile(out.release(), path));
}

bool NewFile::closeAndMoveTo(const std::string& to) {
  // The descriptor is closed first, and no rename happens if closing fails. rename replaces an
  // existing target in one step on the same file system; across file systems it fails with EXDEV,
  // which is kept in error_.
  return close() && (rename(path_.c_str(), to.c_str()) == 0 || failed());
}

std::optional<InputFile> InputFile::open(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!fd || fstat(fd.get(), &st) != 0) {
    fail();
    return std::nullopt;
  }
  // The size is taken once, at open, and later growth of the file is not seen.
  return InputFile(fd.release(), static_cast<uint64_t>(st.st_size));
}

InputFile::InputFile(InputFile&& o) noexcept : handle_(o.handle_), size_(o.size_) { o.handle_ = -1; }

InputFile::~InputFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// pread leaves the file position alone, so reads at different offsets do not disturb each other.
// Returns the bytes read, fewer than `size` at end of file, or -1 with the error recorded.
int64_t InputFile::readAt(uint64_t offset, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  size_t done = 0;
  while (done < size) {
    // Stops before an offset that off_t cannot hold; for example, an offset of INT64_MAX + 1
    // returns 0.
    if (offset + done > static_cast<uint64_t>(INT64_MAX)) break;
    ssize_t n = pread(static_cast<int>(handle_), p + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail();
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

std::optional<FileTimes> fileTimes(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    fail();
    return std::nullopt;
  }
  // The first field is filled with st_ctime, which holds the time of the last status change.
  return FileTimes{static_cast<int64_t>(st.st_ctime), static_cast<int64_t>(st.st_atime),
                   static_cast<int64_t>(st.st_mtime)};
}

// stat and chmod follow links, so the target's mode changes. Only the readOnly flag of
// `attributes` is used here.
bool setAttributes(const std::string& path, const FileAttributes& attributes) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return fail();
  mode_t mode = st.st_mode & 07777;
  mode = attributes.readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
  return chmod(path.c_str(), mode) == 0 || fail();
}

bool setReadOnly(const std::string& path, bool readOnly) {
  FileAttributes attributes;
  attributes.readOnly = readOnly;
  return setAttributes(path, attributes);
}

namespace {

// The body of copyFile, into a target that may be written.
bool copyInto(const std::string& from, const std::string& to) {
  Fd in(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st {};
  if (!in || fstat(in.get(), &st) != 0) return fail();
  // Like the Windows copy, a read-only target is not overwritten: opened
  // without truncating, looked at through the handle, emptied only then.
  Fd out(open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
  // Opened without O_TRUNC, so an existing target keeps its content until the write check below
  // passes.
  struct stat existing {};
  if (!out || fstat(out.get(), &existing) != 0) return fail();
  if (!(existing.st_mode & S_IWUSR)) {
    // EACCES lets copyFile recognise the refusal and, under ReadOnly::Delete, retry after making
    // the target writable.
    errno = EACCES;
    return fail();
  }
  // Truncation only runs when there is content, so a newly created target is not truncated again.
  if (existing.st_size > 0 && ftruncate(out.get(), 0) != 0) return fail();
#if defined(__linux__)
  // In the kernel: the data never passes through this process. Where the file
  // systems cannot do it, the loop below goes on from where this one stopped.
  for (;;) {
    ssize_t n = copy_file_range(in.get(), nullptr, out.get(), nullptr, size_t(1) << 30, 0);
    if (n > 0) continue;
    if (n == 0 || errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
    if (errno != EINTR) return fail();
  }
#endif
  // The 64 KiB buffer lives on the stack for the fallback copy.
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(in.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail();
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out.get(), buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return fail();
      done += w;
    }
  }
  struct timespec ts[2] = {st.st_atim, st.st_mtim};
  if (futimens(out.get(), ts) != 0 || fchmod(out.get(), st.st_mode & 07777) != 0) return fail();
  return true;
}

}  // namespace

// On EACCES under ReadOnly::Delete, a read-only regular target gets its owner write bit and the
// copy runs again. If that also fails, the old mode is put back. e is saved because stat and chmod
// overwrite errno.
bool copyFile(const std::string& from, const std::string& to, ReadOnly readOnly) {
  if (copyInto(from, to)) return true;
  int e = errno;
  struct stat existing {};
  if (readOnly == ReadOnly::Delete && e == EACCES && stat(to.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
      !(existing.st_mode & S_IWUSR) && chmod(to.c_str(), (existing.st_mode & 07777) | S_IWUSR) == 0) {
    if (copyInto(from, to)) return true;
    e = errno;
    chmod(to.c_str(), existing.st_mode & 07777);
  }
  // failWith re-records e, since the chmod calls may have changed errno and the shared code after
  // copyInto's failure.
  return failWith(e, nullptr);
}

namespace {

// A read-only file kept: refused as Windows refuses it.
bool refusedAsReadOnly(const std::string& to, ReadOnly readOnly, SystemError* error) {
  struct stat existing {};
  // True only when refusing: under Keep, with a read-only regular file at `to`. failWith always
  // returns false, so `!failWith` makes the last term true while it records EACCES.
  return readOnly == ReadOnly::Keep && stat(to.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
         !(existing.st_mode & S_IWUSR) && !failWith(EACCES, error);
}

}  // namespace

bool replaceFile(const std::string& from, const std::string& to) {
  // Always ReadOnly::Keep, so a read-only target is refused; otherwise rename replaces the target.
  if (refusedAsReadOnly(to, ReadOnly::Keep, nullptr)) return false;
  return rename(from.c_str(), to.c_str()) == 0 || fail();
}

// A refused file stays open. Otherwise the file ends up closed whether or not the rename
// succeeded, and its own error is copied to `error`.
bool moveNewFile(NewFile& file, const std::string& to, ReadOnly readOnly, SystemError* error) {
  if (refusedAsReadOnly(to, readOnly, error)) return false;
  if (file.closeAndMoveTo(to)) return true;
  const SystemError e = file.error();
  if (error) *error = e;
  return false;
}

// Here rather than beside isDirectory: a failure records the system's reason.
bool makeDirectories(const std::string& path) {
  // Tries each prefix that ends just before a '/' and then the whole path, so "a/b/c" tries "a",
  // "a/b" and "a/b/c". Starting at 1 skips the empty prefix of an absolute path, so "/x" tries
  // only "/x". EEXIST is passed over, so an existing part costs nothing.
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string part = path.substr(0, pos);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return fail();
  }
  if (isDirectory(path)) return true;
  errno = ENOTDIR;  // a file in the folder's place
  return fail();
}

// Deleting needs no write permission on the item itself, only on its folder:
// read-only files go like any other.
bool removeItem(const std::string& path, ReadOnly) {
  // lstat is used so that a link is unlinked itself and never followed. rmdir only removes an
  // empty folder. A path that is already gone counts as success, both before and after the
  // removal.
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT || fail();
  int r = S_ISDIR(st.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
  return r == 0 || errno == ENOENT || fail();
}

// Removes depth first and stops at the first failure. failedPath receives the deepest failing
// path, because an inner call sets it and the outer calls return false without overwriting it. A
// missing path counts as success.
bool removeTree(const std::string& path, std::string* failedPath, ReadOnly readOnly) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    if (failedPath) *failedPath = path;
    return fail();
  }
  // A link is removed itself; entering it would delete what it points to.
  if (S_ISDIR(st.st_mode)) {
    // A folder without its owner's write permission would keep its content.
    if (readOnly == ReadOnly::Delete && !(st.st_mode & S_IWUSR)) chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
    auto entries = listDirectory(path);
    if (!entries) {
      if (failedPath) *failedPath = path;
      return false;
    }
    for (const auto& e : *entries)
      if (!removeTree(path + "/" + e.name, failedPath, readOnly)) return false;
  }
  if (!removeItem(path, readOnly)) {
    if (failedPath) *failedPath = path;
    return false;
  }
  return true;
}

// Unpacks the FAT date-time word: year since 1980 in bits 25–31, month in 21–24, day in 16–20,
// hour in 11–15, minute in 5–10, and seconds halved in 0–4. tm_year counts from 1900 and tm_mon
// from 0, so a year field of 44 gives tm_year 124, and a seconds field of 10 gives 20 seconds.
int64_t dosTimeToUnix(uint32_t dosDateTime) {
  std::tm tm{};
  tm.tm_year = static_cast<int>((dosDateTime >> 25) & 0x7f) + 80;
  tm.tm_mon = static_cast<int>((dosDateTime >> 21) & 0x0f) - 1;
  tm.tm_mday = static_cast<int>((dosDateTime >> 16) & 0x1f);
  tm.tm_hour = static_cast<int>((dosDateTime >> 11) & 0x1f);
  tm.tm_min = static_cast<int>((dosDateTime >> 5) & 0x3f);
  tm.tm_sec = static_cast<int>((dosDateTime & 0x1f) * 2);
  // -1 lets mktime decide daylight saving, so the fields are read as local time. mktime returns -1
  // when it cannot represent the time.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

void sleepMilliseconds(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace platform
