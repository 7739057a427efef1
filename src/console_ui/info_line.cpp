#include "console_ui/info_line.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "computer/door.h"
#include "console_ui/display.h"
#include "console_ui/history.h"
#include "console_ui/settings.h"
#include "engine/position.h"

namespace quillmere {

namespace {

// The key legend's quiet colour; the outcome of a command, an answer to the
// user, a little brighter.
constexpr std::uint8_t QUIET = DARK_GREY;
constexpr std::uint8_t ANSWER = LIGHT_GREY;

constexpr int SEPARATOR = 2;  // blanks between two items

// A path cut to its last characters, behind this mark, in the short form
// of an outcome: at least the mark and four characters.
constexpr std::size_t SHORTEST_PATH = 7;
constexpr std::size_t PATH_LIMIT = 256;
constexpr char CUT_MARK[] = "...";

constexpr std::uint64_t MS_PER_S = 1000;
constexpr double THOUSAND = 1e3, MILLION = 1e6;

// Room for the longest item, an outcome with its whole path, so that its
// length is known even where the row cannot show all of it.
constexpr int LONGEST_ITEM = 2 * (SCREEN_COLUMNS + 1) + static_cast<int>(PATH_LIMIT);

// The computer's progress keeps one layout while its figures change: the
// line is laid out as if they were this wide (a search of 999 s, depth 99,
// 99.9 million nodes a second), so that no figure's new digit makes another
// item take its short form, or the progress itself.
constexpr int WIDEST_SECONDS = 999;
constexpr int WIDEST_DEPTH = 99;
constexpr char WIDEST_RATE[] = "99.9M";

struct Text {
  ScreenCell cells[LONGEST_ITEM];
  int length = 0;

  void add(const char* text, std::uint8_t colour) {
    for (; *text && length < LONGEST_ITEM; ++text)
      cells[length++] = {static_cast<std::uint8_t>(*text), colour};
  }
  void add_glyph(int player) {
    const char glyph[] = {player_glyph[player], '\0'};
    add(glyph, player_colour[player]);
  }
  void add_number(int number, std::uint8_t colour) {
    char digits[12];
    std::snprintf(digits, sizeof digits, "%d", number);
    add(digits, colour);
  }
};

// An item of the line in its full and its short form, each laid out as at
// least as wide as its room.
struct Item {
  Text full, brief;
  int full_room = 0, brief_room = 0;
  bool empty() const { return full.length == 0; }
};

// What the last command did, until it has been seen.
struct Outcome {
  char before[SCREEN_COLUMNS + 1];
  char path[PATH_LIMIT];
  char after[SCREEN_COLUMNS + 1];
  bool noted;
  bool of_file;  // a save, a load or the keeping of the game
  bool timed;    // shown once: from then on it has its time
  std::uint64_t shown_since_ms;
} outcome;

struct ThinkingReport {
  bool on;
  std::uint8_t piece_count[PLAYERS];
  bool timed;
  std::uint64_t started_ms;
} thinking;

// Until a run has started there is no game to tell of.
bool run_started;

// Once no one can move: no search plays on the position.
bool finished() { return !thinking.on && game_over(); }

void (*seat_namer)(SeatNames& names);

// "s you, o computer 6, x strong 3"; in short "s you, o comp 6, x strong
// 3". Played together, the seats are named by who plays them: "s alice
// (you), o bob, x computer 6 for carol", each in its short form in short. A
// finished game's seats are named as they played, since the end hands them
// back to persons: a computer's by its level.
void write_seats(Item& item, const SeatNames* names) {
  const bool over = finished();
  for (int p = 0; p < PLAYERS; ++p) {
    const int level = over ? seat_played[p].level : level_of[p];
    const PlayerKind kind = over ? seat_played[p].kind : kind_of[p];
    const bool by_name = names != nullptr && !(over && level != PERSON);
    for (Text* text : {&item.full, &item.brief}) {
      if (p > 0) text->add(", ", QUIET);
      text->add_glyph(p);
      if (by_name) {
        text->add(" ", QUIET);
        text->add((text == &item.full ? names->full[p] : names->brief[p]).c_str(), QUIET);
      } else if (level == PERSON) {
        text->add(" you", QUIET);
      } else {
        if (kind == PlayerKind::STRONG)
          text->add(" strong ", QUIET);
        else
          text->add(text == &item.full ? " computer " : " comp ", QUIET);
        text->add_number(level, QUIET);
      }
    }
  }
}

// The seats, whose turn it is when played together ("; bob's move"), and
// the level that Space gives: "...; Space gives 12", in short "...; Space
// 12". The strong player is named where it plays or Space gives it: "Space
// gives strong 12". A joined terminal, where Space is not to be had, leaves
// that out.
void seats(Item& item) {
  SeatNames names;
  if (seat_namer) seat_namer(names);
  write_seats(item, seat_namer ? &names : nullptr);
  if (!names.turn.empty())
    for (Text* text : {&item.full, &item.brief}) {
      text->add("; ", QUIET);
      text->add(names.turn.c_str(), QUIET);
    }
  if (!names.space_gives) return;
  const char* strong = selected_kind == PlayerKind::STRONG ? "strong " : "";
  item.full.add("; Space gives ", QUIET);
  item.full.add(strong, QUIET);
  item.full.add_number(selected_level, QUIET);
  item.brief.add("; Space ", QUIET);
  item.brief.add(strong, QUIET);
  item.brief.add_number(selected_level, QUIET);
}

// "pieces s 15 o 29 x 17", in short "s15 o29 x17", while the game goes on.
// The search plays its moves on the position: while it runs, the counts
// are those it started from.
void counts(Item& item) {
  const std::uint8_t* count = thinking.on ? thinking.piece_count : position.piece_count;
  if (finished()) return;
  item.full.add("pieces", QUIET);
  for (int p = 0; p < PLAYERS; ++p) {
    item.full.add(" ", QUIET);
    item.full.add_glyph(p);
    item.full.add(" ", QUIET);
    item.full.add_number(count[p], QUIET);
    if (p > 0) item.brief.add(" ", QUIET);
    item.brief.add_glyph(p);
    item.brief.add_number(count[p], QUIET);
  }
}

// "2.4M", "870k", "950".
void write_rate(char* figure, std::size_t size, const ThinkingProgress& done, std::uint64_t elapsed_ms) {
  const double per_second = nodes_per_second(done, elapsed_ms);
  if (per_second >= MILLION)
    std::snprintf(figure, size, "%.1fM", per_second / MILLION);
  else if (per_second >= THOUSAND)
    std::snprintf(figure, size, "%.0fk", per_second / THOUSAND);
  else
    std::snprintf(figure, size, "%.0f", per_second);
}

// "thinking 12 s, depth 6, 2.4M nodes/s", in short "12 s, depth 6,
// 2.4M/s". A figure not known yet (depth 0, rate nullptr) is left out.
void write_progress(Item& item, int seconds, int depth, const char* rate) {
  char figure[SCREEN_COLUMNS + 1];
  std::snprintf(figure, sizeof figure, "%d s", seconds);
  item.full.add("thinking ", QUIET);
  for (Text* text : {&item.full, &item.brief}) text->add(figure, QUIET);
  if (depth > 0) {
    std::snprintf(figure, sizeof figure, ", depth %d", depth);
    for (Text* text : {&item.full, &item.brief}) text->add(figure, QUIET);
  }
  if (rate != nullptr) {
    std::snprintf(figure, sizeof figure, ", %s", rate);
    for (Text* text : {&item.full, &item.brief}) text->add(figure, QUIET);
    item.full.add(" nodes/s", QUIET);
    item.brief.add("/s", QUIET);
  }
}

// The progress as the computer's door tells it; the depth is the deepest
// one finished, unknown before the first is, and the speed is unknown
// before any time has passed.
void progress(Item& item, std::uint64_t now_ms) {
  if (!thinking.on) return;
  if (!thinking.timed) {
    thinking.timed = true;
    thinking.started_ms = now_ms;
  }
  const std::uint64_t elapsed_ms = now_ms - thinking.started_ms;
  const ThinkingProgress done = thinking_progress();
  char rate[16];
  if (elapsed_ms > 0) write_rate(rate, sizeof rate, done, elapsed_ms);
  write_progress(item, static_cast<int>(elapsed_ms / MS_PER_S), done.depth, elapsed_ms > 0 ? rate : nullptr);
  Item widest;
  write_progress(widest, WIDEST_SECONDS, WIDEST_DEPTH, WIDEST_RATE);
  item.full_room = widest.full.length;
  item.brief_room = widest.brief.length;
}

// "GAME OVER - o wins with 29; s 15, x 17", "GAME OVER - s and o tie with
// 20; x 17", "GAME OVER - s, o and x tie with 20". The short form leaves
// out "GAME OVER", which the status line shows.
void result(Item& item) {
  if (!finished()) return;
  int most = 0;
  for (int p = 0; p < PLAYERS; ++p)
    if (position.piece_count[p] > most) most = position.piece_count[p];
  int winners = 0;
  for (int p = 0; p < PLAYERS; ++p) winners += position.piece_count[p] == most;

  Text said;
  int named = 0;
  for (int p = 0; p < PLAYERS; ++p) {
    if (position.piece_count[p] != most) continue;
    if (named > 0) said.add(named + 1 == winners ? " and " : ", ", QUIET);
    said.add_glyph(p);
    ++named;
  }
  said.add(winners == 1 ? " wins with " : " tie with ", QUIET);
  said.add_number(most, QUIET);
  const char* between = "; ";
  for (int p = 0; p < PLAYERS; ++p) {
    if (position.piece_count[p] == most) continue;
    said.add(between, QUIET);
    said.add_glyph(p);
    said.add(" ", QUIET);
    said.add_number(position.piece_count[p], QUIET);
    between = ", ";
  }
  item.full.add("GAME OVER - ", QUIET);
  for (int i = 0; i < said.length; ++i) item.full.cells[item.full.length++] = said.cells[i];
  item.brief = said;
}

// The outcome's short form shows no more of the path than its last
// characters, as many as path_room allows.
void answer(Item& item, std::uint64_t now_ms, std::size_t path_room) {
  if (!outcome.noted) return;
  if (!outcome.timed) {
    outcome.timed = true;
    outcome.shown_since_ms = now_ms;
  }
  if (now_ms - outcome.shown_since_ms >= OUTCOME_SHOWN_MS) {
    outcome.noted = false;
    return;
  }
  item.full.add(outcome.before, ANSWER);
  item.full.add(outcome.path, ANSWER);
  item.full.add(outcome.after, ANSWER);
  item.brief.add(outcome.before, ANSWER);
  const std::size_t path_length = std::strlen(outcome.path);
  if (path_length > path_room) {
    item.brief.add(CUT_MARK, ANSWER);
    item.brief.add(outcome.path + path_length - (path_room - std::strlen(CUT_MARK)), ANSWER);
  } else {
    item.brief.add(outcome.path, ANSWER);
  }
  item.brief.add(outcome.after, ANSWER);
}

// While the game goes on, a person to move who has no move is told how to
// pass.
void no_move(Item& item) {
  const std::uint8_t mover = position.side_to_move;
  if (thinking.on || game_over() || level_of[mover] != PERSON || position.move_count[mover] != 0) return;
  item.full.add("no move: Enter passes", ANSWER);
  item.brief.add("no move: Enter passes", ANSWER);
}

enum ItemKind { SEATS, PROGRESS, RESULT, ANSWER_ITEM, COUNTS, ITEMS };

std::size_t room_beside(const char* before, const char* after, int width) {
  const std::size_t taken = std::strlen(before) + std::strlen(after);
  return taken < static_cast<std::size_t>(width) ? width - taken : 0;
}

// In order of importance. The counts come last: the status line shows them
// too, only without glyphs. What a file command did, or that the game could
// not be kept, comes first while it shows, ahead of the result of a
// finished game, which takes its place again after it.
constexpr ItemKind USUAL_ORDER[ITEMS] = {SEATS, PROGRESS, RESULT, ANSWER_ITEM, COUNTS};
constexpr ItemKind FILE_ANSWER_FIRST[ITEMS] = {ANSWER_ITEM, SEATS, PROGRESS, RESULT, COUNTS};

// The items by rank, the most important first, on a row of the given width.
struct Line {
  explicit Line(int width) : row_width(width) {}
  const int row_width;
  Item items[ITEMS];
  int answer_rank = -1;  // none
  std::size_t path_room = SHORTEST_PATH;  // of the answer's short form
  bool brief[ITEMS] = {};
  bool dropped[ITEMS] = {};

  const Text& chosen(int i) const { return brief[i] ? items[i].brief : items[i].full; }
  bool shown(int i) const { return !items[i].empty() && !dropped[i]; }
  int width() const {
    int total = 0;
    for (int i = 0; i < ITEMS; ++i) {
      if (!shown(i)) continue;
      if (total > 0) total += SEPARATOR;
      total += std::max(chosen(i).length, brief[i] ? items[i].brief_room : items[i].full_room);
    }
    return total;
  }
  bool fits() const { return width() <= row_width; }
};

// Where the row runs out, the least important item takes its short form
// first, then the next, up to the most important; if even the short forms
// are too long, the least important items go. What then stands takes its
// full form again where it fits, the most important first, and a path cut
// short gets what room is left.
void fit(Line& line, std::uint64_t now_ms) {
  for (int i = ITEMS - 1; i >= 0 && !line.fits(); --i) line.brief[i] = true;
  for (int i = ITEMS - 1; i > 0 && !line.fits(); --i) line.dropped[i] = true;
  for (int i = 0; i < ITEMS; ++i) {
    if (!line.brief[i] || !line.shown(i)) continue;
    line.brief[i] = false;
    if (!line.fits()) line.brief[i] = true;
  }
  const int answer_rank = line.answer_rank;
  if (answer_rank >= 0 && line.shown(answer_rank) && line.brief[answer_rank]) {
    line.path_room += static_cast<std::size_t>(line.row_width - line.width());
    line.items[answer_rank] = {};
    answer(line.items[answer_rank], now_ms, line.path_room);
  }
}

// The text of the items shown, SEPARATOR blanks between them, then blanks
// to the row's end.
void write_line(const Line& line, ScreenCell* cells) {
  int column = 0;
  for (int i = 0; i < ITEMS; ++i) {
    if (!line.shown(i)) continue;
    if (column > 0)
      for (int blank = 0; blank < SEPARATOR; ++blank) cells[column++] = {' ', QUIET};
    const Text& text = line.chosen(i);
    for (int at = 0; at < text.length && column < line.row_width; ++at) cells[column++] = text.cells[at];
  }
  while (column < line.row_width) cells[column++] = {' ', START_ATTRIBUTE};
}

}  // namespace

void note_outcome(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  std::vsnprintf(outcome.before, sizeof outcome.before, format, values);
  va_end(values);
  outcome.path[0] = outcome.after[0] = '\0';
  outcome.noted = true;
  outcome.of_file = false;
  outcome.timed = false;
}

void note_file_outcome(const char* before, const char* path, const char* after) {
  std::snprintf(outcome.before, sizeof outcome.before, "%s", before);
  std::snprintf(outcome.path, sizeof outcome.path, "%s", path);
  std::snprintf(outcome.after, sizeof outcome.after, "%s", after);
  outcome.noted = true;
  outcome.of_file = true;
  outcome.timed = false;
}

// What a file command did, or that the game is not kept, is worth its
// seconds even when keys were typed ahead.
void forget_outcome() {
  if (!outcome.of_file) outcome.noted = false;
}

void start_thinking_report() {
  thinking.on = true;
  thinking.timed = false;
  std::memcpy(thinking.piece_count, position.piece_count, sizeof thinking.piece_count);
}

void end_thinking_report() { thinking.on = false; }

void compose_info_line(std::uint64_t now_ms, int width, ScreenCell* cells) {
  Line line(width);
  if (!run_started) {
    write_line(line, cells);
    return;
  }
  const ItemKind* order = outcome.noted && outcome.of_file ? FILE_ANSWER_FIRST : USUAL_ORDER;
  for (int rank = 0; rank < ITEMS; ++rank) {
    Item& item = line.items[rank];
    switch (order[rank]) {
      case SEATS:
        seats(item);
        break;
      case PROGRESS:
        progress(item, now_ms);
        break;
      case RESULT:
        result(item);
        no_move(item);
        break;
      case ANSWER_ITEM:
        // First, its path keeps all the room it would have alone; the
        // items after it give way.
        line.answer_rank = rank;
        if (rank == 0)
          line.path_room = std::max(SHORTEST_PATH, room_beside(outcome.before, outcome.after, width));
        answer(item, now_ms, line.path_room);
        break;
      case COUNTS:
        counts(item);
        break;
      case ITEMS:
        break;
    }
  }
  fit(line, now_ms);
  write_line(line, cells);
}

bool compose_last_info_line(int width, ScreenCell* cells) {
  if (!run_started || thinking.on || !game_over()) return false;
  Line line(width);
  result(line.items[0]);
  fit(line, 0);
  write_line(line, cells);
  return true;
}

void name_seats_by(void (*names)(SeatNames& names)) { seat_namer = names; }

void reset_info_line() {
  outcome = {};
  thinking = {};
  run_started = true;
}

}  // namespace quillmere
