// The subcommands of quillmere-tool. Each takes the whole argv, its options
// starting at argv[2], and returns the exit status.
#pragma once

namespace quillmere {

int perft_command(int argc, char** argv);
int analyse_command(int argc, char** argv);
int selfplay_command(int argc, char** argv);
int bench_command(int argc, char** argv);
int keys_command(int argc, char** argv);
int match_command(int argc, char** argv);

}  // namespace quillmere
