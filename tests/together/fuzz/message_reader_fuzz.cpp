// libFuzzer target: arbitrary bytes from a peer, as a connection reads them
// from a real socket, split into lines and read as a host's and as a
// joined program's messages. A line a reader takes must be written back as
// a line that it takes again, to the same message; a line the protocol does
// not allow must be refused, never taken.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "together/connection.h"
#include "together/protocol.h"

namespace {

using namespace quillmere;

void fail(const char* what, const std::string& line) {
  std::fprintf(stderr, "%s: \"%s\"\n", what, line.c_str());
  std::abort();
}

template <typename Message, typename Reader>
void check_line(const std::string& line, Reader reader) {
  Message message;
  if (!reader(line, message).empty()) return;
  if (line.size() >= wire::LONGEST_LINE) fail("a line too long was taken", line);
  const std::string written = wire::message_line(message);
  Message again;
  if (!reader(written, again).empty()) fail("a written line was refused", written);
  if (wire::message_line(again) != written || again.index() != message.index())
    fail("a written line was read as another message", written);
}

int sockets[2] = {-1, -1};
constexpr std::size_t LONGEST_INPUT = 16384;  // a connection's one read

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, sockets) != 0) {
    std::perror("socketpair");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One send and one read take the whole input; a longer one is no case.
  if (size > LONGEST_INPUT) return 0;
  if (size > 0 && send(sockets[1], data, size, MSG_DONTWAIT) != static_cast<ssize_t>(size)) {
    std::perror("send");
    std::abort();
  }
  {
    Connection connection(dup(sockets[0]), wire::LONGEST_LINE);
    connection.receive();
    std::string line;
    while (connection.next_line(line)) {
      check_line<wire::HostMessage>(
          line, [](std::string_view l, wire::HostMessage& m) { return wire::read_host_message(l, m); });
      check_line<wire::GuestMessage>(
          line, [](std::string_view l, wire::GuestMessage& m) { return wire::read_guest_message(l, m); });
    }
  }
  // Nothing is left for the next input.
  char rest[4096];
  while (recv(sockets[0], rest, sizeof rest, MSG_DONTWAIT) > 0) continue;
  return 0;
}
