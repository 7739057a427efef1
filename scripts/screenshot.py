#!/usr/bin/env python3
"""Renders the picture of the README: the real quillmere in an 80 x 25 tmux
pane plays a few moves (the computer takes x's seat at level 3) with the
marks on, the pane is captured with its colours, and the text is written
out as an SVG.

usage: scripts/screenshot.py [QUILLMERE [SVG]]
  QUILLMERE  the game to run (default build/release/quillmere, which
             ./scripts/play.sh builds)
  SVG        where the picture goes (default docs/screenshot.svg)

The game plays the same moves every time; keys are typed in stages and each
stage waits until the game shows the turn it leads to, so that no key
reaches the computer while it thinks (which would stop it).
"""

import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from html import escape

COLUMNS, ROWS = 80, 25

# Keys in tmux's names, and the start of the turn line (row 11 from column
# 22) that shows when the game has taken them all.
STAGES = [
    # Thinking shown, marks on; s clones to B2, o to B5; x becomes the
    # computer.
    ("C-a C-t Home Home Home Enter Right Right Right Enter 3 Space", "s   4"),
    # s clones to C3, o to C5; x moves.
    ("Down Left Left Enter Right Right Enter", "s   7"),
    # s clones to C4 and takes C5, o clones to B4 and takes both back; x
    # jumps.
    ("Left Enter Up Enter", "s  10"),
    # s picks up its piece on I9; the cursor goes to G8, two cells away.
    ("PgDn PgDn PgDn PgDn PgDn Down Down Enter Up Home", "s  10 G8"),
]

WAIT_SECONDS = 60
POLL_SECONDS = 0.1

# The 16 colours as a PC text screen shows them: the terminal's 0-7 (black,
# red, green, yellow, blue, magenta, cyan, white) and their bright forms.
PALETTE = [
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
]
DEFAULT_FOREGROUND = 7
BACKGROUND = "#000000"

CELL_WIDTH, CELL_HEIGHT, FONT_SIZE, MARGIN = 9, 18, 15, 12
FONT = "DejaVu Sans Mono, Menlo, Consolas, monospace"


class Pane:
    """A pane on a tmux server of its own, gone with the object."""

    def __init__(self, command):
        self.server = f"quillmere-screenshot-{os.getpid()}"
        # The game keeps its session here, not in place of the user's own.
        self.state = tempfile.mkdtemp(prefix="quillmere-screenshot-")
        self.tmux("new-session", "-d", "-s", "shot", "-x", str(COLUMNS), "-y", str(ROWS),
                  f"unset NO_COLOR; export XDG_STATE_HOME={shlex.quote(self.state)}; "
                  f"exec {shlex.quote(command)}")

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.server, "-f", "/dev/null", *arguments],
                              check=True, capture_output=True, text=True).stdout

    def close(self):
        # tmux leaves its socket behind when the server is killed.
        socket = self.tmux("display-message", "-p", "#{socket_path}").strip()
        subprocess.run(["tmux", "-L", self.server, "kill-server"], capture_output=True)
        if socket:
            pathlib.Path(socket).unlink(missing_ok=True)
        shutil.rmtree(self.state, ignore_errors=True)

    def send(self, keys):
        self.tmux("send-keys", "-t", "shot", *keys.split())

    def lines(self):
        return self.tmux("capture-pane", "-p", "-t", "shot").split("\n")

    def styled_lines(self):
        return self.tmux("capture-pane", "-p", "-e", "-N", "-t", "shot").split("\n")[:ROWS]

    def cursor(self):
        column, row = self.tmux("display", "-p", "-t", "shot", "#{cursor_x} #{cursor_y}").split()
        return int(column), int(row)

    def wait_for_turn(self, turn):
        deadline = time.monotonic() + WAIT_SECONDS
        while time.monotonic() < deadline:
            lines = self.lines()
            if len(lines) > 10 and lines[10][21:].startswith(turn):
                return
            time.sleep(POLL_SECONDS)
        sys.exit(f"screenshot: the game never showed '{turn}':\n" + "\n".join(self.lines()))


def cells_of(line, style):
    """The cells of one captured line as (character, foreground colour,
    background colour or None for the terminal's own); style carries the
    attribute state over from line to line."""
    cells = []
    for token in re.split(r"(\x1b\[[0-9;]*m)", line):
        if token.startswith("\x1b["):
            parameters = [int(p) if p else 0 for p in token[2:-1].split(";")]
            index = 0
            while index < len(parameters):
                p = parameters[index]
                if p == 0:
                    style.update(foreground=None, background=None, bold=False)
                elif p == 1:
                    style["bold"] = True
                elif p == 22:
                    style["bold"] = False
                elif 30 <= p <= 37:
                    style["foreground"] = p - 30
                elif 90 <= p <= 97:
                    style["foreground"] = p - 90 + 8
                elif p == 39:
                    style["foreground"] = None
                elif 40 <= p <= 47:
                    style["background"] = p - 40
                elif 100 <= p <= 107:
                    style["background"] = p - 100 + 8
                elif p == 49:
                    style["background"] = None
                elif p in (38, 48) and index + 2 < len(parameters) and parameters[index + 1] == 5:
                    style["foreground" if p == 38 else "background"] = parameters[index + 2]
                    index += 2
                index += 1
            continue
        for character in token:
            colour = style["foreground"]
            if colour is None:
                colour = DEFAULT_FOREGROUND
            if style["bold"] and colour < 8:
                colour += 8
            background = style["background"]
            cells.append((character, colour if colour < 16 else DEFAULT_FOREGROUND,
                           background if background is not None and background < 16 else None))
    return cells + [(" ", DEFAULT_FOREGROUND, None)] * (COLUMNS - len(cells))


def svg_of(rows, cursor):
    width = COLUMNS * CELL_WIDTH + 2 * MARGIN
    height = ROWS * CELL_HEIGHT + 2 * MARGIN
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}" font-family="{FONT}" font-size="{FONT_SIZE}">',
        "<title>Quillmere in an 80 x 25 terminal</title>",
        f'<rect width="{width}" height="{height}" rx="8" fill="{BACKGROUND}"/>',
    ]
    # The cells on a background of their own (the marks): black is the
    # picture's own.
    for y, cells in enumerate(rows):
        for x, (_, _, background) in enumerate(cells):
            if background:
                out.append(f'<rect x="{MARGIN + x * CELL_WIDTH}" y="{MARGIN + y * CELL_HEIGHT}" '
                           f'width="{CELL_WIDTH}" height="{CELL_HEIGHT}" fill="{PALETTE[background]}"/>')
    column, row = cursor
    out.append(f'<rect x="{MARGIN + column * CELL_WIDTH}" y="{MARGIN + row * CELL_HEIGHT}" '
               f'width="{CELL_WIDTH}" height="{CELL_HEIGHT}" fill="#aaaaaa" opacity="0.6"/>')
    # One text element for each run of a colour, every character placed in
    # its column, so that the picture keeps its grid in any monospace font.
    # A blank shows no colour: it joins the run it stands in, whatever
    # colour the terminal gave it.
    for y, cells in enumerate(rows):
        baseline = MARGIN + y * CELL_HEIGHT + FONT_SIZE - 1
        x = 0
        while x < COLUMNS:
            character, colour, _ = cells[x]
            if character == " ":
                x += 1
                continue
            end = x
            while end < COLUMNS and (cells[end][1] == colour or cells[end][0] == " "):
                end += 1
            text = "".join(c for c, _, _ in cells[x:end]).rstrip()
            positions = " ".join(str(MARGIN + (x + i) * CELL_WIDTH) for i in range(len(text)))
            out.append(f'<text x="{positions}" y="{baseline}" fill="{PALETTE[colour]}" '
                       f'xml:space="preserve">{escape(text)}</text>')
            x = end
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/release/quillmere")
    target = sys.argv[2] if len(sys.argv) > 2 else "docs/screenshot.svg"
    if not os.access(program, os.X_OK):
        sys.exit(f"screenshot: no game at {program}; build it first (./scripts/play.sh)")
    pane = Pane(program)
    try:
        pane.wait_for_turn("s   1")
        for keys, turn in STAGES:
            pane.send(keys)
            pane.wait_for_turn(turn)
        style = {"foreground": None, "background": None, "bold": False}
        rows = [cells_of(line, style) for line in pane.styled_lines()]
        cursor = pane.cursor()
        pane.send("Escape")
    finally:
        pane.close()
    with open(target, "w", encoding="utf-8") as out:
        out.write(svg_of(rows, cursor))
    print(f"screenshot: {target}")


if __name__ == "__main__":
    main()
