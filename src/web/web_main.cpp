// The game in a web page: the terminal game's program on the web page's
// host. The page keeps the state directory in the browser's storage and
// passes --resume when it holds kept games, so that a reload goes on with the
// game changed last that is not over; without one to go on with, a new game
// begins and is kept, as in the terminal without --resume.
#include <cstring>
#include <string>

#include "console_ui/program.h"
#include "platform/web_host.h"
#include "record/game_keeper.h"
#include "record/record_commands.h"

namespace {

constexpr const char* RESUME = "--resume";

void run_resumed_game() {
  quillmere::start_run();
  quillmere::resume_kept_game();
  quillmere::play_until_esc();
}

void run_new_game() {
  quillmere::keep_new_game();
  quillmere::run_game();
}

}  // namespace

int main(int argc, char** argv) {
  quillmere::install_record_commands();
  const bool resumed = argc > 1 && std::strcmp(argv[1], RESUME) == 0 && quillmere::take_up_kept_game(0).empty();
  quillmere::run_in_page(resumed ? run_resumed_game : run_new_game, run_new_game, quillmere::game_layout());
}
