/*
 * Implements the platform file-system calls with the wide-character Win32 API, converting paths
 * with widen and narrow at each call. Failures store GetLastError in one process-wide atomic code
 * read by lastSystemError, and NewFile also keeps its own error_. Handles live in Unique wrappers
 * whose empty value is INVALID_HANDLE_VALUE, or as an intptr_t inside NewFile and InputFile.
 * Windows refuses to overwrite, rename over or delete read-only items, so overReadOnly and
 * refusedAsReadOnly carry out the ReadOnly choice: Delete clears the attribute and retries, and
 * Keep refuses with ERROR_ACCESS_DENIED. Times are converted between Unix seconds and FILETIME's
 * 100-nanosecond units.
 */
#include <windows.h>

#include <atomic>
#include <cstring>

#include "fs.h"
#include "platform.h"
#include "text_win32.h"
#include "unique_handle.h"

namespace platform {
namespace {

// The code alone, in plain module storage: thread-local storage with a
// destructor keeps an add-in's module from ever being unloaded, and any
// thread-local storage of an unloaded module trips LeakSanitizer. Atomic, as
// the unpacking's writers fail on threads of their own (they read their
// reasons from their files).
std::atomic<DWORD> lastErrorCode{0};

bool fail() {
  // Must run before any other API call, because each such call may overwrite the thread's last
  // error.
  lastErrorCode.store(GetLastError(), std::memory_order_relaxed);
  return false;
}

// A failure with its code, also handed to the caller's own `error`.
bool failWith(DWORD code, SystemError* error) {
  // SetLastError is called as well, so callers that read GetLastError see the same code as
  // lastSystemError.
  SetLastError(code);
  lastErrorCode.store(code, std::memory_order_relaxed);
  if (error) *error = SystemError{code, systemMessage(code)};
  return false;
}

// Runs `change` on `target`; when the system refuses it for a read-only file
// that may go (ReadOnly::Delete), clears the attribute, tries once more, and
// puts the attribute back if that fails too. Asks nothing of the disk when
// the first try succeeds.
template <class Change>
bool overReadOnly(const std::wstring& target, ReadOnly readOnly, SystemError* error, Change change) {
  if (change()) return true;
  // The error is saved before the attribute calls overwrite it. Folders are left out of the retry,
  // as are read-only files when the refusal was not ERROR_ACCESS_DENIED.
  DWORD e = GetLastError();
  if (readOnly == ReadOnly::Delete && e == ERROR_ACCESS_DENIED) {
    const DWORD a = GetFileAttributesW(target.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !(a & FILE_ATTRIBUTE_DIRECTORY) &&
        SetFileAttributesW(target.c_str(), a & ~DWORD(FILE_ATTRIBUTE_READONLY))) {
      if (change()) return true;
      e = GetLastError();
      SetFileAttributesW(target.c_str(), a);
    }
  }
  return failWith(e, error);
}

// Windows refuses to replace a read-only file by itself; Wine does not.
bool refusedAsReadOnly(const std::wstring& target, ReadOnly readOnly, SystemError* error) {
  // Under Delete nothing is refused. Under Keep, any item with the read-only attribute is refused;
  // the always-true `!failWith` records ERROR_ACCESS_DENIED. A path whose attributes cannot be
  // read, such as a missing one, is not refused.
  if (readOnly == ReadOnly::Delete) return false;
  const DWORD a = GetFileAttributesW(target.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) && !failWith(ERROR_ACCESS_DENIED, error);
}

struct FindTraits {  // FindFirstFileW's "none" is not null
  using Handle = HANDLE;
  static HANDLE none() { return INVALID_HANDLE_VALUE; }
  static void close(HANDLE h) { FindClose(h); }
};
using UniqueFind = Unique<FindTraits>;

struct FileTraits {  // CreateFileW's "none" is not null either
  using Handle = HANDLE;
  static HANDLE none() { return INVALID_HANDLE_VALUE; }
  static void close(HANDLE h) { CloseHandle(h); }
};
using UniqueFile = Unique<FileTraits>;

// This is 11644473600 seconds times 10^7: the distance from the FILETIME epoch to the Unix epoch,
// in 100-nanosecond units.
const int64_t kUnixEpochIn100ns = 116444736000000000LL;

FILETIME toFileTime(int64_t unixSeconds) {
  ULARGE_INTEGER u;
  // For example, 0 seconds gives exactly kUnixEpochIn100ns, and each further second adds
  // 10,000,000.
  u.QuadPart = static_cast<ULONGLONG>(unixSeconds * 10000000LL + kUnixEpochIn100ns);
  FILETIME ft;
  ft.dwLowDateTime = u.LowPart;
  ft.dwHighDateTime = u.HighPart;
  return ft;
}

DWORD attributesOf(const std::string& path) { return GetFileAttributesW(widen(path).c_str()); }

// FILE_ATTRIBUTE_NORMAL is only valid on its own, so it stands for "no flags". All flags false
// gives NORMAL; readOnly plus archive gives just those two bits.
DWORD attributeBits(const FileAttributes& attributes) {
  DWORD a = (attributes.readOnly ? FILE_ATTRIBUTE_READONLY : 0) | (attributes.hidden ? FILE_ATTRIBUTE_HIDDEN : 0) |
            (attributes.system ? FILE_ATTRIBUTE_SYSTEM : 0) | (attributes.archive ? FILE_ATTRIBUTE_ARCHIVE : 0);
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

SystemError lastSystemError() {
  const DWORD code = lastErrorCode.load(std::memory_order_relaxed);
  return SystemError{code, systemMessage(code)};
}

std::optional<std::vector<DirEntry>> listDirectory(const std::string& folder) {
  WIN32_FIND_DATAW data;
  // FindExInfoBasic skips short names, and FIND_FIRST_EX_LARGE_FETCH asks for larger batches per
  // call. The first entry is already in `data`, so the do-while handles it before calling
  // FindNextFileW.
  UniqueFind find(FindFirstFileExW(widen(folder + "\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!find) {
    fail();
    return std::nullopt;
  }
  std::vector<DirEntry> entries;
  do {
    std::wstring name = data.cFileName;
    // Inside a do-while, `continue` jumps to the condition, so skipping "." and ".." still
    // advances to the next entry.
    if (name == L"." || name == L"..") continue;
    DirEntry e;
    e.name = narrow(name);
    // Any reparse point, whether a symbolic link, a junction or another kind, is reported only as
    // a link, neither folder nor file.
    e.isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    e.isDirectory = !e.isLink && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    e.isFile = !e.isLink && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    entries.push_back(std::move(e));
  } while (FindNextFileW(find.get(), &data));
  // FindNextFileW returns false both at the end and on an error; only ERROR_NO_MORE_FILES means
  // the end.
  if (GetLastError() != ERROR_NO_MORE_FILES) {
    fail();
    return std::nullopt;
  }
  return entries;
}

bool isNotFound(const SystemError& error) {
  return error.code == ERROR_FILE_NOT_FOUND || error.code == ERROR_PATH_NOT_FOUND || error.code == ERROR_DIRECTORY;
}

bool pathExists(const std::string& path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool isRegularFile(const std::string& path) {
  DWORD a = attributesOf(path);
  // Anything that exists without the directory bit counts as a file.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool isLink(const std::string& path) {
  DWORD a = attributesOf(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool isReadOnly(const std::string& path) {
  DWORD a = attributesOf(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

bool createDirectory(const std::string& path, bool* created) {
  if (created) *created = false;
  if (CreateDirectoryW(widen(path).c_str(), nullptr)) {
    if (created) *created = true;
    return true;
  }
  // An existing folder at the path is success, with created left false.
  if (GetLastError() == ERROR_ALREADY_EXISTS && (attributesOf(path) & FILE_ATTRIBUTE_DIRECTORY)) return true;
  return fail();
}

std::optional<NewFile> NewFile::create(const std::string& path) {
  // Share mode 0 keeps other openers out until the file is closed, and CREATE_ALWAYS empties an
  // existing file.
  HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    fail();
    return std::nullopt;
  }
  return NewFile(reinterpret_cast<intptr_t>(h), path);
}

std::optional<NewFile> NewFile::createMovable(const std::string& path, SystemError* error) {
  // DELETE access is what lets closeAndMoveTo rename the file through this handle.
  HANDLE h = CreateFileW(widen(path).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (error) *error = SystemError{code, systemMessage(code)};
    fail();
    return std::nullopt;
  }
  return NewFile(reinterpret_cast<intptr_t>(h), path);
}

bool NewFile::failed() {
  // The reason goes into the file's own error_ as well as the shared code, so error() still
  // reports it after other failures.
  error_ = GetLastError();
  return fail();
}

SystemError NewFile::error() const { return SystemError{error_, systemMessage(static_cast<DWORD>(error_))}; }

NewFile::NewFile(NewFile&& o) noexcept : handle_(o.handle_), path_(std::move(o.path_)), error_(o.error_) {
  // The moved-from object gets INVALID_HANDLE_VALUE, so its destructor's close() does nothing.
  o.handle_ = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
}

NewFile::~NewFile() { close(); }

bool NewFile::write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile takes a DWORD count, so larger sizes go out in 1 GiB pieces. The loop resumes from
    // however many bytes were actually written.
    DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size), written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(handle_), p, chunk, &written, nullptr)) return failed();
    p += written;
    size -= written;
  }
  return true;
}

bool NewFile::setTimes(const FileTimes& times) {
  // The creation time is set as well, from times.creation.
  FILETIME c = toFileTime(times.creation), a = toFileTime(times.access), w = toFileTime(times.write);
  return SetFileTime(reinterpret_cast<HANDLE>(handle_), &c, &a, &w) || failed();
}

// One call sets the times and attributes together. FILE_BASIC_INFO takes LARGE_INTEGER times, so
// the same sum as toFileTime is built inline. The four flags replace the file's current
// attributes.
bool NewFile::setTimesAndAttributes(const FileTimes& times, const FileAttributes& attributes) {
  FILE_BASIC_INFO info{};
  auto at = [](int64_t unixSeconds) {
    LARGE_INTEGER l;
    l.QuadPart = unixSeconds * 10000000LL + kUnixEpochIn100ns;
    return l;
  };
  info.CreationTime = at(times.creation);
  info.LastAccessTime = at(times.access);
  info.LastWriteTime = at(times.write);
  info.FileAttributes = attributeBits(attributes);
  return SetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), FileBasicInfo, &info, sizeof info) || failed();
}

bool NewFile::close() {
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  if (h == INVALID_HANDLE_VALUE) return true;
  // The handle is marked closed before CloseHandle, so a later close or the destructor never
  // closes it twice.
  handle_ = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
  return CloseHandle(h) || failed();
}

// Copies through a handle that stays open, so the caller can move the result with closeAndMoveTo.
// FILE_SHARE_READ lets others read the source meanwhile. The size of `buffer` sets each read.
std::optional<NewFile> NewFile::copyOf(const std::string& from, const std::string& path, std::vector<char>& buffer,
                                       SystemError* error) {
  UniqueFile source(CreateFileW(widen(from).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  FILE_BASIC_INFO basic{};
  if (!source || !GetFileInformationByHandleEx(source.get(), FileBasicInfo, &basic, sizeof basic)) {
    failWith(GetLastError(), error);
    return std::nullopt;
  }
  const std::wstring wide = widen(path);
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    // A read-only file left by an interrupted copy.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    h = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) {
    failWith(GetLastError(), error);
    return std::nullopt;
  }
  // From here `file` owns the handle. `dropped` closes it before DeleteFileW, because share mode 0
  // would otherwise block the delete.
  NewFile file(reinterpret_cast<intptr_t>(h), path);
  auto dropped = [&](DWORD code) {
    file.close();
    DeleteFileW(wide.c_str());
    failWith(code, error);
    return std::nullopt;
  };
  // A short read is the end: the last piece costs no further call.
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(source.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
      return dropped(GetLastError());
    // file.write has already stored its reason in error_, which is passed on to `dropped`.
    if (got > 0 && !file.write(buffer.data(), got)) return dropped(file.error_);
    // With a 64 KiB buffer, a 100 KiB file reads 64 KiB and then 36 KiB, and stops there. A file
    // whose size is an exact multiple takes one more read, which returns 0 and writes nothing.
    if (got < buffer.size()) break;
  }
  // As the system's copy leaves them: a new creation and access time, the
  // source's last-write time and attributes.
  FILE_BASIC_INFO info{};
  // SetFileInformationByHandle leaves fields that are zero unchanged, which is how the creation
  // and access times stay new.
  info.LastWriteTime = basic.LastWriteTime;
  info.FileAttributes = basic.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  // A zero attribute value would also mean "no change", so NORMAL is used when none of the kept
  // bits are set.
  if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  if (!SetFileInformationByHandle(h, FileBasicInfo, &info, sizeof info)) return dropped(GetLastError());
  return std::optional<NewFile>(std::move(file));
}

// Through the open file: MoveFileExW would look both names up and open the
// file again.
bool NewFile::closeAndMoveTo(const std::string& to) {
  const std::wstring name = widen(to);
  // FILE_RENAME_INFO ends in a one-character FileName array, so the struct plus the name leaves
  // room for the terminating null that memcpy copies. FileNameLength counts bytes without that
  // null.
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = TRUE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  std::memcpy(info->FileName, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
  // The rename happens while the handle is still open and closing comes after. A failed rename
  // leaves the handle open, so the move can be tried again.
  if (!SetFileInformationByHandle(reinterpret_cast<HANDLE>(handle_), FileRenameInfo, info,
                                  static_cast<DWORD>(buffer.size())))
    return failed();
  return close();
}

std::optional<InputFile> InputFile::open(const std::string& path) {
  // FILE_SHARE_READ lets others read but not write while the file is open. The size is read once,
  // here.
  UniqueFile file(CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size;
  if (!file || !GetFileSizeEx(file.get(), &size)) {
    fail();
    return std::nullopt;
  }
  return InputFile(reinterpret_cast<intptr_t>(file.release()), static_cast<uint64_t>(size.QuadPart));
}

InputFile::InputFile(InputFile&& o) noexcept : handle_(o.handle_), size_(o.size_) {
  o.handle_ = reinterpret_cast<intptr_t>(INVALID_HANDLE_VALUE);
}

InputFile::~InputFile() {
  HANDLE h = reinterpret_cast<HANDLE>(handle_);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

int64_t InputFile::readAt(uint64_t offset, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  size_t done = 0;
  while (done < size) {
    // The offset goes with the read: no SetFilePointer before it.
    OVERLAPPED at{};
    // The offset is split into 32-bit halves: 5 GiB, 0x140000000, gives OffsetHigh 1 and Offset
    // 0x40000000.
    at.Offset = static_cast<DWORD>((offset + done) & 0xffffffffu);
    at.OffsetHigh = static_cast<DWORD>((offset + done) >> 32);
    // ReadFile takes a DWORD count, so reads go in pieces of at most 1 GiB.
    DWORD chunk = size - done > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size - done), n = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), p + done, chunk, &n, &at)) {
      // A read that starts at or past the end reports ERROR_HANDLE_EOF; this is treated as the
      // end, and the bytes read so far are returned.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      fail();
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return static_cast<int64_t>(done);
}

std::optional<FileTimes> fileTimes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA d;
  // GetFileAttributesExW reads the times by path without opening the file.
  if (!GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &d)) {
    fail();
    return std::nullopt;
  }
  auto seconds = [](const FILETIME& ft) {
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    // Integer division drops the sub-second part: 10,000,001 units past the epoch give 1 second.
    return (static_cast<int64_t>(u.QuadPart) - kUnixEpochIn100ns) / 10000000LL;
  };
  return FileTimes{seconds(d.ftCreationTime), seconds(d.ftLastAccessTime), seconds(d.ftLastWriteTime)};
}

bool setAttributes(const std::string& path, const FileAttributes& attributes) {
  // All attributes are replaced, so a hidden file given only readOnly loses its hidden flag.
  return SetFileAttributesW(widen(path).c_str(), attributeBits(attributes)) || fail();
}

bool setReadOnly(const std::string& path, bool readOnly) {
  const std::wstring wide = widen(path);
  const DWORD a = GetFileAttributesW(wide.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return fail();
  // Only the read-only bit changes and every other attribute is kept. When nothing changes, no
  // call is made.
  DWORD changed = readOnly ? (a | FILE_ATTRIBUTE_READONLY) : (a & ~DWORD(FILE_ATTRIBUTE_READONLY));
  if (changed == a) return true;
  // Clearing the only bit leaves 0, for example READONLY becoming nothing, and that is replaced
  // with NORMAL.
  if (changed == 0) changed = FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesW(wide.c_str(), changed) || fail();
}


// The system refuses to copy over a read-only file, even for its owner.
bool copyFile(const std::string& from, const std::string& to, ReadOnly readOnly) {
  const std::wstring source = widen(from), target = widen(to);
  // FALSE lets CopyFileW overwrite an existing target.
  return overReadOnly(target, readOnly, nullptr, [&] { return CopyFileW(source.c_str(), target.c_str(), FALSE) != 0; });
}

bool replaceFile(const std::string& from, const std::string& to) {
  const std::wstring source = widen(from), target = widen(to);
  if (refusedAsReadOnly(target, ReadOnly::Keep, nullptr)) return false;
  // Always ReadOnly::Keep. Without MOVEFILE_COPY_ALLOWED, a move to another volume fails rather
  // than copying.
  return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) || fail();
}

bool moveNewFile(NewFile& file, const std::string& to, ReadOnly readOnly, SystemError* error) {
  const std::wstring target = widen(to);
  if (refusedAsReadOnly(target, readOnly, error)) return false;
  // Under Delete, a refused rename clears the target's read-only attribute and retries. The lambda
  // restores the file's own error as the last error, so overReadOnly can see ERROR_ACCESS_DENIED.
  return overReadOnly(target, readOnly, error, [&] {
    if (file.closeAndMoveTo(to)) return true;
    SetLastError(static_cast<DWORD>(file.error().code));
    return false;
  });
}

// Here rather than beside isDirectory: a failure records the system's reason.
// The folders that exist are found from the end: each call on a path costs
// Windows a walk of all its parts, and mostly only the last is missing.
bool makeDirectories(const std::string& path) {
  size_t existing = path.size();
  // For "C:\a\b" with only "C:\a" existing, the loop stops at existing = 4. The loop below then
  // starts at 5 and creates just "C:\a\b".
  while (existing > 0 && !isDirectory(path.substr(0, existing))) {
    const size_t cut = path.find_last_of("/\\", existing - 1);
    existing = cut == std::string::npos ? 0 : cut;
  }
  // The whole path is already a folder, so nothing is created.
  if (existing == path.size()) return true;
  for (size_t pos = existing + 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/' && path[pos] != '\\') continue;
    std::string part = path.substr(0, pos);
    // A bare drive prefix such as "C:" is never passed to CreateDirectoryW.
    if (part.size() == 2 && part[1] == ':') continue;  // a drive
    if (!CreateDirectoryW(widen(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return fail();
  }
  if (isDirectory(path)) return true;
  // ERROR_ALREADY_EXISTS is recorded when something other than a folder stands at the path.
  SetLastError(ERROR_ALREADY_EXISTS);  // a file in the folder's place
  return fail();
}

bool removeItem(const std::string& path, ReadOnly readOnly) {
  DWORD a = attributesOf(path);
  if (a == INVALID_FILE_ATTRIBUTES) {
    DWORD e = GetLastError();
    // A path that is already gone counts as success.
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || fail();
  }
  const std::wstring wide = widen(path);
  // The system refuses to delete a read-only item, even for its owner.
  const bool cleared = readOnly == ReadOnly::Delete && (a & FILE_ATTRIBUTE_READONLY) &&
                       SetFileAttributesW(wide.c_str(), a & ~FILE_ATTRIBUTE_READONLY);
  // A junction or folder link is a folder entry: RemoveDirectory takes the link, not its target.
  BOOL ok = (a & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(wide.c_str()) : DeleteFileW(wide.c_str());
  if (ok) return true;
  DWORD e = GetLastError();
  // The attribute is put back and the delete's error set again, so fail() records why the delete
  // failed rather than the result of SetFileAttributesW.
  if (cleared) SetFileAttributesW(wide.c_str(), a);
  SetLastError(e);
  return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND || fail();
}

// Removes depth first and stops at the first failure, with failedPath set to the deepest failing
// path. Read-only items, folders included, are handled by removeItem according to readOnly.
bool removeTree(const std::string& path, std::string* failedPath, ReadOnly readOnly) {
  DWORD a = attributesOf(path);
  if (a == INVALID_FILE_ATTRIBUTES) {
    DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return true;
    if (failedPath) *failedPath = path;
    return fail();
  }
  // Links and junctions are removed themselves, never entered: entering one
  // would delete the user's files it points to.
  if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
    auto entries = listDirectory(path);
    if (!entries) {
      if (failedPath) *failedPath = path;
      return false;
    }
    for (const auto& e : *entries)
      if (!removeTree(path + "\\" + e.name, failedPath, readOnly)) return false;
  }
  if (!removeItem(path, readOnly)) {
    if (failedPath) *failedPath = path;
    return false;
  }
  return true;
}

int64_t dosTimeToUnix(uint32_t dosDateTime) {
  FILETIME local, utc;
  // The date goes in the high word and the time in the low word. The result is local time and is
  // then converted to UTC. If either conversion fails, for example because the month field is 0,
  // the result is 0.
  if (!DosDateTimeToFileTime(static_cast<WORD>(dosDateTime >> 16), static_cast<WORD>(dosDateTime & 0xffff), &local) ||
      !LocalFileTimeToFileTime(&local, &utc))
    return 0;
  ULARGE_INTEGER u;
  u.LowPart = utc.dwLowDateTime;
  u.HighPart = utc.dwHighDateTime;
  return (static_cast<int64_t>(u.QuadPart) - kUnixEpochIn100ns) / 10000000LL;
}

void sleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace platform
