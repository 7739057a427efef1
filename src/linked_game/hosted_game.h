// The hosting program's side of a game played together: the game in play
// is opened as a room (together/room.h) that other terminals join. The
// game stays the authority: it tells the room the whole game after every
// change that is not one move on and after every new game, each move it
// plays and the seats' levels, each where the game stands still; it plays
// the moves that joined people ask for once its own rules find them legal; a
// person coming back to a seat that the computer stood in for takes it over;
// and the keyboard here plays no seat that a joined person holds or that
// waits for them, nor asks for a hint there.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace quillmere {

struct HostingChoice {
  std::string name;            // the room's (is_room_name)
  std::optional<gid_t> group;  // share it with this group's members
  int seat = 0;                // the hosting person's own seat
};

// Before the terminal is taken over: opens the room, which the game is
// told of from its first moment standing still on. False, saying why.
bool open_hosted_room(const HostingChoice& choice, std::string& error);

// In the terminal: runs the game (a new one or one taken up) on a host
// that serves the room; when it ends the room closes, telling everyone
// that the host left.
void play_hosted(void (*game)());

// The room's name for a user who gives none: the login, made a room name.
std::string default_room_name();

}  // namespace quillmere
