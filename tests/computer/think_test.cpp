// Iterative deepening as a computer seat sees it: the thinking line on rows
// 12 and 13, the deepest level, and a key arriving during an iteration that
// polls and during one that does not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "computer/computer_player.h"
#include "computer/search.h"
#include "console_ui/thinking_line.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "platform/console.h"
#include "platform/host.h"
#include "reference_search.h"
#include "waiting_key_host.h"

namespace quillmere {
namespace {

// s's only move fills the last empty cell: two nodes per iteration.
constexpr const char* LAST_EMPTY_CELL =
    "s.###/######/#######/########/#########/########/#######/######/###ox s";
constexpr std::uint64_t FULL_LEVEL_6_NODES = 1371611;

std::string row_text(int row) {
  std::string text;
  for (const ScreenCell& cell : screen.cells[row - 1]) text += static_cast<char>(cell.character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class Think : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_screen();
    reset_search_state();
    install_thinking_line();
    show_thinking = 1;
    ASSERT_EQ(set_up_position(START_POSITION), "");
  }
  void TearDown() override { show_thinking = 0; }
};

TEST_F(Think, WritesOneEntryPerDepthInDarkGrey) {
  move_cursor(1, 12);
  print_formatted("an old line that the thinking line replaces");
  move_cursor(1, 13);
  print_formatted("and its second row");
  set_text_colour(WHITE);
  think(3);
  EXPECT_EQ(row_text(12), "1:B2 2:B2 3:B2");
  EXPECT_EQ(row_text(13), "");
  EXPECT_EQ(screen.cells[11][0].attribute & FOREGROUND_BITS, DARK_GREY);
  EXPECT_EQ(screen.cells[11][13].attribute & FOREGROUND_BITS, DARK_GREY);
  EXPECT_EQ(plies_left, 3);
}

TEST_F(Think, WritesAJumpAsSourceAndDestination) {
  // s's only move is the jump A1-C3.
  ASSERT_EQ(set_up_position("s##.o/###.../##...../......../x.......x/......../......./....../o...x s"), "");
  think(2);
  EXPECT_EQ(row_text(12), "1:A1C3 2:A1C3");
}

TEST_F(Think, LeavesTheScreenAloneWhenTheSettingIsOff) {
  show_thinking = 0;
  set_text_colour(LIGHT_RED);
  const Screen before = screen;
  think(3);
  EXPECT_EQ(std::memcmp(&before.cells, &screen.cells, sizeof screen.cells), 0);
  EXPECT_EQ(screen.attribute & FOREGROUND_BITS, LIGHT_RED);
  EXPECT_EQ(move_to, 33);
}

TEST_F(Think, LevelSixteenUsesEveryPlyAndWrapsOntoRowThirteen) {
  ASSERT_EQ(set_up_position(LAST_EMPTY_CELL), "");
  think(16);
  EXPECT_EQ(search_nodes, 32u);
  EXPECT_EQ(plies_left, 16);
  EXPECT_EQ(pv_to[15][15], 23);
  const std::string expected =
      "1:A2 2:A2 3:A2 4:A2 5:A2 6:A2 7:A2 8:A2 9:A2 10:A2 11:A2 12:A2 13:A2 14:A2 15:A2 16:A2";
  EXPECT_EQ(row_text(12), expected.substr(0, 80));
  EXPECT_EQ(row_text(13), expected.substr(80));
}

// Without polls inside the search (3 plies at most), the third iteration
// runs to its end and is the last one; the key stays unread.
TEST_F(Think, KeyDuringTheThirdIterationStopsAfterIt) {
  testing::WaitingKeyHost keys(3);
  think(8);
  EXPECT_EQ(row_text(12), "1:B2 2:B2 3:B2");
  EXPECT_EQ(search_nodes, 703u) << "the nodes of level 3";
  EXPECT_EQ(move_to, 33);
  EXPECT_EQ(keys.calls(), 3);
  EXPECT_EQ(keys.reads(), 0);
}

// In the sixth iteration nodes with 4 or more plies left poll; once the key
// is there they return at once and the iteration unwinds with whatever the
// registers hold. The plain transcription, given the same key, ends alike.
TEST_F(Think, KeyDuringTheSixthIterationUnwindsIt) {
  // Calls before the sixth iteration: one after each of the first four
  // iterations, and the fifth's root and end. The sixth's root asks next,
  // then its children: the key arrives as the third child asks.
  constexpr long KEY_CALL = 6 + 1 + 3;
  std::uint64_t fast_nodes;
  Cell fast_from, fast_to;
  {
    testing::WaitingKeyHost keys(KEY_CALL);
    think(9);
    fast_nodes = search_nodes;
    fast_from = move_from;
    fast_to = move_to;
    EXPECT_EQ(keys.reads(), 0);
  }
  const std::string line = row_text(12);
  EXPECT_NE(line.find(" 6:"), std::string::npos) << line;
  EXPECT_EQ(line.find(" 7:"), std::string::npos) << line;
  EXPECT_LT(fast_nodes, FULL_LEVEL_6_NODES / 2);

  ASSERT_EQ(set_up_position(START_POSITION), "");
  testing::ReferenceSearch reference;
  {
    testing::WaitingKeyHost keys(KEY_CALL);
    reference.think(9);
  }
  EXPECT_EQ(fast_nodes, reference.nodes);
  EXPECT_EQ(fast_from, move_from);
  EXPECT_EQ(fast_to, move_to);
}

// A host that notes the longest stretch of nodes during which the search
// neither asked for a key nor let the display show its progress.
class StretchHost final : public Host {
 public:
  StretchHost() { install_host(*this); }
  ~StretchHost() override { uninstall_host(); }
  StretchHost(const StretchHost&) = delete;
  StretchHost& operator=(const StretchHost&) = delete;

  bool key_waiting() override {
    note();
    return false;
  }
  void upkeep() override { note(); }
  std::uint8_t read_key() override { return ' '; }
  void tone_on(unsigned) override {}
  void tone_off() override {}
  void delay_ms(unsigned) override {}
  void ring_bell() override {}

  std::uint64_t longest = 0;

 private:
  void note() {
    if (search_nodes - last_ > longest) longest = search_nodes - last_;
    last_ = search_nodes;
  }
  std::uint64_t last_ = 0;
};

// Below the key checks a middle-game subtree runs to a quarter of a million
// nodes at level 5 and to three million at level 6, most of a second on a
// slow or busy machine; the progress keeps coming all the same, and the
// search is the same search with it.
TEST_F(Think, ShowsItsProgressBetweenTheKeyChecks) {
  constexpr const char* MIDDLE_GAME =
      ".sss./.sssss/.oooxs./.sooxxxx/.sssooxxx/..soo.../...oo.o/...xxo/o..xx s";
  constexpr std::uint64_t MIDDLE_GAME_LEVEL_5_NODES = 376058;
  ASSERT_EQ(set_up_position(MIDDLE_GAME), "");
  StretchHost host;
  think(5);
  EXPECT_EQ(search_nodes, MIDDLE_GAME_LEVEL_5_NODES);
  // A node's children beyond the horizon are counted together, so a
  // stretch can pass the interval by one node's worth of them.
  EXPECT_LT(host.longest, PROGRESS_NODES + PROGRESS_NODES / 16) << host.longest;
}

TEST_F(Think, KeyWaitingFromTheStartStillFinishesTheFirstIteration) {
  testing::WaitingKeyHost keys(1);
  think(5);
  EXPECT_EQ(row_text(12), "1:B2");
  EXPECT_EQ(search_nodes, 17u);
  EXPECT_EQ(move_to, 33);
}

}  // namespace
}  // namespace quillmere
