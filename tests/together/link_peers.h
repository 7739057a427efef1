// What the tests of playing together stand on: places of the test's own for
// its rooms, and peers that speak raw bytes over real sockets, so that a
// test can send anything a broken or hostile program might.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_directory.h"

namespace quillmere::testing {

// For its life, XDG_RUNTIME_DIR and TMPDIR name directories in a scratch
// directory of its own, so that rooms private and shared go there.
class OwnPlaces {
 public:
  OwnPlaces();
  ~OwnPlaces();
  OwnPlaces(const OwnPlaces&) = delete;
  OwnPlaces& operator=(const OwnPlaces&) = delete;

  const std::string& runtime() const { return runtime_; }
  const std::string& temporary() const { return temporary_; }
  // The socket of a private room.
  std::string room_path(std::string_view name) const;

 private:
  ScratchDirectory scratch_;
  std::string runtime_, temporary_;
  std::optional<std::string> old_runtime_, old_temporary_;
};

// Moves the other end along (serves a room or a link) while a peer waits.
using Pump = std::function<void()>;

class RawPeer {
 public:
  // Connects to the socket at path; a failure fails the test.
  explicit RawPeer(const std::string& path);
  ~RawPeer();
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  void send(std::string_view bytes);
  void send_line(std::string_view line) { send(std::string(line) + '\n'); }
  // The next line, pumping until it comes; nothing when the connection ends
  // first or five seconds pass.
  std::optional<std::string> line(const Pump& pump);
  // Every line until the other end closes the connection.
  std::vector<std::string> lines_to_end(const Pump& pump);
  void close();

 private:
  int socket_ = -1;
  std::string in_;
};

// Pumps until the condition holds, for at most five seconds; false if it
// never did.
bool pump_until(const Pump& pump, const std::function<bool()>& condition);

}  // namespace quillmere::testing
