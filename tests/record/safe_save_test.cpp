// A save replaces the old record whole or not at all: a table of failures
// at every step under it, with and without unnamed temporary files, each
// leaving the old file byte for byte (or no file) and no stray file; and
// what a save that succeeds keeps of the file it replaces.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console_ui/history.h"
#include "console_ui/screen_reading.h"
#include "failing_file_calls.h"
#include "record_runs.h"

namespace quillmere {
namespace {

using testing::FileCall;

// Four moves: the save writes the comment line, then two move lines.
const testing::MoveLine FIRST_TEST_GAME = {{0, 33}, {26, 46}, {0, 52}, {110, 90}};
const char* const NEW_RECORD = "; new\r\n\r\n    1    B2    2 A5-C5    3    D1\r\n    4 I9-G9\r\n";
const char* const OLD_RECORD = "; an older game\r\n\r\n    1    B2\r\n";

struct SaveFault {
  const char* name;
  testing::FileFault fault;
  bool unnamed_files;
  const char* reason;
  bool before_comment;  // reported as soon as the path is typed
};

const SaveFault SAVE_FAULTS[] = {
    {"directory not writable", {FileCall::OPEN, 1, EACCES}, true, "permission denied", true},
    {"no room for the new file", {FileCall::OPEN, 2, ENOSPC}, true, "no space left on device", false},
    {"first write", {FileCall::WRITE, 1, ENOSPC}, true, "no space left on device", false},
    {"middle write", {FileCall::WRITE, 2, EIO}, true, "input/output error", false},
    {"last write", {FileCall::WRITE, 3, EFBIG}, true, "file too large", false},
    {"flush", {FileCall::FSYNC, 1, EIO}, true, "input/output error", false},
    {"naming the unnamed file", {FileCall::LINK, 1, ENOSPC}, true, "no space left on device", false},
    {"close", {FileCall::CLOSE, 1, EIO}, true, "input/output error", false},
    {"rename", {FileCall::RENAME, 1, EXDEV}, true, "invalid cross-device link", false},
    {"named: creating the file", {FileCall::OPEN, 1, ENOSPC}, false, "no space left on device", false},
    {"named: middle write", {FileCall::WRITE, 2, ENOSPC}, false, "no space left on device", false},
    {"named: flush", {FileCall::FSYNC, 1, EIO}, false, "input/output error", false},
    {"named: close", {FileCall::CLOSE, 1, EIO}, false, "input/output error", false},
    {"named: rename", {FileCall::RENAME, 1, EIO}, false, "input/output error", false},
};

void PrintTo(const SaveFault& fault, std::ostream* out) { *out << fault.name; }

class SaveFaults : public ::testing::TestWithParam<SaveFault> {};

TEST_P(SaveFaults, OldFileStaysAndNothingIsLeft) {
  const SaveFault& fault = GetParam();
  for (const bool old_file : {true, false}) {
    SCOPED_TRACE(old_file ? "over an old file" : "to a new path");
    testing::ScratchDirectory scratch;
    const std::string file = scratch.path("game.rec");
    if (old_file) testing::write_bytes(file, OLD_RECORD);
    testing::set_opening(FIRST_TEST_GAME);
    std::string dumps;
    {
      testing::FailingFileCalls failing(fault.fault, fault.unnamed_files);
      dumps = testing::run_keys(fault.before_comment ? "F2 \"" + file + "\" Enter "
                                                     : testing::save_keys(file, "new"));
    }
    EXPECT_EQ(testing::last_sounds(dumps), "440:25 440:25");
    EXPECT_EQ(testing::row_text(12), "FILE ERROR" + std::string(70, ' '));
    EXPECT_EQ(testing::directory_listing(scratch.root()), old_file ? "game.rec" : "");
    if (old_file) {
      EXPECT_EQ(testing::read_bytes(file), OLD_RECORD);
    }
    EXPECT_EQ(move_number, 4);
    EXPECT_EQ(testing::file_outcome_shown(), "FILE ERROR: " + file + ": " + fault.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveFaults, ::testing::ValuesIn(SAVE_FAULTS),
                         [](const ::testing::TestParamInfo<SaveFault>& param) {
                           return testing::case_name(param.param.name);
                         });

// Whichever temporary file is used, the saved file is the record alone,
// an existing file keeps its permission bits, and a link keeps naming the
// file, which gets the new record, even where that file's name is nearly as
// long as names can be (the temporary name beside it must fit too).
TEST(SafeSave, ReplacesTheFileAndKeepsWhatItWas) {
  const std::string long_name = std::string(246, 'k') + ".rec";
  for (const bool unnamed_files : {true, false}) {
    SCOPED_TRACE(unnamed_files ? "unnamed temporary file" : "named temporary file");
    testing::ScratchDirectory scratch;
    const std::string file = scratch.path("game.rec");
    const std::string kept = scratch.path(long_name);
    const std::string link = scratch.path("link.rec");
    testing::write_bytes(kept, OLD_RECORD);
    ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
    ASSERT_EQ(symlink(long_name.c_str(), link.c_str()), 0);
    testing::set_opening(FIRST_TEST_GAME);
    testing::FailingFileCalls unfailing({FileCall::NONE, 0, 0}, unnamed_files);

    testing::run_keys(testing::save_keys(file, "new"));
    EXPECT_EQ(testing::read_bytes(file), NEW_RECORD);
    EXPECT_EQ(testing::file_outcome_shown(), "saved 4 moves to " + file);

    testing::run_keys(testing::save_keys(link, "new"));
    struct stat status;
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(testing::read_bytes(kept), NEW_RECORD);
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(testing::directory_listing(scratch.root()), "game.rec " + long_name + " link.rec");
  }
}

}  // namespace
}  // namespace quillmere
