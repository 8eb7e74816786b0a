#pragma once
#include <cstddef>
#include <string>
#include <vector>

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

// Unpacks the archive into the target folder with the localization's
// password. A failing entry leaves things as they were and the next entry is
// tried all the same. An entry is written to a temporary file and moved into
// place only once it is whole and verified, so a bad entry never destroys the
// file it would have replaced.
//
// `ownItems` are the first parts of entry names (such as "cs-CZ") that belong
// to the program: a read-only file among them is replaced all the same, its
// attribute having come with an earlier archive. Anywhere else a read-only
// file stays as it is, and its entry fails.
ExtractOutcome ExtractArchive(const std::string& archivePath, const std::string& targetFolder,
                              const std::vector<std::string>& ownItems = {});

}  // namespace vrelok
