// The door into the computer: players named by one value and what a level
// means, the pass rule for every kind of player, node budgets that search
// exactly their nodes and repeat after a fresh start, and the progress of a
// search told alike whichever player searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/door.h"
#include "engine/move_list.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "waiting_key_host.h"

namespace quillmere {
namespace {

constexpr const char* MIDDLE_GAME = ".sss./.sssss/.oooxs./.sooxxxx/.sssooxxx/..soo.../...oo.o/...xxo/o..xx s";
// o on A5 is walled in by blocked cells and can never move.
constexpr const char* WALLED_IN = "s.##o/...###/....###/......../x.......x/......../......./....../s...x o";

ComputerPlayer named(const char* text) {
  const auto player = parse_player(text);
  EXPECT_TRUE(player) << text;
  return player.value_or(ComputerPlayer{});
}

bool is_legal(const MoveChoice& choice) {
  MoveList list;
  list_moves(list);
  for (int i = 0; i < list.length; ++i)
    if (list.moves[i].from == choice.from && list.moves[i].to == choice.to) return true;
  return false;
}

TEST(PlayerNames, ReadBackAsWritten) {
  struct Case {
    const char* text;
    ComputerPlayer player;
  };
  const Case cases[] = {
      {"classic:4", {PlayerKind::CLASSIC, PlayerLimit::DEPTH, 4}},
      {"classic:16", {PlayerKind::CLASSIC, PlayerLimit::DEPTH, 16}},
      {"strong:500", {PlayerKind::STRONG, PlayerLimit::MILLISECONDS, 500}},
      {"strong:nodes=20000", {PlayerKind::STRONG, PlayerLimit::NODES, 20000}},
      {"paranoid:200", {PlayerKind::PARANOID, PlayerLimit::MILLISECONDS, 200}},
      {"best-reply:nodes=7", {PlayerKind::BEST_REPLY, PlayerLimit::NODES, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_player(c.text), c.player) << c.text;
    EXPECT_EQ(player_name(c.player), c.text);
  }
}

TEST(PlayerNames, DescriptionsOfNoPlayerAreRefused) {
  for (const char* text : {"classic:0", "classic:17", "classic:nodes=5", "strong:0", "strong:600001", "strong:nodes=0",
                           "strong:nodes=", "strong:nodes=1000000000001", "strong", "strong:", "weak:3", "strong:5ms",
                           "classic:-1", "Strong:5", "classic:4 ", ":4"})
    EXPECT_FALSE(parse_player(text)) << text;
}

TEST(PlayerNames, ALevelIsADepthOrATimeAMove) {
  EXPECT_EQ(player_at_level(PlayerKind::CLASSIC, 7), (ComputerPlayer{PlayerKind::CLASSIC, PlayerLimit::DEPTH, 7}));
  EXPECT_EQ(player_at_level(PlayerKind::STRONG, 1), (ComputerPlayer{PlayerKind::STRONG, PlayerLimit::MILLISECONDS, 200}));
  EXPECT_EQ(player_at_level(PlayerKind::STRONG, 16),
            (ComputerPlayer{PlayerKind::STRONG, PlayerLimit::MILLISECONDS, 30000}));
  EXPECT_EQ(kind_named("best-reply"), PlayerKind::BEST_REPLY);
  EXPECT_FALSE(kind_named("classic:"));

  // A level named beside its kind, as a person would give a seat; the
  // name reads back.
  EXPECT_EQ(parse_level_player("6"), (LevelPlayer{PlayerKind::CLASSIC, 6}));
  EXPECT_EQ(parse_level_player("classic:16"), (LevelPlayer{PlayerKind::CLASSIC, 16}));
  EXPECT_EQ(parse_level_player("strong:3"), (LevelPlayer{PlayerKind::STRONG, 3}));
  for (const char* text : {"0", "17", "", "strong:", "weak:3", "strong:nodes=5", "you", "paranoid:3"})
    EXPECT_FALSE(parse_level_player(text)) << text;
  for (const LevelPlayer player : {LevelPlayer{PlayerKind::CLASSIC, 10}, LevelPlayer{PlayerKind::STRONG, 16}})
    EXPECT_EQ(parse_level_player(level_player_name(player)), player);
}

// What the door told the watch.
struct Told {
  int begins = 0, ends = 0;
  std::vector<int> depths;
} told;

const ThinkingWatch WATCH = {[] { ++told.begins; }, [](int depth) { told.depths.push_back(depth); },
                             [] { ++told.ends; }};

TEST(Door, ASideWithoutAMovePassesUnsearchedWhateverThePlayer) {
  for (const char* player : {"classic:3", "strong:50", "strong:nodes=1000", "best-reply:nodes=1000"}) {
    ASSERT_EQ(set_up_position(WALLED_IN), "");
    start_fresh();
    told = {};
    move_from = 44;
    const MoveChoice choice = choose_move(named(player), WATCH);
    EXPECT_FALSE(choice.searched) << player;
    EXPECT_EQ(choice.from, NO_CELL) << player;
    EXPECT_EQ(choice.to, MOVE_PASS) << player;
    EXPECT_EQ(choice.nodes, 0u) << player;
    EXPECT_EQ(move_from, NO_CELL) << player;
    EXPECT_EQ(move_to, MOVE_PASS) << player;
    EXPECT_EQ(told.begins + told.ends + static_cast<int>(told.depths.size()), 0) << player;
  }
}

// A node budget is spent to its last node, and a fresh start forgets what
// the searches in between left behind, so the same search repeats exactly.
TEST(Door, ANodeBudgetSearchesExactlyItsNodesAndRepeats) {
  for (const char* text : {"strong:nodes=1", "strong:nodes=3000", "strong:nodes=40000", "best-reply:nodes=20000"}) {
    const ComputerPlayer player = named(text);
    for (const char* position_text : {START_POSITION.data(), MIDDLE_GAME}) {
      ASSERT_EQ(set_up_position(position_text), "");
      start_fresh();
      const MoveChoice first = choose_move(player);
      EXPECT_EQ(first.nodes, player.amount) << text;
      EXPECT_TRUE(is_legal(first)) << text;

      ASSERT_EQ(set_up_position(WALLED_IN), "");
      position.side_to_move = 0;
      choose_move(player);
      ASSERT_EQ(set_up_position(position_text), "");
      start_fresh();
      const MoveChoice again = choose_move(player);
      EXPECT_EQ(again.from, first.from) << text;
      EXPECT_EQ(again.to, first.to) << text;
      EXPECT_EQ(again.depth, first.depth) << text;
      EXPECT_EQ(again.nodes, first.nodes) << text;
    }
  }
}

// While either search runs the door tells its depth and nodes so far, which
// only grow and end at what the choice reports; the watch hears of each
// depth in turn. The strong player keeps its counts to itself: the classic
// search's are as they were.
TEST(Door, TellsTheProgressOfEitherSearchAlike) {
  for (const char* text : {"classic:5", "strong:nodes=30000"}) {
    ASSERT_EQ(set_up_position(START_POSITION), "");
    start_fresh();
    choose_move(named("classic:2"));
    const std::uint64_t classic_nodes = search_nodes;
    const std::int16_t classic_depth = deepest_finished_depth;
    told = {};
    std::vector<ThinkingProgress> samples;
    testing::WaitingKeyHost host(0);
    host.on_question = [&samples] { samples.push_back(thinking_progress()); };
    const MoveChoice choice = choose_move(named(text), WATCH);

    ASSERT_GT(samples.size(), 2u) << text;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      EXPECT_GE(samples[i].nodes, samples[i - 1].nodes) << text;
      EXPECT_GE(samples[i].depth, samples[i - 1].depth) << text;
    }
    EXPECT_GT(samples.back().depth, 0) << text;
    EXPECT_EQ(thinking_progress().depth, choice.depth) << text;
    EXPECT_EQ(thinking_progress().nodes, choice.nodes) << text;
    EXPECT_EQ(told.begins, 1) << text;
    EXPECT_EQ(told.ends, 1) << text;
    ASSERT_EQ(static_cast<int>(told.depths.size()), choice.depth) << text;
    for (int d = 0; d < choice.depth; ++d) EXPECT_EQ(told.depths[d], d + 1) << text;
    if (std::string(text) == "classic:5") {
      EXPECT_EQ(choice.nodes, 111019u);  // the check figure: the progress counts this search alone
      EXPECT_EQ(choice.depth, 5);
    } else {
      EXPECT_EQ(search_nodes, classic_nodes);
      EXPECT_EQ(deepest_finished_depth, classic_depth);
    }
  }
}

}  // namespace
}  // namespace quillmere
