// The open games this user may join, as quillmere --rooms lists them: each
// room of every reachable place is asked for its seats; a socket that no
// program answers on any more is left out, and so is one that does not
// answer in time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "together/protocol.h"

namespace quillmere {

struct ListedRoom {
  std::string name;   // as --join takes it: NAME, or OWNER/NAME for another's
  std::string owner;  // login
  std::optional<std::string> group;  // the group a shared room is open to
  wire::Seats seats;
};

// Asks each room, waiting up to answer_ms for all of them together.
std::vector<ListedRoom> list_rooms(int answer_ms);

// One line a room: "alice  s host alice, o open, x computer 6; 2 watching",
// with "(group games)" after the name of a shared room; "no open games"
// when there is none.
std::string listing_text(const std::vector<ListedRoom>& rooms);

// A seat as the information line and the listing tell it: "host alice",
// "open", "bob", "bob (away)", "computer 6", "computer 6 for bob".
std::string seat_words(const wire::SeatText& seat);

}  // namespace quillmere
