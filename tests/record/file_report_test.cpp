// What a save or a load tells the player: the file report noted for the
// information line, with the moves written or read, the path as typed and,
// for a FILE ERROR, the system's reason in lower case.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "console_ui/info_line.h"
#include "record/file_report.h"
#include "record_runs.h"

namespace quillmere {
namespace {

using testing::MoveLine;

const MoveLine FIRST_TEST_GAME = {{0, 33}, {26, 46}, {0, 52}, {110, 90}};

// The outcome on the information line: the item after the seats.
std::string outcome_shown() {
  ScreenCell line[SCREEN_COLUMNS];
  compose_info_line(0, line);
  std::string text;
  for (const ScreenCell& cell : line) text += static_cast<char>(cell.character);
  const std::string::size_type start = text.find("  ") + 2;
  const std::string outcome = text.substr(start, text.find("  ", start) - start);
  return outcome.starts_with("pieces") || outcome.starts_with("s2 ") ? "" : outcome;
}

// Paths as typed, relative to the scratch directory, short enough for the
// information line to show them whole.
class FileReports : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(chdir(scratch_.root().c_str()), 0); }
  void TearDown() override { ASSERT_EQ(chdir("/"), 0); }
  testing::ScratchDirectory scratch_;
};

TEST_F(FileReports, SavesAndLoadsAreConfirmed) {
  const std::string path = "game.rec";
  testing::set_opening(FIRST_TEST_GAME);
  testing::run_keys(testing::save_keys(path, "four moves"));
  EXPECT_EQ(last_file_report().kind, FileReportKind::saved);
  EXPECT_EQ(last_file_report().moves, 4);
  EXPECT_EQ(outcome_shown(), "saved 4 moves to " + path);

  testing::set_opening({});
  testing::run_keys(testing::load_keys(path));
  EXPECT_EQ(last_file_report().kind, FileReportKind::loaded);
  EXPECT_EQ(outcome_shown(), "loaded 4 moves from " + path);
  const unsigned serial = last_file_report().serial;

  // Given up at a prompt: nothing to tell, and nothing old told again.
  testing::run_keys("F3 Esc");
  EXPECT_EQ(last_file_report().serial, serial);
  EXPECT_EQ(outcome_shown(), "");
}

TEST_F(FileReports, AFileErrorTellsTheSystemsReason) {
  const std::string directory = "records";
  ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
  testing::write_bytes("plain", "; not a directory\r\n");
  struct Case {
    std::string keys, path, reason;
  };
  const Case cases[] = {
      {testing::load_keys("missing.rec"), "missing.rec", "no such file or directory"},
      {testing::load_keys(directory), directory, "is a directory"},
      {testing::load_keys("/dev/null"), "/dev/null", "invalid argument"},
      // The save ends at the path: no comment is asked.
      {"F2 \"records\" Enter", directory, "is a directory"},
      {"F2 \"plain/game.rec\" Enter", "plain/game.rec", "not a directory"},
      {testing::load_keys(""), "", "no such file or directory"},
  };
  for (const Case& c : cases) {
    testing::set_opening({});
    testing::run_keys(c.keys);
    EXPECT_EQ(last_file_report().kind, FileReportKind::failed) << c.keys;
    EXPECT_STREQ(last_file_report().path, c.path.c_str());
    EXPECT_STREQ(last_file_report().reason, c.reason.c_str()) << c.keys;
    // The path may be cut short to its end, the reason never.
    const std::string shown = outcome_shown();
    EXPECT_TRUE(shown.starts_with("FILE ERROR: ") && shown.ends_with(": " + c.reason)) << shown;
  }
}

}  // namespace
}  // namespace quillmere
