// The file operations under the record commands: what a path keeps until
// the new file is closed, what giving up leaves, which paths are refused,
// and reads through the buffer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "failing_file_calls.h"
#include "platform/files.h"
#include "record_runs.h"

namespace quillmere {
namespace {

class Files : public ::testing::Test {
 protected:
  testing::ScratchDirectory scratch_;
  const std::string file_ = scratch_.path("file");
};

// The path keeps its old content until the new file is closed, and a
// file given up leaves nothing behind.
TEST_F(Files, OldContentStaysUntilTheNewFileIsClosed) {
  testing::write_bytes(file_, "old content");
  ASSERT_EQ(file_check_writable(file_.c_str()), 0);
  int handle = file_open_write(file_.c_str());
  ASSERT_GE(handle, 0);
  ASSERT_EQ(file_write(handle, "abandoned", 9), 9);
  file_abandon(handle);
  EXPECT_EQ(testing::read_bytes(file_), "old content");

  handle = file_open_write(file_.c_str());
  ASSERT_EQ(file_write(handle, "new", 3), 3);
  EXPECT_EQ(testing::read_bytes(file_), "old content");
  EXPECT_EQ(file_close(handle), 0);
  EXPECT_EQ(testing::read_bytes(file_), "new");
  EXPECT_EQ(testing::directory_listing(scratch_.root()), "file");

  const std::string fresh = scratch_.path("fresh");
  ASSERT_EQ(file_check_writable(fresh.c_str()), 0);
  handle = file_open_write(fresh.c_str());
  file_abandon(handle);
  EXPECT_EQ(testing::directory_listing(scratch_.root()), "file");
}

// Neither opening waits on a FIFO, with or without a process at its other
// end; devices and directories are no record files either.
TEST_F(Files, OnlyRegularFilesOpen) {
  const std::string fifo = scratch_.path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, scratch_.path(""), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_LT(file_open_read(path.c_str()), 0);
    EXPECT_LT(file_check_writable(path.c_str()), 0);
    EXPECT_LT(file_open_write(path.c_str()), 0);
  }
  EXPECT_EQ(file_error(), EINVAL);
  EXPECT_LT(file_check_writable(scratch_.root().c_str()), 0);
  EXPECT_EQ(file_error(), EISDIR);
  EXPECT_LT(file_open_read(scratch_.path("missing").c_str()), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_LT(file_check_writable(fifo.c_str()), 0);
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  EXPECT_LT(file_open_read(fifo.c_str()), 0);
  close(writer);
  close(reader);
  EXPECT_LT(file_check_writable(scratch_.path("no such directory/file").c_str()), 0);
  EXPECT_EQ(file_error(), ENOENT);
  // A link to a missing file: refused, and nothing created behind it.
  const std::string link = scratch_.path("link");
  ASSERT_EQ(symlink(scratch_.path("target").c_str(), link.c_str()), 0);
  EXPECT_LT(file_check_writable(link.c_str()), 0);
  EXPECT_LT(file_open_write(link.c_str()), 0);
  EXPECT_FALSE(testing::exists(scratch_.path("target")));
}

TEST_F(Files, ByteByByteReadsGiveEveryByte) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += static_cast<char>(i * 7 % 256);
  testing::write_bytes(file_, bytes);
  const int handle = file_open_read(file_.c_str());
  ASSERT_GE(handle, 0);
  std::string read;
  char byte;
  while (file_read(handle, &byte, 1) > 0) read += byte;
  EXPECT_EQ(file_read(handle, &byte, 1), 0);
  EXPECT_EQ(file_close(handle), 0);
  EXPECT_EQ(read, bytes);
  EXPECT_LT(file_read(handle, &byte, 1), 0);  // closed
}

}  // namespace
}  // namespace quillmere
