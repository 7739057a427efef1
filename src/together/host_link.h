// A joined program's side of a game played together: its connection to the
// room of the hosting program, found by the room's name among the places
// this user may reach.
//
// Everything the host sends is read as untrusted: each message is checked
// field by field and against the messages before it (the greeting first,
// then the welcome to what was asked for, then games of ever larger
// serials, each move the next of its game). The first that does not fit
// ends the link with a line that says so; so does the host's bye, with the
// host's reason, and the end of the connection without one, with HOST_LEFT.
// Whether a move is legal on the board is for the game to check, which then
// ends the link with end().
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_sockets.h"
#include "platform/room_places.h"
#include "together/protocol.h"

namespace quillmere {

class Connection;

// What a joining program asks of the room.
struct Visit {
  enum class Kind { join, watch, look };
  Kind kind = Kind::join;
  int seat = wire::ANY_SEAT;  // join: s, o, x, or any free seat
};

// The room's name as a person gives it: NAME, or OWNER/NAME for a room that
// someone else shares with a group of ours. Finds its place, preferring our
// own; false, saying why, when there is none or several.
bool find_room(std::string_view given, RoomPlace& place, std::string& name, std::string& error);

class HostLink {
 public:
  HostLink();
  ~HostLink();
  HostLink(const HostLink&) = delete;
  HostLink& operator=(const HostLink&) = delete;

  // Connects to the room and asks for the visit. False, saying why, when
  // the room cannot be reached; what the room answers comes later.
  bool open(std::string_view given_name, const Visit& visit, std::string& error);
  bool open(const RoomPlace& place, std::string_view name, const Visit& visit, std::string& error);

  // Reads what has come in and checks it, and sends what is waiting; waits
  // up to timeout_ms for anything to come (0: not at all).
  void serve(int timeout_ms);
  void add_waits(std::vector<SocketWait>& waits) const;
  // The next message of the host, checked; false when none is waiting.
  bool next_message(wire::HostMessage& message);

  // Asks the host to play the move as the next move of the game as it
  // stands here; the answer is the host's move, or a Denied.
  void request(wire::WireMove move);
  // Ends the link with a bye that gives the reason; why() is the reason.
  void end(std::string_view reason);

  bool ended() const { return ended_; }
  // The one line for the person when the link has ended: the host's bye,
  // HOST_LEFT, or what was wrong.
  const std::string& why() const { return why_; }
  int seat() const { return seat_; }  // from the welcome; WATCHER before it
  int serial() const { return serial_; }
  int played() const { return played_; }

 private:
  void take(const wire::HostMessage& message);
  std::string wrong_in(const wire::HostMessage& message);
  void stop(std::string why);

  std::unique_ptr<Connection> connection_;
  Visit visit_;
  enum class Stage { greeting, welcome, in_game } stage_ = Stage::greeting;
  std::deque<wire::HostMessage> messages_;
  bool ended_ = false;
  std::string why_;
  int seat_ = wire::WATCHER;
  int serial_ = 0;
  int played_ = -1;  // -1 before the first game
};

}  // namespace quillmere
