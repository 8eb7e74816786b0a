// Unpacking the localization's archives, including archives made by tools we
// did not write.
#include "extract_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "fs.h"
#include "pack.h"
#include "platform.h"
#include "temp_folder.h"
#include "tree.h"
#include "wrong_password.h"
#include "zip_entry.h"

using vrelok::ExtractArchive;
using vrelok::ExtractFailure;
using vrelok::ExtractOutcome;
using vrelok::PackEntry;
using Tree = std::map<std::string, std::string>;

namespace {

vrelok::PackOptions encrypted() {
  vrelok::PackOptions o;
  o.password = std::string(vrelok::kArchivePassword);
  return o;
}

std::string archiveOf(const TempFolder& t, const std::vector<PackEntry>& entries,
                      const vrelok::PackOptions& options = encrypted()) {
  std::string path = t.file("archive.zip"), error;
  EXPECT_TRUE(vrelok::writeArchive(path, entries, options, &error)) << error;
  return path;
}

PackEntry file(const std::string& name, const std::string& data) {
  PackEntry e;
  e.name = name;
  e.data = data;
  return e;
}

// Fixtures made at build time by Info-ZIP and 7-Zip (see CMakeLists.txt).
std::string fixture(const std::string& name) { return platform::executableDirectory() + "/../fixtures/" + name; }

}  // namespace

TEST(Extract, NamesFoldersAndTheDotRule) {
  TempFolder t, target;
  PackEntry folder;
  folder.name = "cs-CZ/";
  folder.externalAttributes = 0x10;
  const ExtractOutcome outcome =
      ExtractArchive(archiveOf(t, {folder, file("cs-CZ/a.xml", "<a/>"), file("cs-CZ/README", "no dot"),
                                   file("ver1.2/README", "dot in the folder"), file("../../up.txt", "cleaned"),
                                   file("C:\\drive.txt", "cleaned"), file("../escape.txt", "refused"),
                                   file("sub\\back.txt", "backslashes")}),
                     target.path());
  EXPECT_EQ(outcome.filesWritten, 5u);
  EXPECT_FALSE(outcome.failed()) << "entries left out on purpose are no failure";
  EXPECT_EQ(readTree(target.path()), (Tree{{"cs-CZ/a.xml", "<a/>"},
                                           {"ver1.2/README", "dot in the folder"},
                                           {"up.txt", "cleaned"},
                                           {"drive.txt", "cleaned"},
                                           {"sub/back.txt", "backslashes"}}));
  EXPECT_FALSE(platform::pathExists(t.file("escape.txt"))) << "nothing lands beside the target";
}

TEST(Extract, StoredDeflatedAndPlainEntriesAllRead) {
  const std::string big(100000, 'x');
  for (bool deflate : {true, false})
    for (bool encrypt : {true, false}) {
      SCOPED_TRACE(std::string(deflate ? "deflated" : "stored") + (encrypt ? ", encrypted" : ", plain"));
      TempFolder t, target;
      vrelok::PackOptions o = encrypt ? encrypted() : vrelok::PackOptions{};
      o.deflate = deflate;
      ExtractArchive(archiveOf(t, {file("a.xml", "č"), file("big.bin", big), file("empty.txt", "")}, o), target.path());
      EXPECT_EQ(readTree(target.path()), (Tree{{"a.xml", "č"}, {"big.bin", big}, {"empty.txt", ""}}));
    }
}

// Small entries go to the writers; a large one, or one whose path is not
// plain ASCII, is written by the unpacking's own thread, between them.
TEST(Extract, LargeEntriesAndOtherNamesAreWrittenInTurn) {
  TempFolder t, target;
  const std::string huge(300000, 'h');
  ExtractArchive(archiveOf(t, {file("sub/a.xml", "a"), file("sub/huge.bin", huge), file("sub/příliš.txt", "ž"),
                               file("sub/b.xml", "b"), file("sub/c.xml", "c")}),
                 target.path());
  EXPECT_EQ(readTree(target.path()), (Tree{{"sub/a.xml", "a"},
                                           {"sub/huge.bin", huge},
                                           {"sub/příliš.txt", "ž"},
                                           {"sub/b.xml", "b"},
                                           {"sub/c.xml", "c"}}));
}

TEST(Extract, AGoodEntryReplacesAnExistingFileWhole) {
  TempFolder t, target;
  writeFile(target.file("a.xml"), "a much longer old content");
  ExtractArchive(archiveOf(t, {file("a.xml", "new")}), target.path());
  EXPECT_EQ(readTree(target.path()), (Tree{{"a.xml", "new"}}));
}

TEST(Extract, AFailingEntryKeepsTheOldFileAndLeavesNoPartialFile) {
  TempFolder t, target;
  writeTree(target.path(), {{"wrong.xml", "old wrong"}, {"damaged.xml", "old damaged"}, {"good.xml", "old good"}});
  // Wrong password: another archive's entries in the same folder.
  TempFolder t2;
  const std::string wrong = t2.file("archive.zip");
  ASSERT_TRUE(packWithWrongPassword(wrong, {file("wrong.xml", std::string(5000, 'w'))}));
  ExtractOutcome outcome = ExtractArchive(wrong, target.path());
  EXPECT_EQ(outcome.failure, ExtractFailure::WrongPassword);
  EXPECT_EQ(outcome.entry, "wrong.xml");
  EXPECT_EQ(outcome.filesWritten, 0u);

  // Damaged data: a stored entry whose bytes no longer match its CRC.
  vrelok::PackOptions stored;
  stored.deflate = false;
  const std::string marker = "DAMAGED-ENTRY-CONTENT-0123456789";
  std::string damaged = archiveOf(t, {file("damaged.xml", marker), file("good.xml", "new good")}, stored);
  std::string bytes = readFile(damaged);
  size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 3] = '#';
  writeFile(damaged, bytes);
  outcome = ExtractArchive(damaged, target.path());
  EXPECT_EQ(outcome.failure, ExtractFailure::WrongCheckValue);
  EXPECT_EQ(outcome.entry, "damaged.xml");
  EXPECT_EQ(outcome.filesWritten, 1u) << "the entries after a failing one are still unpacked";

  EXPECT_EQ(readTree(target.path()),
            (Tree{{"wrong.xml", "old wrong"}, {"damaged.xml", "old damaged"}, {"good.xml", "new good"}}));
}

// Damage anywhere in the data: inflating may fail, or end early and quietly
// with fewer bytes than declared; either way the entry is discarded.
TEST(Extract, ADamagedDeflatedEncryptedEntryIsDiscarded) {
  TempFolder t;
  std::string data;
  for (int i = 0; i < 20000; ++i) data += std::to_string(i * 7919 % 10007) + ",";
  const std::string path = archiveOf(t, {file("data.csv", data)});
  const std::string pristine = readFile(path);
  for (int eighth = 1; eighth <= 6; ++eighth) {
    SCOPED_TRACE("damage at " + std::to_string(eighth) + "/8 of the archive");
    TempFolder target;
    std::string bytes = pristine;
    bytes[bytes.size() * static_cast<size_t>(eighth) / 8] ^= 0x55;
    writeFile(path, bytes);
    EXPECT_TRUE(ExtractArchive(path, target.path()).failed());
    EXPECT_TRUE(readTree(target.path()).empty());
  }
}

// What stands where a file goes: a read-only file among the program's own
// items is replaced (its attribute came with an earlier archive), small entry
// or large; anywhere else it stays, as does a folder, and the entry fails.
// (Wine moves a file over a read-only one where Windows refuses: that the
// attribute is cleared first shows on Windows itself.)
TEST(Extract, WhatStandsWhereAFileGoes) {
  struct Case {
    const char* what;
    std::string entry;
    bool folderInTheWay;
    ExtractFailure failure;
    std::string own = "cs-CZ";
  };
  const std::string large(300 * 1024, 'L');
  const Case cases[] = {
      {"a read-only own file", "cs-CZ/locked.xml", false, ExtractFailure::None},
      {"a read-only own file, its item spelled otherwise", "cs-CZ/locked.xml", false, ExtractFailure::None, "CS-cz. "},
      {"a large entry over a read-only own file", "cs-CZ/large.xml", false, ExtractFailure::None},
      {"a read-only file elsewhere", "en-US/locked.xml", false, ExtractFailure::ReadOnlyTarget},
      {"a folder among the own items", "cs-CZ/folder.xml", true, ExtractFailure::NotAFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder t, target;
    const std::string stale = target.file(c.entry);
    if (c.folderInTheWay) {
      writeFile(stale + "/inside.txt", "kept");
    } else {
      writeFile(stale, "old");
      ASSERT_TRUE(platform::setReadOnly(stale, true));
    }
    const bool isLarge = c.entry.find("large") != std::string::npos;
    const std::string data = isLarge ? large : "new";
    const ExtractOutcome outcome = ExtractArchive(
        archiveOf(t, {file("cs-CZ/a.xml", "a"), file(c.entry, data), file("cs-CZ/z.xml", "z")}), target.path(),
        {c.own});
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(outcome.entry, c.failure == ExtractFailure::None ? "" : c.entry);
    EXPECT_EQ(outcome.filesWritten, c.failure == ExtractFailure::None ? 3u : 2u);
    Tree expected{{"cs-CZ/a.xml", "a"}, {"cs-CZ/z.xml", "z"}};
    if (c.folderInTheWay)
      expected[c.entry + "/inside.txt"] = "kept";
    else
      expected[c.entry] = c.failure == ExtractFailure::None ? data : "old";
    const Tree got = readTree(target.path());
    EXPECT_EQ(got.size(), expected.size());
    for (const auto& [name, content] : expected) {
      auto it = got.find(name);
      EXPECT_TRUE(it != got.end() && it->second == content) << name;
    }
    if (!c.folderInTheWay) {
      EXPECT_EQ(platform::isReadOnly(stale), c.failure != ExtractFailure::None)
          << "a replaced file has the archive's attributes";
      platform::setReadOnly(stale, false);
    }
  }
}

#if defined(_WIN32)
// A read-only own file that cannot be replaced (held open by a reader) stays
// as it was, read-only, and its entry fails with the system's reason.
TEST(Extract, AReadOnlyOwnFileThatCannotBeReplacedStaysAndFails) {
  TempFolder t, target;
  const std::string stale = target.file("cs-CZ/locked.xml");
  writeFile(stale, "old");
  ASSERT_TRUE(platform::setReadOnly(stale, true));
  {
    auto reader = platform::InputFile::open(stale);
    ASSERT_TRUE(reader);
    const ExtractOutcome outcome =
        ExtractArchive(archiveOf(t, {file("cs-CZ/locked.xml", "new"), file("cs-CZ/z.xml", "z")}), target.path(),
                       {"cs-CZ"});
    EXPECT_EQ(outcome.failure, ExtractFailure::WriteFailed);
    EXPECT_EQ(outcome.entry, "cs-CZ/locked.xml");
    EXPECT_FALSE(outcome.systemReason.empty());
  }
  EXPECT_EQ(readTree(target.path()), (Tree{{"cs-CZ/locked.xml", "old"}, {"cs-CZ/z.xml", "z"}}));
  EXPECT_TRUE(platform::isReadOnly(stale)) << "its attribute is given back";
  platform::setReadOnly(stale, false);
}
#endif

// A folder that is there is listed once, and only a name the listing shows
// is looked at before it is replaced: whatever the case it has on the disk.
TEST(Extract, AFileInAFolderThatIsThereIsFoundWhateverItsCase) {
  TempFolder t, target;
  const std::string locked = target.file("en-US/LOCKED.XML");
  writeTree(target.path(), {{"en-US/LOCKED.XML", "old"}, {"en-US/Other.xml", "old other"}});
  ASSERT_TRUE(platform::setReadOnly(locked, true));
  const ExtractOutcome outcome = ExtractArchive(
      archiveOf(t, {file("en-US/a.xml", "a"), file("en-US/locked.xml", "new"), file("en-US/other.XML", "new other"),
                    file("en-US/z.xml", "z")}),
      target.path());
  Tree got;
  for (const auto& [name, content] : readTree(target.path())) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    got[lower] += content;
  }
#if defined(_WIN32)
  // One file under either spelling: read-only, and not the program's own.
  EXPECT_EQ(outcome.failure, ExtractFailure::ReadOnlyTarget);
  EXPECT_EQ(outcome.entry, "en-US/locked.xml");
  EXPECT_EQ(got, (Tree{{"en-us/a.xml", "a"}, {"en-us/locked.xml", "old"}, {"en-us/other.xml", "new other"},
                       {"en-us/z.xml", "z"}}));
#else
  EXPECT_FALSE(outcome.failed());
  EXPECT_EQ(got, (Tree{{"en-us/a.xml", "a"}, {"en-us/locked.xml", "oldnew"}, {"en-us/other.xml", "old othernew other"},
                       {"en-us/z.xml", "z"}}));
#endif
  platform::setReadOnly(locked, false);
}

TEST(Extract, TimesComeFromTheArchive) {
  TempFolder t, target;
  PackEntry dosOnly = file("dos.txt", "d");
  dosOnly.dosTime = 0x4A3C5A10;  // 2017-01-28 11:16:32 local
  PackEntry extended = file("ut.txt", "u");
  extended.modified = 1500000000;  // 2017-07-14 02:40:00 UTC
  extended.accessed = 1500000100;
  extended.created = 1400000000;
  ExtractArchive(archiveOf(t, {dosOnly, extended}), target.path());

  auto dos = platform::fileTimes(target.file("dos.txt"));
  ASSERT_TRUE(dos);
  EXPECT_EQ(dos->write, platform::dosTimeToUnix(0x4A3C5A10));
  EXPECT_EQ(dos->access, dos->write);
  auto ut = platform::fileTimes(target.file("ut.txt"));
  ASSERT_TRUE(ut);
  EXPECT_EQ(ut->write, 1500000000);
  EXPECT_EQ(ut->access, 1500000100);
#if defined(_WIN32)
  // Wine keeps no creation time of its own (it reports the last write time).
  if (!platform::runningUnderWine()) {
    EXPECT_EQ(ut->creation, 1400000000);
    EXPECT_EQ(dos->creation, dos->write);
  }
#endif
}

TEST(Extract, AttributesComeFromTheArchive) {
  TempFolder t, target;
  PackEntry dosReadOnly = file("ro.txt", "r");
  dosReadOnly.externalAttributes = 0x21;
  PackEntry unixReadOnly = file("unix-ro.txt", "u");
  unixReadOnly.versionMadeBy = 0x031e;
  unixReadOnly.externalAttributes = 0100444u << 16;
  PackEntry unixWritable = file("unix-rw.txt", "w");
  unixWritable.versionMadeBy = 0x031e;
  unixWritable.externalAttributes = 0100644u << 16;
  PackEntry link = file("link.txt", "/etc/passwd");
  link.versionMadeBy = 0x031e;
  link.externalAttributes = 0120777u << 16;
  ExtractArchive(archiveOf(t, {dosReadOnly, unixReadOnly, unixWritable, link}), target.path());
  EXPECT_TRUE(platform::isReadOnly(target.file("ro.txt")));
  EXPECT_TRUE(platform::isReadOnly(target.file("unix-ro.txt")));
  EXPECT_FALSE(platform::isReadOnly(target.file("unix-rw.txt")));
  EXPECT_FALSE(platform::pathExists(target.file("link.txt"))) << "a symbolic link entry is never made";
  for (const char* f : {"ro.txt", "unix-ro.txt"}) platform::setAttributes(target.file(f), platform::FileAttributes{});
}

TEST(Extract, AMissingOrForeignArchiveChangesNothing) {
  TempFolder t, target;
  writeFile(target.file("keep.txt"), "kept");
  EXPECT_EQ(ExtractArchive(t.file("missing.zip"), target.path()).failure, ExtractFailure::CannotOpen);
  writeFile(t.file("not-a.zip"), "this is not an archive");
  EXPECT_EQ(ExtractArchive(t.file("not-a.zip"), target.path()).failure, ExtractFailure::CannotOpen);
  EXPECT_EQ(readTree(target.path()), (Tree{{"keep.txt", "kept"}}));
}

// The system's refusal to write is reported with its own words.
TEST(Extract, AFileInTheWayOfAFolderIsAWriteFailure) {
  TempFolder t, target;
  writeFile(target.file("sub"), "a file where a folder should be");
  const ExtractOutcome outcome =
      ExtractArchive(archiveOf(t, {file("sub/a.xml", "lost"), file("b.xml", "written")}), target.path());
  EXPECT_EQ(outcome.failure, ExtractFailure::WriteFailed);
  EXPECT_EQ(outcome.entry, "sub/a.xml");
  EXPECT_FALSE(outcome.systemReason.empty());
  EXPECT_EQ(outcome.filesWritten, 1u);
  EXPECT_EQ(readTree(target.path()), (Tree{{"sub", "a file where a folder should be"}, {"b.xml", "written"}}));
}

// Small entries are written several at a time; what the caller hears of is
// still the failure of the earliest entry, whichever is found out first.
TEST(Extract, TheEarliestFailingEntryIsTheOneReported) {
  vrelok::PackOptions stored;
  stored.deflate = false;
  const std::string marker = "DAMAGED-ENTRY-CONTENT-0123456789";
  auto entries = [&](bool damagedFirst) {
    std::vector<PackEntry> v;
    for (int i = 0; i < 12; ++i) {
      const std::string n = std::to_string(i);
      v.push_back(file("a/" + n + ".xml", i == (damagedFirst ? 2 : 10) ? marker : "a" + n));
    }
    // A file, then a folder of that name: refused, by the unpacking's own thread.
    v.insert(v.begin() + (damagedFirst ? 8 : 1), {file("x.txt", "file"), file("x.txt/y.txt", "lost")});
    for (int i = 0; i < 12; ++i) v.push_back(file("b/" + std::to_string(i) + ".xml", "b"));
    return v;
  };
  for (bool damagedFirst : {true, false}) {
    SCOPED_TRACE(damagedFirst ? "damaged data, then a write failure" : "a write failure, then damaged data");
    TempFolder t, target;
    const std::string path = archiveOf(t, entries(damagedFirst), stored);
    std::string bytes = readFile(path);
    const size_t at = bytes.find(marker);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 3] = '#';
    writeFile(path, bytes);
    const ExtractOutcome outcome = ExtractArchive(path, target.path());
    EXPECT_EQ(outcome.failure, damagedFirst ? ExtractFailure::WrongCheckValue : ExtractFailure::WriteFailed);
    EXPECT_EQ(outcome.entry, damagedFirst ? "a/2.xml" : "x.txt/y.txt");
    EXPECT_EQ(outcome.systemReason.empty(), damagedFirst);
    EXPECT_EQ(outcome.filesWritten, 24u);
    const Tree got = readTree(target.path());
    EXPECT_EQ(got.size(), 24u);
    EXPECT_EQ(got.count(damagedFirst ? "a/2.xml" : "a/10.xml"), 0u);
    EXPECT_EQ(got.at("x.txt"), "file");
  }
}

// Temporary files an interrupted unpacking left in a folder are gone after
// the next one, and an entry named like one is never unpacked: a writer's
// temporary file would overwrite it, or it the writer's.
TEST(Extract, TemporaryFilesAreNeverLeftOrUnpacked) {
  TempFolder t, target;
  writeTree(target.path(), {{"menu/.vrelok-part", "left"}, {"menu/.2.vrelok-part", "left"},
                            {"menu/.8.vrelok-part", "left"}, {"menu/keep.txt", "kept"}});
  std::vector<PackEntry> entries;
  for (int i = 0; i < 10; ++i) entries.push_back(file("menu/" + std::to_string(i) + ".xml", "m"));
  for (const char* name : {"menu/.3.vrelok-part", "menu/.VRELOK-PART", "new/.4.vrelok-part"})
    entries.push_back(file(name, "an entry"));
  const ExtractOutcome outcome = ExtractArchive(archiveOf(t, entries), target.path());
  EXPECT_FALSE(outcome.failed());
  EXPECT_EQ(outcome.filesWritten, 10u);
  Tree expected{{"menu/keep.txt", "kept"}};
  for (int i = 0; i < 10; ++i) expected["menu/" + std::to_string(i) + ".xml"] = "m";
  EXPECT_EQ(readTree(target.path()), expected);
}

struct ForeignArchive {
  const char* file;
  const char* maker;
  bool made;  // the build found the tool
};

// Info-ZIP flags every encrypted entry with a data descriptor (check byte from
// the DOS time); 7-Zip's check byte comes from the CRC.
TEST(Extract, ArchivesOfOtherToolsRead) {
  const ForeignArchive archives[] = {{"infozip.zip", "zip -P", VRELOK_INFOZIP_ARCHIVE != 0},
                                     {"7zip.zip", "7z ZipCrypto", VRELOK_7ZIP_ARCHIVE != 0}};
  if (!archives[0].made && !archives[1].made) GTEST_SKIP() << "this build could make neither (no sh, zip or 7z)";
  for (const ForeignArchive& a : archives) {
    if (!a.made) continue;
    SCOPED_TRACE(a.maker);
    ASSERT_TRUE(platform::isRegularFile(fixture(a.file))) << fixture(a.file);
    TempFolder target;
    ExtractArchive(fixture(a.file), target.path());
    Tree got = readTree(target.path());
    EXPECT_EQ(got["cs-CZ/strings.xml"], "<strings lang=\"cs\">Soubor</strings>\n");
    EXPECT_EQ(got["cs-CZ/menu/main.xml"], "<menu>Otevřít</menu>\n");
    EXPECT_EQ(got.size(), 2u);
  }
}

namespace {

// Many small entries, so that the writers are at work on several at once.
std::vector<PackEntry> manySmall(const std::string& folder, const std::string& content, int count = 24) {
  std::vector<PackEntry> v;
  for (int i = 0; i < count; ++i) v.push_back(file(folder + std::to_string(i) + ".xml", content + std::to_string(i)));
  return v;
}

Tree manySmallTree(const std::string& folder, const std::string& content, int count = 24) {
  Tree t;
  for (int i = 0; i < count; ++i) t[folder + std::to_string(i) + ".xml"] = content + std::to_string(i);
  return t;
}

template <class... Parts>
std::vector<PackEntry> joined(const Parts&... parts) {
  std::vector<PackEntry> all;
  for (const auto* part : {&parts...}) all.insert(all.end(), part->begin(), part->end());
  return all;
}

// Where a run unpacks into a folder `real` with a link `alias` to it: a fresh
// folder natively; on Windows the one the test command prepared (a Windows
// program under Wine cannot make a link), emptied for each run.
std::optional<std::string> linkedFolder([[maybe_unused]] const TempFolder& fresh) {
#if defined(_WIN32)
  const std::string prepared = platform::environment("VRELOK_TEST_LINKED_FOLDER");
  if (prepared.empty() || !platform::isLink(prepared + "/alias")) return std::nullopt;
  if (!platform::removeTree(prepared + "/real", nullptr) || !platform::makeDirectories(prepared + "/real"))
    return std::nullopt;
  return prepared;
#else
  namespace fs = std::filesystem;
  std::error_code e;
  fs::create_directory(fs::u8path(fresh.file("real")), e);
  if (!e) fs::create_directory_symlink("real", fs::u8path(fresh.file("alias")), e);
  if (e) return std::nullopt;
  return fresh.path();
#endif
}

// The unpacking's writers work on several files at once; the outcome must be
// that of unpacking the entries one after another, run after run, whatever
// the order the writers finish in. Faults here showed in 1 of 3 to 1 of 70 runs.
const int kRuns = 40;

}  // namespace

// A folder reached under two names (a link already in the target): the
// entries through either name come out as one after another would leave
// them, the later ones winning, and no clean-up takes a writer's file.
TEST(Extract, AFolderUnderTwoNamesGivesWhatASequentialUnpackGives) {
  // Each file twice in a row, under either name, large enough to keep a
  // writer busy while the next is queued.
  std::vector<PackEntry> entries;
  Tree expected;
  for (int i = 0; i < 16; ++i) {
    const std::string name = std::to_string(i) + ".xml", big(100 * 1024, static_cast<char>('a' + i));
    entries.push_back(file("real/" + name, "real " + big));
    entries.push_back(file("alias/" + name, "alias " + big));
    expected[name] = "alias " + big;
  }
  TempFolder t;
  const std::string archive = archiveOf(t, entries);
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempFolder fresh;
    const auto target = linkedFolder(fresh);
    if (!target) GTEST_SKIP() << "no folder with a link to unpack into (see tests/installer/CMakeLists.txt)";
    const ExtractOutcome outcome = ExtractArchive(archive, *target);
    EXPECT_EQ(outcome.failure, ExtractFailure::None) << outcome.entry << ": " << outcome.systemReason;
    EXPECT_EQ(outcome.filesWritten, entries.size());
    const Tree got = readTree(*target + "/real");
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [name, content] : expected) ASSERT_TRUE(got.at(name) == content) << name << " is the earlier entry's";
  }
}

// Something else named like a temporary file, a folder from before or one
// the archive itself makes, stays, and no entry beside it fails.
TEST(Extract, AFolderNamedLikeATemporaryFileBreaksNoEntry) {
  const auto first = manySmall("d/", "d"), inArchive = manySmall("e/.3.vrelok-part/", "x", 2),
             after = manySmall("e/", "e");
  const auto entries = joined(first, inArchive, after);
  Tree expected = manySmallTree("d/", "d");
  for (const Tree& more : {manySmallTree("e/.3.vrelok-part/", "x", 2), manySmallTree("e/", "e")})
    expected.insert(more.begin(), more.end());
  expected["d/.5.vrelok-part/keep.txt"] = "kept";
  expected["d/.VRELOK-PART/keep.txt"] = "kept";
  TempFolder t;
  const std::string archive = archiveOf(t, entries);
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempFolder target;
    writeTree(target.path(), {{"d/.5.vrelok-part/keep.txt", "kept"}, {"d/.VRELOK-PART/keep.txt", "kept"}});
    const ExtractOutcome outcome = ExtractArchive(archive, target.path());
    EXPECT_EQ(outcome.failure, ExtractFailure::None) << outcome.entry << ": " << outcome.systemReason;
    EXPECT_EQ(outcome.filesWritten, entries.size());
    ASSERT_EQ(readTree(target.path()), expected);
  }
}

// A folder made as "d" and written to as "d." is one folder to Windows: what
// was put there under the one name is known under the other, so a read-only
// file from the archive is not replaced by a later entry, as one after
// another would leave it. (Elsewhere "d." is a folder of its own.)
TEST(Extract, AFolderSpelledTwoWaysIsKnownUnderBoth) {
  PackEntry locked = file("d./x.xml", "the read-only one");
  locked.externalAttributes = 0x21;
  const auto entries = joined(manySmall("d/", "d", 8), std::vector<PackEntry>{locked},
                              std::vector<PackEntry>{file("d/x.xml", "later")});
  TempFolder t;
  const std::string archive = archiveOf(t, entries);
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    TempFolder target;
    const ExtractOutcome outcome = ExtractArchive(archive, target.path());
    Tree expected = manySmallTree("d/", "d", 8);
#if defined(_WIN32)
    EXPECT_EQ(outcome.failure, ExtractFailure::ReadOnlyTarget);
    EXPECT_EQ(outcome.entry, "d/x.xml");
    expected["d/x.xml"] = "the read-only one";
#else
    EXPECT_EQ(outcome.failure, ExtractFailure::None);
    expected["d./x.xml"] = "the read-only one";
    expected["d/x.xml"] = "later";
#endif
    ASSERT_EQ(readTree(target.path()), expected);
    for (const char* name : {"d/x.xml", "d./x.xml"})
      if (platform::pathExists(target.file(name))) platform::setReadOnly(target.file(name), false);
  }
}
