#include "linked_game/hosted_game.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>

#include "console_ui/command_table.h"
#include "console_ui/game_watch.h"
#include "console_ui/history.h"
#include "console_ui/info_line.h"
#include "console_ui/linked_turns.h"
#include "console_ui/settings.h"
#include "engine/move_list.h"
#include "engine/position.h"
#include "linked_game/game_snapshot.h"
#include "linked_game/linked_host.h"
#include "linked_game/seat_names.h"
#include "platform/user_names.h"
#include "together/room.h"

namespace quillmere {

namespace {

constexpr const char* FALLBACK_ROOM_NAME = "game";

// A person's move is one the keyboard could have made: a pass only for a
// side without a move.
bool legal_for_a_person(const Move& move) {
  MoveList list;
  list_moves(list);
  return std::find(list.moves, list.moves + list.length, move) != list.moves + list.length;
}

class Hosting final : public LinkSide {
 public:
  explicit Hosting(int own_seat) : own_seat_(own_seat) {}

  Room room;

  void serve(int timeout_ms) override { room.serve(timeout_ms); }
  void add_waits(std::vector<SocketWait>& waits) const override { room.add_waits(waits); }
  bool ended() const override { return false; }

  bool settle() override {
    for (RoomEvent event; room.next_event(event);) {
      switch (event.kind) {
        case RoomEvent::Kind::play:
          plays_.push_back(std::move(event));
          break;
        case RoomEvent::Kind::seat_taken:
          // Back at a seat that the computer stood in for: theirs again.
          level_of[event.seat] = PERSON;
          note_outcome("%s took %s", event.login.c_str(), seat_name(event.seat).c_str());
          break;
        case RoomEvent::Kind::seat_freed:
          note_outcome("%s left %s (%s); it waits for them", event.login.c_str(), seat_name(event.seat).c_str(),
                       event.reason.c_str());
          break;
        case RoomEvent::Kind::watchers:
          break;
      }
    }
    tell_levels();
    return !plays_.empty();
  }

  // Where the game stands still: the room learns what changed.
  void tell_game() {
    settle();
    // Both are snapshots, without a serial: the whole game is compared.
    const wire::Game now = game_snapshot();
    if (!told_ || now != told_game_) {
      if (told_ && one_move_on(told_game_, now))
        room.play(now.line.back());
      else
        room.set_game(now);
      told_game_ = now;
      told_ = true;
    }
    tell_levels();
    room.serve(0);
  }

  // A new game is a new game to everyone, even where its board and moves
  // are those of the one before: the next place it stands still sends it.
  void new_game() { told_ = false; }

  // A joined person's move, checked once more against the game as it
  // stands now, and by the game's own rules.
  KeyCode take() {
    if (plays_.empty()) return 0;
    const RoomEvent request = std::move(plays_.front());
    plays_.pop_front();
    const int side = position.side_to_move;
    std::string refusal;
    // Asked for before a change of the whole game that came between (a load
    // while it waited), it is no move of this game.
    if (request.play.serial != room.serial() || request.play.number != room.played() + 1)
      refusal = "the game has changed";
    else if (request.seat != side)
      refusal = std::string("it is ") + player_glyph[side] + "'s turn";
    else if (level_of[side] != PERSON)
      refusal = "the computer plays " + seat_name(side);
    else if (history_full())
      refusal = "the game holds no more moves";
    else if (!legal_for_a_person(request.play.move))
      refusal = "illegal move";
    if (!refusal.empty()) {
      room.deny(request, refusal);
      room.serve(0);
      return 0;
    }
    move_from = request.play.move.from;
    move_to = request.play.move.to;
    return KEY_ENTER;
  }

  // This keyboard plays no seat that a joined person holds or that waits
  // for one, nor asks for a hint there.
  const char* refusal(KeyCode key) {
    const KeyCommand* command = find_command(key);
    if (command == nullptr || command->together != Together::OWN_TURN) return nullptr;
    const int side = position.side_to_move;
    const wire::SeatText& seat = room.seats().seat[side];
    if (seat.kind == wire::SeatKind::player)
      refusal_ = seat_name(side) + " is " + seat.login + "'s";
    else if (seat.kind == wire::SeatKind::away)
      refusal_ = seat_name(side) + " waits for " + seat.login;
    else
      return nullptr;
    return refusal_.c_str();
  }

  void name(SeatNames& names) const { name_seats(room.seats(), {own_seat_, true}, names); }

 private:
  void tell_levels() {
    std::array<int, PLAYERS> levels;
    std::copy(std::begin(level_of), std::end(level_of), levels.begin());
    if (levels == told_levels_) return;
    room.set_levels(levels);
    told_levels_ = levels;
  }

  int own_seat_;
  std::deque<RoomEvent> plays_;
  wire::Game told_game_;
  bool told_ = false;
  std::array<int, PLAYERS> told_levels_{};
  std::string refusal_;
};

std::unique_ptr<Hosting> hosting;

void tell_game(GameMoment moment) {
  switch (moment) {
    case GameMoment::STANDS_STILL:
      hosting->tell_game();
      break;
    case GameMoment::NEW_GAME:
      hosting->new_game();
      break;
    case GameMoment::RUN_ENDS:
      break;
  }
}

KeyCode take() { return hosting->take(); }
const char* refusal(KeyCode key) { return hosting->refusal(key); }
bool play_here() { return true; }
void name(SeatNames& names) { hosting->name(names); }

constexpr TurnLink HOSTED_TURNS = {take, refusal, play_here};

}  // namespace

bool open_hosted_room(const HostingChoice& choice, std::string& error) {
  hosting = std::make_unique<Hosting>(choice.seat);
  RoomOptions options;
  options.name = choice.name;
  options.group = choice.group;
  options.host_seat = choice.seat;
  if (!hosting->room.open(options, error)) {
    hosting.reset();
    return false;
  }
  // Ahead of whoever keeps the game on disk: the others see a move first.
  watch_game(tell_game);
  return true;
}

void play_hosted(void (*game)()) {
  play_linked(*hosting, HOSTED_TURNS, name, game);
  hosting->room.close(wire::HOST_LEFT);
}

std::string default_room_name() {
  std::string name = shown_login(this_user());
  // A login may end in '$' (the system's own accounts), and a room's name
  // may not begin with '.'.
  if (!name.empty() && name.back() == '$') name.pop_back();
  name.erase(0, name.find_first_not_of('.'));
  return is_room_name(name) ? name : FALLBACK_ROOM_NAME;
}

}  // namespace quillmere
