// The version service's answers and the installer's file name.
#include <gtest/gtest.h>

#include "service_answers.h"

// One service body, with the three fields parseServiceAnswer must produce from it.
struct AnswerCase {
  const char* body;
  bool nothingNew;
  const char* downloadId;
  const char* newVersion;
};

// Fields are split by "|" searched from the second character onward. For example, in "|123|2.1.0|"
// the first separator found is at index 4, so downloadId is "2.1.0" and newVersion, with no text
// after the next separator, is empty.
const AnswerCase kAnswers[] = {
    {"Tarnelwin\n", true, "", ""},
    // Anything else is a record; without separators both fields are the whole body.
    {"Tarnelwin\n\n", false, "Tarnelwin\n\n", "Tarnelwin\n\n"},
    {"Tarnelwin", false, "Tarnelwin", "Tarnelwin"},
    {"Tarnelwin\n|123|2.1.0|", false, "123", "2.1.0"},
    {"Tarnelwin\n|123|2.1.0|ignored|more", false, "123", "2.1.0"},
    {"Tarnelwin\n|123|2.1.0", false, "123", "2.1.0"},
    {"Tarnelwin\n|123", false, "123", "Tarnelwin\n|123"},
    {"|123|2.1.0|", false, "2.1.0", ""},  // a "|" in the first place does not count
    {"", false, "", ""},
};

TEST(VersionAnswer, FieldsByTheServicesRules) {
  for (const AnswerCase& c : kAnswers) {
    // The body is printed with each failure, so a failed check shows which case it came from.
    vrelok::ServiceAnswer a = vrelok::parseServiceAnswer(c.body);
    EXPECT_EQ(a.nothingNew, c.nothingNew) << c.body;
    EXPECT_EQ(a.downloadId, c.downloadId) << c.body;
    EXPECT_EQ(a.newVersion, c.newVersion) << c.body;
  }
}

// Every path separator and every character Windows forbids in names becomes "_", and ".." becomes
// one "_". For example, "a<b>c:d\"e|f?g*h\n" gives "a_b_c_d_e_f_g_h_".
TEST(VersionAnswer, TheInstallerNameStaysOneNameInDownloads) {
  struct NameCase {
    const char* version;
    const char* file;
  };
  for (const NameCase& c : {NameCase{"2.1.0", "Kestrova_v2.1.0.exe"}, NameCase{"", "Kestrova_v.exe"},
                            NameCase{"../../evil", "Kestrova_v____evil.exe"},
                            NameCase{"1.0\\..\\x", "Kestrova_v1.0___x.exe"},
                            NameCase{"C:\\Windows\\x", "Kestrova_vC__Windows_x.exe"},
                            NameCase{"a<b>c:d\"e|f?g*h\n", "Kestrova_va_b_c_d_e_f_g_h_.exe"}})
    EXPECT_EQ(vrelok::installerFileName(c.version), c.file) << c.version;
}

// The address runs from "URL=" to the line's end and is cut right after ".exe" when that appears:
// "a.exe.old" gives "a.exe". With no "URL=", or nothing after it, the result is empty.
TEST(VersionAnswer, TheInstallerAddressInTheLinkAnswer) {
  struct LinkCase {
    const char* body;
    const char* address;
  };
  for (const LinkCase& c : {LinkCase{"[InternetShortcut]\r\nURL=https://d.example/K_2.exe\r\n", "https://d.example/K_2.exe"},
                            LinkCase{"URL=https://d.example/a.exe.old", "https://d.example/a.exe"},
                            LinkCase{"URL=https://d.example/setup\r\nnext", "https://d.example/setup"},
                            LinkCase{"URL=https://d.example/setup", "https://d.example/setup"},
                            LinkCase{"no link here", ""}, LinkCase{"", ""}, LinkCase{"URL=", ""}})
    EXPECT_EQ(vrelok::installerAddress(c.body), c.address) << c.body;
}

// The version is the last line with its first character dropped. Two trailing line breaks leave an
// empty last line, so "v2.0.1\n\n" gives "".
TEST(VersionAnswer, TheInstalledVersionIsTheLastLineWithoutItsMarker) {
  struct FileCase {
    const char* text;
    const char* version;
  };
  for (const FileCase& c : {FileCase{"v2.0.1\r\n", "2.0.1"}, FileCase{"v1.0\nv2.0.1", "2.0.1"}, FileCase{"v2.0.1\n\n", ""},
                            FileCase{"v", ""}, FileCase{"", ""}, FileCase{"\r\n", ""}})
    EXPECT_EQ(vrelok::installedVersionIn(c.text), c.version) << c.text;
}
