// The archive's bytes as minizip sees them through the reader: whatever the
// blocks hold, every read gives the file's own bytes and every seek and tell
// behaves like the system's.
#include "archive_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "noise.h"
#include "temp_folder.h"
#include "tree.h"

using vrelok::ArchiveReader;

namespace {

// Bytes that differ from block to block, so a read from the wrong place shows.
std::string content(size_t size) { return noiseBytes(size); }

// Every bit of 4 flipped is -5 in two's complement, so the reader gets an unsigned offset it must
// take as negative: in the relative-seeks case, 5120 plus this lands at 5115.
const uint64_t kBackFive = ~uint64_t(4);  // -5, as minizip would pass it

// One step of what minizip does: a seek (origin -1: none), then a read of size bytes.
struct Step {
  // 0, 1 and 2 are minizip's SEEK_SET, SEEK_CUR and SEEK_END, passed to zseek64_file unchanged.
  int origin;
  uint64_t offset;
  size_t size;
  long seekResult;      // 0, or -1 for a refused seek
  size_t expectedRead;  // bytes the read gives
  // A refused seek leaves this where the step before ended: in the before-the-start case, 7 plus a
  // 1-byte read gives 8, and ~uint64_t(kFile), which is -(kFile+1) from the end, is refused there
  // too.
  uint64_t expectedAt;  // the position the read started at (tell before it)
};

struct ReadCase {
  const char* what;
  size_t fileSize;
  // Run in order against one stream, so each step starts where the previous one left the position.
  std::vector<Step> steps;
};

const size_t kFile = 300000;  // several blocks

// Where a step does not seek, expectedAt is the previous expectedAt plus its expectedRead, e.g.
// 65530 + 100 = 65630 in the block-end case.
const ReadCase kReads[] = {
    {"header fields a byte at a time", kFile, {{0, 0, 1, 0, 1, 0}, {-1, 0, 1, 0, 1, 1}, {-1, 0, 2, 0, 2, 2}}},
    {"a read across a block's end", kFile, {{0, 65530, 100, 0, 100, 65530}, {-1, 0, 100, 0, 100, 65630}}},
    {"a read larger than a block", kFile, {{0, 1000, 200000, 0, 200000, 1000}}},
    {"the end record: from the end, backwards",
     kFile,
     {{2, 0, 0, 0, 0, kFile},
      {0, kFile - 1028, 1028, 0, 1028, kFile - 1028},
      {0, kFile - 3000, 1028, 0, 1028, kFile - 3000}}},
    {"back and forth between directory and data",
     kFile,
     {{0, 250000, 46, 0, 46, 250000},
      {0, 10, 30, 0, 30, 10},
      {-1, 0, 16384, 0, 16384, 40},
      {0, 250046, 46, 0, 46, 250046},
      {0, 16424, 30, 0, 30, 16424},
      {-1, 0, 16384, 0, 16384, 16454},
      {-1, 0, 16384, 0, 16384, 32838},
      {-1, 0, 16384, 0, 16384, 49222},
      {-1, 0, 16384, 0, 16384, 65606},
      {0, 250092, 46, 0, 46, 250092}}},
    {"relative seeks, forward and back",
     kFile,
     {{0, 5000, 10, 0, 10, 5000}, {1, 100, 10, 0, 10, 5110}, {1, kBackFive, 3, 0, 3, 5115}}},
    {"a read over the end gives what is there",
     kFile,
     {{0, kFile - 10, 100, 0, 10, kFile - 10}, {-1, 0, 1, 0, 0, kFile}}},
    {"a seek past the end, then a read", kFile, {{0, kFile + 5, 10, 0, 0, kFile + 5}}},
    {"a seek before the start is refused and moves nothing",
     kFile,
     {{0, 7, 0, 0, 0, 7}, {1, ~uint64_t(99), 1, -1, 1, 7}, {2, ~uint64_t(kFile), 1, -1, 1, 8}}},
    {"a small archive", 5000, {{2, 0, 0, 0, 0, 5000}, {0, 4000, 1000, 0, 1000, 4000}, {0, 0, 4000, 0, 4000, 0}}},
    {"an empty file", 0, {{2, 0, 0, 0, 0, 0}, {0, 0, 10, 0, 0, 0}}},
};

}  // namespace

// Each case gets its own file, reader and stream. A step optionally seeks, checks tell, reads,
// compares the bytes with the same slice of the file, and checks that tell moved by exactly the
// bytes read.
TEST(ArchiveReader, ReadsAndSeeksGiveTheFilesOwnBytes) {
  for (const ReadCase& c : kReads) {
    SCOPED_TRACE(c.what);
    TempFolder t;
    const std::string bytes = content(c.fileSize);
    writeFile(t.file("a.zip"), bytes);
    ArchiveReader reader(t.file("a.zip"));
    ASSERT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.size(), c.fileSize);
    zlib_filefunc64_def f = reader.functions();
    voidpf stream = f.zopen64_file(f.opaque, nullptr, ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    ASSERT_NE(stream, nullptr);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      if (s.origin >= 0) {
        EXPECT_EQ(f.zseek64_file(f.opaque, stream, s.offset, s.origin), s.seekResult);
      }
      // Asserted rather than expected, because a wrong position would make every later byte
      // comparison in the case meaningless.
      ASSERT_EQ(f.ztell64_file(f.opaque, stream), s.expectedAt);
      std::string got(s.size, '\0');
      const uLong n = f.zread_file(f.opaque, stream, &got[0], static_cast<uLong>(s.size));
      ASSERT_EQ(n, s.expectedRead);
      // std::string::substr throws when the start is past the size, as after a seek to kFile + 5,
      // so a read there must give nothing and is compared with an empty string.
      const std::string expected =
          s.expectedAt < bytes.size() ? bytes.substr(static_cast<size_t>(s.expectedAt), n) : "";
      EXPECT_TRUE(got.substr(0, n) == expected) << "wrong bytes";
      EXPECT_EQ(f.ztell64_file(f.opaque, stream), s.expectedAt + n);
    }
    // Refused seeks and short reads still leave the stream with no error recorded.
    EXPECT_EQ(f.zerror_file(f.opaque, stream), 0);
    EXPECT_EQ(f.zclose_file(f.opaque, stream), 0);
  }
}

// readAt reads at its own offset without moving the stream: the stream is left at 123456 while 12
// bytes come from 70000. readAt also returns false when fewer bytes than asked remain.
TEST(ArchiveReader, ReadAtLeavesMinizipsPositionAndTellsAShortFile) {
  TempFolder t;
  const std::string bytes = content(kFile);
  writeFile(t.file("a.zip"), bytes);
  ArchiveReader reader(t.file("a.zip"));
  zlib_filefunc64_def f = reader.functions();
  voidpf stream = f.zopen64_file(f.opaque, nullptr, ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(f.zseek64_file(f.opaque, stream, 123456, ZLIB_FILEFUNC_SEEK_SET), 0);
  std::string header(12, '\0');
  ASSERT_TRUE(reader.readAt(70000, &header[0], header.size()));
  EXPECT_EQ(header, bytes.substr(70000, 12));
  EXPECT_EQ(f.ztell64_file(f.opaque, stream), 123456u);
  EXPECT_FALSE(reader.readAt(kFile - 5, &header[0], header.size())) << "only 5 of 12 bytes are there";
}

// A reader that failed to open still hands out a function table, and its open gives no stream. A
// reader whose file exists refuses an open for writing.
TEST(ArchiveReader, AMissingFileOrAWriteOpenGivesNoStream) {
  TempFolder t;
  ArchiveReader missing(t.file("missing.zip"));
  EXPECT_FALSE(missing.isOpen());
  zlib_filefunc64_def f = missing.functions();
  EXPECT_EQ(f.zopen64_file(f.opaque, nullptr, ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING), nullptr);

  writeFile(t.file("a.zip"), "PK");
  ArchiveReader there(t.file("a.zip"));
  f = there.functions();
  EXPECT_EQ(f.zopen64_file(f.opaque, nullptr, ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_CREATE), nullptr);
}
