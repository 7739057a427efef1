/*
 * Fills SeatNames from the room's seats: a long and a short name for each seat, a turn line for
 * the side to move, and whether space gives here. name_seat and turn_of each switch on the seat's
 * kind. The viewer's own seat is marked, and it reads as "your move" unless the computer plays it.
 */
#include "linked_game/seat_names.h"

#include "engine/position.h"

namespace quillmere {

namespace {

constexpr const char* OWN_MARK = " (you)";

void name_seat(const wire::SeatText& seat, bool own, std::string& full, std::string& brief) {
  switch (seat.kind) {
    case wire::SeatKind::host:
    case wire::SeatKind::player:
      full = brief = seat.login;
      break;
    case wire::SeatKind::open:
      full = brief = "open";
      break;
    case wire::SeatKind::away:
      full = seat.login + " (away)";
      brief = seat.login + "?";
      break;
    case wire::SeatKind::computer:
      // A level-3 computer standing in for a login reads "computer 3 for" and the login in full,
      // and "comp 3" in brief.
      full = "computer " + std::to_string(seat.level) + (seat.login.empty() ? "" : " for " + seat.login);
      brief = "comp " + std::to_string(seat.level);
      break;
  }
  if (own) full += OWN_MARK;
}

std::string turn_of(const wire::SeatText& seat, bool own, const SeatView& view) {
  if (seat.kind == wire::SeatKind::computer) return "the computer's move";
  // At the host, an open seat is the host's to play, so it reads as the viewer's move there and as
  // the host's move in joined programs.
  if (own || (view.at_host && seat.kind == wire::SeatKind::open)) return "your move";
  switch (seat.kind) {
    case wire::SeatKind::host:
    case wire::SeatKind::player: return seat.login + "'s move";
    case wire::SeatKind::open: return "the host's move";
    case wire::SeatKind::away: return "waiting for " + seat.login;
    case wire::SeatKind::computer: break;
  }
  return {};
}

}  // namespace

void name_seats(const wire::Seats& seats, const SeatView& view, SeatNames& names) {
  for (int p = 0; p < PLAYERS; ++p) name_seat(seats.seat[p], p == view.own_seat, names.full[p], names.brief[p]);
  const int side = position.side_to_move;
  if (!game_over()) names.turn = turn_of(seats.seat[side], side == view.own_seat, view);
  // With 2 watchers the turn line ends in "; 2 watching", or is just "2 watching" when no turn was
  // named.
  if (seats.watchers > 0)
    names.turn += (names.turn.empty() ? "" : "; ") + std::to_string(seats.watchers) + " watching";
  names.space_gives = view.at_host;
}

}  // namespace quillmere
