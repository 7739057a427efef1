/*
 * Runs the hosting side of a shared game. A listener in the room's place accepts guests, each a
 * Guest with its own Connection and stage. serve works in passes: it accepts, reads and checks
 * each guest's lines, sends what is queued and drops guests that are done. Whatever concerns the
 * game (seats taken or freed, watcher changes, move requests) is queued as RoomEvents and taken
 * out by next_event. The game answers through set_game, play, set_levels and deny, which become
 * Game, Moved, Seats and Denied lines. holders_, levels_ and host_seat decide each seat; serve
 * does nothing until open has succeeded.
 */
#include "together/room.h"

#include <algorithm>
#include <variant>

#include "platform/clock.h"
#include "platform/user_names.h"
#include "together/connection.h"

namespace quillmere {

namespace {

// A connection that has not asked to join, watch or look by then is ended:
// it holds a place among the most guests for nothing.
constexpr std::int64_t JOIN_DEADLINE_US = 10'000'000;
// An ended connection is given this long to take its last line; a reader
// that takes nothing is not waited for longer.
constexpr std::int64_t LAST_LINE_GRACE_US = 1'000'000;
// The queue always has room for a bye after what it gives up.
constexpr std::size_t SMALLEST_QUEUE_BOUND = 2 * wire::LONGEST_LINE;

}  // namespace

// seat must index player_glyph, from 0 to PLAYERS - 1.
std::string seat_name(int seat) { return std::string("seat ") + player_glyph[seat]; }

// A login that is_login refuses is shown as uid followed by the number, so every login put on a
// Seats line passes is_login on the guest's side.
std::string shown_login(uid_t user) {
  const std::string login = login_name(user);
  return wire::is_login(login) ? login : "uid" + std::to_string(user);
}

// One connection to the room, and how far it has got.
struct Room::Guest {
  enum class Stage {
    greeting,  // sent our greeting, waits for theirs
    greeted,   // waits for join, watch or look
    seated,
    watching,
    closing,   // its last line is queued; gone after this pass
  };
  Guest(int socket, std::size_t queue_bound) : connection(socket, queue_bound) {}

  int id = 0;
  Connection connection;
  std::string login;
  Stage stage = Stage::greeting;
  int seat = wire::ANY_SEAT;
  // Set when the guest's Play is queued as an event and cleared when next_event takes it, so a
  // second Play in between is denied at once.
  bool play_waiting = false;  // one request at a time reaches the game
  // Microseconds of the steady clock: join_deadline is set at accept, close_deadline when the
  // guest is ended.
  std::int64_t join_deadline = 0;
  std::int64_t close_deadline = 0;

  // Only these guests are sent send_to_all's broadcasts.
  bool welcomed() const { return stage == Stage::seated || stage == Stage::watching; }
};

Room::Room() = default;

// A room still open when destroyed tells its guests that the host left.
Room::~Room() {
  if (is_open()) close(wire::HOST_LEFT);
}

bool Room::open(const RoomOptions& options, std::string& error) {
  if (!is_room_name(options.name)) {
    error = "a game's name is 1 to 32 letters, digits, '.', '_' or '-', not starting with '.'";
    return false;
  }
  // ANY_SEAT is allowed for host_seat; it equals no seat index, so then no seat is the host's.
  if (options.host_seat != wire::ANY_SEAT && (options.host_seat < 0 || options.host_seat >= PLAYERS)) {
    error = "no seat " + std::to_string(options.host_seat);
    return false;
  }
  if (!open_own_room_place(options.group, place_, error)) return false;
  listener_ = listen_in_room(place_, options.name, error);
  if (listener_ < 0) return false;
  options_ = options;
  // Example: a queue_bound of 100 is raised to 8192.
  options_.queue_bound = std::max(options.queue_bound, SMALLEST_QUEUE_BOUND);
  host_login_ = shown_login(this_user());
  // Builds seats_ before any guest arrives, so the first join compares against the real seats.
  update_seats();
  return true;
}

void Room::close(std::string_view reason) {
  if (!is_open()) return;
  // Each guest gets a bye, with its queue dropped, and one attempt to send it, since the guests
  // are cleared right after.
  for (auto& guest : guests_) {
    end_guest(*guest, reason);
    guest->connection.send();
  }
  guests_.clear();
  remove_room(place_, options_.name);
  close_socket(listener_);
  listener_ = -1;
}

void Room::set_game(const wire::Game& game) {
  // The serial is the room's own, one more than the last, whatever the caller put in game. The
  // first game is serial 1, and a Play for an older serial is denied.
  const int serial = game_.serial + 1;
  game_ = game;
  game_.serial = serial;
  has_game_ = true;
  send_to_all(game_);
}

void Room::play(wire::WireMove move) {
  // At LONGEST_GAME played moves the move is ignored, so the line never grows past what read_game
  // accepts.
  if (game_.played >= wire::LONGEST_GAME) return;
  // Recorded moves after the played ones are dropped first. Example: played 3 with a line of 5
  // gives a line of 4 ending in move, and the Moved line carries number 4.
  game_.line.resize(static_cast<std::size_t>(game_.played));
  game_.line.push_back(move);
  ++game_.played;
  send_to_all(wire::Moved{game_.played, move});
}

void Room::set_levels(const std::array<int, PLAYERS>& levels) {
  levels_ = levels;
  update_seats();
}

void Room::serve(int timeout_ms) {
  if (!is_open()) return;
  // With a timeout of 0 there is no wait; the pass runs on whatever is ready.
  if (timeout_ms != 0) {
    std::vector<SocketWait> waits;
    add_waits(waits);
    wait_for_sockets(waits, timeout_ms);
  }
  accept_guests();
  const std::int64_t now = steady_microseconds();
  // Closing guests are not read, so anything they still send is ignored.
  for (auto& guest : guests_) {
    if (guest->stage == Guest::Stage::closing) continue;
    read_guest(*guest);
    // Only guests that have not yet asked to join, watch or look are held to the deadline.
    if (!guest->welcomed() && guest->stage != Guest::Stage::closing && now > guest->join_deadline)
      end_guest(*guest, "no join, watch or look in time");
  }
  // Sending comes after all reading, so lines queued during this pass, for any guest, go out in
  // the same pass.
  for (auto& guest : guests_) {
    guest->connection.send();
    // A connection that is over gets no bye; let_go frees its seat and marks it closing.
    if (guest->connection.over() && guest->stage != Guest::Stage::closing) let_go(*guest, "connection closed");
  }
  // A closing guest stays until its bye is out, its socket has broken, or the grace time has
  // passed.
  std::erase_if(guests_, [now](const auto& guest) {
    const Connection& connection = guest->connection;
    return guest->stage == Guest::Stage::closing &&
           (!connection.has_output() || connection.broken() || now > guest->close_deadline);
  });
}

void Room::add_waits(std::vector<SocketWait>& waits) const {
  if (!is_open()) return;
  waits.push_back({listener_, false, true, false});
  // What an ended connection still sends is not read: only its last line
  // going out is waited for.
  for (const auto& guest : guests_)
    waits.push_back({guest->connection.socket(), guest->connection.has_output(),
                     guest->stage != Guest::Stage::closing, false});
}

// Play events are checked only when they are taken, against the game as it stands then. One that
// fails is denied or dropped, and the loop goes on to the next event.
bool Room::next_event(RoomEvent& event) {
  while (!events_.empty()) {
    event = std::move(events_.front());
    events_.pop_front();
    if (event.kind != RoomEvent::Kind::play) return true;
    // Cleared before the check, so the guest may send another play whether or not this one passes.
    if (Guest* guest = guest_by_id(event.guest)) guest->play_waiting = false;
    if (check_play(event)) return true;
  }
  return false;
}

void Room::deny(const RoomEvent& request, std::string_view reason) {
  // A guest that has gone meanwhile is skipped.
  if (Guest* guest = guest_by_id(request.guest)) send_to(*guest, wire::Denied{request.play.number, std::string(reason)});
}

void Room::accept_guests() {
  Peer peer;
  // Takes every pending connection in one pass.
  for (int socket; (socket = accept_connection(listener_, peer)) >= 0;) {
    auto guest = std::make_unique<Guest>(socket, options_.queue_bound);
    guest->id = next_guest_++;
    guest->login = shown_login(peer.user);
    guest->join_deadline = steady_microseconds() + JOIN_DEADLINE_US;
    // Refused guests are still kept, as closing, so their bye can be sent. The most_guests check
    // counts every kept guest, closing ones included.
    if (!peer_may_enter(peer, options_.group))
      end_guest(*guest, "user " + guest->login + " may not join this game");
    else if (static_cast<int>(guests_.size()) >= options_.most_guests)
      end_guest(*guest, "the game is full");
    else
      send_to(*guest, wire::Greeting{});
    guests_.push_back(std::move(guest));
  }
}

void Room::read_guest(Guest& guest) {
  guest.connection.receive();
  std::string line;
  // Stops as soon as the guest is ended, so no line after a bad one is taken.
  while (guest.stage != Guest::Stage::closing && guest.connection.next_line(line)) {
    wire::GuestMessage message;
    const std::string wrong = wire::read_guest_message(line, message);
    if (!wrong.empty())
      end_guest(guest, "bad message: " + wrong);
    else
      take(guest, message);
  }
  // Lines that were complete before the overlong one have already been taken by this point.
  if (guest.connection.end() == Connection::End::line_too_long && guest.stage != Guest::Stage::closing)
    end_guest(guest, "bad message: line too long");
}

void Room::take(Guest& guest, const wire::GuestMessage& message) {
  using Stage = Guest::Stage;
  // The order of checks fixes the protocol's order: a bye is taken at any stage, a greeting only
  // first and nothing before it, a play only from a seated guest, and join, watch or look only
  // once, right after the greeting.
  if (std::holds_alternative<wire::Bye>(message)) return let_go(guest, "left");
  if (const auto* greeting = std::get_if<wire::Greeting>(&message)) {
    if (guest.stage != Stage::greeting) return end_guest(guest, "bad message: a second greeting");
    return greet(guest, *greeting);
  }
  if (guest.stage == Stage::greeting) return end_guest(guest, "bad message: a greeting was due");
  if (const auto* play = std::get_if<wire::Play>(&message)) {
    if (guest.stage != Stage::seated) return end_guest(guest, "bad message: only a seat's person plays");
    // Denied without ending the guest; the play already waiting still goes on to the game.
    if (guest.play_waiting) return send_to(guest, wire::Denied{play->number, "a move of yours is waiting"});
    guest.play_waiting = true;
    RoomEvent event;
    event.kind = RoomEvent::Kind::play;
    event.seat = guest.seat;
    event.login = guest.login;
    event.play = *play;
    event.guest = guest.id;
    events_.push_back(std::move(event));
    return;
  }
  if (guest.stage != Stage::greeted) return end_guest(guest, "bad message: already in the game");
  if (const auto* join_message = std::get_if<wire::Join>(&message)) return join(guest, join_message->seat);
  if (std::holds_alternative<wire::Watch>(message)) return watch(guest);
  if (std::holds_alternative<wire::Look>(message)) {
    send_to(guest, seats_);
    // A look gets the seats and then an empty bye. The queue is kept, so the seats line goes out
    // before the bye.
    return end_guest(guest, "", false);
  }
}

void Room::greet(Guest& guest, const wire::Greeting& greeting) {
  if (greeting.version != wire::PROTOCOL_VERSION)
    return end_guest(guest, wire::version_mismatch(wire::PROTOCOL_VERSION, greeting.version));
  guest.stage = Guest::Stage::greeted;
}

void Room::join(Guest& guest, int seat) {
  // ANY_SEAT is first turned into a free seat; then every seat, chosen or asked for, goes through
  // seat_refusal.
  if (seat == wire::ANY_SEAT) {
    seat = free_seat_for(guest.login);
    if (seat == wire::ANY_SEAT) return end_guest(guest, "no seat is free");
  }
  const std::string refusal = seat_refusal(seat, guest.login);
  if (!refusal.empty()) return end_guest(guest, refusal);
  // The holder keeps the login after the guest leaves, so the seat stays kept for them as away.
  holders_[seat] = {guest.id, guest.login};
  guest.stage = Guest::Stage::seated;
  guest.seat = seat;
  // The guest gets Welcome, then the current game if there is one, then the seats.
  send_to(guest, wire::Welcome{seat});
  if (has_game_) send_to(guest, game_);
  RoomEvent event;
  event.kind = RoomEvent::Kind::seat_taken;
  event.seat = seat;
  event.login = guest.login;
  events_.push_back(std::move(event));
  // When the seats line did not change, nothing was broadcast, so it is sent to the new guest
  // alone. Example: joining a seat the computer plays for this login leaves that seat still shown
  // as computer.
  if (!update_seats()) send_to(guest, seats_);
}

void Room::watch(Guest& guest) {
  // The stage is set first, so update_seats counts this guest and sends it the new line.
  guest.stage = Guest::Stage::watching;
  send_to(guest, wire::Welcome{wire::WATCHER});
  if (has_game_) send_to(guest, game_);
  RoomEvent event;
  event.kind = RoomEvent::Kind::watchers;
  events_.push_back(std::move(event));
  update_seats();
}

std::string Room::seat_refusal(int seat, const std::string& login) const {
  // Checked in order: a guest present, the host's seat, a seat kept for another login, then a
  // computer seat kept for no one.
  const SeatHolder& holder = holders_[seat];
  if (holder.guest) return seat_name(seat) + " is taken by " + holder.login;
  if (seat == options_.host_seat) return seat_name(seat) + " is the host's";
  if (!holder.login.empty() && holder.login != login) return seat_name(seat) + " is kept for " + holder.login;
  // A computer seat kept for a login can still be joined by that login.
  if (levels_[seat] != 0 && holder.login.empty()) return "the computer plays " + seat_name(seat);
  return {};
}

// A seat kept for this person comes first, then the first open one.
int Room::free_seat_for(const std::string& login) const {
  // Example: with seat 1 kept for this login and seat 0 open, seat 1 is chosen.
  for (int seat = 0; seat < PLAYERS; ++seat)
    if (holders_[seat].login == login && seat_refusal(seat, login).empty()) return seat;
  for (int seat = 0; seat < PLAYERS; ++seat)
    if (holders_[seat].login.empty() && seat_refusal(seat, login).empty()) return seat;
  return wire::ANY_SEAT;
}

// Whether a request still fits the game as it stands; denies it when not.
bool Room::check_play(const RoomEvent& request) {
  Guest* guest = guest_by_id(request.guest);
  // Dropped without a Denied.
  if (!guest || guest->stage != Guest::Stage::seated || holders_[request.seat].guest != request.guest) return false;
  const int due = game_.played + 1;
  // Turns go round the seats from the side to move at move 0. Example: side 1 with 4 moves played
  // gives (1 + 4) % 3 = seat 2.
  const int to_move = (game_.side + game_.played) % PLAYERS;
  std::string refusal;
  // Checked in this order, so a changed game wins over every other reason.
  if (!has_game_ || request.play.serial != game_.serial)
    refusal = "the game has changed";
  else if (request.play.number != due)
    refusal = "move " + std::to_string(due) + " is due";
  else if (to_move != request.seat)
    refusal = std::string("it is ") + player_glyph[to_move] + "'s turn";
  else if (levels_[request.seat] != 0)
    refusal = "the computer plays " + seat_name(request.seat);
  if (refusal.empty()) return true;
  deny(request, refusal);
  return false;
}

void Room::send_to(Guest& guest, const wire::HostMessage& message) {
  // Nothing is queued after a guest's bye.
  if (guest.stage != Guest::Stage::closing) send_line(guest, wire::message_line(message));
}

void Room::send_to_all(const wire::HostMessage& message) {
  // Formatted once for all guests.
  const std::string line = wire::message_line(message);
  for (auto& guest : guests_)
    if (guest->welcomed()) send_line(*guest, line);
}

void Room::send_line(Guest& guest, const std::string& line) {
  // A queue over its bound ends the guest; end_guest drops that queue, so the bye still fits.
  if (!guest.connection.queue(line))
    end_guest(guest, "too slow: more than " + std::to_string(options_.queue_bound) + " bytes waiting");
}

void Room::end_guest(Guest& guest, std::string_view reason, bool drop_queue) {
  // Ending a guest twice does nothing, so each guest gets one bye.
  if (guest.stage == Guest::Stage::closing) return;
  // let_go runs while the stage still says seated or watching, since it needs that to free the
  // seat. An empty reason reaches the game as left.
  let_go(guest, reason.empty() ? "left" : std::string(reason));
  guest.stage = Guest::Stage::closing;
  guest.close_deadline = steady_microseconds() + LAST_LINE_GRACE_US;
  if (drop_queue) guest.connection.drop_queue();
  // The bye carries the reason as given, which is empty for a look.
  guest.connection.queue(wire::message_line(wire::Bye{std::string(reason)}));
}

// The guest's seat, or its place among the watchers, is given up.
void Room::let_go(Guest& guest, const std::string& why) {
  // Counted as seated only while it still holds the seat.
  const bool seated = guest.stage == Guest::Stage::seated && holders_[guest.seat].guest == guest.id;
  const bool watching = guest.stage == Guest::Stage::watching;
  guest.stage = Guest::Stage::closing;
  RoomEvent event;
  if (seated) {
    // Only the guest is cleared; the login stays, so update_seats shows the seat as away.
    holders_[guest.seat].guest = 0;
    event.kind = RoomEvent::Kind::seat_freed;
    event.seat = guest.seat;
    event.login = guest.login;
    event.reason = why;
  } else if (watching) {
    event.kind = RoomEvent::Kind::watchers;
  } else {
    // A guest that was never welcomed gives the game no event.
    return;
  }
  events_.push_back(std::move(event));
  update_seats();
}

bool Room::update_seats() {
  wire::Seats seats;
  for (int seat = 0; seat < PLAYERS; ++seat) {
    const SeatHolder& holder = holders_[seat];
    wire::SeatText& text = seats.seat[seat];
    // Precedence: computer, then player, then away, then host, then open. A computer seat keeps
    // the login it stands in for.
    if (levels_[seat] != 0)
      text = {wire::SeatKind::computer, levels_[seat], holder.login};
    else if (holder.guest)
      text = {wire::SeatKind::player, 0, holder.login};
    else if (!holder.login.empty())
      text = {wire::SeatKind::away, 0, holder.login};
    else if (seat == options_.host_seat)
      text = {wire::SeatKind::host, 0, host_login_};
    else
      text = {wire::SeatKind::open, 0, {}};
  }
  seats.watchers = static_cast<int>(std::count_if(guests_.begin(), guests_.end(), [](const auto& guest) {
    return guest->stage == Guest::Stage::watching;
  }));
  // Compares before replacing and broadcasts only on a change; the return value tells join whether
  // its guest has already had the line.
  const bool changed = seats.seat != seats_.seat || seats.watchers != seats_.watchers;
  seats_ = seats;
  if (changed) send_to_all(seats_);
  return changed;
}

Room::Guest* Room::guest_by_id(int id) {
  for (auto& guest : guests_)
    if (guest->id == id) return guest.get();
  return nullptr;
}

}  // namespace quillmere
