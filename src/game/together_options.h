// The options of a game played together from several terminals, as the
// rows of the game's option table call them: --host [NAME], --join NAME,
// --watch NAME, --seat S, --group G and --rooms. The rows record what was
// asked; once every option is read, start_together refuses what does not go
// together and, before the terminal is taken over, opens the room or joins
// the game, so that whatever stands in the way is said on standard error.
#pragma once

#include <optional>

namespace quillmere {

std::optional<int> host_under_login();
std::optional<int> host_named(const char* name);
std::optional<int> join_named(const char* name);
std::optional<int> watch_named(const char* name);
std::optional<int> seat_named(const char* seat);
std::optional<int> group_named_for_room(const char* group);
std::optional<int> print_open_rooms();

struct OtherChoices {
  bool resuming = false;  // --resume
  bool strong = false;    // --opponent=strong
  bool seats = false;     // --seats
};

// After the options: nothing to go on, or the status to end with. The game
// is then played alone, hosted or joined.
std::optional<int> start_together(const OtherChoices& others);

// Whether this program plays the game of another's room: it keeps no game
// of its own.
bool joined_to_a_room();

// The program that the terminal runs: the game given, hosted if a room was
// opened; the host's game if one was joined.
void (*game_to_play(void (*game)()))();

// After the terminal is given back: the status to end with, a joined game
// ended by its link having said why on standard error.
int end_together(int status);

}  // namespace quillmere
