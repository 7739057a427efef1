/*
 * Wraps the Linux calls behind rooms: Unix-domain sockets inside a room place. Addresses are built
 * through the place's open directory descriptor, so listen_in_room and connect_to_room act on the
 * very directory RoomPlace checked. listen_in_room probes an existing socket to tell a live room
 * from a stale one. Both sides read the kernel's peer credentials to decide whom to let in. Every
 * socket is non-blocking and close-on-exec, and send_some, receive_some and wait_for_sockets
 * report would-block and broken connections as their own results.
 */
#include "platform/local_sockets.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillmere {

namespace {

// Connections that may wait to be taken while the host is busy; a program
// that joins when even these are taken tries again for a while.
constexpr int BACKLOG = SOMAXCONN;
// With the 10 ms pause below, a joining program keeps trying a full backlog for about a second:
// 100 tries with 99 pauses between them.
constexpr int CONNECT_TRIES = 100;
constexpr useconds_t CONNECT_PAUSE_US = 10'000;
// The umask while the socket is made, so that it never has more bits than
// it is given afterwards: rw for the owner, and for a shared room's group.
constexpr mode_t PRIVATE_SOCKET_MASK = 0177;
constexpr mode_t SHARED_SOCKET_MASK = 0117;

// The address of name in the open directory of place: through /proc, so
// that the kernel takes the very directory that was checked, and so that
// the address is short whatever the place's path.
bool address_in(const RoomPlace& place, std::string_view name, sockaddr_un& address) {
  // Checking the name first keeps '/' and names starting with '.' out of the path, so the address
  // stays inside the place's directory.
  if (!is_room_name(name)) return false;
  address = {};
  address.sun_family = AF_UNIX;
  const int length = std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/%.*s",
                                   place.descriptor(), static_cast<int>(name.size()), name.data());
  // snprintf reports the length it wanted, so a result that does not fit sun_path is refused
  // rather than used truncated.
  return length > 0 && static_cast<std::size_t>(length) < sizeof address.sun_path;
}

int new_socket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

bool read_peer(int socket, Peer& peer) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  peer.process = credentials.pid;
  peer.user = credentials.uid;
  peer.group = credentials.gid;
  peer.other_groups.clear();
  // The peer's other groups, where the kernel tells them (Linux 4.13 on).
  socklen_t groups_size = 0;
  // The first call only asks for the size: it fails with ERANGE and sets groups_size. A kernel
  // without SO_PEERGROUPS fails differently, and the list stays empty.
  if (getsockopt(socket, SOL_SOCKET, SO_PEERGROUPS, nullptr, &groups_size) != 0 && errno == ERANGE) {
    peer.other_groups.resize(groups_size / sizeof(gid_t));
    if (getsockopt(socket, SOL_SOCKET, SO_PEERGROUPS, peer.other_groups.data(), &groups_size) != 0)
      peer.other_groups.clear();
    else
      peer.other_groups.resize(groups_size / sizeof(gid_t));
  }
  return true;
}

// Connects a new socket to address: the socket, or -1 with errno set.
int connect_at(const sockaddr_un& address) {
  const int socket = new_socket();
  if (socket < 0) return -1;
  int result;
  do {
    result = connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // close may change errno, so the connect error is saved and then restored for the caller's
    // checks.
    const int error = errno;
    close(socket);
    errno = error;
    return -1;
  }
  return socket;
}

}  // namespace

bool peer_may_enter(const Peer& peer, std::optional<gid_t> shared_group) {
  // The room owner's own processes, by effective user, always enter; others enter only through the
  // shared group, as their primary or any supplementary group.
  if (peer.user == geteuid()) return true;
  if (!shared_group) return false;
  return peer.group == *shared_group ||
         std::find(peer.other_groups.begin(), peer.other_groups.end(), *shared_group) != peer.other_groups.end();
}

int listen_in_room(const RoomPlace& place, std::string_view name, std::string& error) {
  sockaddr_un address;
  if (!address_in(place, name, address)) {
    error = "no room can be named " + std::string(name);
    return -1;
  }
  const std::string shown = place.path() + '/' + std::string(name);
  const std::string name_text(name);
  struct stat status;
  if (fstatat(place.descriptor(), name_text.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    if (!S_ISSOCK(status.st_mode)) {
      error = shown + ": in the way, and not a room";
      return -1;
    }
    const int probe = connect_at(address);
    // Only ECONNREFUSED proves that no one listens there. A connection, EAGAIN (a listener with a
    // full backlog) or any other error leaves the existing socket alone.
    if (probe >= 0 || errno != ECONNREFUSED) {
      error = probe >= 0 || errno == EAGAIN ? "a game named " + name_text + " is already open"
                                            : shown + ": " + std::strerror(errno);
      close_socket(probe);
      return -1;
    }
    unlinkat(place.descriptor(), name_text.c_str(), 0);  // stale: no one answers there
  }
  const int listener = new_socket();
  if (listener < 0) {
    error = std::string("socket: ") + std::strerror(errno);
    return -1;
  }
  // The umask is narrowed only around bind, which creates the socket file, so the file never
  // exists with wider bits; the old mask is restored right after.
  const mode_t old_mask = umask(place.group() ? SHARED_SOCKET_MASK : PRIVATE_SOCKET_MASK);
  const bool bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int bind_error = errno;
  umask(old_mask);
  bool ready = bound;
  if (ready && place.group())
    ready = fchownat(place.descriptor(), name_text.c_str(), static_cast<uid_t>(-1), *place.group(),
                     AT_SYMLINK_NOFOLLOW) == 0;
  ready = ready && listen(listener, BACKLOG) == 0;
  if (!ready) {
    error = shown + ": " + std::strerror(bound ? errno : bind_error);
    // A socket file that was made is removed again when chown or listen fails, so no dead room is
    // left behind.
    if (bound) unlinkat(place.descriptor(), name_text.c_str(), 0);
    close(listener);
    return -1;
  }
  return listener;
}

void remove_room(const RoomPlace& place, std::string_view name) {
  if (!is_room_name(name) || !place.is_open()) return;
  const std::string name_text(name);
  struct stat status;
  // Only a socket is removed, so a file of another kind under a room's name is left in place.
  if (fstatat(place.descriptor(), name_text.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(status.st_mode))
    unlinkat(place.descriptor(), name_text.c_str(), 0);
}

int accept_connection(int listener, Peer& peer) {
  for (;;) {
    const int socket = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket < 0) {
      // A connection that went before it was taken is skipped; anything
      // else leaves the rest for later.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return -1;
    }
    // A connection whose credentials cannot be read is closed, and the next waiting one is tried.
    if (read_peer(socket, peer)) return socket;
    close(socket);
  }
}

int connect_to_room(const RoomPlace& place, std::string_view name, Reach& reach, std::string& error) {
  sockaddr_un address;
  const std::string name_text(name);
  struct stat status;
  if (!address_in(place, name, address) ||
      fstatat(place.descriptor(), name_text.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    reach = Reach::missing;
    error = "no open game named " + name_text;
    return -1;
  }
  // The socket file must belong to the place's owner before any connect is tried.
  if (!S_ISSOCK(status.st_mode) || status.st_uid != place.owner()) {
    reach = Reach::refused;
    error = place.path() + '/' + name_text + ": not a room of the place's owner";
    return -1;
  }
  int socket = connect_at(address);
  // On a Unix socket, EAGAIN from connect means the listener's backlog is full; the connect is
  // retried up to CONNECT_TRIES times in all.
  for (int tries = 1; socket < 0 && errno == EAGAIN && tries < CONNECT_TRIES; ++tries) {
    usleep(CONNECT_PAUSE_US);
    socket = connect_at(address);
  }
  if (socket < 0) {
    const int failure = errno;
    // ECONNREFUSED gives stale, EACCES or EPERM gives refused, ENOENT (the socket went after the
    // check) gives missing, and anything else gives failed.
    reach = failure == ECONNREFUSED ? Reach::stale : failure == EACCES || failure == EPERM ? Reach::refused
            : failure == ENOENT                    ? Reach::missing
                                                   : Reach::failed;
    error = reach == Reach::stale     ? "the game " + name_text + " is no longer open"
            : reach == Reach::missing ? "no open game named " + name_text
            : failure == EAGAIN       ? "the game " + name_text + " does not answer"
                                      : name_text + ": " + std::strerror(failure);
    return -1;
  }
  Peer host;
  // On the connecting side, the peer credentials are those of the process that listens, so a
  // socket file of the owner's that is bound by another user is refused.
  if (!read_peer(socket, host) || host.user != place.owner()) {
    close(socket);
    reach = Reach::refused;
    error = "the game " + name_text + " is not run by the owner of " + place.path();
    return -1;
  }
  reach = Reach::reached;
  return socket;
}

long send_some(int socket, const char* bytes, std::size_t count) {
  for (;;) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the EPIPE that comes back instead
    // becomes SOCKET_BROKEN.
    const ssize_t sent = send(socket, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) return sent;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? SOCKET_WOULD_BLOCK : SOCKET_BROKEN;
  }
}

long receive_some(int socket, char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t got = recv(socket, bytes, size, MSG_DONTWAIT);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK ? SOCKET_WOULD_BLOCK : SOCKET_BROKEN;
  }
}

void close_socket(int socket) {
  if (socket >= 0) close(socket);
}

int wait_for_sockets(std::span<SocketWait> sockets, int timeout_ms) {
  std::vector<pollfd> polled(sockets.size());
  for (std::size_t i = 0; i < sockets.size(); ++i)
    polled[i] = {sockets[i].socket,
                 static_cast<short>((sockets[i].to_read ? POLLIN : 0) | (sockets[i].to_write ? POLLOUT : 0)), 0};
  const int ready = poll(polled.data(), polled.size(), timeout_ms);
  // When poll fails or times out, every ready flag is cleared. A socket with POLLHUP or POLLERR
  // counts as ready even if only writing was asked for.
  for (std::size_t i = 0; i < sockets.size(); ++i) sockets[i].ready = ready > 0 && polled[i].revents != 0;
  // A failed poll, such as one cut short by a signal, gives 0, just like a timeout.
  return std::max(ready, 0);
}

}  // namespace quillmere
