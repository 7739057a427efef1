/*
 * Checks the text form of positions, nine '/'-separated rows followed by the side to move, as
 * set_up_position reads it and position_string writes it. It also compares parsing with
 * set_up_new_game and checks the message for each malformed text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/position.h"
#include "engine/position_string.h"
#include "support/board_scan.h"

namespace quillmere {
namespace {

TEST(PositionString, StartPositionIsTheNewGame) {
  ASSERT_EQ(set_up_position(START_POSITION), "");
  const Position from_string = position;
  set_up_new_game();
  // Parsing START_POSITION gives side 0, so the new game's side is set to 0 before the byte
  // comparison.
  position.side_to_move = 0;
  EXPECT_EQ(std::memcmp(&from_string, &position, sizeof position), 0);
  EXPECT_EQ(position_string(), START_POSITION);
}

TEST(PositionString, RoundTripWithBlockedCellsAndCountersExact) {
  const char* text = "so#../x###../####.../...o..../..x....../......../......./....#./....s x";
  ASSERT_EQ(set_up_position(text), "");
  EXPECT_EQ(position_string(), text);
  EXPECT_EQ(position.side_to_move, 2);
  // The trailing x reads as side 2, and counter_differences checks that the counters
  // set_up_position fills agree with a scan of its board.
  EXPECT_EQ(testing::counter_differences(), "");
}

TEST(PositionString, MalformedStringsSayWhatIsWrong) {
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"s...o/....../......./......../x.......x/......../......./....../o...s", "missing side to move"},
      {"s...o/....../......./......../x.......x/......../......./....../o...s q",
       "side to move must be one of s, o, x"},
      {"s...o/....../......./......../x.......x/......../......./....../o...s so",
       "side to move must be one of s, o, x"},
      {"s...o/....../......./......../x.......x/......../......./o...s s",
       "expected 9 rows separated by '/'"},
      {"s...o/....../......./......../x.......x/......../......./....../o...s/. s",
       "expected 9 rows separated by '/'"},
      {"s...o/...../......./......../x.......x/......../......./....../o...s s",
       "row B has 5 cells, expected 6"},
      {"s...o/....../......./......../x...O...x/......../......./....../o...s s",
       "unknown character 'O' in row E"},
  };
  for (const Case& c : cases) {
    // Both functions must give the same message; each text has one defect, such as eight rows, ten
    // rows, row B one cell short or the two-character side "so".
    EXPECT_EQ(check_position_text(c.text), c.message) << c.text;
    EXPECT_EQ(set_up_position(c.text), c.message) << c.text;
  }
  EXPECT_EQ(check_position_text(START_POSITION), "");
}

}  // namespace
}  // namespace quillmere
