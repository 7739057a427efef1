/*
 * Asks every room socket in each reachable place for its seats over a look visit, then turns the
 * answers into the listing's text. All links are opened first and then served together against one
 * deadline. A room counts only once a seats message has come from it, so a socket whose open fails
 * or that stays silent is dropped. The text pads each name to a column and spells each seat
 * through seat_words.
 */
#include "together/room_listing.h"

#include <algorithm>
#include <memory>
#include <variant>

#include "platform/clock.h"
#include "platform/room_places.h"
#include "platform/user_names.h"
#include "together/host_link.h"
#include "together/room.h"

namespace quillmere {

namespace {

struct Asked {
  ListedRoom room;
  std::unique_ptr<HostLink> link;
  bool answered = false;
};

constexpr int NAME_COLUMN_WIDTH = 16;

}  // namespace

std::vector<ListedRoom> list_rooms(int answer_ms) {
  std::vector<Asked> asked;
  const uid_t user = this_user();
  for (const RoomPlace& place : reachable_room_places()) {
    const std::string owner = shown_login(place.owner());
    for (const std::string& name : place.socket_names()) {
      Asked entry;
      // A room of this user is named bare; another's is prefixed with its owner's login.
      entry.room.name = place.owner() == user ? name : owner + '/' + name;
      entry.room.owner = owner;
      if (place.group()) entry.room.group = group_name(*place.group());
      entry.link = std::make_unique<HostLink>();
      std::string ignored;
      if (entry.link->open(place, name, Visit{Visit::Kind::look, wire::ANY_SEAT}, ignored))
        asked.push_back(std::move(entry));
    }
  }
  const std::int64_t deadline = steady_microseconds() + std::int64_t{answer_ms} * 1000;
  for (;;) {
    std::vector<SocketWait> waits;
    for (const Asked& entry : asked) entry.link->add_waits(waits);
    const std::int64_t left_us = deadline - steady_microseconds();
    // The loop ends only when no link has a socket left to wait on or the deadline has passed, so
    // rooms that have already answered are still served until then.
    if (waits.empty() || left_us <= 0) break;
    // Rounds up to whole milliseconds, so 1500 µs left waits 2 ms, and a wait of 0 never spins
    // while time remains.
    wait_for_sockets(waits, static_cast<int>((left_us + 999) / 1000));
    for (Asked& entry : asked) {
      entry.link->serve(0);
      wire::HostMessage message;
      while (entry.link->next_message(message))
        if (const auto* seats = std::get_if<wire::Seats>(&message)) {
          entry.room.seats = *seats;
          entry.answered = true;
        }
    }
  }
  std::vector<ListedRoom> rooms;
  for (Asked& entry : asked)
    if (entry.answered) rooms.push_back(std::move(entry.room));
  return rooms;
}

std::string seat_words(const wire::SeatText& seat) {
  switch (seat.kind) {
    case wire::SeatKind::host: return "host " + seat.login;
    case wire::SeatKind::open: return "open";
    case wire::SeatKind::player: return seat.login;
    case wire::SeatKind::away: return seat.login + " (away)";
    case wire::SeatKind::computer:
      return "computer " + std::to_string(seat.level) + (seat.login.empty() ? "" : " for " + seat.login);
  }
  return {};
}

std::string listing_text(const std::vector<ListedRoom>& rooms) {
  if (rooms.empty()) return "no open games\n";
  std::string text;
  for (const ListedRoom& room : rooms) {
    std::string name = room.name;
    if (room.group) name += " (" + *room.group + ")";
    // Pads to 16 columns but always leaves two spaces: "alice" becomes 16 wide, and a 15-character
    // name becomes 17.
    name.resize(std::max<std::size_t>(name.size() + 2, NAME_COLUMN_WIDTH), ' ');
    text += name;
    for (int seat = 0; seat < PLAYERS; ++seat) {
      if (seat > 0) text += ", ";
      text += player_glyph[seat];
      text += ' ' + seat_words(room.seats.seat[seat]);
    }
    text += "; " + std::to_string(room.seats.watchers) + " watching\n";
  }
  return text;
}

}  // namespace quillmere
