// One end of a connection between a host and a joined program: its socket,
// the bytes that came in and do not make a whole line yet, and the lines
// that are to go out and the other end has not taken, up to a bound. It
// never waits: a slow or stalled other end fills the queue, and the owner
// decides what then (the host drops it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmere {

class Connection {
 public:
  // Takes over the socket, which must not block.
  Connection(int socket, std::size_t queue_bound);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int socket() const { return socket_; }

  // Reads what has come in, once. False once the connection is over: the
  // other end closed it or it broke, or it sent a line longer than the
  // protocol allows (end() then says which).
  bool receive();
  // The next whole line that came in, without its line feed; false when
  // none is complete, or when the line is too long (the connection is then
  // over).
  bool next_line(std::string& line);

  // Queues a line and its line feed. False, queueing nothing, when the
  // queue would pass its bound.
  bool queue(std::string_view line);
  // Sends as much of the queue as the other end takes now, also after the
  // reading side is over; false once the connection broke.
  bool send();
  bool has_output() const { return out_start_ < out_.size(); }
  std::size_t queued() const { return out_.size() - out_start_; }
  // Gives up what is queued but the rest of a line already begun, so that
  // a line queued next is whole and read next.
  void drop_queue();

  enum class End { open, closed, broken, line_too_long };
  // Why the connection is over; open while it is not.
  End end() const { return end_; }
  bool over() const { return end_ != End::open; }
  bool broken() const { return end_ == End::broken; }

 private:
  void end_with(End why);

  int socket_;
  std::size_t queue_bound_;
  std::string in_;
  std::size_t in_start_ = 0;
  std::string out_;
  std::size_t out_start_ = 0;
  bool line_begun_ = false;  // the other end has part of the line at out_start_
  End end_ = End::open;
};

}  // namespace quillmere
