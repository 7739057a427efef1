/*
 * Defines the game's keys as topics. Each topic has legend lines, headings and commands that pair
 * keys with an action, a handling mode and manual text. Everything is constant and built at
 * compile time, including the options commands and legend line derived from SETTINGS. The one
 * exception is the padded legend lines, which legend_lines builds once on first use. find_command
 * searches the topics in order for the command loop, and save and load go through pointers
 * installed by connect_record_commands.
 */
#include "console_ui/command_table.h"

#include <array>
#include <string>

#include "console_ui/board_editing.h"
#include "console_ui/hint.h"
#include "console_ui/history_commands.h"
#include "console_ui/new_game.h"
#include "console_ui/settings.h"
#include "platform/upkeep.h"

namespace quillmere {

namespace {

// Both pointers stay null until connect_record_commands runs. The two wrappers check each pointer,
// so F2 and F3 do nothing before then.
RecordCommands record_commands = {nullptr, nullptr};

void save_through_records() {
  if (record_commands.save) record_commands.save();
}
void load_through_records() {
  if (record_commands.load) record_commands.load();
}

// A cell of the hexagon has no neighbour straight above or below it, so Up
// and Down take the ones up-right and down-left, as PgUp and End do.
constexpr const char* CURSOR_LEGEND[] = {
    "Home PgUp: up-left, up-right     Left Right: along the row",
    "End PgDn: down-left, down-right  Up is PgUp, Down is End",
};
// These rows have a null action: turn input moves the cursor, and command_loop skips a null
// carry_out.
constexpr KeyCommand CURSOR_COMMANDS[] = {
    {{KEY_HOME}, "Home", Handled::BY_TURN, nullptr, "up and to the left"},
    {{KEY_UP, KEY_PAGE_UP}, "Up, PgUp", Handled::BY_TURN, nullptr, "up and to the right"},
    {{KEY_LEFT, KEY_RIGHT}, "Left, Right", Handled::BY_TURN, nullptr, "along the row"},
    {{KEY_END, KEY_DOWN}, "End, Down", Handled::BY_TURN, nullptr, "down and to the left"},
    {{KEY_PAGE_DOWN}, "PgDn", Handled::BY_TURN, nullptr, "down and to the right"},
};

constexpr const char* PLAY_LEGEND[] = {
    "Enter on your piece, then Enter one cell away (clone) or two",
    "away (jump); Enter beside your pieces clones; no move: passes",
};
constexpr KeyCommand PLAY_COMMANDS[] = {
    {{KEY_ENTER}, "Enter", Handled::BY_TURN, play_ready_move,
     "On one of your pieces: choose it; Enter on it again lets it go.\n"
     "With a piece chosen, Enter on an empty neighbour of it clones there, and on an\n"
     "empty cell two steps away jumps there.\n"
     "With no piece chosen, Enter on an empty cell that one of your pieces touches\n"
     "clones there at once.\n"
     "A player without a legal move passes with Enter, wherever the cursor stands.",
     Together::OWN_TURN},
};

constexpr const char* COMPUTER_LEGEND[] = {
    "1-9: level (1 then 1-6: 11-16)   Space: it plays this seat",
    "any key while it thinks stops it  ?: hint  u: undo your move",
};
// The "any key" row has an empty key list, and find_command skips codes of 0, so no key finds it.
// It carries only text for whatever reads key_topics.
constexpr KeyCommand COMPUTER_COMMANDS[] = {
    {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, "1 to 9", Handled::BY_TURN, nullptr,
     "Choose the level that Space gives: the depth of the computer's search.\n"
     ".B 1\n"
     "followed by\n"
     ".B 1\n"
     "to\n"
     ".B 6\n"
     "chooses 11 to 16; level 10 cannot be chosen.\n"
     "The level starts at 1.",
     Together::HOST_ONLY},
    {{KEY_SPACE}, "Space", Handled::BY_TURN, nullptr,
     "The computer takes the seat whose turn it is, at the chosen level, and plays\n"
     "it from then on.\n"
     "When every seat is the computer's, the game plays itself.",
     Together::HOST_ONLY},
    {{}, "any key", Handled::BY_TURN, nullptr,
     "while the computer thinks stops it: the key is eaten with a beep, and the\n"
     "seat goes back to a person for this very turn."},
    {{KEY_QUESTION_MARK}, "?", Handled::AT_ONCE, give_hint,
     "A hint: the move that the computer would choose for you, at the level that\n"
     "Space gives, shown on the information line as in\n"
     ".BR \"hint: D4\\-F5, takes 3\" ,\n"
     "with the cursor put on the piece to move (for a clone, on the cell to clone\n"
     "to); a piece chosen before is let go.\n"
     "The seat stays yours; a key stops the hint as it stops the computer.",
     Together::OWN_TURN},
    {{KEY_SMALL_U}, "u", Handled::BY_LOOP, take_back_my_move,
     "Undo your move: take back moves until it is your turn again, at your\n"
     "previous turn.\n"
     "Every seat stays as it is, so the computer's seats play again after your next\n"
     "move.",
     Together::HOST_ONLY},
};

// Some terminals keep Ctrl-PgUp and Ctrl-PgDn for their tabs, so that the
// game never sees them: < and > do the same, as plain characters that every
// terminal hands on.
constexpr const char* HISTORY_LEGEND[] = {
    "Ctrl-Left Ctrl-Right: a move     Ctrl-PgUp Ctrl-PgDn, < >: all",
};
constexpr KeyCommand HISTORY_COMMANDS[] = {
    {{KEY_CTRL_LEFT}, "Ctrl-Left", Handled::BY_LOOP, take_back_one, "Take back one move.",
     Together::HOST_ONLY},
    {{KEY_CTRL_RIGHT}, "Ctrl-Right", Handled::BY_LOOP, replay_next,
     "Replay the next move taken back, and the forced passes after it.", Together::HOST_ONLY},
    {{KEY_CTRL_PAGE_UP, KEY_LESS_THAN}, "Ctrl-PgUp, <", Handled::BY_LOOP, take_back_all,
     "Take back every move.", Together::HOST_ONLY},
    {{KEY_CTRL_PAGE_DOWN, KEY_GREATER_THAN}, "Ctrl-PgDn, >", Handled::BY_LOOP, replay_all,
     "Replay every move taken back.", Together::HOST_ONLY},
};

constexpr const char* EDITING_LEGEND[] = {
    "Ins: put s, o, x in turn         Del: remove, block, unblock",
};
constexpr KeyCommand EDITING_COMMANDS[] = {
    {{KEY_INSERT}, "Ins", Handled::BY_LOOP_AT_MOVE_0, edit_insert,
     "On an empty or blocked cell: put a piece of\n"
     ".B s\n"
     "there.\n"
     "On a piece: hand it to the next player in turn,\n"
     ".B s\n"
     "to\n"
     ".B o\n"
     "to\n"
     ".B x\n"
     "to\n"
     ".BR s .",
     Together::HOST_ONLY},
    {{KEY_DELETE}, "Del", Handled::BY_LOOP_AT_MOVE_0, edit_delete,
     "On a piece: take it off.\n"
     "On an empty cell: block it.\n"
     "On a blocked cell: unblock it.",
     Together::HOST_ONLY},
};

constexpr const char* GAME_LEGEND[] = {
    "F2: save  F3: load  Ctrl-N: new game  Ctrl-L: redraw  Esc: end",
};
// Esc's null action is never reached: command_loop returns on KEY_ESC before it looks anything up.
constexpr KeyCommand GAME_COMMANDS[] = {
    {{KEY_F2}, "F2", Handled::BY_LOOP, save_through_records,
     "Save the game: type the path of the file and Enter, then a comment line and\n"
     "Enter."},
    {{KEY_F3}, "F3", Handled::BY_LOOP, load_through_records,
     "Load a game: type the path and Enter.\n"
     "The game goes back to its first move and replays the record's moves; every\n"
     "seat is then played by a person.",
     Together::HOST_ONLY},
    {{KEY_CTRL_N}, "Ctrl-N", Handled::BY_LOOP, ask_for_new_game,
     "Pressed twice within three seconds (the information line asks after the\n"
     "first), a new game: the board of the start, with the seats and the settings\n"
     "as they are.\n"
     "The game before stays kept.",
     Together::HOST_ONLY},
    {{KEY_CTRL_L}, "Ctrl-L", Handled::AT_ONCE, host_redraw,
     "Draw every row of the terminal again, should anything else have written on\n"
     "it."},
    {{KEY_ESC}, "Esc", Handled::BY_LOOP, nullptr,
     "End the game.\n"
     "The picture stays on the screen, and below it the result of a game that is\n"
     "over."},
};

// The options are the settings with a key of their own, in the order of
// their table (settings.h), which also gives their words.
constexpr std::size_t OPTION_COUNT = [] {
  // Counts the settings with a key at compile time to size OPTIONS_COMMANDS. Both walk SETTINGS
  // with the same key != 0 test, so next never passes OPTION_COUNT.
  std::size_t count = 0;
  for (const Setting& setting : SETTINGS) count += setting.key != 0;
  return count;
}();

// One BY_TURN row per keyed setting, in SETTINGS order, with no action of its own.
constexpr std::array<KeyCommand, OPTION_COUNT> OPTIONS_COMMANDS = [] {
  std::array<KeyCommand, OPTION_COUNT> commands{};
  std::size_t next = 0;
  for (const Setting& setting : SETTINGS)
    if (setting.key != 0)
      commands[next++] = {{setting.key}, setting.key_name, Handled::BY_TURN, nullptr, setting.manual};
  return commands;
}();

// "Ctrl-A: show thinking  Ctrl-B: blink moves  Ctrl-S: tone": one line,
// written to line, or only measured where line is nullptr; its length.
constexpr const char* OPTION_SEPARATOR = "  ";
constexpr const char* OPTION_COLON = ": ";
// Runs twice at compile time: with nullptr it only counts, to size the array, and then it writes
// into that array. A setting named "Ctrl-A" with legend "show thinking" adds 6 + 2 + 13 = 21
// characters.
constexpr std::size_t write_options_legend(char* line) {
  std::size_t length = 0;
  const auto add = [&](const char* text) {
    for (; *text; ++text, ++length)
      if (line != nullptr) line[length] = *text;
  };
  for (const Setting& setting : SETTINGS) {
    if (setting.key == 0) continue;
    // The separator goes only between entries: after the first entry, length is at least the
    // colon's 2.
    if (length > 0) add(OPTION_SEPARATOR);
    add(setting.key_name);
    add(OPTION_COLON);
    add(setting.legend);
  }
  return length;
}
constexpr std::size_t OPTIONS_LEGEND_LENGTH = write_options_legend(nullptr);

// The extra element stays the zero of value-initialisation, because the write fills exactly
// OPTIONS_LEGEND_LENGTH characters, so the line ends in a terminator.
constexpr std::array<char, OPTIONS_LEGEND_LENGTH + 1> OPTIONS_LEGEND_LINE = [] {
  std::array<char, OPTIONS_LEGEND_LENGTH + 1> line{};
  write_options_legend(line.data());
  return line;
}();
// Points into a constexpr array of static storage, so it stays valid for the whole program.
constexpr const char* OPTIONS_LEGEND[] = {OPTIONS_LEGEND_LINE.data()};

// Topic order sets both the order of the legend and find_command's search order.
constexpr KeyTopic TOPICS[] = {
    {"Move the cursor", CURSOR_LEGEND, "Moving the cursor", nullptr, CURSOR_COMMANDS,
     "With Num Lock off, or in the application mode that the game asks of the\n"
     "terminal, the numeric keypad gives these keys, so that the six directions of\n"
     "the hexagon lie around its 5: 7 up\\-left, 8 and 9 up\\-right, 4 left, 6 right,\n"
     "1 and 2 down\\-left, 3 down\\-right; its 0 and . are Ins and Del, its Enter is\n"
     "Enter (a terminal that sends it as a line feed, Ctrl\\-J, included), and its 5\n"
     "has no use.\n"
     "With Num Lock on, in numeric mode, it types digits.\n"
     "The cursor does not leave the hexagon."},
    {"Play", PLAY_LEGEND, "Playing a move", nullptr, PLAY_COMMANDS, nullptr},
    {"Computer", COMPUTER_LEGEND, "The computer", nullptr, COMPUTER_COMMANDS, nullptr},
    {"Take back, replay", HISTORY_LEGEND, "Taking back and replaying", nullptr, HISTORY_COMMANDS,
     "Each of these gives every seat back to a person.\n"
     "< and > stand in for Ctrl\\-PgUp and Ctrl\\-PgDn where the terminal keeps those\n"
     "keys for itself, as some do for their tabs.\n"
     "A new move played after taking back replaces the moves that were taken back."},
    {"Edit at move 0", EDITING_LEGEND, "Editing",
     "Only before the first move, or after Ctrl\\-PgUp or < has taken every move\n"
     "back; an edit forgets the moves that could be replayed.",
     EDITING_COMMANDS, nullptr},
    {"Game and files", GAME_LEGEND, "The game and its files", nullptr, GAME_COMMANDS,
     "While a path or a comment is typed, Backspace and Left erase the last\n"
     "character and Esc gives up; a character beyond ASCII (in UTF-8) beeps and is\n"
     "not typed.\n"
     "A file that cannot be opened gives two beeps and\n"
     ".BR \\%FILE\\ ERROR ."},
    {"Options", OPTIONS_LEGEND, "Options", nullptr, OPTIONS_COMMANDS, nullptr},
};

// The legend's lines start after a column of headings this wide.
constexpr std::size_t LEGEND_HEADING_WIDTH = 18;

// Sums every topic's legend lines at compile time to size the array that legend_lines builds.
constexpr std::size_t legend_line_count() {
  std::size_t lines = 0;
  for (const KeyTopic& topic : TOPICS) lines += topic.legend.size();
  return lines;
}

}  // namespace

std::span<const KeyTopic> key_topics() { return TOPICS; }

// A linear search in topic order, so if a key appears twice, the first row wins. The pointer
// refers to the static table.
const KeyCommand* find_command(KeyCode key) {
  for (const KeyTopic& topic : TOPICS)
    for (const KeyCommand& command : topic.commands)
      for (KeyCode code : command.keys)
        if (code != 0 && code == key) return &command;
  return nullptr;
}

std::span<const std::string> legend_lines() {
  // Built only on the first call, as a function-local static. The span returned stays valid
  // afterwards.
  static const auto lines = [] {
    std::array<std::string, legend_line_count()> built;
    std::size_t next = 0;
    for (const KeyTopic& topic : TOPICS) {
      for (std::size_t i = 0; i < topic.legend.size(); ++i) {
        // Only a topic's first line shows its heading. resize pads a shorter heading with spaces,
        // so a 15-character heading gets 3, and it cuts a longer one to 18.
        std::string line = i == 0 ? topic.heading : "";
        line.resize(LEGEND_HEADING_WIDTH, ' ');
        built[next++] = line + topic.legend[i];
      }
    }
    return built;
  }();
  return lines;
}

// Replaces both pointers at once with the caller's pair.
void connect_record_commands(const RecordCommands& commands) { record_commands = commands; }

}  // namespace quillmere
