#include "entry_names.h"

#include <gtest/gtest.h>

struct NameCase {
  const char* stored;
  const char* cleaned;
  bool inside;
};

const NameCase kNames[] = {
    {"cs-CZ/a.xml", "cs-CZ/a.xml", true},
    {"cs-CZ\\a.xml", "cs-CZ\\a.xml", true},
    {"C:\\x.txt", "x.txt", true},
    {"C:C:/x.txt", "x.txt", true},
    {"/abs.txt", "abs.txt", true},
    {"\\\\server\\share\\x.txt", "server\\share\\x.txt", true},
    {"../../x.txt", "x.txt", true},
    {"../x.txt", "../x.txt", false},  // a leading ".." survives the cleaning
    {"a/../b.txt", "b.txt", true},
    {"a\\..\\b.txt", "b.txt", true},
    {"a/..\\b/../c.txt", "c.txt", true},
    {"a/b/..", "a/b/..", false},
    {"..", "..", false},
    {"a/../../b.txt", "../b.txt", false},
    {"a/..b/c.txt", "a/..b/c.txt", true},
    {"x.txt:stream", "x.txt:stream", false},
    // Windows reads these as "..": trailing dots and blanks are dropped.
    {".. /x.txt", ".. /x.txt", false},
    {"a/... /x.txt", "a/... /x.txt", false},
    {"a\\. .\\x.txt", "a\\. .\\x.txt", false},
    {"a/.../x.txt", "a/.../x.txt", false},
    {"./a.txt", "./a.txt", true},
    {"a/.b/c.txt", "a/.b/c.txt", true},
    {"", "", false},
};

TEST(EntryNames, AZeroByteInANameIsRefused) {
  // Read as a path, the name would end at the zero byte: "a.txt".
  EXPECT_FALSE(vrelok::staysInside(std::string("a.txt\0.xml", 11)));
}

TEST(EntryNames, CleaningAndTheInsideRule) {
  for (const NameCase& c : kNames) {
    const std::string cleaned = vrelok::cleanEntryName(c.stored);
    EXPECT_EQ(cleaned, c.cleaned) << c.stored;
    EXPECT_EQ(vrelok::staysInside(cleaned), c.inside) << c.stored;
  }
}

TEST(EntryNames, LongNamesAreRefused) {
  EXPECT_TRUE(vrelok::staysInside(std::string(255, 'a') + ".txt"));
  EXPECT_FALSE(vrelok::staysInside(std::string(256, 'a') + ".txt"));
  // Counted in characters, not in the bytes of their UTF-8 form.
  std::string czech;
  for (int i = 0; i < 255; ++i) czech += "č";
  EXPECT_TRUE(vrelok::staysInside(czech + ".txt"));
  EXPECT_FALSE(vrelok::staysInside(czech + "č.txt"));
}
