// quillmere: the game in a real terminal.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console_ui/program.h"
#include "platform/host.h"
#include "platform/terminal_host.h"

int main() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("quillmere: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  quillmere::TerminalHost terminal;
  std::string error;
  if (!terminal.start(error)) {
    std::fprintf(stderr, "quillmere: %s\n", error.c_str());
    return 1;
  }
  quillmere::install_host(terminal);
  quillmere::run_game();
  quillmere::uninstall_host();
  terminal.finish();
  return 0;
}
