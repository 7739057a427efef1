// The line prompt on row 12, driven by key scripts through the whole
// program: the question, typing and correcting, the 80-character limit, the
// keys it refuses, Esc, and "FILE ERROR" for a path that does not open.
#include <gtest/gtest.h>

#include "console_ui/history.h"
#include "console_ui/screen_reading.h"
#include "record_runs.h"

namespace quillmere {
namespace {

using testing::PromptRow;

std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

const std::string SAVE_QUESTION = padded("  Enter the pathname where to save the game");
const std::string LOAD_QUESTION = padded("  Enter the pathname from where to load the game");
const std::string COMMENT_QUESTION = padded("  Enter a comment line for the game");
const std::string GREY_ROW(80, '7');

TEST(LinePrompt, QuestionUntilTheFirstCharacter) {
  testing::set_opening({});  // a new game, whatever test ran before
  const auto rows = testing::prompt_rows(testing::run_keys("F2 @screen \"a\" @screen Esc F3 @screen Esc"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].text, SAVE_QUESTION);
  EXPECT_EQ(rows[0].colours, GREY_ROW);
  EXPECT_EQ(rows[0].cursor, "1 12");
  EXPECT_EQ(rows[1].text, padded("a"));
  EXPECT_EQ(rows[1].cursor, "2 12");
  EXPECT_EQ(rows[2].text, LOAD_QUESTION);
  // Esc leaves row 12 as it stands.
  EXPECT_EQ(rows[3].text, LOAD_QUESTION);
}

TEST(LinePrompt, BackspaceAndLeftDeleteWithoutBeeping) {
  testing::set_opening({});  // a new game, whatever test ran before
  const auto rows = testing::prompt_rows(
      testing::run_keys("F2 Backspace Left @screen \"abc\" Backspace Left \"d\" @screen Backspace Backspace "
                        "Backspace @screen Esc"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].text, SAVE_QUESTION);  // nothing to delete yet
  EXPECT_EQ(rows[0].sounds, "");
  EXPECT_EQ(rows[1].text, padded("ad"));
  EXPECT_EQ(rows[1].cursor, "3 12");
  EXPECT_EQ(rows[2].text, padded(""));
  EXPECT_EQ(rows[2].cursor, "1 12");
  EXPECT_EQ(rows[2].sounds, "");
}

// The typed text is all that counts: the refused keys beep and store
// nothing, and a path of exactly 80 characters is saved to.
TEST(LinePrompt, EightyCharactersAndRefusedKeys) {
  testing::set_opening({});  // a new game, whatever test ran before
  testing::ScratchDirectory scratch;
  std::string path = scratch.path("");
  path += std::string(80 - path.size(), 'p');
  const std::string first = path.substr(0, 40), rest = path.substr(40);
  const auto rows = testing::prompt_rows(testing::run_keys(
      "F2 \"" + first + "\" Right F3 Up Home code:19712 @screen \"" + rest + "\" @screen \"x\" @screen " +
      "Enter \"c\" Enter"));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].sounds, "440:25 440:25 440:25 440:25 440:25");
  EXPECT_EQ(rows[1].text, path);
  EXPECT_EQ(rows[1].sounds, "");
  EXPECT_EQ(rows[2].sounds, "440:25");
  EXPECT_EQ(testing::read_bytes(path), "; c\r\n\r\n");
}

// A full line has no cell behind it to blank: the cursor stays on its last
// character, however many keys are refused, and nothing below row 12 is
// written (enough blanks there would scroll the whole screen up).
TEST(LinePrompt, FullLineKeepsTheCursorOnRow12) {
  testing::set_opening({});  // a new game, whatever test ran before
  const std::string line(80, 'p');
  std::string refused;
  for (int key = 0; key < 1100; ++key) refused += "Right ";
  // The computer's thinking at level 1 leaves row 13 blank in dark grey.
  const std::string dumps =
      testing::run_keys("Ctrl-A 1 Space F2 \"" + line + "\" @screen " + refused + "@screen Esc");
  const auto rows = testing::prompt_rows(dumps);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].cursor, "80 12");
  EXPECT_EQ(rows[1].cursor, "80 12");
  EXPECT_EQ(rows[1].text, line);
  EXPECT_EQ(testing::row_text(1), padded("                     Quillmere 2.0"));
  EXPECT_EQ(testing::row_text(13), padded(""));
  EXPECT_EQ(testing::row_colours(13), std::string(80, '8'));
}

TEST(LinePrompt, ControlCodesAreTyped) {
  testing::set_opening({});  // a new game, whatever test ran before
  testing::ScratchDirectory scratch;
  const std::string path = scratch.path("tab");
  testing::run_keys("F2 \"" + path + "\" Enter Tab code:1 Ctrl-S Enter");
  EXPECT_EQ(testing::read_bytes(path), "; \t\x01\x13\r\n\r\n");
}

// A path that cannot be written is reported before the comment is asked;
// the keys after it go to the game again.
TEST(LinePrompt, FileErrorBeforeTheComment) {
  testing::set_opening({});  // a new game, whatever test ran before
  testing::ScratchDirectory scratch;
  for (const std::string& path : {std::string(""), scratch.path(""), scratch.path("missing/file")}) {
    SCOPED_TRACE(path);
    testing::set_opening({{0, 33}});
    const auto rows = testing::prompt_rows(testing::run_keys("F2 \"" + path + "\" Enter @screen Ctrl-Left"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text, padded("FILE ERROR"));
    EXPECT_EQ(rows[0].colours, GREY_ROW);
    EXPECT_EQ(rows[0].sounds, "440:25 440:25");
    EXPECT_EQ(move_number, 0);  // Ctrl-Left reached the game
  }
}

}  // namespace
}  // namespace quillmere
