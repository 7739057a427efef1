#!/bin/sh
# How long the game takes to answer refused keys: 200 of them (the letter a)
# and a Ctrl-S behind them are typed at once into the game in a tmux pane,
# and the time runs until the information line shows what Ctrl-S did. Each
# refused key sounds a tone of 25 ms; where it is not heard as a tone
# (QUILLMERE_SOUND=off or bell) the game need not wait for it.
#
# usage: scripts/refused-keys.sh [GAME [SOUND]]   (default build/release/quillmere off)
set -e
game=${1:-build/release/quillmere}
sound=${2:-off}
[ -x "$game" ] || { echo "refused-keys: no game at $game" >&2; exit 2; }
server=quillmere-refused-keys-$$
state=$(mktemp -d)
# tmux leaves its socket behind when its server is killed.
trap 'socket=$(tmux -L $server display-message -p "#{socket_path}" 2>/dev/null)
      tmux -L $server kill-server 2>/dev/null; rm -f "$socket"; rm -rf "$state"' EXIT
tmux -L $server -f /dev/null new-session -d -x 80 -y 25 \
  "XDG_STATE_HOME=$state QUILLMERE_SOUND=$sound $game; sleep 60"
until tmux -L $server capture-pane -p | grep -q 'pieces s 2'; do sleep 0.05; done
keys=$(yes a | head -200 | tr '\n' ' ')
start=$(date +%s%N)
tmux -L $server send-keys $keys C-s
until tmux -L $server capture-pane -p | grep -q 'tone 10 ms'; do sleep 0.01; done
end=$(date +%s%N)
echo "200 refused keys with QUILLMERE_SOUND=$sound: $(( (end - start) / 1000000 )) ms"
