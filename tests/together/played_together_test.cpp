// The game played together by the real program, each person at a terminal
// of their own (tmux panes), over real sockets: three terminals each showing
// the picture that one keyboard playing the same moves shows; changes of the
// whole game and a new game at the host, and whose keys are whose; the host
// leaving and opening the kept game again; a player killed mid-turn, whose
// seat the computer stands in for until they come back; a thousand moves
// while a client reads nothing; thirty watchers; broken, oversized,
// out-of-turn and illegal messages and another version at the host's door;
// a host whose moves a joined program's rules refuse; another user.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "console_ui/screen_layout.h"
#include "link_peers.h"
#include "platform/console.h"
#include "platform/local_sockets.h"
#include "platform/room_places.h"
#include "platform/tmux_pane.h"
#include "support/file_bytes.h"
#include "together/room.h"

namespace quillmere {
namespace {

using testing::Picture;
using testing::read_bytes;
using testing::RawPeer;
using testing::TmuxPane;

const std::string START_BOARD = "s...o/....../......./......../x.......x/......../......./....../o...s";
const std::string GREETING = "quillmere protocol 1";

// A key as a key script and as tmux name it.
struct Key {
  const char* script;
  const char* tmux;
};
using Keys = std::vector<Key>;

// Moves from the new game, each by its seat's person, who puts the cursor
// back on E5 after it: so every terminal's own cursor stands where the one
// cursor of a single keyboard playing them all stands.
const Keys S_CLONES_B2 = {{"Home", "Home"}, {"Home", "Home"}, {"Home", "Home"}, {"Enter", "Enter"},
                          {"PgDn", "NPage"}, {"PgDn", "NPage"}, {"PgDn", "NPage"}};
const Keys O_CLONES_B5 = {{"Up", "Up"}, {"Up", "Up"}, {"Up", "Up"}, {"Enter", "Enter"},
                          {"Down", "Down"}, {"Down", "Down"}, {"Down", "Down"}};
const Keys X_CLONES_E2 = {{"Left", "Left"}, {"Left", "Left"}, {"Left", "Left"}, {"Enter", "Enter"},
                          {"Right", "Right"}, {"Right", "Right"}, {"Right", "Right"}};
const Keys S_CLONES_C3 = {{"Home", "Home"}, {"Home", "Home"}, {"Enter", "Enter"}, {"PgDn", "NPage"},
                          {"PgDn", "NPage"}};
const Keys O_JUMPS_A5_C5 = {{"Up", "Up"},     {"Up", "Up"},     {"Up", "Up"},     {"Up", "Up"},
                            {"Enter", "Enter"}, {"Down", "Down"}, {"Down", "Down"}, {"Enter", "Enter"},
                            {"Down", "Down"}, {"Down", "Down"}};
const Keys X_JUMPS_E9_E7 = {{"Right", "Right"}, {"Right", "Right"}, {"Right", "Right"}, {"Right", "Right"},
                            {"Enter", "Enter"}, {"Left", "Left"},   {"Left", "Left"},   {"Enter", "Enter"},
                            {"Left", "Left"},   {"Left", "Left"}};
const Keys O_CLONES_H5 = {{"Down", "Down"}, {"Down", "Down"}, {"Down", "Down"}, {"Enter", "Enter"},
                          {"Up", "Up"},     {"Up", "Up"},     {"Up", "Up"}};

std::vector<std::string> tmux_keys(const Keys& keys) {
  std::vector<std::string> names;
  for (const Key& key : keys) names.push_back(key.tmux);
  return names;
}

// "s   2": the turn header on row 11.
std::string header(char glyph, int move) {
  char text[8];
  std::snprintf(text, sizeof text, "%c %3d", glyph, move);
  return text;
}

class PlayedTogether : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::tmux_available()) GTEST_SKIP() << "tmux is not installed";
  }

  // The program with the arguments in a pane of its own, known by the name:
  // its process id, its terminal's modes before and after it, and its exit
  // status once it has ended, written last so that the rest is there by
  // then. The prefix runs it as another user.
  std::unique_ptr<TmuxPane> start(const std::string& name, const std::string& arguments,
                                  const std::string& prefix = "") const {
    const std::string file = directory_ + "/" + name;
    std::filesystem::remove(file + ".status");
    std::ofstream(file + ".sh") << "unset NO_COLOR\n"
                                << "export XDG_RUNTIME_DIR=" << places_.runtime() << " TMPDIR=" << places_.temporary()
                                << " XDG_STATE_HOME=" << state_ << "\n"
                                << "stty -g > " << file << ".before\n"
                                << "sh -c 'echo $$ > " << file << ".pid; exec " << prefix << " " << QUILLMERE_PROGRAM
                                << " " << arguments << "'\n"
                                << "status=$?\n"
                                << "stty -g > " << file << ".after\n"
                                << "echo $status > " << file << ".status\n"
                                << "printf '$ '\n"
                                << "exec sleep 600\n";
    return std::make_unique<TmuxPane>(SCREEN_COLUMNS, SCREEN_ROWS, "sh " + file + ".sh");
  }
  bool ended(const std::string& name) const {
    return TmuxPane::wait_until([&] { return !read_bytes(directory_ + "/" + name + ".status").empty(); });
  }
  int status(const std::string& name) const {
    return std::atoi(read_bytes(directory_ + "/" + name + ".status").c_str());
  }
  // Ended with the status, the terminal's modes as they were.
  void expect_ended(const std::string& name, int expected) const {
    ASSERT_TRUE(ended(name)) << name << " did not end";
    EXPECT_EQ(status(name), expected) << name;
    EXPECT_EQ(read_bytes(directory_ + "/" + name + ".after"), read_bytes(directory_ + "/" + name + ".before")) << name;
  }
  void kill_hard(const std::string& name) const {
    ASSERT_EQ(std::system(("kill -KILL $(cat " + directory_ + "/" + name + ".pid)").c_str()), 0);
    ASSERT_TRUE(ended(name));
  }

  // The program without a terminal: its status and standard error.
  std::pair<int, std::string> answer(const std::string& arguments, const std::string& prefix = "") const {
    const std::string err = directory_ + "/answer.err";
    const int code = std::system(
        (prefix + " " + QUILLMERE_PROGRAM + " " + arguments + " </dev/null >" + directory_ + "/answer.out 2>" + err)
            .c_str());
    return {WIFEXITED(code) ? WEXITSTATUS(code) : -1, read_bytes(err)};
  }
  std::string answered() const { return read_bytes(directory_ + "/answer.out"); }

  // The last picture of a headless run of the keys.
  Picture headless(const Keys& keys) const {
    const std::string script = directory_ + "/keys", out = directory_ + "/dumps";
    std::ofstream file(script);
    for (const Key& key : keys) file << key.script << ' ';
    file.close();
    EXPECT_EQ(std::system((std::string(QUILLMERE_TOOL) + " keys " + script + " > " + out).c_str()), 0);
    return testing::last_dump(read_bytes(out));
  }

  static bool shows(const TmuxPane& pane, int row, const std::string& part) {
    return TmuxPane::wait_until([&] {
      const Picture picture = pane.picture();
      return static_cast<int>(picture.text.size()) >= row && picture.text[row - 1].find(part) != std::string::npos;
    });
  }
  static bool at_turn(const TmuxPane& pane, char glyph, int move) {
    return TmuxPane::wait_until([&] {
      const Picture picture = pane.picture();
      return picture.text.size() >= TURN_ROW &&
             picture.text[TURN_ROW - 1].compare(TURN_HEADER_COLUMN - 1, 5, header(glyph, move)) == 0;
    });
  }
  static bool told(const TmuxPane& pane, const std::string& part) { return shows(pane, INFO_ROW, part); }
  static std::string info(const TmuxPane& pane) { return pane.picture().text[INFO_ROW - 1]; }

  // The game's rows as a terminal shows them: the same characters, and
  // the same colours wherever a character stands; the cursor where it is.
  static bool same_game(const Picture& pane, const Picture& game) {
    if (pane.text.size() < PICTURE_ROWS || game.text.size() < PICTURE_ROWS) return false;
    for (int row = 0; row < PICTURE_ROWS; ++row) {
      if (pane.text[row] != game.text[row]) return false;
      for (std::size_t column = 0; column < game.text[row].size(); ++column)
        if (game.text[row][column] != ' ' && pane.colours[row][column] != game.colours[row][column]) return false;
    }
    return pane.cursor_column == game.cursor_column && pane.cursor_row == game.cursor_row;
  }
  static void expect_game(const TmuxPane& pane, const Picture& game, const std::string& whose) {
    expect_game_of(pane, [&] { return game; }, whose);
  }
  // The same game as another pane shows, looked at anew each time: the
  // host tells the others before its own terminal has drawn the change.
  static void expect_same_game(const TmuxPane& pane, const TmuxPane& other, const std::string& whose) {
    expect_game_of(pane, [&] { return other.picture(); }, whose);
  }
  static void expect_game_of(const TmuxPane& pane, const std::function<Picture()>& game, const std::string& whose) {
    if (TmuxPane::wait_until([&] { return same_game(pane.picture(), game()); })) return;
    const Picture shown = pane.picture();
    const Picture expected = game();
    for (int row = 0; row < PICTURE_ROWS; ++row)
      EXPECT_EQ(shown.text[row], expected.text[row]) << whose << ", row " << row + 1;
    ADD_FAILURE() << whose << ": colours or cursor differ";
  }

  // Plays the move at the pane of the seat's person, and waits until every
  // pane shows the turn after it.
  void play(const TmuxPane& mover, const Keys& keys, const std::vector<const TmuxPane*>& panes, char next,
            int number) const {
    mover.send(tmux_keys(keys));
    for (const TmuxPane* pane : panes) ASSERT_TRUE(at_turn(*pane, next, number)) << pane->text();
  }

  const std::string login_ = shown_login(getuid());
  testing::OwnPlaces places_;
  testing::ScratchDirectory scratch_;
  const std::string directory_ = scratch_.root();
  const std::string state_ = directory_ + "/state";
};

Keys joined(const std::vector<Keys>& moves) {
  Keys all;
  for (const Keys& move : moves) all.insert(all.end(), move.begin(), move.end());
  return all;
}

// Two moves from each seat, jumps among them; each terminal shows the game
// of one keyboard, and its information line names the seats by login and
// says whose turn it is. The host leaves: both joined programs end with the
// one line, their terminals as they were; the host opens the kept game
// again and a joined program sees it as it stood.
TEST_F(PlayedTogether, ThreeTerminalsShowTheGameOfOneKeyboard) {
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  const auto o = start("o", "--join table --seat o");
  const auto x = start("x", "--join table --seat x");
  ASSERT_TRUE(told(*host, "x " + login_ + ";")) << info(*host);
  const std::vector<const TmuxPane*> all = {host.get(), o.get(), x.get()};
  for (const TmuxPane* pane : all) ASSERT_TRUE(at_turn(*pane, 's', 1)) << pane->text();

  play(*host, S_CLONES_B2, all, 'o', 2);
  // Not o's turn here, and a key that changes the whole game is the host's.
  x->send({"Enter", "C-Left"});
  EXPECT_TRUE(told(*x, "only the host may use Ctrl-Left")) << info(*x);
  play(*o, O_CLONES_B5, all, 'x', 3);
  play(*x, X_CLONES_E2, all, 's', 4);
  play(*host, S_CLONES_C3, all, 'o', 5);
  play(*o, O_JUMPS_A5_C5, all, 'x', 6);
  play(*x, X_JUMPS_E9_E7, all, 's', 7);

  const Picture game =
      headless(joined({S_CLONES_B2, O_CLONES_B5, X_CLONES_E2, S_CLONES_C3, O_JUMPS_A5_C5, X_JUMPS_E9_E7}));
  expect_game(*host, game, "host");
  expect_game(*o, game, "o");
  expect_game(*x, game, "x");
  EXPECT_TRUE(told(*host, "s " + login_ + " (you), o " + login_ + ", x " + login_ + "; your move")) << info(*host);
  EXPECT_TRUE(told(*o, "o " + login_ + " (you), x " + login_ + "; " + login_ + "'s move")) << info(*o);

  host->send({"Escape"});
  expect_ended("host", 0);
  for (const auto& [name, pane] : {std::pair{"o", o.get()}, std::pair{"x", x.get()}}) {
    expect_ended(name, 1);
    EXPECT_NE(pane->text().find("\nthe host left; the game is kept there\n$"), std::string::npos) << pane->text();
  }

  const auto again = start("again", "--host table --resume");
  ASSERT_TRUE(at_turn(*again, 's', 7)) << again->text();
  const auto back = start("back", "--join table --seat o");
  expect_game(*back, game, "o, back");
}

// --rooms lists the open game with its seats as the host's room tells them.
TEST_F(PlayedTogether, RoomsListTheOpenGame) {
  EXPECT_EQ(answer("--rooms"), std::make_pair(0, std::string()));
  EXPECT_EQ(answered(), "no open games\n");
  const auto host = start("host", "--host table --seat o");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  const auto watcher = start("watcher", "--watch table");
  ASSERT_TRUE(told(*host, "1 watching")) << info(*host);
  EXPECT_EQ(answer("--rooms"), std::make_pair(0, std::string()));
  EXPECT_EQ(answered(), "table           s open, o host " + login_ + ", x open; 1 watching\n");
}

// Every change of the whole game at the host (an edit at move 0, taking
// back one move or all, replaying them) reaches the joined program, which
// then shows what the host shows, and its person plays on from there.
TEST_F(PlayedTogether, WholeGameChangesReachAJoinedProgram) {
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  const auto o = start("o", "--join table --seat o");
  ASSERT_TRUE(told(*host, "o " + login_)) << info(*host);
  const auto same_as_host = [&](const char* after) {
    SCOPED_TRACE(after);
    expect_same_game(*o, *host, "o");
  };
  host->send({"IC"});
  ASSERT_TRUE(shows(*o, STATUS_ROW, " 3  2  2")) << o->text();
  same_as_host("an edit");
  play(*host, S_CLONES_B2, {host.get(), o.get()}, 'o', 2);
  play(*o, O_CLONES_B5, {host.get(), o.get()}, 'x', 3);
  host->send({"C-Left"});
  ASSERT_TRUE(at_turn(*o, 'o', 2)) << o->text();
  same_as_host("taking back one move");
  play(*o, O_CLONES_B5, {host.get(), o.get()}, 'x', 3);
  host->send({"<"});
  ASSERT_TRUE(at_turn(*o, 's', 1)) << o->text();
  same_as_host("taking back every move");
  host->send({">"});
  ASSERT_TRUE(at_turn(*o, 'x', 3)) << o->text();
  same_as_host("replaying them");
}

// A new game by Ctrl-N at the host reaches the joined program as a whole
// game, even from the start position, where its board and moves are the
// ones before; the host keeps it beside the game before. Ctrl-N and u are the
// host's; a hint is to be had on one's own turn, at any terminal.
TEST_F(PlayedTogether, ANewGameHintsAndUndoAcrossTerminals) {
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  const auto o = start("o", "--join table --seat o");
  ASSERT_TRUE(told(*host, "o " + login_)) << info(*host);
  const std::vector<const TmuxPane*> both = {host.get(), o.get()};
  for (const auto& [key, reason] : {std::pair{"?", "it is s's turn"}, std::pair{"u", "only the host may use u"},
                                    std::pair{"C-n", "only the host may use Ctrl-N"}}) {
    o->send({key});
    EXPECT_TRUE(told(*o, reason)) << info(*o);
  }
  play(*host, S_CLONES_B2, both, 'o', 2);
  host->send({"?"});
  EXPECT_TRUE(told(*host, "seat o is " + login_ + "'s")) << info(*host);

  host->send({"C-n", "C-n"});
  ASSERT_TRUE(at_turn(*o, 's', 1)) << o->text();
  expect_same_game(*o, *host, "o, in the new game");

  // From the start again: the board and moves are the same, the game is not.
  const testing::Pump pump = [] { usleep(5000); };
  RawPeer watcher(places_.room_path("table"));
  watcher.send_line(GREETING);
  watcher.send_line("watch");
  const auto next_game = [&] {
    for (std::optional<std::string> line; (line = watcher.line(pump));)
      if (line->starts_with("game ")) return *line;
    return std::string("(none)");
  };
  const std::string first = next_game();
  host->send({"C-n", "C-n"});
  const std::string again = next_game();
  ASSERT_NE(again, "(none)") << "no new game after " << first;
  EXPECT_EQ(again.substr(again.find(' ', 5)), " " + START_BOARD + " s 0");
  EXPECT_GT(std::atoi(again.c_str() + 5), std::atoi(first.c_str() + 5)) << first << "\n" << again;

  play(*host, S_CLONES_B2, both, 'o', 2);
  o->send({"?"});
  EXPECT_TRUE(told(*o, "hint: ")) << info(*o);
  EXPECT_EQ(answer("--games", "XDG_STATE_HOME=" + state_).first, 0);
  const std::string games = answered();
  EXPECT_EQ(std::count(games.begin(), games.end(), '\n'), 2) << games;
}

// A move asked for while the host loads a record is no move of the loaded
// game, even where it is the same seat's turn there: it is refused, and the
// person moves again on the game as it now stands.
TEST_F(PlayedTogether, AMoveAskedForBeforeALoadIsRefused) {
  const std::string record = directory_ + "/other.rec";
  std::ofstream(record) << "; s clones B1\r\n\r\n    1    B1\r\n";
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  const auto o = start("o", "--join table --seat o");
  ASSERT_TRUE(told(*host, "o " + login_)) << info(*host);
  play(*host, S_CLONES_B2, {host.get(), o.get()}, 'o', 2);
  host->send({"F3"});
  ASSERT_TRUE(shows(*host, PROMPT_ROW, "load the game")) << host->text();
  o->send(tmux_keys(O_CLONES_B5));
  // The host's room takes the request in while its person types (and if it
  // came after the load, the room itself would refuse it).
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  host->send({record, "Enter"});
  EXPECT_TRUE(told(*o, "move 2 not played: the game has changed")) << info(*o);
  ASSERT_TRUE(at_turn(*o, 'o', 2)) << o->text();
  EXPECT_NE(o->text().find("s   1    B1"), std::string::npos) << o->text();
  play(*o, O_CLONES_B5, {host.get(), o.get()}, 'x', 3);
}

// o's person is killed while o is to move: the game waits for them, and
// the host's keyboard does not play o; the host gives o to the computer,
// which plays it; the person joins again and takes the seat back from it.
// Then the host is killed.
TEST_F(PlayedTogether, AKilledPlayerComesBackToTheSeat) {
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  const auto o = start("o", "--join table --seat o");
  ASSERT_TRUE(told(*host, "o " + login_)) << info(*host);
  play(*host, S_CLONES_B2, {host.get(), o.get()}, 'o', 2);

  kill_hard("o");
  EXPECT_TRUE(told(*host, "o " + login_ + " (away)")) << info(*host);
  EXPECT_TRUE(told(*host, "waiting for " + login_)) << info(*host);
  host->send({"Enter"});
  EXPECT_TRUE(told(*host, "seat o waits for " + login_)) << info(*host);

  host->send({"Space"});
  ASSERT_TRUE(at_turn(*host, 'x', 3)) << host->text();
  EXPECT_TRUE(told(*host, "o computer 1 for " + login_)) << info(*host);

  const auto back = start("back", "--join table --seat o");
  EXPECT_TRUE(told(*host, "o " + login_ + ",")) << info(*host);
  play(*host, X_CLONES_E2, {host.get(), back.get()}, 's', 4);
  play(*host, S_CLONES_C3, {host.get(), back.get()}, 'o', 5);
  // The person's seat again: the computer does not move for it.
  play(*back, O_CLONES_H5, {host.get(), back.get()}, 'x', 6);
  EXPECT_NE(back->text().find("o   5    H5"), std::string::npos) << back->text();

  // A host killed without a word ends the joined program as one that leaves.
  kill_hard("host");
  expect_ended("back", 1);
  EXPECT_NE(back->text().find("\nthe host left; the game is kept there\n$"), std::string::npos) << back->text();
}

// All three seats the computer's at level 1, game after game, while a
// watcher that never reads stays in the room: a thousand moves and more
// reach the terminal that watches, whose picture ends as the host's.
TEST_F(PlayedTogether, AThousandMovesWhileAClientReadsNothing) {
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  host->send({"C-b"});
  RawPeer stalled(places_.room_path("table"));
  stalled.send_line(GREETING);
  stalled.send_line("watch");
  const auto watcher = start("watcher", "--watch table");
  ASSERT_TRUE(told(*host, "2 watching")) << info(*host);
  watcher->send({"C-b"});

  // A level-1 game from the new game lasts 109 moves.
  constexpr int GAMES = 10;
  constexpr int MOVES_A_GAME = 109;
  for (int game = 0; game < GAMES; ++game) {
    if (game > 0) {
      host->send({"C-PPage"});
      ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
    }
    host->send({"Space"});
    ASSERT_TRUE(at_turn(*host, 'o', 2)) << host->text();
    host->send({"Space"});
    ASSERT_TRUE(at_turn(*host, 'x', 3)) << host->text();
    host->send({"Space"});
    ASSERT_TRUE(shows(*host, STATUS_ROW, "GAME OVER")) << host->text();
    ASSERT_TRUE(at_turn(*host, 'o', MOVES_A_GAME + 1)) << host->text();
  }
  EXPECT_GE(GAMES * MOVES_A_GAME, 1000);
  expect_same_game(*watcher, *host, "watcher");
  EXPECT_TRUE(told(*host, "2 watching")) << info(*host);
}

// Thirty terminals watch two moves; each shows the host's picture, and
// each ends with the one line when the host leaves.
TEST_F(PlayedTogether, ThirtyWatchersFollowAndEndWithTheHost) {
  constexpr int WATCHERS = 30;
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  std::vector<std::unique_ptr<TmuxPane>> watchers;
  for (int i = 0; i < WATCHERS; ++i) watchers.push_back(start("watcher" + std::to_string(i), "--watch table"));
  ASSERT_TRUE(told(*host, std::to_string(WATCHERS) + " watching")) << info(*host);
  std::vector<const TmuxPane*> all = {host.get()};
  for (const auto& watcher : watchers) all.push_back(watcher.get());
  play(*host, S_CLONES_B2, all, 'o', 2);
  play(*host, O_CLONES_B5, all, 'x', 3);
  const Picture game = headless(joined({S_CLONES_B2, O_CLONES_B5}));
  for (int i = 0; i < WATCHERS; ++i) expect_game(*watchers[i], game, "watcher " + std::to_string(i));
  watchers.front()->send({"Enter"});
  EXPECT_TRUE(told(*watchers.front(), "you are watching")) << info(*watchers.front());

  host->send({"Escape"});
  expect_ended("host", 0);
  for (int i = 0; i < WATCHERS; ++i) {
    expect_ended("watcher" + std::to_string(i), 1);
    EXPECT_NE(watchers[i]->text().find("the host left; the game is kept there"), std::string::npos);
  }
}

// What comes to the host's room from a program that breaks the protocol is
// answered, and the game goes on as if nothing came.
TEST_F(PlayedTogether, TheHostAnswersBrokenOversizedOutOfTurnAndIllegalMessages) {
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  const testing::Pump pump = [] { usleep(5000); };
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // after the greeting
    std::string last;                // the host's last line
  };
  const std::vector<Case> broken = {
      {"malformed", {"join q"}, "bye bad message: join: no such seat"},
      {"oversized", {std::string(5000, 'x')}, "bye bad message: line too long"},
      {"a watcher's move", {"watch", "play 1 1 B2"}, "bye bad message: only a seat's person plays"},
      {"unknown", {"hello there"}, "bye bad message: unknown message"},
  };
  for (const Case& row : broken) {
    SCOPED_TRACE(row.what);
    RawPeer peer(places_.room_path("table"));
    peer.send_line(GREETING);
    for (const std::string& line : row.lines) peer.send_line(line);
    const std::vector<std::string> lines = peer.lines_to_end(pump);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), row.last);
  }
  {
    RawPeer other(places_.room_path("table"));
    other.send_line("quillmere protocol 2");
    EXPECT_EQ(other.lines_to_end(pump).back(), "bye protocol version 1 here, 2 there");
  }

  RawPeer o(places_.room_path("table"));
  o.send_line(GREETING);
  o.send_line("join o");
  const auto next = [&](const std::string& start) {
    for (std::optional<std::string> line; (line = o.line(pump));)
      if (line->starts_with(start)) return *line;
    return std::string("(none)");
  };
  const std::string game = next("game ");
  const std::string serial = game.substr(5, game.find(' ', 5) - 5);
  o.send_line("play " + serial + " 1 B5");
  EXPECT_EQ(next("denied"), "denied 1 it is s's turn");
  host->send(tmux_keys(S_CLONES_B2));
  EXPECT_EQ(next("move"), "move 1 B2");
  o.send_line("play " + serial + " 2 E5");
  EXPECT_EQ(next("denied"), "denied 2 illegal move");
  // A pass is only for a side without a move.
  o.send_line("play " + serial + " 2 --");
  EXPECT_EQ(next("denied"), "denied 2 illegal move");
  o.send_line("play " + serial + " 2 B5");
  EXPECT_EQ(next("move"), "move 2 B5");
  EXPECT_TRUE(at_turn(*host, 'x', 3)) << host->text();
  EXPECT_NE(host->text().find("o   2    B5"), std::string::npos) << host->text();
}

// A fake host of raw lines: its own moves and games are checked by the
// joined program's rules, and one they refuse ends the program with a line
// that says which; a host of another version is named before the terminal
// is taken over.
class AgainstAFakeHost : public PlayedTogether {
 protected:
  void SetUp() override {
    PlayedTogether::SetUp();
    if (IsSkipped()) return;
    std::string error;
    ASSERT_TRUE(open_own_room_place(std::nullopt, place_, error)) << error;
    listener_ = listen_in_room(place_, "fake", error);
    ASSERT_GE(listener_, 0) << error;
  }
  void TearDown() override {
    if (connection_ >= 0) close_socket(connection_);
    if (listener_ >= 0) close_socket(listener_);
  }
  void accept_and_send(const std::string& bytes) {
    Peer peer;
    ASSERT_TRUE(testing::pump_until([] { usleep(2000); },
                                    [&] { return (connection_ = accept_connection(listener_, peer)) >= 0; }));
    ASSERT_EQ(send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }

  RoomPlace place_;
  int listener_ = -1, connection_ = -1;
};

TEST_F(AgainstAFakeHost, AnIllegalMoveEndsTheJoinedProgramWithALine) {
  const auto o = start("o", "--join fake --seat o");
  accept_and_send(GREETING + "\nwelcome o\ngame 1 " + START_BOARD + " s 0\nseats open player:" + login_ +
                  " open 0\n");
  ASSERT_TRUE(at_turn(*o, 's', 1)) << o->text();
  const std::string illegal = "move 1 E5\n";
  send(connection_, illegal.data(), illegal.size(), MSG_NOSIGNAL);
  expect_ended("o", 1);
  EXPECT_NE(o->text().find("\nthe host sent move 1 E5, which is illegal here\n"), std::string::npos) << o->text();
}

TEST_F(AgainstAFakeHost, AGameWithAnIllegalMoveEndsTheJoinedProgramWithALine) {
  const auto o = start("o", "--join fake --seat o");
  accept_and_send(GREETING + "\nwelcome o\ngame 1 " + START_BOARD + " s 2 B2 B2\n");
  expect_ended("o", 1);
  EXPECT_NE(o->text().find("\nthe host sent a game whose move 2 B2 is illegal here\n"), std::string::npos)
      << o->text();
}

TEST_F(AgainstAFakeHost, AnotherVersionIsNamed) {
  std::pair<int, std::string> outcome;
  std::thread joining([&] { outcome = answer("--join fake"); });
  accept_and_send("quillmere protocol 2\n");
  joining.join();
  EXPECT_EQ(outcome.first, 1);
  EXPECT_EQ(outcome.second, "quillmere: protocol version 1 here, 2 there\n");
}

// Another user, as the system's runuser makes one (so only where the
// tests run as root): a private game is not to be found, nor one shared
// with a group they are not in; in that group they watch it.
TEST_F(PlayedTogether, AnotherUserComesInOnlyThroughTheGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the program as nobody";
  const auto host = start("host", "--host table");
  ASSERT_TRUE(at_turn(*host, 's', 1)) << host->text();
  const std::string table = login_ + "/table";
  EXPECT_EQ(answer("--join " + table, "runuser -u nobody --"),
            std::make_pair(1, "quillmere: no open game named " + table + "\n"));
  host->send({"Escape"});
  expect_ended("host", 0);

  const auto shared = start("shared", "--host table --group root");
  ASSERT_TRUE(at_turn(*shared, 's', 1)) << shared->text();
  EXPECT_EQ(answer("--watch " + table, "runuser -u nobody --"),
            std::make_pair(1, "quillmere: no open game named " + table + "\n"));
  const auto guest = start("guest", "--watch " + table, "runuser -u nobody -g root --");
  ASSERT_TRUE(told(*shared, "1 watching")) << info(*shared);
  play(*shared, S_CLONES_B2, {shared.get(), guest.get()}, 'o', 2);
}

}  // namespace
}  // namespace quillmere
