/*
 * Gives each test its own XDG_RUNTIME_DIR and TMPDIR inside a scratch directory, and puts the
 * earlier values back when OwnPlaces is destroyed. RawPeer wraps a nonblocking Unix stream socket
 * and keeps received bytes in in_ between calls, so a line split over reads, or several lines in
 * one read, both come out whole. line and pump_until call the pump while waiting, so the other end
 * can progress, and give up after PATIENCE.
 */
#include "link_peers.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace quillmere::testing {

namespace {

constexpr auto PATIENCE = std::chrono::seconds(5);

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// A variable that was unset before is unset again, rather than set to an empty string.
void restore(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

}  // namespace

OwnPlaces::OwnPlaces()
    : runtime_(scratch_.path("runtime")),
      temporary_(scratch_.path("tmp")),
      old_runtime_(variable("XDG_RUNTIME_DIR")),
      old_temporary_(variable("TMPDIR")) {
  // As on a real machine: the runtime directory the user's alone, the
  // temporary one open to all with the sticky bit; and everyone may pass
  // through the scratch directory to them.
  chmod(scratch_.root().c_str(), 0755);
  mkdir(runtime_.c_str(), 0700);
  mkdir(temporary_.c_str(), 0777);
  // The umask can strip bits from mkdir's 0777 (022 gives 0755), so chmod sets the sticky,
  // world-writable mode afterwards.
  chmod(temporary_.c_str(), 01777);
  setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  setenv("TMPDIR", temporary_.c_str(), 1);
}

OwnPlaces::~OwnPlaces() {
  restore("XDG_RUNTIME_DIR", old_runtime_);
  restore("TMPDIR", old_temporary_);
}

std::string OwnPlaces::room_path(std::string_view name) const { return runtime_ + "/quillmere/" + std::string(name); }

RawPeer::RawPeer(const std::string& path) {
  socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address is zeroed, so the last byte stays zero: a path that is too long is cut short but
  // stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    ADD_FAILURE() << "connecting to " << path << ": " << std::strerror(errno);
}

RawPeer::~RawPeer() { close(); }

void RawPeer::close() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

void RawPeer::send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // A full send buffer is retried at once. Zero or any other error returns with the rest unsent,
    // and nothing is reported.
    if (sent < 0 && errno == EAGAIN) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::optional<std::string> RawPeer::line(const Pump& pump) {
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  for (;;) {
    const std::size_t end = in_.find('\n');
    if (end != std::string::npos) {
      std::string line = in_.substr(0, end);
      in_.erase(0, end + 1);
      return line;
    }
    char buffer[4096];
    const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      in_.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    // End of stream or an error returns nothing, even when in_ holds a partial line. The deadline
    // is checked only after a read finds nothing waiting.
    if (got == 0 || (got < 0 && errno != EAGAIN) || std::chrono::steady_clock::now() > deadline) return std::nullopt;
    pump();
  }
}

std::vector<std::string> RawPeer::lines_to_end(const Pump& pump) {
  std::vector<std::string> lines;
  while (std::optional<std::string> next = line(pump)) lines.push_back(*next);
  return lines;
}

bool pump_until(const Pump& pump, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  // A condition that already holds returns true without pumping.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pump();
  }
  return true;
}

}  // namespace quillmere::testing
