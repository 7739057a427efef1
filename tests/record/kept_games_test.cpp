// The kept games, in process: the text of a kept game, read all or nothing,
// in both versions; every game in a file of its own, written as it changes
// and never before, the cursor riding along; the games listed and taken up
// newest first, those a running program holds left alone; failures told
// once and mended; the state directory checked as the user's own; and the
// finished games beyond the newest twenty removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "console_ui/command_loop.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/program.h"
#include "console_ui/screen_reading.h"
#include "console_ui/game_host.h"
#include "platform/key_script.h"
#include "console_ui/settings.h"
#include "failing_file_calls.h"
#include "platform/files.h"
#include "platform/headless_host.h"
#include "platform/state_directory.h"
#include "record/game_keeper.h"
#include "record/kept_game_text.h"
#include "record/kept_games.h"
#include "record/record_commands.h"
#include "record_runs.h"

namespace quillmere {
namespace {

// The first three moves of the computer's game at level 1: B2, B5, E2.
const std::string THREE_MOVES = "Home Home Home Enter Right Right Right Enter Left Left Left End End End Enter ";
const std::string ONE_MOVE = "Home Home Home Enter ";
// And the fourth, s's jump B2-B4.
const std::string FOUR_MOVES = THREE_MOVES + "Up Up Up Enter Right Right Enter ";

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

void new_game() {
  install_record_commands();
  run_game();
}

void resumed_game() {
  install_record_commands();
  start_run();
  resume_kept_game();
  play_until_esc();
}

class KeptGames : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_STATE_HOME", scratch_.path("state").c_str(), 1); }
  void TearDown() override {
    watch_game(nullptr);
    keep_new_game();  // lets go of the last game's lock
    watch_game(nullptr);
    unsetenv("XDG_STATE_HOME");
  }

  // A new game played with the keys and kept.
  void play(const std::string& keys) {
    keep_new_game();
    run_headless_text(keys, new_game);
  }
  // The kept game taken up (the Nth, or 0 for the last one left) played on.
  std::string resume(int number, const std::string& keys) {
    const std::string refusal = take_up_kept_game(number);
    if (refusal.empty()) run_headless_text(keys, resumed_game);
    return refusal;
  }
  std::string files() const { return testing::directory_listing(state_); }
  std::string only_file() const { return testing::read_bytes(state_ + "/" + files()); }

  testing::ScratchDirectory scratch_;
  const std::string state_ = scratch_.path("state/quillmere");
};

const std::string GOOD_GAME =
    "quillmere session 3\n"
    "start s...o/....../......./......../x...s...x/......../......./....../o...s s\n"
    "line B2 A5-C5 -- E6\n"
    "move 3\n"
    "seats you strong:4 16\n"
    "level 11\n"
    "thinking 1\n"
    "blink 0\n"
    "tone 1000\n"
    "marks 1\n"
    "cursor I5\n";

// One good game, then damage of every kind: each refused, with the line.
TEST(KeptGameText, OnlyAWholeValidGameIsRead) {
  KeptGame game;
  ASSERT_EQ(parse_kept_game(GOOD_GAME, game), "");
  EXPECT_EQ(kept_game_text(game), GOOD_GAME);
  EXPECT_EQ(game.line_length, 4);
  EXPECT_EQ(game.kind_of[1], PlayerKind::STRONG);
  EXPECT_EQ(game.kind_of[2], PlayerKind::CLASSIC);
  EXPECT_FALSE(game.finished);
  EXPECT_EQ(std::vector<int>(game.piece_count, game.piece_count + 3), std::vector<int>({4, 2, 2}));

  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = GOOD_GAME;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::pair<std::string, std::string> damaged[] = {
      {"", "not a kept game"},
      {"quillmere session", "not a kept game"},
      {"# quillmere session 3\n", "not a kept game"},
      {changed("session 3", "session 4"), "written by a newer version of quillmere"},
      {changed("session 3", "session 0"), "damaged at line 1"},
      {changed("x...s...x", "x...s..x"), "damaged at line 2"},
      {changed("start", "begin"), "damaged at line 2"},
      {changed(" -- E6", " E6 --"), "damaged at line 3"},  // E6 is not o's to clone onto
      {changed("A5-C5", "A5-D5"), "damaged at line 3"},    // no jump
      {changed("B2 ", "B2  "), "damaged at line 3"},
      {changed("B2", "b2"), "damaged at line 3"},
      {changed("move 3", "move 5"), "damaged at line 4"},
      {changed("you strong:4 16", "you 10 16"), "damaged at line 5"},
      {changed("you strong:4 16", "you strong: 16"), "damaged at line 5"},
      {changed("you strong:4 16", "0 4 16"), "damaged at line 5"},  // version 1's seats
      {changed("you strong:4 16", "you 4"), "damaged at line 5"},
      {changed("level 11", "level 0"), "damaged at line 6"},
      {changed("thinking 1", "thinking 2"), "damaged at line 7"},
      {changed("tone 1000", "tone 5"), "damaged at line 9"},
      {changed("tone 1000", "colour 5"), "damaged at line 9"},
      {changed("tone 1000", "blink 1"), "damaged at line 9"},  // twice
      {changed("marks 1", "marks 2"), "damaged at line 10"},
      {changed("I5", "I1"), "damaged at line 11"},             // off the hexagon
      {GOOD_GAME.substr(0, GOOD_GAME.size() - 1), "damaged at line 10"},
      {GOOD_GAME + "\n", "damaged at line 12"},
  };
  for (const auto& [text, reason] : damaged) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_kept_game(text, game), reason);
  }

  // Settings that a game does not name keep their start values, in any
  // order: a setting added later leaves older games readable, as version 2
  // knew no marks.
  const std::string sparse = changed("session 3", "session 2").substr(0, GOOD_GAME.find("level")) +
                             "cursor B2\ntone 10\n";
  ASSERT_EQ(parse_kept_game(sparse, game), "");
  EXPECT_EQ(kept_game_text(game).substr(GOOD_GAME.find("level")),
            "level 1\nthinking 0\nblink 1\ntone 10\nmarks 0\ncursor B2\n");
}

// A seat's text, as a kept game and quillmere --seats read it: a person, a
// level that the level keys give, or the strong player at one.
TEST(KeptGameText, SeatTexts) {
  struct Case {
    const char* text;
    bool read;
    int level;
    PlayerKind kind;
  };
  const Case cases[] = {
      {"you", true, PERSON, PlayerKind::CLASSIC},     {"6", true, 6, PlayerKind::CLASSIC},
      {"classic:16", true, 16, PlayerKind::CLASSIC}, {"strong:1", true, 1, PlayerKind::STRONG},
      {"strong:16", true, 16, PlayerKind::STRONG},    {"10", false, 0, PlayerKind::CLASSIC},
      {"strong:10", false, 0, PlayerKind::CLASSIC},   {"0", false, 0, PlayerKind::CLASSIC},
      {"17", false, 0, PlayerKind::CLASSIC},          {"paranoid:3", false, 0, PlayerKind::CLASSIC},
      {"You", false, 0, PlayerKind::CLASSIC},         {"", false, 0, PlayerKind::CLASSIC},
  };
  for (const Case& c : cases) {
    std::uint8_t level = 99;
    PlayerKind kind = PlayerKind::BEST_REPLY;
    ASSERT_EQ(read_seat_text(c.text, level, kind), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(level, c.level) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
  }
}

// Version 1, as the one session file of earlier versions holds it: its
// seats are levels, 0 a person, and of no kind.
TEST(KeptGameText, TheFirstVersionIsRead) {
  const std::string first =
      "quillmere session 1\n"
      "start s...o/....../......./......../x.......x/......../......./....../o...s s\n"
      "line B2\n"
      "move 1\n"
      "seats 0 4 0\n"
      "level 3\n"
      "cursor E5\n"
      "thinking 0\n"
      "blink 1\n"
      "tone 1\n";
  KeptGame game;
  ASSERT_EQ(parse_kept_game(first, game), "");
  EXPECT_FALSE(game.kinds_kept);
  EXPECT_EQ(kept_game_text(game).substr(0, first.find("seats")), "quillmere session 3\n" + first.substr(20, first.find("seats") - 20));
  EXPECT_EQ(seat_text(game.level_of[1], game.kind_of[1]), "4");
}

// Edits at move 0, moves, two taken back (they stay in the line), the
// settings and a strong seat, kept as the game goes: the resumed run shows
// the same picture and keeps the same file.
TEST_F(KeptGames, AGameComesBackAsItStood) {
  selected_kind = PlayerKind::STRONG;
  play("Ins Del Del Left Ins Ins Right Right Right Enter Ctrl-A Ctrl-B Ctrl-S Ctrl-S 1 4 Home Home End Enter "
       "Enter Ctrl-Left Ctrl-Left 1 Space");
  selected_kind = PlayerKind::CLASSIC;
  const std::string picture = picture_above_the_prompt();
  const std::string kept = only_file();
  EXPECT_NE(kept.find("\nseats strong:1 you you\nlevel 1\nthinking 1\nblink 0\ntone 100\n"), std::string::npos) << kept;

  ASSERT_EQ(resume(0, ""), "");
  EXPECT_EQ(picture_above_the_prompt(), picture);
  EXPECT_EQ(level_of[0], 1);
  EXPECT_EQ(kind_of[0], PlayerKind::STRONG);
  EXPECT_TRUE(testing::file_outcome_shown().starts_with("resumed the game of ")) << testing::file_outcome_shown();
  ASSERT_EQ(resume(0, "Esc"), "");
  EXPECT_EQ(only_file(), kept);
}

// A run left at once, or with nothing but the cursor and the options
// changed, keeps nothing: not even the directory is made. Each game that
// changes gets a file of its own; the last one changed is taken up first,
// unless a running program holds it, and --resume N takes the Nth.
TEST_F(KeptGames, EachGameItsOwnFileAndAPlainStartNone) {
  play("Esc");
  play("Right Right Ctrl-B Ctrl-S 5 Esc");
  EXPECT_FALSE(testing::exists(state_));

  play(THREE_MOVES + "Esc");
  play(ONE_MOVE + "Esc");
  play("Esc");
  std::vector<std::string> lines;
  ASSERT_EQ(list_kept_games(lines), "");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("  1  ") && lines[0].find("   1 move   you,you,you      pieces s 3 o 2 x 2") !=
                                                    std::string::npos)
      << lines[0];
  EXPECT_NE(lines[1].find("   3 moves  you,you,you      pieces s 3 o 3 x 3"), std::string::npos) << lines[1];

  ASSERT_EQ(resume(0, "Esc"), "");
  EXPECT_EQ(move_number, 1);
  ASSERT_EQ(resume(2, "Esc"), "");
  EXPECT_EQ(move_number, 3);

  // The newer game held, as by a game running in another terminal.
  const std::string newer = lines[0].substr(lines[0].rfind(' ') + 1);
  std::vector<KeptGameFile> kept;
  {
    const StateDirectory directory = open_state_directory(false);
    kept = kept_games_in(directory.descriptor);
  }
  const int holder = open((state_ + "/" + kept[0].name).c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  lines.clear();
  ASSERT_EQ(list_kept_games(lines), "");
  EXPECT_TRUE(lines[0].ends_with("  in play")) << lines[0];
  ASSERT_EQ(resume(0, "Esc"), "");
  EXPECT_EQ(move_number, 3);
  EXPECT_EQ(resume(1, "Esc"), "game 1 (" + kept[0].name + ") is in play in another terminal");
  EXPECT_EQ(resume(3, "Esc"), "no kept game 3; quillmere --games lists them");
  close(holder);
}

int fsyncs;
int (*real_fsync)(int);
int counted_fsync(int descriptor) {
  ++fsyncs;
  return real_fsync(descriptor);
}

// A move reaches the disk at once; the cursor waits for the next move or
// the end of the run.
TEST_F(KeptGames, CursorKeysRideAlongAndMovesAreFlushedAtOnce) {
  real_fsync = file_calls.fsync;
  file_calls.fsync = counted_fsync;
  std::string cursor_keys;
  for (int key = 0; key < 100; ++key) cursor_keys += "Right Left ";
  fsyncs = 0;
  play(THREE_MOVES);
  const int three_moves = fsyncs;
  std::filesystem::remove_all(state_);
  fsyncs = 0;
  play(ONE_MOVE + cursor_keys + "Right Esc");
  file_calls.fsync = real_fsync;
  EXPECT_EQ(three_moves, 6);  // for each move the file and its directory
  EXPECT_LE(fsyncs, 5);
  EXPECT_NE(only_file().find("\ncursor B3\n"), std::string::npos) << only_file();
}

// The key codes of a key script.
std::vector<KeyCode> keys_of(const std::string& script) {
  KeyScript parsed;
  std::string error;
  EXPECT_TRUE(parse_key_script(script, parsed, error)) << error;
  std::vector<KeyCode> keys;
  for (const ScriptStep& step : parsed.steps) keys.push_back(step.key);
  return keys;
}

// Plays four moves and lets the test act after each, when the game waits
// for the next key. Gives what the information line tells of the kept game
// whenever the game waits, each wait some seconds after the last, so that
// a note shows at one wait only unless it was told again.
std::vector<std::string> four_moves_told(const std::function<void(int)>& act) {
  testing::GameHost host;
  std::vector<std::string> told;
  int moves_seen = 0;
  std::uint64_t now_ms = 0;
  for (KeyCode key : keys_of(FOUR_MOVES)) host.type(key);
  host.on_wait = [&] {
    now_ms += OUTCOME_SHOWN_MS;
    if (const std::string shown = testing::file_outcome_shown(now_ms); !shown.empty()) told.push_back(shown);
    if (moves_seen < move_number) act(moves_seen = move_number);
  };
  keep_new_game();
  start_run();
  EXPECT_THROW(command_loop(), testing::KeysUsedUp);
  EXPECT_EQ(move_number, 4);
  return told;
}

// A write that fails is told once, with the system's reason, and tried
// again whenever the game stands still; keeping again is told when it
// works.
TEST_F(KeptGames, FailuresAreToldOnceAndMended) {
  std::unique_ptr<testing::FailingFileCalls> failing;
  const std::vector<std::string> told = four_moves_told([&](int moves) {
    if (moves == 1)
      failing = std::make_unique<testing::FailingFileCalls>(testing::FileFault{testing::FileCall::WRITE, 1, ENOSPC, 100});
    if (moves == 3) failing.reset();
  });
  EXPECT_EQ(told, (std::vector<std::string>{"game not kept: no space left on device", "game kept again"}));
  EXPECT_NE(only_file().find("\nline B2 B5 E2 B2-B4\nmove 4\n"), std::string::npos) << only_file();
}

// A directory removed while the game goes on is made again, and said so.
TEST_F(KeptGames, ARemovedDirectoryIsMadeAgain) {
  const std::vector<std::string> told = four_moves_told([&](int moves) {
    if (moves == 1) std::filesystem::remove_all(state_);
  });
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].starts_with("game kept: ") && told[0].ends_with("quillmere made again")) << told[0];
  EXPECT_NE(only_file().find("\nmove 4\n"), std::string::npos) << only_file();
}

// Without a home, or with a state directory that is not the user's own to
// write alone, nothing is kept, and the information line says why.
TEST_F(KeptGames, ADirectoryThatIsNotTheUsersOwnIsRefused) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const std::string elsewhere = scratch_.path("elsewhere");
  std::filesystem::create_directories(elsewhere);
  struct Case {
    const char* name;
    std::function<bool()> set_up;  // false: the case cannot be made here
    const char* reason;
  };
  const Case cases[] = {
      {"no home", [] { unsetenv("XDG_STATE_HOME"); unsetenv("HOME"); return true; }, "no home directory"},
      {"writable by all",
       [&] {
         std::filesystem::create_directories(state_);
         return chmod(state_.c_str(), 0777) == 0;
       },
       ": writable by others"},
      {"a link", [&] { return symlink(elsewhere.c_str(), state_.c_str()) == 0; }, ": not a directory of your own"},
      // Another user's directory, as root with that user's environment.
      {"another user's",
       [&] {
         std::filesystem::create_directories(state_);
         return geteuid() == 0 && chown(state_.c_str(), 65534, 65534) == 0;
       },
       ": not a directory of your own"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(scratch_.path("state"));
    std::filesystem::remove_all(state_);
    if (!c.set_up()) continue;
    const std::vector<std::string> told = four_moves_told([](int) {});
    ASSERT_EQ(told.size(), 1u);  // said once
    EXPECT_TRUE(told[0].starts_with("game not kept: ") && told[0].ends_with(c.reason)) << told[0];
    EXPECT_EQ(testing::directory_listing(elsewhere), "");
    std::vector<std::string> lines;
    EXPECT_TRUE(list_kept_games(lines).ends_with(c.reason));
    EXPECT_TRUE(take_up_kept_game(0).ends_with(c.reason));
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
    setenv("XDG_STATE_HOME", scratch_.path("state").c_str(), 1);
  }
}

// A link at a kept game's name, to a file outside, is no kept game: it is
// neither listed nor taken up nor written through.
TEST_F(KeptGames, ALinkInTheDirectoryIsNeverFollowed) {
  const std::string victim = scratch_.path("victim");
  testing::write_bytes(victim, GOOD_GAME);
  std::filesystem::create_directories(state_);
  ASSERT_EQ(symlink(victim.c_str(), (state_ + "/session").c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), (state_ + "/game-1").c_str()), 0);
  std::vector<std::string> lines;
  EXPECT_EQ(list_kept_games(lines), "");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(resume(0, "Esc"), "no game to resume");
  play(THREE_MOVES + "Esc");
  EXPECT_EQ(testing::read_bytes(victim), GOOD_GAME);
}

// The one session file of earlier versions is a kept game where it lies,
// and goes on in the present format; its computer seats take the kind that
// Space gives, as they did.
TEST_F(KeptGames, TheSessionFileOfEarlierVersionsIsKeptWhereItLies) {
  std::filesystem::create_directories(state_);
  testing::write_bytes(state_ + "/session",
                       "quillmere session 1\n"
                       "start s...o/....../......./......../x.......x/......../......./....../o...s s\n"
                       "line B2\nmove 1\nseats 0 4 0\nlevel 3\ncursor E5\nthinking 0\nblink 1\ntone 1\n");
  selected_kind = PlayerKind::STRONG;
  ASSERT_EQ(resume(0, "Enter Esc"), "");  // o's seat plays, then s
  selected_kind = PlayerKind::CLASSIC;
  EXPECT_EQ(files(), "session");
  const std::string kept = testing::read_bytes(state_ + "/session");
  EXPECT_TRUE(kept.starts_with("quillmere session 3\n")) << kept;
  EXPECT_NE(kept.find("\nseats you strong:4 you\n"), std::string::npos) << kept;
}

// Of the finished games the newest twenty stay, and one that a running
// program holds; an unfinished game stays however old.
TEST_F(KeptGames, FinishedGamesBeyondTheNewestTwentyGo) {
  std::filesystem::create_directories(state_);
  // A full board: no one can move.
  const std::string finished = "quillmere session 2\nstart sssss/ssssss/sssssss/ssssssss/sssssssss/oooooooo/ooooooo/"
                               "xxxxxx/xxxxx s\nline\nmove 0\nseats you you you\n";
  const std::string unfinished = GOOD_GAME;
  std::vector<std::string> expected;
  for (int age = 0; age < 24; ++age) {
    const std::string name = "game-" + std::to_string(100 + age);
    testing::write_bytes(state_ + "/" + name, age == 23 ? unfinished : finished);
    const timespec times[2] = {{1000000 - age * 60, 0}, {1000000 - age * 60, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (state_ + "/" + name).c_str(), times, 0), 0);
    if (age < 20 || age == 23) expected.push_back(name);
  }
  expected.push_back("game-121");  // held
  std::sort(expected.begin(), expected.end());
  const int holder = open((state_ + "/game-121").c_str(), O_RDONLY);
  ASSERT_EQ(flock(holder, LOCK_SH), 0);
  StateDirectory directory = open_state_directory(false);
  remove_old_finished_games(directory.descriptor);
  close_state_directory(directory);
  close(holder);
  std::string listing;
  for (const std::string& name : expected) listing += (listing.empty() ? "" : " ") + name;
  EXPECT_EQ(files(), listing);
}

}  // namespace
}  // namespace quillmere
