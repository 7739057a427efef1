#include "together/connection.h"

#include "platform/local_sockets.h"
#include "together/protocol.h"

namespace quillmere {

namespace {

// One read takes at most this much; what has not been read waits in the
// socket, so a peer that floods us costs no more than this at a time.
constexpr std::size_t READ_SIZE = 16384;
constexpr char LINE_END = '\n';

// Bytes before the start are spent; they go once they are the larger part.
void compact(std::string& bytes, std::size_t& start) {
  if (start == bytes.size()) {
    bytes.clear();
    start = 0;
  } else if (start > bytes.size() / 2) {
    bytes.erase(0, start);
    start = 0;
  }
}

}  // namespace

Connection::Connection(int socket, std::size_t queue_bound) : socket_(socket), queue_bound_(queue_bound) {}

Connection::~Connection() { close_socket(socket_); }

void Connection::end_with(End why) {
  if (end_ == End::open) end_ = why;
}

bool Connection::receive() {
  if (over()) return false;
  compact(in_, in_start_);
  // Read aside, so that a connection keeps no more than what it was sent.
  char bytes[READ_SIZE];
  const long got = receive_some(socket_, bytes, READ_SIZE);
  if (got > 0) in_.append(bytes, static_cast<std::size_t>(got));
  if (got == 0) end_with(End::closed);
  if (got == SOCKET_BROKEN) end_with(End::broken);
  // A line that has not ended within the bound never will be read.
  const std::size_t last_end = in_.rfind(LINE_END);
  const std::size_t open_start = last_end == std::string::npos || last_end < in_start_ ? in_start_ : last_end + 1;
  if (in_.size() - open_start >= wire::LONGEST_LINE) end_with(End::line_too_long);
  return !over();
}

bool Connection::next_line(std::string& line) {
  const std::size_t line_end = in_.find(LINE_END, in_start_);
  if (line_end == std::string::npos) return false;
  if (line_end - in_start_ + 1 > wire::LONGEST_LINE) {
    end_with(End::line_too_long);
    return false;
  }
  line.assign(in_, in_start_, line_end - in_start_);
  in_start_ = line_end + 1;
  return true;
}

bool Connection::queue(std::string_view line) {
  if (queued() + line.size() + 1 > queue_bound_) return false;
  compact(out_, out_start_);
  out_ += line;
  out_ += LINE_END;
  return true;
}

bool Connection::send() {
  while (has_output() && !broken()) {
    const long sent = send_some(socket_, out_.data() + out_start_, queued());
    if (sent == SOCKET_WOULD_BLOCK) break;
    if (sent < 0) {
      end_with(End::broken);
    } else if (sent > 0) {
      out_start_ += static_cast<std::size_t>(sent);
      line_begun_ = out_[out_start_ - 1] != LINE_END;
    }
  }
  compact(out_, out_start_);
  return !broken();
}

void Connection::drop_queue() {
  const std::size_t keep_end = line_begun_ ? out_.find(LINE_END, out_start_) + 1 : out_start_;
  out_.resize(keep_end);
  compact(out_, out_start_);
}

}  // namespace quillmere
