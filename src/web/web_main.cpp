// The game in a web page: the terminal game's program on the web page's
// host. The page keeps the state directory in the browser's storage and
// passes --resume when it holds a kept game, so that a reload goes on where
// the game stood; a kept game that cannot be taken up is named on the page,
// and a new game begins and is kept instead, as in the terminal without
// --resume.
#include <cstring>
#include <string>

#include "console_ui/command_table.h"
#include "console_ui/info_line.h"
#include "console_ui/program.h"
#include "console_ui/screen_layout.h"
#include "platform/web_host.h"
#include "record/game_session.h"
#include "record/record_commands.h"

namespace {

constexpr const char* RESUME = "--resume";

void run_resumed_game() {
  quillmere::start_run();
  quillmere::resume_session();
  quillmere::play_until_esc();
}

}  // namespace

int main(int argc, char** argv) {
  quillmere::install_record_commands();
  void (*first)() = quillmere::run_game;
  if (argc > 1 && std::strcmp(argv[1], RESUME) == 0) {
    const std::string error = quillmere::read_session_file();
    if (error.empty())
      first = run_resumed_game;
    else
      quillmere::show_page_notice(("The kept game cannot be taken up (" + error + "); a new game begins.").c_str());
  }
  quillmere::keep_session_file();
  const quillmere::TerminalLayout layout = {
      "Quillmere",          quillmere::PICTURE_ROWS,       quillmere::INFO_ROW,
      quillmere::compose_info_line, quillmere::LEGEND_FIRST_ROW, quillmere::legend_lines()};
  quillmere::run_in_page(first, quillmere::run_game, layout);
}
