// The seats of a game played together as the information line names them
// on one terminal: by who plays them, this terminal's own marked, and whose
// turn it is.
#pragma once

#include "console_ui/info_line.h"
#include "together/protocol.h"

namespace quillmere {

struct SeatView {
  int own_seat = wire::WATCHER;  // this terminal's person's seat
  bool at_host = false;          // the hosting program, whose keyboard plays the open seats
};

// "alice (you)", "bob (away)", "computer 6 for bob", "open"; the turn:
// "your move", "bob's move", "waiting for bob", "the host's move", and how
// many watch.
void name_seats(const wire::Seats& seats, const SeatView& view, SeatNames& names);

}  // namespace quillmere
