// Saving and loading as commands of the game console: its command table
// names F2 and F3, and this connects them to save_game and load_game.
// Whoever puts the whole game together calls it before the game runs.
#pragma once

namespace quillmere {

void install_record_commands();

}  // namespace quillmere
