// quillmere-tool: the companion command line tool. Each subcommand is one
// row of the first table below, each option of its own one row of the second.
#include <cstdio>
#include <cstring>
#include <optional>

#include "commands.h"
#include "console_ui/program_options.h"

namespace {

// One subcommand: the name matched against argv[1], the usage line shown in help, and the function
// that is given the whole argv.
struct Subcommand {
  const char* name;
  const char* synopsis;
  int (*run)(int argc, char** argv);
};

constexpr Subcommand SUBCOMMANDS[] = {
    {"perft", "perft [--position P] --depth D", quillmere::perft_command},
    {"analyse", "analyse [--position P] (--level L | --player P)", quillmere::analyse_command},
    {"selfplay", "selfplay [--position P] (--levels a,b,c | --player P) [--max-moves N]",
     quillmere::selfplay_command},
    {"bench", "bench [--level L | --player P]", quillmere::bench_command},
    {"keys", "keys FILE", quillmere::keys_command},
    {"match", "match --players A,B [--games N] [--seed S] [--jobs J] [--clock wall|processor] [--openings random|start]",
     quillmere::match_command},
};

// Declared ahead because OPTIONS names it, while its body needs COMMAND_LINE, which in turn names
// OPTIONS.
std::optional<int> print_help();

std::optional<int> print_version() {
  std::printf("quillmere-tool %s\n", QUILLMERE_VERSION);
  return 0;
}

constexpr quillmere::ProgramOption OPTIONS[] = {
    {"-h", "--help", "this text", print_help},
    {"-V", "--version", "the version", print_version},
};

// Writes every subcommand's synopsis into the usage text that print_usage produces.
void print_subcommands(std::FILE* out) {
  for (const Subcommand& subcommand : SUBCOMMANDS)
    std::fprintf(out, "  quillmere-tool %s\n", subcommand.synopsis);
}

constexpr quillmere::ProgramOptions COMMAND_LINE = {
    "quillmere-tool", "quillmere-tool <subcommand> [options] | quillmere-tool [option]", OPTIONS,
    print_subcommands};

std::optional<int> print_help() {
  quillmere::print_usage(COMMAND_LINE, stdout);
  return 0;
}

// Prints the usage on standard error and returns USAGE_STATUS, for a missing, unknown or misplaced
// argument.
int usage() {
  quillmere::print_usage(COMMAND_LINE, stderr);
  return quillmere::USAGE_STATUS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  // A first argument that starts with '-' is a program option such as --version. When
  // apply_options yields no status, the usage is shown instead.
  if (argv[1][0] == '-') {
    if (const std::optional<int> status = quillmere::apply_options(COMMAND_LINE, argc, argv))
      return *status;
    return usage();
  }
  for (const Subcommand& subcommand : SUBCOMMANDS) {
    if (std::strcmp(argv[1], subcommand.name) != 0) continue;
    // "quillmere-tool match --help" and the like: the subcommand's one line.
    const quillmere::ProgramOption* option = argc == 3 ? quillmere::named_by(COMMAND_LINE, argv[2]) : nullptr;
    // Comparing the function pointer catches whichever name of the help option named_by matched,
    // so both -h and --help work. Any other option, or any further argument, goes to the
    // subcommand itself.
    if (option && option->apply == print_help) {
      std::printf("usage: quillmere-tool %s\n", subcommand.synopsis);
      return 0;
    }
    // The subcommand sees the whole argv and reads its own options from argv[2] on.
    return subcommand.run(argc, argv);
  }
  // Also reached for an empty argv[1], which matches no name.
  std::fprintf(stderr, "quillmere-tool: unknown subcommand '%s'\n", argv[1]);
  return usage();
}
