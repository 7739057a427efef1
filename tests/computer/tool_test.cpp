// The analyse and selfplay subcommands of the real quillmere-tool binary:
// the figures of an independent implementation, a whole self-played game
// replayed move by move on the engine, and the answers to bad arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "move_text.h"
#include "support/board_scan.h"
#include "support/random_play.h"
#include "support/scratch_directory.h"

namespace quillmere {
namespace {

// The binary's standard output and standard error kept apart, and its exit status as WEXITSTATUS
// decodes it.
struct ToolRun {
  std::string out, err;
  int status;
};

// Single quotes make the shell pass each word as one argument, so position strings with slashes
// and spaces and level lists with commas arrive unchanged.
std::string quoted(const std::string& word) { return "'" + word + "'"; }

// Builds a shell command from the QUILLMERE_TOOL path and the quoted arguments, sends standard
// error to a file and reads standard output through popen. The scratch directory lives until the
// function returns, so the error file is still there when it is read after pclose.
ToolRun run_tool(const std::vector<std::string>& arguments) {
  const testing::ScratchDirectory scratch;
  const std::string err_path = scratch.path("stderr");
  std::string command = quoted(QUILLMERE_TOOL);
  for (const std::string& word : arguments) command += " " + quoted(word);
  // Standard error goes to a file rather than the pipe, so the checks on run.out never see error
  // text.
  command += " 2>" + quoted(err_path);
  ToolRun run{};
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  // fread returns 0 only at the end of the output, so output longer than the 4096-byte buffer is
  // gathered in pieces.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  // pclose waits for the shell and gives its wait status; WEXITSTATUS takes the exit code from it,
  // such as the 2 that bad arguments must give.
  run.status = WEXITSTATUS(pclose(pipe));
  std::ifstream err(err_path);
  run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  return run;
}

// The expected analyse output from the start position at one level.
struct AnalyseFigures {
  int level;
  const char* output;
};

// Lets gtest name a failing parameter by its level instead of printing its bytes.
void PrintTo(const AnalyseFigures& figures, std::ostream* out) { *out << "level " << figures.level; }

class AnalyseStart : public ::testing::TestWithParam<AnalyseFigures> {};

TEST_P(AnalyseStart, MatchesTheCheckFigures) {
  const ToolRun run = run_tool({"analyse", "--level", std::to_string(GetParam().level)});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, GetParam().output);
}

// Each output has a move line, the three scores, a pv with one entry per level and the node count.
// The level 1 and level 3 counts, 17 and 703, are the same counts the in-process think tests
// expect. At level 5 the pv holds the jump I9-G8, written as source and destination.
INSTANTIATE_TEST_SUITE_P(
    Levels, AnalyseStart,
    ::testing::Values(AnalyseFigures{1, "move B2\nscores 33033 32503 32503\npv B2\nnodes 17\n"},
                      AnalyseFigures{2, "move B2\nscores 32768 32768 32503\npv B2 B5\nnodes 65\n"},
                      AnalyseFigures{3, "move B2\nscores 32768 32768 32768\npv B2 B5 E2\nnodes 703\n"},
                      AnalyseFigures{4, "move B2\nscores 33036 32500 32500\npv B2 H5 E8 C3\nnodes 5290\n"},
                      AnalyseFigures{5, "move B1\nscores 32509 33027 32504\npv B1 I6 E8 I9-G8 B5\n"
                                        "nodes 111019\n"}),
    [](const auto& test) { return "Level" + std::to_string(test.param.level); });

// Only the first line and the node count are fixed here; the scores and the pv may be anything.
TEST(Analyse, LevelSixFromTheStart) {
  const ToolRun run = run_tool({"analyse", "--level", "6"});
  EXPECT_EQ(run.out.substr(0, 8), "move H8\n");
  EXPECT_NE(run.out.find("\nnodes 1371611\n"), std::string::npos) << run.out;
}

// The same walled-in board as the search tests, but with o to move. A side with no legal move
// prints "--" and zero nodes, with no scores or pv lines.
TEST(Analyse, SideWithoutAMoveIsNotSearched) {
  const ToolRun run = run_tool(
      {"analyse", "--level", "3", "--position",
       "s.##o/...###/....###/......../x.......x/......../......./....../s...x o"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "move --\nnodes 0\n");
}

TEST(Selfplay, MatchesTheCheckFigures) {
  const ToolRun run = run_tool({"selfplay", "--levels", "2,3,4"});
  EXPECT_EQ(run.status, 0);
  // Moves 100 to 102 show a jump, a pass written "--" and a clone, each in an 11-character field:
  // a five-wide move number, a space and the move right-aligned in five.
  const std::string tail = "  100 H9-F9  101    --  102    H9\nresult 21 12 28 moves 102\n";
  ASSERT_GE(run.out.size(), tail.size());
  EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
}

// Replays the move lines on the engine, each move checked against the legal
// moves found on the board, and compares the result line with a direct
// count of the board.
void replay_and_check(const std::string& output, const std::string& start, int max_moves) {
  ASSERT_EQ(set_up_position(start), "");
  std::istringstream lines(output);
  std::string line;
  int moves = 0;
  while (std::getline(lines, line) && line.rfind("result ", 0) != 0) {
    // A line holds one to three 11-character fields; the last line before the result may hold
    // fewer than three.
    ASSERT_TRUE(line.size() % 11 == 0 && line.size() <= 33) << "'" << line << "'";
    for (std::size_t field = 0; field < line.size(); field += 11) {
      // Move numbers must run on from 1 without gaps across the lines.
      ASSERT_EQ(std::stoi(line.substr(field, 5)), ++moves) << line;
      const std::string text = line.substr(field + 6, 5);
      // Leading spaces are stripped before parsing; read_move_text gives a value that tests false
      // when it cannot read the text.
      const auto move = read_move_text(text.substr(text.find_first_not_of(' ')));
      ASSERT_TRUE(move) << "'" << text << "'";
      bool legal = false;
      for (const PlayedMove& m : testing::legal_moves()) legal |= m.from == move->from && m.to == move->to;
      ASSERT_TRUE(legal) << "move " << moves << " in " << position_string();
      // A move printed after the game is over fails here, before the move is made.
      ASSERT_FALSE(game_over());
      make_played_move(move->from, move->to);
    }
  }
  // A game that ends before max_moves passes through game_over(), so 250 works as a limit that
  // game need not reach.
  EXPECT_TRUE(game_over() || moves == max_moves);
  // counter_differences compares the engine's running counters with a direct count of the board
  // and is empty when they agree.
  EXPECT_EQ(testing::counter_differences(), "");
  std::ostringstream expected;
  expected << "result " << int(position.piece_count[0]) << " " << int(position.piece_count[1]) << " "
           << int(position.piece_count[2]) << " moves " << moves;
  EXPECT_EQ(line, expected.str());
  // The result line must be the last line of the output.
  EXPECT_FALSE(std::getline(lines, line)) << "nothing after the result line";
}

TEST(Selfplay, WholeGameIsLegalAndCountedRight) {
  // A board with blocked cells around the centre and o to move, so the game starts with o.
  const char* start = "s...o/....../......./...##.../x...#...x/...##.../......./....../o...s o";
  const ToolRun run = run_tool({"selfplay", "--levels", "1,2,1", "--position", start});
  EXPECT_EQ(run.status, 0);
  replay_and_check(run.out, start, 250);
}

// Seven moves from the start cannot end the game, so replay_and_check must see exactly 7 moves.
TEST(Selfplay, StopsAtTheMoveLimit) {
  const ToolRun run = run_tool({"selfplay", "--levels", "1,1,1", "--max-moves", "7"});
  EXPECT_EQ(run.status, 0);
  replay_and_check(run.out, std::string(START_POSITION), 7);
}

// The node count of the whole suite changes only when the search behaves
// differently; the plain first version of the search gave this one.
TEST(Bench, SuiteSignatureAtLevelFour) {
  const ToolRun run = run_tool({"bench", "--level", "4"});
  EXPECT_EQ(run.status, 0);
  std::istringstream lines(run.out);
  std::string line;
  int positions = 0;
  while (std::getline(lines, line) && line.rfind("total ", 0) != 0) {
    EXPECT_NE(line.find(" move "), std::string::npos) << line;
    EXPECT_NE(line.find(" nodes "), std::string::npos) << line;
    ++positions;
  }
  EXPECT_EQ(positions, 9);
  // The time after time_ms varies from run to run, so only the prefix up to it is fixed.
  EXPECT_EQ(line.rfind("total nodes 206685 time_ms ", 0), 0u) << line;
  EXPECT_NE(line.find(" nps "), std::string::npos) << line;
}

// A strong player under a node budget spends every node wherever it has a
// choice, so its signature is in its moves and the depths it finished; the
// same on every machine and in every run.
TEST(Bench, StrongSignatureUnderANodeBudget) {
  const ToolRun run = run_tool({"bench", "--player", "strong:nodes=5000"});
  EXPECT_EQ(run.status, 0);
  std::istringstream lines(run.out);
  std::string untimed;
  // Cuts each line before " time_ms". A line without it, such as the total line, stays whole,
  // because find gives npos and substr then takes the rest. The total is 9 × 5000 = 45000.
  for (std::string line; std::getline(lines, line);) untimed += line.substr(0, line.find(" time_ms")) + "\n";
  EXPECT_EQ(untimed,
            "start           move B1    depth  5 nodes       5000\n"
            "opening         move A4-A2 depth  5 nodes       5000\n"
            "middle          move C7    depth  3 nodes       5000\n"
            "ending          move E2    depth  5 nodes       5000\n"
            "blocked-start   move B1    depth  5 nodes       5000\n"
            "ring-start      move D8    depth  6 nodes       5000\n"
            "blocked-middle  move C3-C5 depth  4 nodes       5000\n"
            "ring-middle     move C3    depth  4 nodes       5000\n"
            "blocked-ending  move E6    depth  4 nodes       5000\n"
            "total nodes 45000\n");
}

// --player classic:L is the level search itself; strong:MS answers in the
// same format with a legal move, whoever is to move.
TEST(Player, ClassicIsTheLevelAndStrongGivesALegalMove) {
  // The classic player must give byte-for-byte the output of the level options, for analyse and
  // for selfplay.
  EXPECT_EQ(run_tool({"analyse", "--player", "classic:4"}).out, run_tool({"analyse", "--level", "4"}).out);
  EXPECT_EQ(run_tool({"selfplay", "--player", "classic:2"}).out,
            run_tool({"selfplay", "--levels", "2,2,2"}).out);
  for (const char* start : {"s...o/....../......./......../x.......x/......../......./....../o...s o",
                            ".sss./.sssss/.oooxs./.sooxxxx/.sssooxxx/..soo.../...oo.o/...xxo/o..xx x"}) {
    const ToolRun run = run_tool({"analyse", "--position", start, "--player", "strong:50"});
    EXPECT_EQ(run.status, 0);
    char move[8] = {};
    int depth = 0;
    // sscanf must fill both fields, a move of at most 7 characters and the depth, before the
    // literal "nodes".
    ASSERT_EQ(std::sscanf(run.out.c_str(), "move %7s\ndepth %d\nnodes", move, &depth), 2) << run.out;
    EXPECT_GE(depth, 1);
    ASSERT_EQ(set_up_position(start), "");
    bool legal = false;
    for (const PlayedMove& m : testing::legal_moves())
      legal |= move_text(m.from, m.to) == move;
    EXPECT_TRUE(legal) << start << ": " << move;
  }
}

// Each of these argument lists must be refused in the same way.
TEST(Tool, BadArgumentsGiveOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"analyse"},
      {"analyse", "--level", "0"},
      {"analyse", "--level", "17"},
      {"analyse", "--level", "x"},
      {"analyse", "--level", "3", "--depth", "2"},
      {"analyse", "--level", "3", "--position", "s...o/..... s"},
      {"selfplay"},
      {"selfplay", "--levels", "2,3"},
      {"selfplay", "--levels", "2,3,4,5"},
      {"selfplay", "--levels", "2,,4"},
      {"selfplay", "--levels", "2,3,17"},
      {"selfplay", "--levels", "2,3,4", "--max-moves", "-1"},
      {"analyse", "--level", "3", "--player", "classic:3"},
      {"analyse", "--player", "strong:0"},
      {"analyse", "--player", "strong"},
      {"selfplay", "--levels", "2,3,4", "--player", "classic:2"},
      {"selfplay", "--player", "classic:17"},
      {"bench", "--level", "0"},
      {"bench", "extra"},
      {"bench", "--level", "4", "--player", "classic:4"},
      {"bench", "--player", "strong:nodes=0"},
      {"analyse", "--player", "classic:nodes=5"},
  };
  for (const auto& arguments : cases) {
    const ToolRun run = run_tool(arguments);
    std::string shown;
    for (const auto& word : arguments) shown += word + " ";
    EXPECT_EQ(run.status, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    // Exactly one newline on standard error means a single line of error text.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << run.err;
    EXPECT_EQ(run.err.rfind("quillmere-tool: ", 0), 0u) << shown << run.err;
  }
}

}  // namespace
}  // namespace quillmere
