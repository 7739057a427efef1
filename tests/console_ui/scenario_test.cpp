// Whole scenarios: a key script in scenarios/NAME.keys runs through the
// complete program headless, and every screen it asks for (and the final
// one) must equal scenarios/NAME.dump to the character and the colour.
// With QUILLMERE_UPDATE_SCENARIOS set the dumps are written instead; a
// written dump is only a draft until it has been checked by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "console_ui/program.h"
#include "platform/headless_host.h"
#include "support/file_bytes.h"

namespace quillmere {
namespace {

using testing::read_bytes;

std::string scenario_path(const std::string& name, const char* extension) {
  return std::string(QUILLMERE_SCENARIO_DIR) + "/" + name + extension;
}

// Where two dumps first part, with the line and its neighbourhood.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string expected_line, actual_line;
  for (int line = 1;; ++line) {
    const bool more_expected = static_cast<bool>(std::getline(e, expected_line));
    const bool more_actual = static_cast<bool>(std::getline(a, actual_line));
    if (!more_expected && !more_actual) return "";
    if (expected_line != actual_line || more_expected != more_actual)
      return "line " + std::to_string(line) + "\nexpected: " + expected_line +
             "\nactual:   " + actual_line;
  }
}

class Scenario : public ::testing::TestWithParam<const char*> {};

TEST_P(Scenario, ScreensAsExpected) {
  const std::string name = GetParam();
  const std::string script = read_bytes(scenario_path(name, ".keys"));
  ASSERT_FALSE(script.empty()) << "no script for " << name;
  const std::string dumps = run_headless_text(script, run_game);
  if (std::getenv("QUILLMERE_UPDATE_SCENARIOS")) {
    std::ofstream(scenario_path(name, ".dump"), std::ios::binary) << dumps;
    GTEST_SKIP() << "wrote " << name << ".dump";
  }
  const std::string expected = read_bytes(scenario_path(name, ".dump"));
  EXPECT_EQ(first_difference(expected, dumps), "");
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario,
                         ::testing::Values("start", "moves_and_captures", "log_scrolling",
                                           "history_replay", "cursor_edges", "illegal_enter",
                                           "game_over", "board_editing", "computer_moves",
                                           "computers_stopped", "hand_over_at_250"),
                         [](const auto& case_info) { return std::string(case_info.param); });

}  // namespace
}  // namespace quillmere
