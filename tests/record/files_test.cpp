// The file operations under the record commands: what opening for writing
// leaves in place until the content is replaced, what giving up removes,
// which paths are refused, and reads through the buffer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "record_runs.h"

namespace quillmere {
namespace {

class Files : public ::testing::Test {
 protected:
  testing::ScratchDirectory scratch_;
  const std::string file_ = scratch_.path("file");
};

TEST_F(Files, ContentStaysUntilEmptied) {
  testing::write_bytes(file_, "old content");
  int handle = file_open_write(file_.c_str());
  ASSERT_GE(handle, 0);
  EXPECT_EQ(testing::read_bytes(file_), "old content");
  file_abandon(handle);
  EXPECT_EQ(testing::read_bytes(file_), "old content");

  handle = file_open_write(file_.c_str());
  ASSERT_EQ(file_empty(handle), 0);
  ASSERT_EQ(file_write(handle, "new", 3), 3);
  EXPECT_EQ(file_close(handle), 0);
  EXPECT_EQ(testing::read_bytes(file_), "new");
}

TEST_F(Files, GivingUpRemovesOnlyWhatThisOpenCreated) {
  int handle = file_open_write(file_.c_str());
  ASSERT_GE(handle, 0);
  EXPECT_TRUE(testing::exists(file_));
  file_abandon(handle);
  EXPECT_FALSE(testing::exists(file_));

  // Another file put at the path meanwhile is not ours to remove.
  handle = file_open_write(file_.c_str());
  ASSERT_EQ(unlink(file_.c_str()), 0);
  testing::write_bytes(file_, "someone else's");
  file_abandon(handle);
  EXPECT_EQ(testing::read_bytes(file_), "someone else's");

  // Once emptied, the file holds the save's own bytes and stays.
  const std::string other = scratch_.path("other");
  handle = file_open_write(other.c_str());
  file_empty(handle);
  file_abandon(handle);
  EXPECT_TRUE(testing::exists(other));
}

// Neither opening waits on a FIFO, with or without a process at its other
// end; devices and directories are no record files either.
TEST_F(Files, OnlyRegularFilesOpen) {
  const std::string fifo = scratch_.path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, scratch_.path(""), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_LT(file_open_read(path.c_str()), 0);
    EXPECT_LT(file_open_write(path.c_str()), 0);
  }
  EXPECT_LT(file_open_read(scratch_.path("missing").c_str()), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_LT(file_open_write(fifo.c_str()), 0);
  const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  EXPECT_LT(file_open_read(fifo.c_str()), 0);
  close(writer);
  close(reader);
  EXPECT_LT(file_open_write(scratch_.path("no such directory/file").c_str()), 0);
  // A link to a missing file: refused, and nothing created behind it.
  const std::string link = scratch_.path("link");
  ASSERT_EQ(symlink(scratch_.path("target").c_str(), link.c_str()), 0);
  EXPECT_LT(file_open_write(link.c_str()), 0);
  EXPECT_FALSE(testing::exists(scratch_.path("target")));
}

// A link to an existing file is a path like any other: the save goes to
// the file it names, and giving up leaves both as they were.
TEST_F(Files, LinksAreFollowed) {
  const std::string link = scratch_.path("link");
  testing::write_bytes(file_, "old");
  ASSERT_EQ(symlink(file_.c_str(), link.c_str()), 0);
  int handle = file_open_write(link.c_str());
  file_abandon(handle);
  EXPECT_EQ(testing::read_bytes(link), "old");
  handle = file_open_write(link.c_str());
  file_empty(handle);
  file_write(handle, "new", 3);
  EXPECT_EQ(file_close(handle), 0);
  EXPECT_EQ(testing::read_bytes(file_), "new");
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
