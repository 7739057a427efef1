// The session file: a game played in one run comes back in another as it
// stood, and a text that is not a whole, valid session is refused with
// the line where it goes wrong, however little is wrong with it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/program.h"
#include "console_ui/screen_reading.h"
#include "failing_file_calls.h"
#include "platform/headless_host.h"
#include "record/game_session.h"
#include "record/record_commands.h"
#include "record/session_text.h"
#include "record_runs.h"

namespace quillmere {
namespace {

// Rows 1 to 11 in text and the colours that show (a blank shows none): all
// of the picture but the prompt and thinking rows.
std::string picture_above_the_prompt() {
  std::string rows;
  for (int row = 1; row <= 11; ++row) {
    const std::string text = testing::row_text(row);
    std::string colours = testing::row_colours(row);
    for (std::size_t column = 0; column < text.size(); ++column)
      if (text[column] == ' ') colours[column] = '-';
    rows += text + "\n" + colours + "\n";
  }
  return rows;
}

void resumed_game() {
  install_record_commands();
  start_run();
  resume_session();
  play_until_esc();
}

class SessionFile : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_STATE_HOME", scratch_.root().c_str(), 1); }
  void TearDown() override {
    watch_game(nullptr);
    unsetenv("XDG_STATE_HOME");
  }
  testing::ScratchDirectory scratch_;
  const std::string session_ = scratch_.path("quillmere/session");
};

// Edits at move 0, moves, two taken back (they stay in the line), the
// settings: the resumed run shows the same picture and keeps the same file.
TEST_F(SessionFile, AGameComesBackAsItStood) {
  const char* const games[] = {
      "Ins Del Del Left Ins Ins Right Right Right Enter Ctrl-A Ctrl-B Ctrl-S Ctrl-S 1 4 Home Home "
      "End Enter Enter Ctrl-Left Ctrl-Left",
      "",
  };
  for (const char* game : games) {
    SCOPED_TRACE(game);
    keep_session_file();
    testing::run_keys(game);
    const std::string picture = picture_above_the_prompt();
    const std::string kept = testing::read_bytes(session_);
    ASSERT_NE(kept, "");
    watch_game(nullptr);

    ASSERT_EQ(read_session_file(), "");
    keep_session_file();
    run_headless_text("", resumed_game);
    EXPECT_EQ(picture_above_the_prompt(), picture);
    EXPECT_EQ(testing::read_bytes(session_), kept);
    EXPECT_EQ(testing::directory_listing(scratch_.path("quillmere")), "session");
  }
}

// One good session, then damage of every kind: each refused, with the line.
TEST(SessionText, OnlyAWholeValidSessionIsRead) {
  const std::string good =
      "quillmere session 1\n"
      "start s...o/....../......./......../x...s...x/......../......./....../o...s s\n"
      "line B2 A5-C5 -- E6\n"
      "move 3\n"
      "seats 0 4 16\n"
      "level 11\n"
      "cursor I5\n"
      "thinking 1\n"
      "blink 0\n"
      "tone 1000\n";
  Session session;
  ASSERT_EQ(parse_session(good, session), "");
  EXPECT_EQ(session_text(session), good);
  EXPECT_EQ(session.line_length, 4);

  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::pair<std::string, std::string> damaged[] = {
      {"", "not a session file"},
      {"quillmere session", "not a session file"},
      {"# quillmere session 1\n", "not a session file"},
      {changed("session 1", "session 2"), "written by a newer version of quillmere"},
      {changed("session 1", "session 0"), "damaged at line 1"},
      {changed("x...s...x", "x...s..x"), "damaged at line 2"},
      {changed("start", "begin"), "damaged at line 2"},
      {changed(" -- E6", " E6 --"), "damaged at line 3"},     // E6 is not o's to clone onto
      {changed("A5-C5", "A5-D5"), "damaged at line 3"},       // no jump
      {changed("B2 ", "B2  "), "damaged at line 3"},
      {changed("E6\n", "E6 \n"), "damaged at line 3"},
      {changed("B2", "b2"), "damaged at line 3"},
      {changed("move 3", "move 5"), "damaged at line 4"},
      {changed("move 3", "move -1"), "damaged at line 4"},
      {changed("0 4 16", "0 10 16"), "damaged at line 5"},
      {changed("0 4 16", "0 4"), "damaged at line 5"},
      {changed("0 4 16", "0 4 16 1"), "damaged at line 5"},
      {changed("level 11", "level 0"), "damaged at line 6"},
      {changed("I5", "I1"), "damaged at line 7"},             // off the hexagon
      {changed("thinking 1", "thinking 2"), "damaged at line 8"},
      {changed("tone 1000", "tone 5"), "damaged at line 10"},
      {good.substr(0, good.size() - 1), "damaged at line 10"},
      {good + "\n", "damaged at line 10"},
      {good.substr(0, good.find("level")), "damaged at line 6"},
  };
  for (const auto& [text, reason] : damaged) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_session(text, session), reason);
  }
}

}  // namespace
}  // namespace quillmere
