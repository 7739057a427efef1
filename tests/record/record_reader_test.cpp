// Loading game records with F3: a table of hand-made files for the scanner's
// rules, what a load does to the game in memory, files that are no record,
// and the longest game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "console_ui/history.h"
#include "console_ui/screen_reading.h"
#include "console_ui/settings.h"
#include "failing_file_calls.h"
#include "engine/position.h"
#include "loaded_game_check.h"
#include "record_runs.h"

namespace quillmere {
namespace {

using testing::MoveLine;

const MoveLine FIRST_TEST_GAME = {{0, 33}, {26, 46}, {0, 52}, {110, 90}};
const char* const FIRST_TEST_RECORD =
    "; first test game\r\n\r\n    1    B2    2 A5-C5    3    D1\r\n    4 I9-G9\r\n";

struct LoadCase {
  const char* name;
  const char* bytes;
  const char* loaded;  // the recorded line after the load
};

const LoadCase LOAD_CASES[] = {
    {"first test game", FIRST_TEST_RECORD, "B2 A5-C5 D1 I9-G9"},
    {"empty file", "", ""},
    // The scan starts inside a word: the file's first word is never a number.
    {"number at the very start", "1 B2 2 A5-C5 ", ""},
    {"only a comment", "; 1 is no move\r\n\r\n", ""},
    {"leading zeros", " 001    B2 002 A5-C5 0003 D1 ", "B2 A5-C5 D1"},
    {"lower-case row letters", "    1    b2    2 A5-C5 ", ""},
    {"blank after a jump's dash", " 1 B2 2 A5- C5 3 D1 ", "B2"},
    {"blanks before a clone skipped", " 1          B2\t\t2 A5-C5 ", "B2 A5-C5"},
    {"tab as a blank", " 1\tB2\t2\tA5-C5\r\n", "B2 A5-C5"},
    {"move at the end of the file", " 1 B2 2 A5-C5", "B2"},
    {"move at the end before a line end", " 1 B2 2 A5-C5\r", "B2 A5-C5"},
    {"number then line end", " 1\r\nB2 ", ""},
    // The comment line of a record yields no move, whatever it holds.
    {"comment holds a legal move 1", "; match 1 B2 test\r\n\r\n    1    B1    2 A5-C5\r\n", "B1 A5-C5"},
    {"comment ended by CR alone", ";\t1 B2\r1 B1 ", "B1"},
    {"comment mark not first", " ; 1 B2 ", "B2"},
    // Some editors begin a file with a UTF-8 byte-order mark: it is skipped.
    {"byte-order mark before the comment", "\xEF\xBB\xBF; 1 B2\r\n\r\n    1    B1\r\n", "B1"},
    {"byte-order mark broken off", "\xEF\xBB; 1 B2\r\n 1 B1 ", "B2"},
    {"byte-order mark before an empty game", "\xEF\xBB\xBF; \r\n\r\n", ""},
    {"cell off the hexagon A6", " 1 A6 ", ""},
    {"cell off the hexagon I1", " 1 I1 ", ""},
    {"column digit 0", " 1 B0 ", ""},
    {"three-character cell", " 1 B22 ", ""},
    {"other byte after a cell", " 1 B2\xff 2 A5-C5 ", ""},
    {"numbers out of turn skipped", " 2 B2 1 B2 3 A5-C5 2 A5-C5 ", "B2 A5-C5"},
    {"number glued to a word", "x1 B2 1B2 1 B2 ", "B2"},
    {"passes", " 1    -- 2 -- 3\t--\r\n4    B2 ", "-- -- -- B2"},
    {"three dashes", " 1 --- 2 B2 ", ""},
    {"dash before a clone", " 1 - B2 ", "B2"},
    {"jump of another's piece", " 1 A5-C5 ", ""},
    {"jump of a neighbour's distance", " 1 A1-A2 ", ""},
    {"jump then a second dash", " 1 A1-C1- ", ""},
    {"clone touching no own piece", " 1 E5 ", ""},
    {"destination taken", " 1 B2 2 A5-B2 2 B2 ", "B2"},
    {"first illegal move ends the replay", " 1 B2 2 E5 3 D1 ", "B2"},
    {"number 256 and above", " 256 B2 2550 B2 1 B2 ", "B2"},
    {"number 25 is read", " 25 B2 1 B2 ", "B2"},
};

void PrintTo(const LoadCase& load, std::ostream* out) { *out << load.name; }

class LoadTable : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTable, RecordedLineAfterTheLoad) {
  const LoadCase& load = GetParam();
  testing::ScratchDirectory scratch;
  const std::string file = scratch.path("case.rec");
  testing::write_bytes(file, load.bytes);
  // The game in memory had moves and computer seats; the load replaces both.
  testing::set_opening({{0, 34}, {0, 37}});
  testing::set_seats(4, 4, PERSON);  // not the side to move, which reads F3
  const std::string dumps = testing::run_keys(testing::load_keys(file));
  // A file that yields no move and has no comment mark first (after a
  // byte-order mark) is no record: the game goes back where it stood.
  const std::string_view bytes = load.bytes;
  if (*load.loaded == 0 && !bytes.starts_with(";") && !bytes.starts_with("\xEF\xBB\xBF;")) {
    EXPECT_EQ(testing::recorded_line(), "B3 B6");
    EXPECT_EQ(testing::last_sounds(dumps), "440:25 440:25");
    EXPECT_EQ(testing::row_text(12), "FILE ERROR" + std::string(70, ' '));
    return;
  }
  EXPECT_EQ(testing::recorded_line(), load.loaded);
  EXPECT_EQ(testing::loaded_game_faults(testing::new_game()), "");
  EXPECT_EQ(testing::last_sounds(dumps), "");
  EXPECT_EQ(testing::row_text(12), file + std::string(80 - file.size(), ' '));
}

INSTANTIATE_TEST_SUITE_P(Files, LoadTable, ::testing::ValuesIn(LOAD_CASES),
                         [](const ::testing::TestParamInfo<LoadCase>& param) {
                           return testing::case_name(param.param.name);
                         });

// A file that cannot be opened, or is no regular file, leaves the game as
// it was: nothing taken back, the seats as they were. A FIFO must not make
// the program wait for a writer.
TEST(LoadFailure, FileErrorAndTheGameUnchanged) {
  testing::ScratchDirectory scratch;
  const std::string fifo = scratch.path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {scratch.path("missing.rec"), scratch.path(""), fifo,
                                  std::string("/dev/null"), std::string("")}) {
    SCOPED_TRACE(path);
    testing::set_opening(FIRST_TEST_GAME);
    const std::string dumps = testing::run_keys("Ctrl-Left " + testing::load_keys(path));
    EXPECT_EQ(testing::last_sounds(dumps), "440:25 440:25");
    EXPECT_EQ(testing::row_text(12), "FILE ERROR" + std::string(70, ' '));
    EXPECT_EQ(testing::row_colours(12), std::string(80, '7'));
    EXPECT_EQ(move_number, 3);
    EXPECT_EQ(testing::recorded_line(), "B2 A5-C5 D1 I9-G9");
  }
}

// Files that cannot be read whole, or hold no record, leave the game as it
// stood: the position and move number, the moves still to replay and the
// seats. Two error beeps and FILE ERROR, with the reason noted.
struct Unloadable {
  const char* name;
  std::string bytes;
  testing::FileFault fault;
  const char* reason;
};

TEST(LoadFailure, UnloadableFilesLeaveTheGame) {
  const Unloadable cases[] = {
      {"host name", "quillmere-box\n", {}, "not a game record"},
      {"empty file", "", {}, "not a game record"},
      {"2 MiB", FIRST_TEST_RECORD + std::string(2 << 20, ' '), {}, "larger than 1 MiB"},
      {"read error", FIRST_TEST_RECORD, {testing::FileCall::READ, 1, EIO}, "input/output error"},
  };
  for (const Unloadable& unloadable : cases) {
    // Once with a move taken back, once with computer seats (which taking
    // back would hand to persons).
    for (const bool taken_back : {true, false}) {
      SCOPED_TRACE(std::string(unloadable.name) + (taken_back ? ", taken back" : ", computer seats"));
      testing::ScratchDirectory scratch;
      const std::string file = scratch.path("file");
      testing::write_bytes(file, unloadable.bytes);
      testing::set_opening(FIRST_TEST_GAME);
      testing::set_seats(4, PERSON, 3);  // player 1 is to move and loads
      std::string dumps;
      {
        testing::FailingFileCalls failing(unloadable.fault);
        dumps = testing::run_keys((taken_back ? "Ctrl-Left " : "") + testing::load_keys(file));
      }
      EXPECT_EQ(testing::last_sounds(dumps), "440:25 440:25");
      EXPECT_EQ(testing::row_text(12), "FILE ERROR" + std::string(70, ' '));
      EXPECT_EQ(move_number, taken_back ? 3 : 4);
      EXPECT_EQ(testing::recorded_line(), "B2 A5-C5 D1 I9-G9");
      if (!taken_back) {
        EXPECT_EQ(std::vector<int>(level_of, level_of + 3), std::vector<int>({4, 0, 3}));
      }
      EXPECT_EQ(testing::board_picture_differences(), "");
      EXPECT_EQ(testing::file_outcome_shown(), "FILE ERROR: " + file + ": " + unloadable.reason);
    }
  }
}

TEST(LoadFailure, EscAtThePromptChangesNothing) {
  testing::ScratchDirectory scratch;
  const std::string file = scratch.path("game.rec");
  testing::write_bytes(file, FIRST_TEST_RECORD);
  testing::set_opening({{0, 34}});
  const std::string dumps = testing::run_keys("F3 \"" + file + "\" Esc");
  EXPECT_EQ(testing::recorded_line(), "B3");
  EXPECT_EQ(testing::row_text(12), file + std::string(80 - file.size(), ' '));
}

// The load goes back to move 0 of the game in memory, which keeps an edited
// board: here B2 is blocked, so the record's first move is not legal.
TEST(LoadOnEditedBoard, BlockedCellStopsTheReplay) {
  testing::ScratchDirectory scratch;
  const std::string file = scratch.path("game.rec");
  testing::write_bytes(file, FIRST_TEST_RECORD);
  testing::write_bytes(scratch.path("other.rec"), "\n 1 B1 2 A5-C5 ");
  testing::set_opening({});
  // The cursor starts on E5: three rows up and three columns left is B2.
  testing::run_keys("Up Up Up Left Left Left Del " + testing::load_keys(file));
  EXPECT_EQ(position.board[33], CELL_BLOCKED);
  EXPECT_EQ(move_number, 0);
  const Position edited = position;
  testing::run_keys("Up Up Up Left Left Left Del " + testing::load_keys(scratch.path("other.rec")) +
                    testing::load_keys(file));
  EXPECT_EQ(move_number, 0);
  EXPECT_EQ(std::memcmp(&position, &edited, sizeof position), 0);
}

// The longest game, 255 moves, reads back whole.
TEST(LongRecord, LoadsAll255Moves) {
  testing::ScratchDirectory scratch;
  const std::string file = scratch.path("long.rec");
  const MoveLine line = testing::random_line(3, 255);
  testing::set_opening(line);
  testing::run_keys(testing::save_keys(file, "long 1 B1 1 B2") + testing::load_keys(file));
  EXPECT_NE(testing::read_bytes(file).find("\r\n  253   "), std::string::npos);
  EXPECT_EQ(move_number, 255);
  EXPECT_EQ(testing::recorded_line(), testing::line_text(line));
  EXPECT_EQ(testing::loaded_game_faults(testing::new_game()), "");
}

}  // namespace
}  // namespace quillmere
