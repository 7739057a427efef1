/*
 * Asks a computer player for its move in the current position from a fresh state, then collects
 * what the search left behind. For the classic search only, that means the three score registers
 * and a principal variation read from the pv tables. print_analysis then writes the result as
 * lines of text; it must get the same player as analyse_position so that both take the same
 * branch.
 */
#include "analysis.h"

#include <cinttypes>

#include "computer/computer_player.h"
#include "move_text.h"

namespace quillmere {

Analysis analyse_position(const ComputerPlayer& player) {
  // The reset has to come before choose_move so that nothing from an earlier search in this
  // program changes the choice or the tables read below.
  start_fresh();
  Analysis result{};
  result.choice = choose_move(player);
  result.move = move_text(result.choice.from, result.choice.to);
  // Passes and non-classic players return here, so the scores stay zero from Analysis{} and the
  // variation stays empty.
  if (!result.choice.searched || player.kind != PlayerKind::CLASSIC) return result;
  result.score_mover = score_mover;
  result.score_next = score_next;
  result.score_prev = score_prev;
  // The variation is read from row amount − 1, from that row's own column down to column 0: amount
  // 3 reads [2][2], [2][1], [2][0].
  const int row = static_cast<int>(player.amount) - 1;
  for (int column = row; column >= 0; --column) {
    if (column != row) result.principal_variation += ' ';
    result.principal_variation += table_entry_text(pv_from[row][column], pv_to[row][column]);
  }
  return result;
}

void print_analysis(const ComputerPlayer& player, const Analysis& analysis, std::FILE* out) {
  std::fprintf(out, "move %s\n", analysis.move.c_str());
  if (analysis.choice.searched && player.kind == PlayerKind::CLASSIC) {
    std::fprintf(out, "scores %u %u %u\n", analysis.score_mover, analysis.score_next, analysis.score_prev);
    std::fprintf(out, "pv %s\n", analysis.principal_variation.c_str());
  } else if (analysis.choice.searched) {
    std::fprintf(out, "depth %d\n", analysis.choice.depth);
  }
  std::fprintf(out, "nodes %" PRIu64 "\n", analysis.choice.nodes);
}

}  // namespace quillmere
