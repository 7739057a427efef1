/*
 * Records the together options into one file-local Asked as their table rows are read, and acts on
 * them later in a set order. start_together checks the mix and opens the hosted room or joins
 * before the terminal is taken over. game_to_play then picks what the terminal runs, and
 * end_together turns a joined game's ending into the exit status. The row handlers only record and
 * return nullopt, except for a bad --seat or --group, so a clash between options shows only once
 * all of them are read.
 */
#include "game/together_options.h"

#include <cstdio>
#include <string>

#include "console_ui/program_options.h"
#include "engine/board.h"
#include "linked_game/hosted_game.h"
#include "linked_game/joined_game.h"
#include "platform/user_names.h"
#include "together/room_listing.h"

namespace quillmere {

namespace {

// The wait, in milliseconds, that print_open_rooms passes to list_rooms.
constexpr int ROOMS_ANSWER_MS = 1000;

struct Asked {
  bool host = false;
  std::optional<std::string> room;  // --host's, --join's or --watch's
  bool join = false, watch = false;
  std::optional<int> seat;
  std::optional<gid_t> group;
} asked;

// A program hosts, joins or watches: one of them.
int ways_asked() { return asked.host + asked.join + asked.watch; }

std::optional<int> usage_error(const std::string& message) {
  std::fprintf(stderr, "quillmere: %s\n", message.c_str());
  return USAGE_STATUS;
}

std::optional<int> refused(const std::string& message) {
  std::fprintf(stderr, "quillmere: %s\n", message.c_str());
  return REFUSED_STATUS;
}

std::optional<int> refusal_of_mix(const OtherChoices& others) {
  // The three flags count as ints, so --host with --join gives 2 and is refused.
  if (ways_asked() > 1) return usage_error("--host, --join and --watch go one at a time");
  // A --seat with --watch, or with no way asked at all, is refused rather than ignored.
  if (asked.seat && !asked.host && !asked.join) return usage_error("--seat goes with --host or --join");
  if (asked.group && !asked.host) return usage_error("--group goes with --host");
  // A joined or watched game is the host's, so choices about starting or playing one's own game
  // are refused.
  if ((asked.join || asked.watch) && (others.resuming || others.strong || others.seats))
    return usage_error("a joined game is its host's: --resume, --opponent and --seats go with --host");
  return std::nullopt;
}

// Set by game_to_play only when hosting; a plain function pointer carries no captured game, so
// play_hosted_game reads it here.
void (*hosted)();
void play_hosted_game() { play_hosted(hosted); }

}  // namespace

std::optional<int> host_under_login() {
  asked.host = true;
  return std::nullopt;
}

// A named room still counts as hosting: the name is kept, and host_under_login sets the flag.
std::optional<int> host_named(const char* name) {
  asked.room = name;
  return host_under_login();
}

std::optional<int> join_named(const char* name) {
  asked.join = true;
  asked.room = name;
  return std::nullopt;
}

std::optional<int> watch_named(const char* name) {
  asked.watch = true;
  asked.room = name;
  return std::nullopt;
}

std::optional<int> seat_named(const char* seat) {
  // Only a one-character argument is looked up: "ox" or "" gives -1 and the usage error. The first
  // test keeps seat[1] from being read past an empty string's end.
  const int player = seat[0] != '\0' && seat[1] == '\0' ? player_of_glyph(seat[0]) : -1;
  if (player < 0) return usage_error("--seat takes s, o or x");
  asked.seat = player;
  return std::nullopt;
}

std::optional<int> group_named_for_room(const char* group) {
  gid_t found;
  if (!group_named(group, found)) return usage_error(std::string("no group ") + group);
  asked.group = found;
  return std::nullopt;
}

std::optional<int> print_open_rooms() {
  std::fputs(listing_text(list_rooms(ROOMS_ANSWER_MS)).c_str(), stdout);
  return 0;
}

std::optional<int> start_together(const OtherChoices& others) {
  // A refused mix ends the program with its status before any room is opened or joined.
  if (const std::optional<int> status = refusal_of_mix(others)) return status;
  std::string error;
  if (asked.host) {
    // With no name the login-based default is used, and with no --seat the host sits at seat 0.
    const HostingChoice choice = {asked.room.value_or(default_room_name()), asked.group, asked.seat.value_or(0)};
    if (!open_hosted_room(choice, error)) return refused(error);
  } else if (asked.join || asked.watch) {
    // A watcher asks for no particular seat, and a joiner without --seat asks for wire::ANY_SEAT.
    const Visit visit = asked.watch ? Visit{Visit::Kind::watch, wire::ANY_SEAT}
                                    : Visit{Visit::Kind::join, asked.seat.value_or(wire::ANY_SEAT)};
    // asked.room holds a value here, since join_named and watch_named each set it along with their
    // flag.
    if (!join_game(*asked.room, visit, error)) return refused(error);
  }
  return std::nullopt;
}

bool joined_to_a_room() { return asked.join || asked.watch; }

// A joined program plays the host's game, not the one given; with no way asked, the game given
// runs unchanged.
void (*game_to_play(void (*game)()))() {
  if (joined_to_a_room()) return play_joined;
  if (!asked.host) return game;
  hosted = game;
  return play_hosted_game;
}

int end_together(int status) {
  // Only a clean end of a joined game is looked at again; a non-zero status stands as it is.
  if (!joined_to_a_room() || status != 0) return status;
  const std::string end = joined_game_end();
  // An empty end keeps status 0; otherwise the link's reason is printed and the program ends
  // refused.
  if (end.empty()) return status;
  std::fprintf(stderr, "%s\n", end.c_str());
  return REFUSED_STATUS;
}

}  // namespace quillmere
