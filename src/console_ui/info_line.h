// The information line: one row below the picture, shown by the terminal
// front end, that tells what the game knows and the picture does not say in
// words. In order of importance, where the row runs out of room:
//   - for a few seconds, what a save or a load did, or whether the game is
//     kept (it stands first);
//   - the seats: person or computer and its level, and the level Space gives;
//     at the end, as they played;
//   - while the computer thinks: seconds, deepest depth finished, nodes/s;
//   - at the end: who won, with the counts ("GAME OVER - o wins with 29; ...");
//     before it, to a person who has no move: "no move: Enter passes";
//   - for a few seconds or until the next key, what the last key did, or why
//     it was refused;
//   - the piece counts with their glyphs, while the game goes on.
// The game notes what happens; the front end asks for the row whenever it
// shows the screen, giving the time, which the game itself does not keep,
// and the row's width, which is the terminal's. Until a run has started the
// row is blank.
#pragma once

#include <cstdint>
#include <string>

#include "engine/board.h"
#include "platform/console.h"

namespace quillmere {

// How long an outcome stays: that of a key until the next key, if it comes
// first; that of a file whatever keys come.
inline constexpr std::uint64_t OUTCOME_SHOWN_MS = 3000;

// The outcome of the command just carried out ("tone 100 ms"), printf-style.
void note_outcome(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What a save, a load or the keeping of the game did, with a path (which
// may be empty) that the short form cuts from its start. It outranks every
// other item while it shows.
void note_file_outcome(const char* before, const char* path, const char* after);
// A key was read: the outcome of a key shown so far has been seen.
void forget_outcome();

// Around the computer's search: meanwhile its progress is shown as the
// computer's door tells it.
void start_thinking_report();
void end_thinking_report();

// The row of width cells (at least SCREEN_COLUMNS) at the given time
// (milliseconds, any steady origin): glyphs in the players' colours, the
// rest in the quiet colours of the key legend, blank after the text.
void compose_info_line(std::uint64_t now_ms, int width, ScreenCell* line);

// The row that stays below the final picture when the run has ended: the
// result of a game that is over ("GAME OVER - o wins with 29; s 15, x 17");
// false, and nothing composed, for a game that is not.
bool compose_last_info_line(int width, ScreenCell* line);


// A game played together names its seats by who plays them ("alice",
// "bob (away)", "computer 6 for bob"), tells whose turn it is after them,
// and on a joined terminal, where Space is not to be had, leaves out the
// level it gives.
struct SeatNames {
  std::string full[PLAYERS], brief[PLAYERS];
  std::string turn;  // "bob's move", "waiting for bob"; may be empty
  bool space_gives = true;
};
// nullptr: a person's seat is "you", a computer's its level.
void name_seats_by(void (*names)(SeatNames& names));

// Every note forgotten, for a new run, which has now started.
void reset_info_line();

}  // namespace quillmere
