// The tool's benchmark in a web page (scripts/web-bench.sh): the suite of
// quillmere-tool bench searched by the page's own search, asyncify and all,
// with the page's host installed, so that the search gives the browser its
// turns as it does in a game. The page passes the tool's arguments
// ("bench --level L") and reads the lines it prints.
#include <cstdio>

#include "commands.h"
#include "platform/web_host.h"

namespace {

int argument_count;
char** arguments;

void bench() {
  quillmere::bench_command(argument_count, arguments);
  std::printf("bench finished\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  argument_count = argc;
  arguments = argv;
  const quillmere::TerminalLayout no_rows = {"Quillmere bench", 0, 0, nullptr, 0, {}};
  quillmere::run_in_page(bench, bench, no_rows);
}
