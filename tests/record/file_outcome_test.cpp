// What a save or a load tells the player: the outcome that save_game and
// load_game give, with the moves written or read, the path as typed and,
// for a FILE ERROR, the system's reason in lower case; and the information
// line, where it stands first.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "console_ui/program.h"
#include "platform/headless_host.h"
#include "record/record_reader.h"
#include "record/record_writer.h"
#include "record_runs.h"

namespace quillmere {
namespace {

using testing::MoveLine;

const MoveLine FIRST_TEST_GAME = {{0, 33}, {26, 46}, {0, 52}, {110, 90}};

FileOutcome (*command)();
FileOutcome outcome;

// The command alone, on a new game, with the keys of the script.
FileOutcome run_command(FileOutcome (*file_command)(), const std::string& keys) {
  command = file_command;
  outcome = {FileResult::GIVEN_UP, -1, nullptr, nullptr};
  run_headless_text(keys, [] {
    start_run();
    outcome = command();
  });
  return outcome;
}

// Paths as typed, relative to the scratch directory, short enough for the
// information line to show them whole.
class FileOutcomes : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(chdir(scratch_.root().c_str()), 0); }
  void TearDown() override { ASSERT_EQ(chdir("/"), 0); }
  testing::ScratchDirectory scratch_;
};

TEST_F(FileOutcomes, SavesAndLoadsAreConfirmed) {
  const std::string path = "game.rec";
  testing::set_opening(FIRST_TEST_GAME);
  testing::run_keys(testing::save_keys(path, "four moves"));
  EXPECT_EQ(testing::file_outcome_shown(), "saved 4 moves to " + path);

  testing::set_opening({});
  testing::run_keys(testing::load_keys(path));
  EXPECT_EQ(testing::file_outcome_shown(), "loaded 4 moves from " + path);

  const FileOutcome loaded = run_command(load_game, "\"game.rec\" Enter");
  EXPECT_EQ(loaded.result, FileResult::LOADED);
  EXPECT_EQ(loaded.moves, 4);
  EXPECT_STREQ(loaded.path, "game.rec");

  // Given up at a prompt: nothing to tell, and nothing old told again.
  EXPECT_EQ(run_command(save_game, "\"other.rec\" Enter Esc").result, FileResult::GIVEN_UP);
  EXPECT_EQ(run_command(load_game, "Esc").result, FileResult::GIVEN_UP);
  testing::run_keys("F3 Esc");
  EXPECT_EQ(testing::file_outcome_shown(), "");
}

TEST_F(FileOutcomes, AFileErrorTellsTheSystemsReason) {
  const std::string directory = "records";
  ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
  testing::write_bytes("plain", "; not a directory\r\n");
  struct Case {
    FileOutcome (*command)();
    std::string path, reason;
  };
  const Case cases[] = {
      {load_game, "missing.rec", "no such file or directory"},
      {load_game, directory, "is a directory"},
      {load_game, "/dev/null", "invalid argument"},
      // The save ends at the path: no comment is asked.
      {save_game, directory, "is a directory"},
      {save_game, "plain/game.rec", "not a directory"},
      {load_game, "", "no such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const FileOutcome failed = run_command(c.command, "\"" + c.path + "\" Enter");
    EXPECT_EQ(failed.result, FileResult::FAILED);
    EXPECT_EQ(failed.path, c.path);
    EXPECT_EQ(failed.reason, c.reason);
    testing::set_opening({});
    testing::run_keys((c.command == save_game ? "F2 \"" : "F3 \"") + c.path + "\" Enter");
    EXPECT_EQ(testing::file_outcome_shown(), "FILE ERROR: " + c.path + ": " + c.reason);
  }
}

}  // namespace
}  // namespace quillmere
