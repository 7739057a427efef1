// The host's side of a game played together: the room that a hosting
// program opens under a name, and the people who come into it from other
// terminals to play a seat or to watch.
//
// The room keeps no game of its own and never touches the game's state:
// the game tells it the whole game where it last stood still (set_game),
// each move it plays (play) and the levels of the seats (set_levels), and
// the room serves everyone from that alone, so that serve may run between
// keys and while the computer thinks. What the game must act on (a joined
// person's move, a seat taken or freed) comes out as events, in order.
//
// Every connection is checked when it is made (the same user, or a member
// of the room's group) and every line it sends is read as untrusted; a
// connection that breaks the protocol, or that takes its lines too slowly
// for its queue, is ended with a bye that says why. Nothing a connection
// does can make the room wait.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_sockets.h"
#include "platform/room_places.h"
#include "together/protocol.h"

namespace quillmere {

class Connection;

inline constexpr std::size_t DEFAULT_QUEUE_BOUND = 256 * 1024;
inline constexpr int DEFAULT_MOST_GUESTS = 64;

struct RoomOptions {
  std::string name;                  // a room name (is_room_name)
  std::optional<gid_t> group;        // share with this group's members
  int host_seat = wire::ANY_SEAT;    // the hosting person's own seat; ANY_SEAT for none
  std::size_t queue_bound = DEFAULT_QUEUE_BOUND;  // bytes a connection may have waiting
  int most_guests = DEFAULT_MOST_GUESTS;          // connections at once
};

struct RoomEvent {
  enum class Kind {
    play,         // a seat's person asks for a move: check it on the board, then play or deny it
    seat_taken,   // a person joined the seat (or came back to it)
    seat_freed,   // the seat's person left: the seat waits for them
    watchers,     // the count of watchers changed
  };
  Kind kind = Kind::play;
  int seat = wire::ANY_SEAT;
  std::string login;   // seat_taken, seat_freed: the person
  wire::Play play;     // play: the move and its number, checked for turn, number and game
  std::string reason;  // seat_freed: why ("left", "connection closed", "too slow", ...)
  int guest = 0;       // play: who asked, for deny
};

class Room {
 public:
  Room();
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  // Opens the room in this user's place (private, or shared with the
  // options' group). False, saying why, when it cannot be opened.
  bool open(const RoomOptions& options, std::string& error);
  // Says the reason to everyone in the room as their last line, and removes
  // the room. Also done by the destructor, with the host's leaving.
  void close(std::string_view reason);
  bool is_open() const { return listener_ >= 0; }
  const std::string& place_path() const { return place_.path(); }

  // The whole game, as it stands still; sent to everyone with a new serial.
  // The line must be a legal game of at most LONGEST_GAME moves.
  void set_game(const wire::Game& game);
  // A move the game has played, the next of the line: sent to everyone.
  void play(wire::WireMove move);
  // Each seat's level, 0 for a person; everyone is told the seats.
  void set_levels(const std::array<int, PLAYERS>& levels);

  // Takes new connections, reads what has come in and answers it, and sends
  // what the other ends will take; waits up to timeout_ms for any of that
  // (0: not at all).
  void serve(int timeout_ms);
  // The room's sockets, for a caller that waits for the keyboard as well:
  // when any is ready, serve(0).
  void add_waits(std::vector<SocketWait>& waits) const;
  // The next thing the game must act on; false when there is none.
  bool next_event(RoomEvent& event);
  // Answers a play event that the game will not play (an illegal move).
  void deny(const RoomEvent& request, std::string_view reason);

  const wire::Seats& seats() const { return seats_; }
  int serial() const { return game_.serial; }
  int played() const { return game_.played; }

 private:
  struct Guest;
  struct SeatHolder {
    int guest = 0;      // the connection that plays it, or 0
    std::string login;  // whose seat it is: the player's, or the one it waits for
  };

  void accept_guests();
  void read_guest(Guest& guest);
  void take(Guest& guest, const wire::GuestMessage& message);
  void greet(Guest& guest, const wire::Greeting& greeting);
  void join(Guest& guest, int seat);
  void watch(Guest& guest);
  std::string seat_refusal(int seat, const std::string& login) const;
  int free_seat_for(const std::string& login) const;
  bool check_play(const RoomEvent& request);
  void send_to(Guest& guest, const wire::HostMessage& message);
  void send_to_all(const wire::HostMessage& message);
  // Queues a line, ending a guest that has too much waiting already.
  void send_line(Guest& guest, const std::string& line);
  // Queues the guest's last line, a bye with the reason, after what is
  // queued or in place of it.
  void end_guest(Guest& guest, std::string_view reason, bool drop_queue = true);
  void let_go(Guest& guest, const std::string& why);
  bool update_seats();  // whether they changed, and so were sent
  Guest* guest_by_id(int id);

  RoomOptions options_;
  RoomPlace place_;
  int listener_ = -1;
  std::string host_login_;
  std::vector<std::unique_ptr<Guest>> guests_;
  int next_guest_ = 1;
  std::array<SeatHolder, PLAYERS> holders_;
  std::array<int, PLAYERS> levels_{};
  wire::Game game_;
  bool has_game_ = false;
  wire::Seats seats_;
  std::deque<RoomEvent> events_;
};

// The login name that the room shows for a user: their login, or "uidN"
// when the system has none that is_login takes.
std::string shown_login(uid_t user);

// A seat as the room's refusals and the host's notes name it: "seat o".
std::string seat_name(int seat);

}  // namespace quillmere
