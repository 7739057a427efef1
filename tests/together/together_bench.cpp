// Figures of the game played together, from a move to the last terminal's
// picture: the real program hosting, two joined players and some watchers,
// each in a terminal of its own (a pseudo-terminal of 80 x 25 that this
// program reads, as a terminal emulator would). The players type their moves
// with the cursor keys and Enter, chosen at random among the legal ones
// (seeded, so every run plays the same games) on this program's own copy of
// the game; the host takes every move back when a game ends or nears the
// longest a game can be. For each move the time from the Enter that
// completes it to the last byte that the last terminal received for it is
// taken; the median, the 99th percentile and the largest are printed, with
// the memory a watcher costs the host and what a watching program holds.
// Runs by hand, with the program to run:
//   together_bench QUILLMERE [MOVES [WATCHERS]]     (1000 and 30 by default)
#include <poll.h>
#include <sys/stat.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/move_list.h"
#include "engine/moves.h"
#include "engine/notation.h"
#include "engine/position.h"
#include "platform/clock.h"

namespace {

using namespace quillmere;

// A terminal is done with a move once it has received nothing for this
// long; the game writes a picture in one go.
constexpr std::int64_t QUIET_US = 30'000;
constexpr std::int64_t GIVE_UP_US = 5'000'000;
constexpr std::int64_t SETTLE_US = 3'500'000;  // the notes of people coming in fade after 3 s
constexpr int LAST_MOVE_OF_A_GAME = 240;
constexpr std::uint32_t SEED = 22;
constexpr std::size_t TAIL_BYTES = 400;

struct Terminal {
  pid_t process = -1;
  int master = -1;
  std::int64_t last_byte_us = 0;
  std::uint64_t bytes = 0;
  std::string tail;  // the last bytes received
};

std::vector<Terminal> terminals;

Terminal open_terminal(const std::string& program, const std::vector<std::string>& arguments) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  Terminal terminal;
  terminal.process = forkpty(&terminal.master, nullptr, nullptr, &size);
  if (terminal.process == 0) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    setenv("TERM", "xterm", 1);
    setenv("QUILLMERE_SOUND", "off", 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return terminal;
}

// Reads whatever the terminals have written, for up to timeout_ms.
void drain(int timeout_ms) {
  std::vector<pollfd> fds;
  for (const Terminal& terminal : terminals) fds.push_back({terminal.master, POLLIN, 0});
  if (poll(fds.data(), fds.size(), timeout_ms) <= 0) return;
  const std::int64_t now = steady_microseconds();
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (!(fds[i].revents & POLLIN)) continue;
    char buffer[65536];
    const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
    if (got > 0) {
      terminals[i].last_byte_us = now;
      terminals[i].bytes += static_cast<std::uint64_t>(got);
      terminals[i].tail.append(buffer, static_cast<std::size_t>(got));
      if (terminals[i].tail.size() > TAIL_BYTES) terminals[i].tail.erase(0, terminals[i].tail.size() - TAIL_BYTES);
    }
  }
}

// Until every terminal has shown something and then been quiet for the
// time; a program writes nothing before it is in the game (the host's room
// is open by then).
void until_quiet(std::int64_t quiet_us) {
  for (;;) {
    drain(5);
    const std::int64_t now = steady_microseconds();
    bool quiet = true;
    for (const Terminal& terminal : terminals)
      quiet = quiet && terminal.bytes > 0 && now - terminal.last_byte_us >= quiet_us;
    if (quiet) return;
  }
}

// What the terminals received last, readable, for a run that fails.
void show_tails() {
  for (std::size_t t = 0; t < terminals.size(); ++t) {
    std::string shown;
    for (const char c : terminals[t].tail) shown += c >= ' ' && c <= '~' ? c : '.';
    std::fprintf(stderr, "terminal %zu: %s\n", t, shown.c_str());
  }
}

// Until every terminal has received something since the time and then been
// quiet; false when one has received nothing for a long while.
bool until_drawn(std::int64_t since) {
  for (;;) {
    drain(5);
    const std::int64_t now = steady_microseconds();
    bool drawn = true;
    for (const Terminal& terminal : terminals)
      drawn = drawn && terminal.last_byte_us > since && now - terminal.last_byte_us >= QUIET_US;
    if (drawn) return true;
    if (now - since > GIVE_UP_US) return false;
  }
}

void type(const Terminal& terminal, const std::string& bytes) {
  if (write(terminal.master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::perror("write");
}

std::string read_text(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

long resident_kib(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The cursor keys of xterm and the steps they make on the board.
struct Step {
  int delta;
  const char* bytes;
};
constexpr Step STEPS[] = {{-11, "\033[H"}, {-10, "\033[A"}, {-1, "\033[D"},
                          {+1, "\033[C"},  {+10, "\033[B"}, {+11, "\033[6~"}};

// The keys that take the cursor from one cell to another, the fewest.
std::string path(Cell from, Cell to) {
  std::vector<int> previous(133, -1), step_of(133, -1);
  std::vector<Cell> queue = {from};
  previous[from] = from;
  for (std::size_t next = 0; next < queue.size() && previous[to] < 0; ++next) {
    const Cell cell = queue[next];
    for (int s = 0; s < 6; ++s) {
      const int target = cell + STEPS[s].delta;
      if (target < 0 || target > 132 || (position.board[target] & OFF_BOARD_BIT) || previous[target] >= 0) continue;
      previous[target] = cell;
      step_of[target] = s;
      queue.push_back(static_cast<Cell>(target));
    }
  }
  std::string keys;
  for (int cell = to; cell != from; cell = previous[cell]) keys.insert(0, STEPS[step_of[cell]].bytes);
  return keys;
}

// Every program ends, and its files go.
void finish(const std::string& root) {
  for (const Terminal& terminal : terminals) kill(terminal.process, SIGTERM);
  for (const Terminal& terminal : terminals) waitpid(terminal.process, nullptr, 0);
  std::filesystem::remove_all(root);
}

std::int64_t percentile(std::vector<std::int64_t> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: together_bench QUILLMERE [MOVES [WATCHERS]]\n");
    return 2;
  }
  const std::string program = argv[1];
  const int moves = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int watchers = argc > 3 ? std::atoi(argv[3]) : 30;
  char scratch[] = "/tmp/together-bench-XXXXXX";
  if (!mkdtemp(scratch)) return 1;
  const std::string root = scratch;
  mkdir((root + "/runtime").c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);

  terminals.push_back(open_terminal(program, {"--host", "bench"}));
  until_quiet(SETTLE_US / 4);
  terminals.push_back(open_terminal(program, {"--join", "bench", "--seat", "o"}));
  terminals.push_back(open_terminal(program, {"--join", "bench", "--seat", "x"}));
  until_quiet(SETTLE_US);
  const long host_before = resident_kib(terminals[0].process);
  for (int i = 0; i < watchers; ++i) terminals.push_back(open_terminal(program, {"--watch", "bench"}));
  until_quiet(SETTLE_US);
  const long host_after = resident_kib(terminals[0].process);
  const long watcher_kib = watchers > 0 ? resident_kib(terminals.back().process) : 0;
  for (const Terminal& terminal : terminals)
    if (waitpid(terminal.process, nullptr, WNOHANG) != 0) {
      std::fprintf(stderr, "a program did not come into the game\n");
      show_tails();
      finish(root);
      return 1;
    }
  // Moves blink for 600 ms unless a terminal's person says otherwise.
  for (const Terminal& terminal : terminals) type(terminal, "\002");
  until_quiet(SETTLE_US);

  std::mt19937 random(SEED);
  set_up_new_game();
  Cell cursor[PLAYERS] = {CENTRE_CELL, CENTRE_CELL, CENTRE_CELL};
  int in_game = 0;
  std::string line;  // of the game in play, as the host keeps it
  std::vector<std::int64_t> delays;
  for (int move = 0; move < moves; ++move) {
    if (game_over() || in_game == LAST_MOVE_OF_A_GAME) {
      type(terminals[0], "<");  // the host takes every move back
      until_quiet(QUIET_US);
      set_up_new_game();
      position.side_to_move = 0;
      in_game = 0;
      line.clear();
    }
    MoveList list;
    list_moves(list);
    const Move chosen = list.moves[random() % static_cast<unsigned>(list.length)];
    const int mover = position.side_to_move;
    Terminal& typist = terminals[mover];
    std::string keys;
    if (chosen.to != MOVE_PASS) {
      if (chosen.from != NO_CELL) {
        keys = path(cursor[mover], chosen.from) + "\r";
        cursor[mover] = chosen.from;
      }
      keys += path(cursor[mover], chosen.to);
      cursor[mover] = chosen.to;
    }
    type(typist, keys);
    until_quiet(QUIET_US);
    const std::int64_t entered = steady_microseconds();
    type(typist, "\r");
    if (!until_drawn(entered)) {
      std::fprintf(stderr, "move %d did not reach every terminal\n", move + 1);
      show_tails();
      finish(root);
      return 1;
    }
    std::int64_t last = 0;
    for (const Terminal& terminal : terminals) last = std::max(last, terminal.last_byte_us);
    delays.push_back(last - entered);
    move_from = chosen.from;
    move_to = chosen.to;
    make_move();
    ++in_game;
    line += " " + move_text(chosen.from, chosen.to);
  }
  // The host kept the game that was played last, move for move.
  until_quiet(QUIET_US);
  std::string kept;
  for (const auto& entry : std::filesystem::directory_iterator(root + "/state/quillmere"))
    if (entry.path().filename().string().rfind("game-", 0) == 0) kept = read_text(entry.path().string());
  if (kept.find("\nline" + line + "\n") == std::string::npos) {
    std::fprintf(stderr, "the host kept another game than the one played:\n%s", kept.c_str());
    finish(root);
    return 1;
  }

  finish(root);

  std::printf("%d moves, the host, 2 joined players and %d watchers, each in a terminal of its own\n", moves,
              watchers);
  std::printf("from a move's Enter to the last terminal's picture: median %.2f ms, 99th percentile %.2f ms, "
              "largest %.2f ms\n",
              percentile(delays, 0.5) / 1000.0, percentile(delays, 0.99) / 1000.0, percentile(delays, 1.0) / 1000.0);
  if (watchers > 0)
    std::printf("a watcher costs the host %.1f KiB of resident memory; a watching program holds %ld KiB\n",
                static_cast<double>(host_after - host_before) / watchers, watcher_kib);
  return 0;
}
