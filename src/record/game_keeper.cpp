#include "record/game_keeper.h"

#include <cerrno>

#include "console_ui/display.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/settings.h"
#include "engine/engine_kept.h"
#include "engine/moves.h"
#include "engine/position.h"
#include "engine/position_string.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/state_directory.h"
#include "record/kept_games.h"

namespace quillmere {

namespace {

constexpr int NAME_TRIES = 16;

struct Keeper {
  StateDirectory directory;
  std::string name;       // of the game's file; empty until it has one
  int lock = -1;          // on that file
  std::string written;    // what the file holds
  bool started = false;   // the game in play has been seen
  std::string unchanged;  // a new game's board, moves and seats as it started
  bool failing = false;   // the last write failed, and the player was told
  bool finished = false;  // the game stood at its end when last written
} keeper;

KeptGameFile taken_up;  // by --resume

// The position at move 0, found by taking the played moves back on the
// engine alone: nothing is drawn and the game is left exactly as it was.
std::string start_position() {
  const EngineKept kept;
  for (int index = move_number; index-- > 0;)
    unmake_played_move({history_from[index], history_to[index], history_mask_next[index], history_mask_prev[index]});
  return position_string();
}

}  // namespace

const KeptGame& game_in_play() {
  static KeptGame game;
  game.start = start_position();
  game.line_length = 0;
  while (game.line_length < MAX_MOVES && history_to[game.line_length] != HISTORY_END) {
    game.from[game.line_length] = history_from[game.line_length];
    game.to[game.line_length] = history_to[game.line_length];
    ++game.line_length;
  }
  game.move_number = move_number;
  for (int player = 0; player < PLAYERS; ++player) {
    game.level_of[player] = level_of[player];
    game.kind_of[player] = kind_of[player];
  }
  game.kinds_kept = true;
  for (std::size_t row = 0; row < std::size(SETTINGS); ++row) game.settings[row] = SETTINGS[row].get();
  game.cursor_cell = cursor_cell;
  return game;
}

namespace {

// Told once, until keeping works again.
void not_kept(const std::string& path, const std::string& reason) {
  if (keeper.failing) return;
  keeper.failing = true;
  note_file_outcome("game not kept: ", path.c_str(), ((path.empty() ? "" : ": ") + reason).c_str());
}

// A name that no file of the directory has: the name of a new game of this
// process, or, should a file have it, the same with a number; "" if even
// those are taken.
std::string free_name(int directory) {
  const std::string name = new_kept_game_name();
  for (int tries = 0; tries < NAME_TRIES; ++tries) {
    const std::string tried = tries == 0 ? name : name + "-" + std::to_string(tries + 1);
    const int handle = file_open_read_in(directory, tried.c_str());
    if (handle >= 0) file_close(handle);
    if (handle < 0 && file_error() == ENOENT) return tried;
  }
  return "";
}

// Writes the file whole, flushed, and holds it locked; a directory that was
// removed is made again.
void write_kept_game(const std::string& text) {
  bool made_again = false;
  if (state_directory_removed(keeper.directory)) {
    close_state_directory(keeper.directory);
    made_again = true;
  }
  if (keeper.directory.descriptor < 0) {
    keeper.directory = open_state_directory(true);
    if (keeper.directory.descriptor < 0) {
      not_kept(keeper.directory.path, state_problem_words(keeper.directory));
      return;
    }
  }
  const int directory = keeper.directory.descriptor;
  if (keeper.name.empty() && (keeper.name = free_name(directory)).empty()) return not_kept("", "no free name");
  const int handle = file_open_write_in(directory, keeper.name.c_str());
  if (handle < 0) return not_kept("", error_text(file_error()));
  if (file_write(handle, text.data(), static_cast<int>(text.size())) != static_cast<int>(text.size())) {
    const std::string reason = error_text(file_error());
    file_abandon(handle);
    return not_kept("", reason);
  }
  const int lock = file_close_locked(handle);
  if (lock < 0) return not_kept("", error_text(file_error()));
  file_unlock(keeper.lock);
  keeper.lock = lock;
  keeper.written = text;
  if (made_again)
    note_file_outcome("game kept: ", keeper.directory.path.c_str(), " made again");
  else if (keeper.failing)
    note_file_outcome("game kept again", "", "");
  keeper.failing = false;
  // A game that has just finished may push an older one out.
  if (game_over() && !keeper.finished) remove_old_finished_games(directory);
  keeper.finished = game_over();
}

void keep(bool ending) {
  const std::string text = kept_game_text(game_in_play());
  const std::string_view lasting = without_cursor(text);
  if (!keeper.started) {
    keeper.started = true;
    if (keeper.name.empty()) keeper.unchanged = game_part(text);
  }
  // A new game is kept from the first change of its board, moves or seats;
  // its settings and cursor alone make no game worth a file.
  if (keeper.name.empty() && game_part(text) == keeper.unchanged) return;
  // A move of the cursor alone waits for the next change or the end.
  if (lasting == without_cursor(keeper.written) && (!ending || text == keeper.written)) return;
  write_kept_game(text);
}

// Lets go of the game kept so far, if any.
void start_keeping() {
  file_unlock(keeper.lock);
  close_state_directory(keeper.directory);
  keeper = {};
}

// At a new game (Ctrl-N) the game in play is kept as it stands at its end,
// and the new one gets a file of its own.
void keep_at(GameMoment moment) {
  keep(moment != GameMoment::STANDS_STILL);
  if (moment == GameMoment::NEW_GAME) keep_new_game();
}

// Holds the kept game and reads it again, as it may have changed since it
// was listed, and keeps it from then on: "" when it is taken up, else why
// not, to follow its name.
std::string hold(const StateDirectory& directory, KeptGameFile& file) {
  if (!file.problem.empty()) return ": " + file.problem;
  const int lock = file_lock_in(directory.descriptor, file.name.c_str(), true);
  if (lock < 0) return " is in play in another terminal";
  const std::string problem = read_kept_game(directory.descriptor, file.name.c_str(), file.game);
  if (!problem.empty()) {
    file_unlock(lock);
    return ": " + problem;
  }
  keeper.directory = directory;
  keeper.name = file.name;
  keeper.lock = lock;
  taken_up = std::move(file);
  return "";
}

}  // namespace

void keep_new_game() {
  start_keeping();
  watch_game(keep_at);
}

std::string take_up_kept_game(int number) {
  start_keeping();
  StateDirectory directory = open_state_directory(false);
  if (directory.problem == StateProblem::MISSING) return "no game to resume";
  if (directory.descriptor < 0) return state_problem_text(directory);
  std::vector<KeptGameFile> files = kept_games_in(directory.descriptor);
  std::string refusal;
  if (number <= 0) {
    for (KeptGameFile& file : files)
      if (file.problem.empty() && !file.game.finished && !file.held && hold(directory, file).empty()) return "";
    refusal = files.empty() ? "no game to resume"
                            : "no unfinished game to resume that no running game holds; quillmere --games lists them";
  } else if (static_cast<std::size_t>(number) > files.size()) {
    refusal = "no kept game " + std::to_string(number) + "; quillmere --games lists them";
  } else {
    KeptGameFile& file = files[static_cast<std::size_t>(number) - 1];
    const std::string called = "game " + std::to_string(number) + " (" + file.name + ")";
    const std::string why_not = hold(directory, file);
    if (why_not.empty()) return "";
    refusal = called + why_not;
  }
  close_state_directory(directory);
  return refusal;
}

void resume_kept_game() {
  const KeptGame& game = taken_up.game;
  redraw_on_change = 0;
  set_up_position(game.start);
  set_text_colour(LIGHT_GREY);  // as the run starts: the screen is cleared in it
  draw_screen();
  // The seats first, so that the log marks the moves of computer seats as
  // playing them shows them.
  for (int player = 0; player < PLAYERS; ++player) {
    level_of[player] = game.level_of[player];
    kind_of[player] = game.kinds_kept ? game.kind_of[player] : selected_kind;
  }
  for (int index = 0; index < game.line_length; ++index) {
    move_from = game.from[index];
    move_to = game.to[index];
    commit_move();
  }
  while (move_number > game.move_number) take_back_move();
  for (std::size_t row = 0; row < std::size(SETTINGS); ++row) SETTINGS[row].set(game.settings[row]);
  cursor_cell = game.cursor_cell;
  keeper.written = kept_game_text(game_in_play());
  keeper.started = true;
  keeper.finished = game_over();
  watch_game(keep_at);
  note_file_outcome("resumed the game of ", "", kept_game_summary(taken_up).c_str());
}

std::string list_kept_games(std::vector<std::string>& lines) {
  StateDirectory directory = open_state_directory(false);
  if (directory.problem == StateProblem::MISSING) return "";
  if (directory.descriptor < 0) return state_problem_text(directory);
  const std::vector<KeptGameFile> files = kept_games_in(directory.descriptor);
  close_state_directory(directory);
  for (std::size_t index = 0; index < files.size(); ++index)
    lines.push_back(kept_game_line(static_cast<int>(index) + 1, files[index]));
  return "";
}

}  // namespace quillmere
