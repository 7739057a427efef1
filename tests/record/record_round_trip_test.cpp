// Records written by the program read back to the same line: random games
// saved and loaded in one run, the self-played seed records loaded and saved
// again byte for byte, random damage that never leaves the game in a bad
// state, and the time the largest file a load takes needs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/position.h"
#include "loaded_game_check.h"
#include "record/record_scanner.h"
#include "record_runs.h"

namespace quillmere {
namespace {

using testing::MoveLine;

// Move text that, scanned as moves, would play a legal move 1 whatever the
// game's own first move is.
const std::string MOVE_TEXT_COMMENT = "match 1 B2 1 B1 1 A1-C1 1 I9-I8 2 A5-C5";

// Saved after some take-backs, loaded from the start: the whole line comes
// back and the game stands at its end, whatever move it stood at.
TEST(RoundTrip, RandomGamesSavedAndLoaded) {
  testing::ScratchDirectory scratch;
  const std::string file = scratch.path("game.rec");
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    const MoveLine line = testing::random_line(seed, static_cast<int>(20 * seed));
    testing::set_opening(line);
    const std::string take_backs = seed % 2 ? "Ctrl-Left Ctrl-Left Ctrl-Left " : "Ctrl-PgUp ";
    testing::run_keys(take_backs + testing::save_keys(file, MOVE_TEXT_COMMENT) + testing::load_keys(file));
    EXPECT_EQ(move_number, line.size());
    EXPECT_EQ(testing::recorded_line(), testing::line_text(line));
    EXPECT_EQ(testing::loaded_game_faults(testing::new_game()), "");
  }
}

// The seed records are what the companion tool's self-play wrote; loading
// one and saving it with the same comment gives the same bytes.
TEST(RoundTrip, SelfPlayedRecordsSaveToTheSameBytes) {
  testing::ScratchDirectory scratch;
  int records = 0;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLMERE_RECORD_CORPUS)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("selfplay-")) continue;
    SCOPED_TRACE(name);
    ++records;
    const std::string original = testing::read_bytes(entry.path().string());
    const std::string comment = original.substr(2, original.find('\r') - 2);
    const std::string copy = scratch.path(name);
    testing::set_opening({});
    testing::run_keys(testing::load_keys(entry.path().string()) + testing::save_keys(copy, comment));
    EXPECT_GT(move_number, 50);
    EXPECT_EQ(testing::read_bytes(copy), original);
    const std::string line = testing::recorded_line();
    testing::run_keys(testing::load_keys(entry.path().string()) + testing::save_keys(copy, MOVE_TEXT_COMMENT) +
                      testing::load_keys(copy));
    EXPECT_EQ(testing::recorded_line(), line);
  }
  EXPECT_GE(records, 4);
}

// Bytes of real records, damaged at random, through the scanner: whatever
// is accepted, the game stays consistent.
TEST(DamagedRecords, GameStaysConsistent) {
  std::vector<std::string> records;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLMERE_RECORD_CORPUS))
    records.push_back(testing::read_bytes(entry.path().string()));
  ASSERT_FALSE(records.empty());
  testing::set_opening({});
  testing::run_keys("");
  const Position start = testing::new_game();
  std::mt19937 random(2024);
  const std::string pieces[] = {"-", "--", " ", "\t", "\r\n", "A", "I9", "0", "1", "249 ", "b"};
  for (int round = 0; round < 400; ++round) {
    std::string bytes = records[random() % records.size()];
    for (int change = random() % 8; change >= 0; --change) {
      const std::size_t at = random() % (bytes.size() + 1);
      switch (random() % 3) {
        case 0: bytes.insert(at, pieces[random() % std::size(pieces)]); break;
        case 1: bytes.erase(at, random() % 4); break;
        default: if (at < bytes.size()) bytes[at] = static_cast<char>(random()); break;
      }
    }
    start_record_replay();
    for (char byte : bytes) scan_record_byte(static_cast<std::uint8_t>(byte));
    const std::string faults = testing::loaded_game_faults(start);
    ASSERT_EQ(faults, "") << "round " << round;
  }
}

// Reading is buffered: a file of just under 1 MiB, the most a load takes,
// with its last move at the very end, loads quickly. The time is printed for
// the log; the test does not judge it.
TEST(LargeRecord, OneMebibyteLoads) {
  testing::ScratchDirectory scratch;
  const std::string file = scratch.path("large.rec");
  std::string bytes = "; large\r\n\r\n    1    B2    2 A5-C5    3    D1\r\n";
  const std::string filler = "    7 E5-E7    8    --    9    A1\r\n";
  const std::string last = "    4 I9-G9\r\n";  // found at the very end
  while (bytes.size() + filler.size() + last.size() <= 1 << 20) bytes += filler;
  bytes += last;
  testing::write_bytes(file, bytes);
  testing::set_opening({});
  const auto started = std::chrono::steady_clock::now();
  testing::run_keys(testing::load_keys(file));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  std::printf("loading %zu bytes took %lld ms\n", bytes.size(), static_cast<long long>(took.count()));
  EXPECT_EQ(testing::recorded_line(), "B2 A5-C5 D1 I9-G9");
}

}  // namespace
}  // namespace quillmere
