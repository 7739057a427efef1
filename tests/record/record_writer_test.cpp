// The game record as written by F2: byte for byte, for the shapes a record
// can take, and what a save leaves behind when it is given up or fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console_ui/history.h"
#include "failing_file_calls.h"
#include "move_text.h"
#include "record_runs.h"

namespace quillmere {
namespace {

using testing::MoveLine;

constexpr Cell PASS = MOVE_PASS;
// The four moves of the first test game: B2, A5-C5, D1, I9-G9.
const MoveLine FIRST_TEST_GAME = {{0, 33}, {26, 46}, {0, 52}, {110, 90}};

// The move lines as the companion tool writes them, with the record's CR LF
// line ends: the tool and the game lay out a line of moves alike.
std::string move_lines(const MoveLine& moves) {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  MoveLineWriter writer(out);
  int number = 0;
  for (const auto& [from, to] : moves) writer.add(++number, from, to);
  writer.finish();
  std::fclose(out);
  std::string lines;
  for (std::size_t i = 0; i < size; ++i) lines += text[i] == '\n' ? std::string("\r\n") : std::string(1, text[i]);
  std::free(text);
  return lines;
}

class RecordWriter : public ::testing::Test {
 protected:
  std::string save(const MoveLine& opening, const std::string& comment, const std::string& before = "") {
    testing::set_opening(opening);
    dumps_ = testing::run_keys(before + testing::save_keys(file_, comment));
    return testing::read_bytes(file_);
  }
  testing::ScratchDirectory scratch_;
  const std::string file_ = scratch_.path("game.rec");
  std::string dumps_;
};

// The shapes a record can take, each saved from a game of its opening with
// the keys before the save, to a file that may hold something already.
struct SavedRecord {
  const char* name;
  MoveLine opening;
  std::string comment;
  std::string keys_before;
  std::string old_bytes;  // at the path before the save, if any
  std::string bytes;      // the record
  int move_number;        // where the game stands after the save, unchanged by it
};

// Built when the tests are registered, not while the program starts: the
// long line is played on the engine.
std::vector<SavedRecord> saved_records() {
  const MoveLine long_line = testing::random_line(11, 120);
  return {
    {"first test game", FIRST_TEST_GAME, "first test game", "", "",
     "; first test game\r\n\r\n    1    B2    2 A5-C5    3    D1\r\n    4 I9-G9\r\n", 4},
    {"empty line and empty comment", {}, "", "", "", "; \r\n\r\n", 0},
    {"three moves make one line", {{0, 33}, {26, 46}, {0, 52}}, "three", "", "",
     "; three\r\n\r\n    1    B2    2 A5-C5    3    D1\r\n", 3},
    // A record takes a pass as it comes, forced or not.
    {"passes", {{0, 33}, {0, PASS}, {0, PASS}, {0, PASS}, {26, 46}}, "passes", "", "",
     "; passes\r\n\r\n    1    B2    2    --    3    --\r\n    4    --    5 A5-C5\r\n", 5},
    // Move numbers 10 and 100 in their five columns, the lines laid out as
    // the companion tool lays out its own.
    {"long line", long_line, "long", "", "", "; long\r\n\r\n" + move_lines(long_line), 120},
    {"taken-back moves are saved", FIRST_TEST_GAME, "taken back", "Ctrl-Left Ctrl-Left Ctrl-Left ", "",
     "; taken back\r\n\r\n    1    B2    2 A5-C5    3    D1\r\n    4 I9-G9\r\n", 1},
    {"comment keeps control codes and 80 characters", {}, "tab\there" + std::string(72, 'c'), "", "",
     "; tab\there" + std::string(72, 'c') + "\r\n\r\n", 0},
    {"saving over an existing file replaces all of it", {{0, 33}}, "over", "", std::string(5000, 'x'),
     "; over\r\n\r\n    1    B2\r\n", 1},
  };
}

void PrintTo(const SavedRecord& record, std::ostream* out) { *out << record.name; }

class SavedRecords : public ::testing::TestWithParam<SavedRecord> {};

TEST_P(SavedRecords, HoldTheBytesOfTheRecordAlone) {
  const SavedRecord& record = GetParam();
  testing::ScratchDirectory scratch;
  const std::string file = scratch.path("game.rec");
  if (!record.old_bytes.empty()) testing::write_bytes(file, record.old_bytes);
  testing::set_opening(record.opening);
  const std::string dumps = testing::run_keys(record.keys_before + testing::save_keys(file, record.comment));
  EXPECT_EQ(testing::read_bytes(file), record.bytes);
  EXPECT_EQ(testing::last_sounds(dumps), "");
  EXPECT_EQ(move_number, record.move_number);
  EXPECT_EQ(testing::directory_listing(scratch.root()), "game.rec");
  if (record.move_number >= 100) {
    EXPECT_NE(record.bytes.find("\r\n   10 "), std::string::npos);
    EXPECT_NE(record.bytes.find("\r\n  100 "), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SavedRecords, ::testing::ValuesIn(saved_records()),
                         [](const ::testing::TestParamInfo<SavedRecord>& param) {
                           return testing::case_name(param.param.name);
                         });

// Esc at the comment prompt: nothing that was there is lost, and nothing is
// left that was not there.
TEST_F(RecordWriter, EscAtTheCommentLeavesAnExistingFileAsItWas) {
  const std::string old = "; an older game\r\n\r\n    1    B2\r\n";
  testing::write_bytes(file_, old);
  testing::set_opening(FIRST_TEST_GAME);
  testing::run_keys("F2 \"" + file_ + "\" Enter \"new\" Esc");
  EXPECT_EQ(testing::read_bytes(file_), old);
}

// Neither Esc nor the end of a key script at the comment prompt creates a
// file or keeps one open: saves after many such runs still succeed.
TEST_F(RecordWriter, LeavingTheCommentPromptCreatesNothing) {
  testing::set_opening(FIRST_TEST_GAME);
  for (int run = 0; run < 8; ++run) {
    testing::run_keys("F2 \"" + file_ + "\" Enter @screen \"new\"" + (run % 2 ? " Esc" : ""));
    EXPECT_EQ(testing::directory_listing(scratch_.root()), "");
  }
  EXPECT_EQ(save(FIRST_TEST_GAME, "first test game"),
            "; first test game\r\n\r\n    1    B2    2 A5-C5    3    D1\r\n    4 I9-G9\r\n");
}

TEST_F(RecordWriter, EscAtThePathPromptWritesNothing) {
  testing::set_opening(FIRST_TEST_GAME);
  testing::run_keys("F2 \"" + file_ + "\" Esc");
  EXPECT_FALSE(testing::exists(file_));
}

// A real file-size limit, in a child process of its own: the new record
// cannot be written whole, which is reported, and the old one stays.
TEST_F(RecordWriter, FileSizeLimitLeavesTheOldRecord) {
  const std::string old = "; an older game\r\n\r\n    1    B2\r\n";
  testing::write_bytes(file_, old);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small = {10, 10};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(2);
    save(FIRST_TEST_GAME, "too long for the limit");
    const bool reported = testing::last_sounds(dumps_) == "440:25 440:25" &&
                          dumps_.find("\n|FILE ERROR ") != std::string::npos;
    _exit(reported ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(testing::read_bytes(file_), old);
  EXPECT_EQ(testing::directory_listing(scratch_.root()), "game.rec");
}

}  // namespace
}  // namespace quillmere
