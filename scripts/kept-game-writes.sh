#!/bin/sh
# What keeping the game costs the disk: runs the game (default
# build/release/quillmere) under strace in a tmux pane, types a set of keys
# 50 ms apart and Esc, and prints the fsyncs, the bytes written to files
# and the renames. Two sets: the first move and then 200 cursor keys, and
# the first 20 moves of the computer's game at level 1 typed with the cursor
# (as "quillmere-tool selfplay --levels 1,1,1" plays them). Needs strace and
# tmux.
set -e
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/release/quillmere}")
command -v strace >/dev/null || { echo "needs strace: apt-get install strace" >&2; exit 1; }

cursor_keys="Home Home Home Enter"
i=0
while [ $i -lt 100 ]; do cursor_keys="$cursor_keys Right Left"; i=$((i + 1)); done
twenty_moves="Home Home Home Enter Right Right Right Enter Left Left Left End End End Enter Up Up Up Enter
Right Right Enter Up Enter Left End End End End Enter Home Home Up Up Enter Right Right Enter Right NPage
Enter Left Left Enter End End End Enter Up Up Enter Up Up Right Enter End End Enter Up Up Right Enter End
End Enter Left Left Left End End Enter Up Right Enter Up Up Enter End NPage Enter Right Enter Left Left
Left Left End Enter Right Right Enter Up Up Up Enter End NPage Enter Home Home Enter NPage NPage Enter Up
Up Enter NPage NPage Enter Home Home Enter"

work=$(mktemp -d)
server=kept-game-writes-$$
trap 'tmux -L $server kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

measure() {
  rm -rf "$work/state" "$work/trace"
  tmux -L $server new-session -d -x 80 -y 25 \
    "XDG_STATE_HOME=$work/state strace -f -y -o $work/trace -e trace=write,pwrite64,fsync,fdatasync,rename,renameat,renameat2 $game; sleep 60"
  sleep 1
  for key in $2; do tmux -L $server send-keys "$key"; sleep 0.05; done
  sleep 1
  tmux -L $server send-keys Escape
  i=0
  until grep -q '+++ exited' "$work/trace" 2>/dev/null || [ $i -ge 120 ]; do sleep 0.5; i=$((i + 1)); done
  tmux -L $server kill-server 2>/dev/null || true
  # Writes to files, not to the terminal (a /dev/ path).
  awk -v name="$1" '
    / (fsync|fdatasync)\(/ { fsyncs++ }
    / rename(at2?)?\(/ { renames++ }
    / p?write(64)?\([0-9]+<[^>]*>/ { if ($0 !~ /<\/dev\//) { n = split($0, parts, "= "); bytes += parts[n] } }
    END { printf "%-28s fsyncs %d  bytes written to files %d  renames %d\n", name, fsyncs, bytes, renames }
  ' "$work/trace"
}

measure "first move, 200 cursor keys" "$cursor_keys"
measure "20 moves" "$twenty_moves"
