// Unix-domain stream sockets in a room place (room_places.h): the listening
// socket of a room, the connections it accepts with the credentials of the
// process at the other end, the connection of a program that joins, and
// reads, writes and waits that never block. There is no network socket: a
// player on another machine runs the program there through ssh.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/room_places.h"

namespace quillmere {

// Who is at the other end of a connection, as the kernel tells it when
// the connection is made: not a word of theirs.
struct Peer {
  pid_t process = 0;
  uid_t user = 0;
  gid_t group = 0;
  std::vector<gid_t> other_groups;
};

// Whether a peer may come into a room of this user's: the same user, or,
// for a room shared with a group, one of its members.
bool peer_may_enter(const Peer& peer, std::optional<gid_t> shared_group);

// Opens the room name in place for connections, readable and writable by
// the place's owner only, or also by its group for a shared place. A socket
// left there by a program that ended without closing its room is replaced;
// a room that a program still answers on is not. Gives the listening
// socket, or -1 and why.
int listen_in_room(const RoomPlace& place, std::string_view name, std::string& error);
// Removes the room's socket when the room closes.
void remove_room(const RoomPlace& place, std::string_view name);

// A connection waiting on the listening socket, with its peer; -1 when
// none is waiting.
int accept_connection(int listener, Peer& peer);

enum class Reach {
  reached,
  missing,   // no room of that name
  stale,     // a socket that no program answers on any more
  refused,   // the room would not let us in, or is no room of the place's owner
  failed,
};
// Connects to the room name in place, checking that the process that
// answers is the place's owner. The connection, or -1 with why.
int connect_to_room(const RoomPlace& place, std::string_view name, Reach& reach, std::string& error);

// The results of reading and writing besides a count of bytes.
inline constexpr long SOCKET_WOULD_BLOCK = -1;  // nothing can move now
inline constexpr long SOCKET_BROKEN = -2;       // the connection is gone

// The bytes that can be sent now: their count, or one of the results above.
long send_some(int socket, const char* bytes, std::size_t count);
// The bytes that have arrived, up to size: their count, 0 once the other
// end closed, or one of the results above.
long receive_some(int socket, char* bytes, std::size_t size);
void close_socket(int socket);

// A socket to wait for: to read from (a new connection, bytes, the end)
// and to write to, as asked; its end is always waited for.
struct SocketWait {
  int socket = -1;
  bool to_write = false;
  bool to_read = true;
  bool ready = false;  // set by wait_for_sockets
};
// Waits until any socket is ready or timeout_ms pass (-1: no limit).
// Gives the count of ready sockets, 0 after the time or a signal.
int wait_for_sockets(std::span<SocketWait> sockets, int timeout_ms);

}  // namespace quillmere
