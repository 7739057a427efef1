// A peer for the tests that run it as another user: connects to the socket
// at PATH, sends the greeting and each LINE, and prints the lines it is
// sent, at most COUNT, until the connection ends or five seconds pass; or
// "connect: REASON" when it cannot connect.
//   link_probe PATH COUNT LINE...
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: link_probe PATH COUNT LINE...\n");
    return 2;
  }
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::printf("connect: %s\n", std::strerror(errno));
    return 0;
  }
  std::string out = "quillmere protocol 1\n";
  for (int i = 3; i < argc; ++i) out += std::string(argv[i]) + '\n';
  // A room that refuses us may have closed before this, having said why.
  send(socket, out.data(), out.size(), MSG_NOSIGNAL);
  int left = std::atoi(argv[2]);
  std::string in;
  pollfd waited{socket, POLLIN, 0};
  while (left > 0 && poll(&waited, 1, 5000) > 0) {
    char buffer[4096];
    const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    in.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; left > 0 && (end = in.find('\n')) != std::string::npos; --left) {
      std::printf("%s\n", in.substr(0, end).c_str());
      in.erase(0, end + 1);
    }
  }
  return 0;
}
