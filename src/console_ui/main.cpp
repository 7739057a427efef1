// quillmere: the game in a real terminal.
#include "console_ui/program.h"
#include "platform/terminal_host.h"

int main() { return quillmere::run_in_terminal("quillmere", quillmere::run_game); }
