// quillmere-tool: the companion command line tool. Each subcommand is one
// row of the table below.
#include <cstdio>
#include <cstring>

#include "commands.h"

namespace {

struct Subcommand {
  const char* name;
  const char* synopsis;
  int (*run)(int argc, char** argv);
};

constexpr Subcommand SUBCOMMANDS[] = {
    {"perft", "perft [--position P] --depth D", quillmere::perft_command},
    {"analyse", "analyse [--position P] --level L", quillmere::analyse_command},
    {"selfplay", "selfplay [--position P] --levels a,b,c [--max-moves N]",
     quillmere::selfplay_command},
    {"bench", "bench [--level L]", quillmere::bench_command},
    {"keys", "keys FILE", quillmere::keys_command},
};

int usage() {
  std::fprintf(stderr, "usage: quillmere-tool <subcommand> [options]\n");
  for (const Subcommand& subcommand : SUBCOMMANDS)
    std::fprintf(stderr, "  quillmere-tool %s\n", subcommand.synopsis);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const Subcommand& subcommand : SUBCOMMANDS)
    if (std::strcmp(argv[1], subcommand.name) == 0) return subcommand.run(argc, argv);
  std::fprintf(stderr, "quillmere-tool: unknown subcommand '%s'\n", argv[1]);
  return usage();
}
