// quillmere: the game in a real terminal, kept among the kept games as it is
// played. Its options are the rows of the table below: --seats sets a new
// game's seats, --games lists the kept games and --resume goes on with one;
// --host, --join and --watch play the game together with other terminals
// (together_options.h); --help and --version let it be learnt and identified
// from a shell without taking the terminal over. Every option is checked
// before the terminal is taken over.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_ui/command_table.h"
#include "console_ui/computer_seat.h"
#include "console_ui/program.h"
#include "console_ui/program_options.h"
#include "console_ui/settings.h"
#include "game/together_options.h"
#include "platform/terminal_host.h"
#include "record/game_keeper.h"
#include "record/kept_game_text.h"
#include "record/record_commands.h"

namespace {

// --help prints this before the key legend, and NOTES after it.
constexpr const char ABOUT[] =
    "Quillmere is a board game for three players in a text terminal. The players\n"
    "s, o and x share a hexagon of 61 cells and start with two pieces each on its\n"
    "corners. On a turn a player clones a piece onto an empty neighbouring cell or\n"
    "jumps it to an empty cell two away, and every piece of the other two players\n"
    "touching the destination changes to the mover. A player without a move\n"
    "passes; when no one can move the game is over, and the most pieces win. Any\n"
    "seat can be played by a person or by the computer, at a level from 1 to 16\n"
    "(10 excepted): the depth of its search. With --opponent=strong Space gives the\n"
    "seat to a stronger player instead, and the level is its time a move, from\n"
    "0.2 s at level 1 to 30 s at level 16. --seats chooses the seats at the start:\n"
    "--seats you,6,strong:3 plays s yourself against the level search at level 6\n"
    "for o and the strong player at level 3 for x.\n"
    "\n"
    "Keys:\n";

// The sizes are the screen layout's: the picture's rows, the legend's last.
constexpr const char NOTES[] =
    "\n"
    "The game needs a terminal of at least 80 columns and 13 rows. With 14 rows the\n"
    "row below the board tells the seats, the computer's thinking, what the last\n"
    "key did or why it was refused, and the counts; with 24 it also shows these\n"
    "keys. Ctrl-T marks where a chosen piece can go and the last move. NO_COLOR set\n"
    "and not empty turns colours off; QUILLMERE_SOUND=off, bell or tones chooses\n"
    "how the tones sound. Games are saved (F2) and loaded (F3) as plain-text\n"
    "records. Every game is kept as it is played, in a file of its own in\n"
    "$XDG_STATE_HOME/quillmere (~/.local/state/quillmere by default), however the\n"
    "program ends: quillmere --games lists the kept games, and quillmere --resume\n"
    "goes on with the last one left unfinished, --resume N with the Nth.\n"
    "quillmere --host opens the game to this user's other terminals (with --group G\n"
    "to the members of G too): quillmere --join NAME plays a seat there and --watch\n"
    "NAME watches; from another machine, ssh -t HOST quillmere --join NAME.\n"
    "More in quillmere(6); quillmere-tool analyses positions from the command line.\n";

// resume_number has already taken up the kept game while the options were read, so here the run
// starts and the game is only resumed.
void run_resumed_game() {
  quillmere::start_run();
  quillmere::resume_kept_game();
  quillmere::play_until_esc();
}

// The seats that --seats gives the new game; by default all persons'.
struct Seat {
  std::uint8_t level;
  quillmere::PlayerKind kind;
};
// Without --seats these keep their zero-initialised values, and run_new_game copies them to every
// seat.
Seat chosen_seats[quillmere::PLAYERS];
// Lets main refuse --seats when it comes together with --resume.
bool seats_chosen = false;

// After start_run, each seat's level and kind are copied into the run's tables before play begins.
void run_new_game() {
  quillmere::start_run();
  for (int player = 0; player < quillmere::PLAYERS; ++player) {
    quillmere::level_of[player] = chosen_seats[player].level;
    quillmere::kind_of[player] = chosen_seats[player].kind;
  }
  quillmere::play_until_esc();
}

// The game that the terminal shows: a new one unless an option says so.
void (*game)() = run_new_game;

// Declared ahead because OPTIONS names them, while their bodies use COMMAND_LINE, which is built
// from OPTIONS.
std::optional<int> print_help();
std::optional<int> choose_seats(const char* seats);

std::optional<int> print_version() {
  std::printf("quillmere %s\n", QUILLMERE_VERSION);
  return 0;
}

// Returning nothing lets option reading go on; main later passes to start_together whether the
// strong kind was chosen.
std::optional<int> choose_strong_opponent() {
  quillmere::selected_kind = quillmere::PlayerKind::STRONG;
  return std::nullopt;
}

// Refused before the terminal is taken over, never half-loaded.
std::optional<int> resume_number(int number) {
  const std::string error = quillmere::take_up_kept_game(number);
  if (!error.empty()) {
    std::fprintf(stderr, "quillmere: %s\n", error.c_str());
    return quillmere::REFUSED_STATUS;
  }
  // Only switches which game main will run; the terminal is taken over later.
  game = run_resumed_game;
  return std::nullopt;
}

std::optional<int> resume_latest() { return resume_number(0); }

std::optional<int> list_games() {
  std::vector<std::string> lines;
  const std::string error = quillmere::list_kept_games(lines);
  if (!error.empty()) {
    std::fprintf(stderr, "quillmere: %s\n", error.c_str());
    return quillmere::REFUSED_STATUS;
  }
  // An empty list is not an error: one line is printed and the exit status is still 0.
  if (lines.empty()) std::printf("no kept games\n");
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  return 0;
}

// Each handler returns a status to exit with, or nothing so option reading goes on. --resume and
// --host each have one handler for use alone and another for when an argument follows.
constexpr quillmere::ProgramOption OPTIONS[] = {
    {"-h", "--help", "what the game is, and its keys", print_help},
    {"-V", "--version", "the version", print_version},
    {nullptr, "--seats", "seats of s, o, x: you, a level or strong:LEVEL", nullptr, nullptr, nullptr,
     "S,O,X", choose_seats},
    {nullptr, "--games", "list the kept games, the last played first", list_games},
    {nullptr, "--resume", "go on with the last game left unfinished, or the Nth", resume_latest, "N",
     resume_number},
    {nullptr, "--opponent=strong", "Space gives a seat to the strong player", choose_strong_opponent},
    {nullptr, "--host", "open the game to other terminals, named NAME or the login", quillmere::host_under_login,
     nullptr, nullptr, "NAME", quillmere::host_named},
    {nullptr, "--join", "play a seat of the game that another terminal hosts", nullptr, nullptr, nullptr, "NAME",
     quillmere::join_named},
    {nullptr, "--watch", "watch the game that another terminal hosts", nullptr, nullptr, nullptr, "NAME",
     quillmere::watch_named},
    {nullptr, "--seat", "the seat to host or join: s, o or x", nullptr, nullptr, nullptr, "S",
     quillmere::seat_named},
    {nullptr, "--group", "let the members of GROUP join the hosted game too", nullptr, nullptr, nullptr, "GROUP",
     quillmere::group_named_for_room},
    {nullptr, "--rooms", "list the games open to this user", quillmere::print_open_rooms},
};

constexpr quillmere::ProgramOptions COMMAND_LINE = {"quillmere", "quillmere [option]", OPTIONS};

// Three seats, comma-separated, each read as a kept game reads a seat.
std::optional<int> choose_seats(const char* seats) {
  std::string_view rest = seats;
  for (int player = 0; player < quillmere::PLAYERS; ++player) {
    // Each seat but the last must end at a comma and the last must have none, so two seats, or
    // four, are refused.
    const std::size_t comma = rest.find(',');
    const bool last = player == quillmere::PLAYERS - 1;
    Seat& seat = chosen_seats[player];
    if ((comma == std::string_view::npos) != last ||
        !quillmere::read_seat_text(rest.substr(0, comma), seat.level, seat.kind)) {
      std::fprintf(stderr,
                   "quillmere: bad seats '%s': three, for s, o and x, each you, a level from 1 to 16\n"
                   "but 10, or strong: with such a level, as in --seats you,6,strong:3\n",
                   seats);
      quillmere::print_usage(COMMAND_LINE, stderr);
      return quillmere::USAGE_STATUS;
    }
    // The last seat uses up the rest; the others drop through their comma, so "you,6,strong:3"
    // leaves "6,strong:3" and then "strong:3".
    rest.remove_prefix(last ? rest.size() : comma + 1);
  }
  // Set only once all three seats have been read.
  seats_chosen = true;
  return std::nullopt;
}

// Prints the usage, ABOUT, the key legend and NOTES, in that order, then exits with status 0.
std::optional<int> print_help() {
  quillmere::print_usage(COMMAND_LINE, stdout);
  std::fputs("\n", stdout);
  std::fputs(ABOUT, stdout);
  for (const std::string& line : quillmere::legend_lines()) std::printf("%s\n", line.c_str());
  std::fputs(NOTES, stdout);
  return 0;
}

}  // namespace

// apply_options gives a status when an option ends the program (help, version, the game list or a
// refusal) and nothing when the game is to run.
int main(int argc, char** argv) {
  if (const std::optional<int> status = quillmere::apply_options(COMMAND_LINE, argc, argv))
    return *status;
  // --resume is the only option that switches game to run_resumed_game, so this catches both
  // options together in either order.
  if (seats_chosen && game == run_resumed_game) {
    std::fprintf(stderr, "quillmere: --seats is for a new game; --resume goes on with the seats it kept\n");
    return quillmere::USAGE_STATUS;
  }
  // start_together gets whether the game is resumed, whether the strong kind was chosen and
  // whether seats were chosen; a status from it ends the program before the terminal is taken
  // over.
  const quillmere::OtherChoices others = {game == run_resumed_game,
                                          quillmere::selected_kind == quillmere::PlayerKind::STRONG, seats_chosen};
  if (const std::optional<int> status = quillmere::start_together(others)) return *status;
  quillmere::install_record_commands();
  // The host keeps a game played together; a joined program keeps none.
  if (game != run_resumed_game && !quillmere::joined_to_a_room()) quillmere::keep_new_game();
  // game_to_play receives the chosen runner, and end_together turns run_in_terminal's result into
  // main's exit status.
  return quillmere::end_together(
      quillmere::run_in_terminal("quillmere", quillmere::game_to_play(game), quillmere::game_layout()));
}
