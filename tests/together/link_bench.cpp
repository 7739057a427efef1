// Figures of the link alone, without the game: a room and, each in a process
// of its own, three players and some watchers. Each player asks for a pass
// on its seat's turn; the room plays it and every link receives it. For each
// move the time from the request to the last link that has it is taken; the
// median, the 99th percentile and the largest are printed, with the memory
// the room's process spends on each watcher and the most any linked process
// held. Runs by hand:
//   link_bench [MOVES [WATCHERS]]     (1000 and 30 by default)
#include <malloc.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "together/host_link.h"
#include "together/room.h"

namespace {

using namespace quillmere;

constexpr int MOVES_A_GAME = 250;
const std::string START_BOARD = "s...o/....../......./......../x.......x/......../......./....../o...s";

// Shared by all processes: when each move was asked for, and when each link
// had it.
std::int64_t* asked_at;     // [moves]
std::int64_t* received_at;  // [links][moves]
int moves, links;

// A linked process: seat is a player's, or WATCHER.
[[noreturn]] void follow(int link, int seat) {
  HostLink host;
  std::string error;
  const Visit visit = seat == wire::WATCHER ? Visit{Visit::Kind::watch} : Visit{Visit::Kind::join, seat};
  if (!host.open("bench", visit, error)) {
    std::fprintf(stderr, "link %d: %s\n", link, error.c_str());
    _exit(1);
  }
  int seen = 0;  // moves of all games so far
  int side = 0;
  while (!host.ended()) {
    host.serve(100);
    bool my_turn = false;
    for (wire::HostMessage message; host.next_message(message);) {
      if (const auto* game = std::get_if<wire::Game>(&message)) {
        side = game->side;
        my_turn = seat == (side + game->played) % PLAYERS;
      } else if (std::holds_alternative<wire::Moved>(message)) {
        if (seen < moves) received_at[link * moves + seen] = steady_microseconds();
        ++seen;
        my_turn = seat == (side + host.played()) % PLAYERS;
      }
    }
    if (my_turn && seen < moves) {
      asked_at[seen] = steady_microseconds();
      host.request({NO_CELL, MOVE_PASS});
    }
  }
  _exit(0);
}

std::int64_t percentile(std::vector<std::int64_t> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  moves = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int watchers = argc > 2 ? std::atoi(argv[2]) : 30;
  links = PLAYERS + watchers;
  if (moves <= 0 || watchers < 0 || links > DEFAULT_MOST_GUESTS) {
    std::fprintf(stderr, "usage: link_bench [MOVES [WATCHERS]]  (at most %d watchers)\n",
                 DEFAULT_MOST_GUESTS - PLAYERS);
    return 2;
  }
  char runtime[] = "/tmp/link-bench-XXXXXX";
  if (!mkdtemp(runtime)) return 1;
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  const std::size_t shared_size = sizeof(std::int64_t) * static_cast<std::size_t>(moves) * (1 + links);
  void* shared = mmap(nullptr, shared_size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return 1;
  asked_at = static_cast<std::int64_t*>(shared);
  received_at = asked_at + moves;

  Room room;
  RoomOptions options;
  options.name = "bench";
  std::string error;
  if (!room.open(options, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  room.set_game(wire::Game{0, START_BOARD, 0, 0, {}});

  std::vector<pid_t> children;
  for (int link = 0; link < PLAYERS; ++link)
    if (const pid_t child = fork(); child == 0) follow(link, link); else children.push_back(child);
  RoomEvent event;
  while (room.seats().seat[PLAYERS - 1].kind != wire::SeatKind::player) {
    room.serve(10);
    while (room.next_event(event)) continue;  // none plays before the watchers are in
  }
  const long heap_before = static_cast<long>(mallinfo2().uordblks);
  for (int link = PLAYERS; link < links; ++link)
    if (const pid_t child = fork(); child == 0) follow(link, wire::WATCHER); else children.push_back(child);
  while (room.seats().watchers < watchers) room.serve(10);
  const long heap_with_watchers = static_cast<long>(mallinfo2().uordblks);

  // The game goes; the first request comes when s next sees its turn.
  room.set_game(wire::Game{0, START_BOARD, 0, 0, {}});
  int played = 0;
  while (played < moves) {
    room.serve(100);
    while (room.next_event(event)) {
      if (event.kind != RoomEvent::Kind::play) continue;
      room.play(event.play.move);
      if (++played % MOVES_A_GAME == 0 && played < moves) room.set_game(wire::Game{0, START_BOARD, 0, 0, {}});
    }
  }
  // The last move reaches everyone before the room closes.
  const auto all_have_last = [&] {
    for (int link = 0; link < links; ++link)
      if (received_at[link * moves + moves - 1] == 0) return false;
    return true;
  };
  while (!all_have_last()) room.serve(10);
  const long heap_after = static_cast<long>(mallinfo2().uordblks);
  room.close(wire::HOST_LEFT);
  for (const pid_t child : children) waitpid(child, nullptr, 0);
  rmdir((std::string(runtime) + "/quillmere").c_str());
  rmdir(runtime);

  std::vector<std::int64_t> delays;
  for (int move = 0; move < moves; ++move) {
    std::int64_t last = 0;
    for (int link = 0; link < links; ++link) last = std::max(last, received_at[link * moves + move]);
    delays.push_back(last - asked_at[move]);
  }
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  std::printf("%d moves, %d players and %d watchers, each in a process of its own\n", moves, PLAYERS, watchers);
  std::printf("from a request to the last link: median %.3f ms, 99th percentile %.3f ms, largest %.3f ms\n",
              percentile(delays, 0.5) / 1000.0, percentile(delays, 0.99) / 1000.0,
              percentile(delays, 1.0) / 1000.0);
  if (watchers > 0)
    std::printf("the room's heap a watcher: %ld bytes on joining, %ld after the moves\n",
                (heap_with_watchers - heap_before) / watchers, (heap_after - heap_before) / watchers);
  std::printf("largest resident set of a linked process: %ld KiB\n", usage.ru_maxrss);
  return 0;
}
