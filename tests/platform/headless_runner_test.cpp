// The headless runner against small programs of its own: when keys arrive,
// when dumps are taken, what they hold, and how a run ends.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/headless_host.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"

namespace quillmere {
namespace {

// A screen heading and its rows, a colours heading and its rows, then the cursor, sound and time
// lines; a dump with a backgrounds section is longer.
constexpr int DUMP_LINES = 1 + SCREEN_ROWS + 1 + SCREEN_ROWS + 3;

// Output of any other length, such as a script error, fails the check, and lines left over are
// dropped.
std::vector<std::string> dumps_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines.size() % DUMP_LINES, 0u) << text;
  std::vector<std::string> dumps;
  for (std::size_t first = 0; first + DUMP_LINES <= lines.size(); first += DUMP_LINES) {
    std::string dump;
    for (int i = 0; i < DUMP_LINES; ++i) dump += lines[first + i] + '\n';
    dumps.push_back(dump);
  }
  return dumps;
}

std::string line_of(const std::string& dump, int index) {
  std::istringstream in(dump);
  std::string line;
  for (int i = 0; i <= index; ++i) std::getline(in, line);
  return line;
}

// The text of screen row 1 without its bars and trailing blanks.
std::string top_row(const std::string& dump) {
  std::string row = line_of(dump, 1);
  row = row.substr(1, SCREEN_COLUMNS);
  // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to zero, so the result is
  // empty.
  return row.substr(0, row.find_last_not_of(' ') + 1);
}
std::string cursor_line(const std::string& dump) { return line_of(dump, 2 + 2 * SCREEN_ROWS); }
std::string sound_line(const std::string& dump) { return line_of(dump, 3 + 2 * SCREEN_ROWS); }
std::string time_line(const std::string& dump) { return line_of(dump, 4 + 2 * SCREEN_ROWS); }

std::vector<std::string> top_rows(const std::string& text) {
  std::vector<std::string> rows;
  for (const std::string& dump : dumps_of(text)) rows.push_back(top_row(dump));
  return rows;
}

using Rows = std::vector<std::string>;

// Writes every byte it reads as its number, until Esc.
void echo_until_esc() {
  for (;;) {
    const std::uint8_t key = read_key();
    print_formatted("%d ", key);
    // Esc is printed before returning, so 27 closes the echoed list.
    if (key == 27) return;
  }
}

TEST(HeadlessRunner, KeysArriveAsBytesExtendedOnesAsZeroAndScanCode) {
  // Right comes as 0 then 77, code:256 as 0 then 1, code:0 as a single 0, and the quoted text byte
  // by byte, space included.
  EXPECT_EQ(top_rows(run_headless_text("a Enter Right code:256 code:0 \"x y\" Esc", echo_until_esc)),
            Rows{"97 13 0 77 0 1 0 120 32 121 27"});
}

TEST(HeadlessRunner, TheProgramEndingEndsTheRunAndLeavesTheRestUnread) {
  // Esc ends the program, so c, @screen and d are never used and only the final dump remains.
  EXPECT_EQ(top_rows(run_headless_text("b Esc c @screen d", echo_until_esc)), Rows{"98 27"});
}

bool unwound;
struct UnwindWitness {
  ~UnwindWitness() { unwound = true; }
};
// It never returns, so the run can end only by unwinding out of read_key once the script runs out,
// which the destructor records.
void echo_forever() {
  UnwindWitness witness;
  for (;;) print_formatted("%d ", read_key());
}

TEST(HeadlessRunner, AnExhaustedScriptUnwindsTheProgramCleanly) {
  unwound = false;
  EXPECT_EQ(top_rows(run_headless_text("1 2", echo_forever)), Rows{"49 50"});
  EXPECT_TRUE(unwound);
}

// For each of three keys: how many "no" answers key_waiting gives before
// "yes" (at most 20, then it gives up and reads anyway), and the key.
void count_polls() {
  for (int key = 0; key < 3; ++key) {
    int no_answers = 0;
    while (no_answers < 20 && !key_waiting()) ++no_answers;
    print_formatted("%d:%c ", no_answers, read_key());
  }
}

// c has no @poll and is never waiting, so the loop gives up at 20 and reads it anyway.
TEST(HeadlessRunner, PollCountsOnlyNoAnswersSinceThePreviousKey) {
  EXPECT_EQ(top_rows(run_headless_text("@poll 3 a @poll 5 b c", count_polls)),
            Rows{"3:a 5:b 20:c"})
      << "a key without @poll is never waiting before it is asked for";
}

void poll_after_reading() {
  for (int i = 0; i < 7; ++i) key_waiting();  // no key is waiting yet: these do not count
  const std::uint8_t first = read_key();
  int no_answers = 0;
  while (!key_waiting()) ++no_answers;
  print_formatted("%c %d %c", first, no_answers, read_key());
}

// 2 rather than 9: the seven polls made before a was read do not count towards b's @poll 2.
TEST(HeadlessRunner, PollCountStartsWhenTheKeyBeforeIsDelivered) {
  EXPECT_EQ(top_rows(run_headless_text("a @poll 2 b", poll_after_reading)), Rows{"a 2 b"});
}

void read_without_polling() { print_formatted("%c", read_key()); }

TEST(HeadlessRunner, ReadKeyDeliversAPolledKeyAtOnce) {
  // read_key does not wait out a poll count, even one beyond any 64-bit integer.
  EXPECT_EQ(top_rows(run_headless_text("@poll 1000 q", read_without_polling)), Rows{"q"});
  EXPECT_EQ(top_rows(run_headless_text("@poll 99999999999999999999 q", read_without_polling)),
            Rows{"q"});
}

void poll_extended_key() {
  while (!key_waiting()) {
  }
  const std::uint8_t zero = read_key();
  const bool second_waiting = key_waiting();
  // F2 gives 0 then 60, and once the 0 is read, key_waiting answers yes at once.
  print_formatted("%d %d %d", zero, second_waiting, read_key());
}

TEST(HeadlessRunner, BothHalvesOfAnExtendedKeyAreWaiting) {
  EXPECT_EQ(top_rows(run_headless_text("@poll 3 F2", poll_extended_key)), Rows{"0 1 60"});
}

// Writes a letter between the waits, so each dump shows when it was taken.
void letters_between_waits() {
  put_char('A');
  read_key();
  put_char('B');
  while (!key_waiting()) {
  }
  put_char('C');
  read_key();
  put_char('D');
  read_key();
  put_char('E');
}

TEST(HeadlessRunner, ScreenDumpsAreTakenWhenTheNextKeyIsDelivered) {
  // The first dump comes as x is delivered, the second as y becomes waiting; the read after D
  // finds only the trailing dumps, so E is never written.
  EXPECT_EQ(top_rows(run_headless_text("@screen x @screen @poll 2 y @screen @screen",
                                       letters_between_waits)),
            (Rows{"A", "AB", "ABCD", "ABCD", "ABCD"}))
      << "a plain key inside read_key, a polled one inside key_waiting, the trailing ones "
         "when the program next waits, then the final dump";
}

TEST(HeadlessRunner, TrailingScreensAreNotPrintedWhenTheProgramEndsFirst) {
  // The program writes E and returns before it waits again, so the trailing @screen is dropped.
  EXPECT_EQ(top_rows(run_headless_text("a @poll 0 b c @screen", letters_between_waits)), Rows{"ABCDE"});
}

void sounds_and_delays() {
  tone_on(440);
  delay_ms(25);
  tone_off();
  put_char(7);
  delay_ms(100);
  tone_on(880);
  delay_ms(1);
  tone_off();
  tone_off();  // a second tone_off sounds nothing more
  read_key();
  delay_ms(7);
  read_key();
  tone_on(1000);
  tone_on(1500);  // ends the first tone
  delay_ms(2);
  tone_off();
  move_cursor(9, 4);
}

TEST(HeadlessRunner, SoundAndTimeSinceThePreviousDump) {
  const std::vector<std::string> dumps =
      dumps_of(run_headless_text("@screen a @screen b", sounds_and_delays));
  ASSERT_EQ(dumps.size(), 3u);
  // Taken as a is delivered: 25 + 100 + 1 = 126 ms, with the bell from put_char(7); the second
  // tone_off adds nothing.
  EXPECT_EQ(sound_line(dumps[0]), "sound 440:25 bell 880:1");
  EXPECT_EQ(time_line(dumps[0]), "time 126");
  EXPECT_EQ(sound_line(dumps[1]), "sound");
  EXPECT_EQ(time_line(dumps[1]), "time 7");
  // Starting 1500 ends 1000 with no delay between them, hence 1000:0.
  EXPECT_EQ(sound_line(dumps[2]), "sound 1000:0 1500:2");
  EXPECT_EQ(time_line(dumps[2]), "time 2");
  EXPECT_EQ(cursor_line(dumps[2]), "cursor 9 4");
}

void draw_a_little() {
  move_cursor(SCREEN_COLUMNS, SCREEN_ROWS);
  set_text_colour(WHITE);
  put_char('~');  // the last cell: the whole screen scrolls up a row
  move_cursor(1, 1);
  set_text_colour(LIGHT_RED);
  put_char('o');
  put_char(200);
  set_text_attribute(0x1F);
  put_char(0);
  move_cursor(3, 2);
}

TEST(HeadlessRunner, DumpFormatExactly) {
  screen.cells[5][5] = {'#', 0x4C};  // left from an earlier run: the run starts blank
  const std::string blank_row = "|" + std::string(SCREEN_COLUMNS, ' ') + "|\n";
  const std::string grey_row = std::string(SCREEN_COLUMNS, '7') + "\n";
  std::string expected = "screen\n|o??" + std::string(SCREEN_COLUMNS - 3, ' ') + "|\n";
  for (int row = 2; row < SCREEN_ROWS - 1; ++row) expected += blank_row;
  expected += "|" + std::string(SCREEN_COLUMNS - 1, ' ') + "~|\n" + blank_row;
  // Colours are hex digits: c for the o and byte 200, f for byte 0 under 0x1F.
  expected += "colours\nccf" + std::string(SCREEN_COLUMNS - 3, '7') + "\n";
  for (int row = 2; row < SCREEN_ROWS - 1; ++row) expected += grey_row;
  // The row the scroll brought in takes the colour set before the '~', so the whole last row is f.
  expected += std::string(SCREEN_COLUMNS - 1, '7') + "f\n" + std::string(SCREEN_COLUMNS, 'f') + "\n";
  expected += "cursor 3 2\nsound\ntime 0\n";
  // A cell on another background than black adds the backgrounds.
  const std::string black_row = std::string(SCREEN_COLUMNS, '0') + "\n";
  // Only the third cell, from attribute 0x1F, has background 1.
  expected += "backgrounds\n001" + std::string(SCREEN_COLUMNS - 3, '0') + "\n";
  for (int row = 2; row <= SCREEN_ROWS; ++row) expected += black_row;
  EXPECT_EQ(run_headless_text("", draw_a_little), expected);
}

TEST(HeadlessRunner, AMalformedScriptRunsNothing) {
  // The whole output is one error line naming the line and the token, with no dump.
  EXPECT_EQ(run_headless_text("a Bad", echo_until_esc), "script error: line 1: bad token 'Bad'\n");
}

}  // namespace
}  // namespace quillmere
