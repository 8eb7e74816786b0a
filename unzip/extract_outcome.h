#pragma once
// What an unpacking reports: apart from ExtractArchive, so that the writers
// can report in the same terms without knowing the unpacking.
#include <cstddef>
#include <string>

namespace vrelok {

// Why an archive or one of its entries could not be unpacked.
enum class ExtractFailure {
  None,
  CannotOpen,       // missing, unreadable, or not a ZIP file
  WrongPassword,    // the encryption header does not fit the password
  DamagedData,      // the archive's structures or an entry's data cannot be read
  WrongCheckValue,  // the data read does not give the entry's size and CRC-32
  WriteFailed,      // the system refused to write; systemReason says why
  UnknownMethod,    // compressed by a method other than stored or deflated
  ReadOnlyTarget,   // a read-only file, not among the own items, is where the file goes
  NotAFile,         // a folder or something else that is no file is where the file goes
};

// What an unpacking did: the files it wrote and its first failure. Entries it
// leaves out on purpose (no dot in the name, an unsafe or temporary name, a
// link) are no failure.
struct ExtractOutcome {
  size_t filesWritten = 0;
  ExtractFailure failure = ExtractFailure::None;
  std::string entry;         // the failing entry's cleaned name; "" for the archive itself
  std::string systemReason;  // the system's words for a WriteFailed
  bool failed() const { return failure != ExtractFailure::None; }
};

}  // namespace vrelok
