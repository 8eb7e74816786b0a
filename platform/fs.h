#pragma once
// Files and folders. Paths are UTF-8; both "/" and "\" separate on Windows.
// POSIX has no hidden, system or archive attributes and no creation time: those
// are accepted and ignored there; read-only maps to the owner's write bit.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The separator the system writes in paths: "\" on Windows, "/" elsewhere.
inline char pathSeparator() {
#if defined(_WIN32)
  return '\\';
#else
  return '/';
#endif
}

// The system's own error code and text for the last failure of this layer.
struct SystemError {
  unsigned long code = 0;  // GetLastError() on Windows, errno on POSIX
  std::string reason;      // the system's words for it
};
// The last failure of any thread. A thread that writes files beside others
// takes its own from the file instead (NewFile::error, createMovable's `error`).
SystemError lastSystemError();

struct DirEntry {
  std::string name;
  bool isDirectory = false;  // a real folder: links and junctions are not
  bool isLink = false;       // a symbolic link or junction (never entered)
  bool isFile = false;       // a regular file: not a folder, link, device or pipe
};
// The folder's own entries in the order the file system gives them, without
// "." and "..". Empty optional when the folder cannot be listed, also when the
// listing breaks off part way (lastSystemError() says why).
std::optional<std::vector<DirEntry>> listDirectory(const std::string& folder);
// Whether the error says the item is not there (also: a path through a file),
// as opposed to being there and refused.
bool isNotFound(const SystemError& error);

bool pathExists(const std::string& path);  // file, folder or link
// The item itself is a symbolic link or junction (any reparse point on Windows).
bool isLink(const std::string& path);
bool isRegularFile(const std::string& path);
bool isReadOnly(const std::string& path);

// One level; an existing folder is no failure. *created says which it was.
bool createDirectory(const std::string& path, bool* created = nullptr);

struct FileAttributes {
  bool readOnly = false, hidden = false, system = false, archive = false;
};
// Times in seconds since 1970-01-01 UTC.
struct FileTimes {
  int64_t creation = 0, access = 0, write = 0;
};

// A file being written: created anew (replacing one of that name), written,
// given its times, then closed. Not shared while open.
class NewFile {
 public:
  static std::optional<NewFile> create(const std::string& path);
  // The same, for a file that is then moved into place (closeAndMoveTo):
  // Windows asks for the right to move it when the file is opened.
  static std::optional<NewFile> createMovable(const std::string& path, SystemError* error = nullptr);
  // A movable new file at `path` (one of that name replaced, read-only or
  // not) holding a copy of `from`: its data, its last-write time and its
  // attributes, as copyFile gives them, read through `buffer`. Empty, with
  // *error, when that fails; nothing is then left at `path`.
  static std::optional<NewFile> copyOf(const std::string& from, const std::string& path, std::vector<char>& buffer,
                                       SystemError* error);
  NewFile(NewFile&&) noexcept;
  NewFile& operator=(NewFile&&) = delete;
  ~NewFile();
  bool write(const void* data, size_t size);
  bool setTimes(const FileTimes& times);
  // Times and attributes at once, through the open file.
  bool setTimesAndAttributes(const FileTimes& times, const FileAttributes& attributes);
  bool close();
  // Closes the file and moves it over `to` in the same folder (replacing a
  // file there), at once for a reader. Windows moves it through the open file.
  bool closeAndMoveTo(const std::string& to);
  // Why this file's last failing call failed.
  SystemError error() const;

 private:
  NewFile(intptr_t handle, const std::string& path) : handle_(handle), path_(path) {}
  bool failed();
  intptr_t handle_;
  std::string path_;
  unsigned long error_ = 0;
};

// A file opened for reading, shared with other readers (Windows: not with
// writers). Each read names its own offset: no file position is moved, and a
// read is one system call.
class InputFile {
 public:
  static std::optional<InputFile> open(const std::string& path);
  InputFile(InputFile&&) noexcept;
  InputFile& operator=(InputFile&&) = delete;
  ~InputFile();
  uint64_t size() const { return size_; }  // as it was when opened
  // Up to size bytes at offset: how many were read (fewer only at the end of
  // the file), or -1 on failure.
  int64_t readAt(uint64_t offset, void* data, size_t size);

 private:
  InputFile(intptr_t handle, uint64_t size) : handle_(handle), size_(size) {}
  intptr_t handle_;
  uint64_t size_;
};

// A file's or folder's times; empty when they cannot be read. POSIX gives
// the last status change for the creation time.
std::optional<FileTimes> fileTimes(const std::string& path);

bool setAttributes(const std::string& path, const FileAttributes& attributes);
// Sets or clears the read-only attribute alone; the others stay.
bool setReadOnly(const std::string& path, bool readOnly);

// Whether a read-only item is deleted or replaced as well (its attribute
// cleared first and put back when that fails), for items of the program's own
// whose attribute came with them, not from the user.
enum class ReadOnly { Keep, Delete };

// Copies a file over an existing one, keeping its attributes and last-write time.
bool copyFile(const std::string& from, const std::string& to, ReadOnly readOnly = ReadOnly::Keep);

// Moves a file over an existing one in the same folder, at once for a reader.
// A read-only file is not replaced, as Windows does.
bool replaceFile(const std::string& from, const std::string& to);

// The same for a new file, through the file itself (NewFile::closeAndMoveTo),
// a read-only file replaced only with ReadOnly::Delete. `error` receives this
// call's reason: for a thread that works beside others.
bool moveNewFile(NewFile& file, const std::string& to, ReadOnly readOnly, SystemError* error);

// Deletes a file, an empty folder or a link itself (never what it points to).
// A missing item is no failure.
bool removeItem(const std::string& path, ReadOnly readOnly = ReadOnly::Keep);

// Deletes a folder with its content; links inside are removed, not entered.
// A missing item is no failure. On failure *failedPath names the item.
bool removeTree(const std::string& path, std::string* failedPath, ReadOnly readOnly = ReadOnly::Keep);

// DOS date and time (date in the high 16 bits), read as local time, in UTC seconds.
int64_t dosTimeToUnix(uint32_t dosDateTime);

void sleepMilliseconds(unsigned milliseconds);

}  // namespace platform
