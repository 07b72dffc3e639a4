#!/usr/bin/env bash
# The viewer in a real terminal: an 80x25 tmux pane on a tmux server of this check's own.
#   - the menu frame shows on row 12 in 24-bit colour, which tmux takes from its panes and converts for
#     the terminal in front of it, though the pane's TERM (tmux-256color) says nothing of it; and so
#     where TERM says it (tmux-direct);
#   - no query reaches tmux that it takes as the pane's title;
#   - Escape leaves the exit text on screen with the prompt under it, terminal modes as before;
#   - SIGTERM while the menu shows, and the break key, give the terminal back as it was found,
#     cursor shown;
#   - keys piped into standard input drive the viewer while it shows in the terminal.
# Usage: terminal_tmux_check.sh path/to/viewer. Exits 77 (skipped) where tmux is missing.
set -euo pipefail
# shellcheck source=check_lib.sh
source "$(dirname "$0")/check_lib.sh"

viewer=$(realpath "$1")
require tmux

work=$(mktemp -d)
server="presenter-check-$$"
tmux_conf="$work/tmux.conf"
cleanup() {
  tmux_ kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
echo "set -g default-terminal tmux-256color" > "$tmux_conf"
show_failure() { show_pane; }

no_frame_on_row_12() { ! frame_on_row_12; }

first_exit_line=$(exit_text_first_line "$viewer" "$work/exit.bin")
[ -n "$first_exit_line" ] || fail "the viewer printed no exit text when redirected"

tmux_ new-session -d -x 80 -y 25 -s check -e COLORTERM=truecolor "bash --norc --noprofile"
tmux_ send-keys -t check "PS1='PROMPT> '" Enter
wait_for sh -c "tmux -L $server capture-pane -p -t check | grep -q '^PROMPT>'" || fail "no shell"
title=$(tmux_ display -p -t check '#{pane_title}')

run_viewer() {  # $1: tag; the viewer runs in the foreground with its pid in $work/$1.pid
  tmux_ send-keys -t check "clear; stty -g > $work/$1.before; sh -c 'echo \$\$ > $work/$1.pid; exec $2'; echo \$? > $work/$1.rc; stty -g > $work/$1.after" Enter
}
same_modes() { cmp -s "$work/$1.before" "$work/$1.after" || fail "$1: stty -g differs after the run"; }
cursor_shown() { [ "$(tmux_ display -p -t check '#{cursor_flag}')" = 1 ] || fail "$1: cursor left hidden"; }

# 1. The menu, then Escape.
run_viewer escape "$viewer"
wait_for frame_on_row_12 || fail "escape: no menu frame on row 12"
tmux_ capture-pane -p -e -t check | sed -n 13p | grep -q $'\x1b\[38;2;[0-9]*;[0-9]*;[0-9]*m' ||
  fail "escape: row 12 has no 24-bit colours inside tmux-256color"
! tmux_ capture-pane -p -e -t check | grep -q $'\x1b\[38;5;' || fail "escape: palette colours inside tmux"
[ "$(tmux_ display -p -t check '#{pane_title}')" = "$title" ] ||
  fail "escape: the pane's title became '$(tmux_ display -p -t check '#{pane_title}')'"
tmux_ send-keys -t check Escape
wait_for exists "$work/escape.rc" || fail "escape: the viewer did not end"
[ "$(cat "$work/escape.rc")" = 0 ] || fail "escape: exit status $(cat "$work/escape.rc")"
same_modes escape
cursor_shown escape
pane=$(tmux_ capture-pane -p -t check)
text_at=$(grep -nF -- "$first_exit_line" <<<"$pane" | head -1 | cut -d: -f1)
[ -n "$text_at" ] || fail "escape: the exit text is not on screen"
prompt_at=$(grep -n '^PROMPT>' <<<"$pane" | tail -1 | cut -d: -f1)
[ "$prompt_at" -gt "$text_at" ] || fail "escape: the prompt is not under the exit text"
no_frame_on_row_12 || fail "escape: the menu stayed on screen"

# 2. SIGTERM while the menu shows.
run_viewer term "$viewer"
wait_for frame_on_row_12 || fail "term: no menu frame on row 12"
kill -TERM "$(cat "$work/term.pid")"
wait_for exists "$work/term.rc" || fail "term: the viewer did not end"
[ "$(cat "$work/term.rc")" = 143 ] || fail "term: exit status $(cat "$work/term.rc"), not death by SIGTERM"
same_modes term
cursor_shown term
wait_for no_frame_on_row_12 || fail "term: the alternate screen was not left"

# 3. The break key.
run_viewer break "$viewer"
wait_for frame_on_row_12 || fail "break: no menu frame on row 12"
tmux_ send-keys -t check C-c
wait_for exists "$work/break.rc" || fail "break: the viewer did not end"
[ "$(cat "$work/break.rc")" = 130 ] || fail "break: exit status $(cat "$work/break.rc")"
same_modes break
cursor_shown break

# 4. Keys from a pipe, the screen still the terminal: Down, Enter (a piece), a key back, Escape.
printf '\x00\x50\r \x1b' > "$work/keys"
run_viewer piped "$viewer < $work/keys"
wait_for exists "$work/piped.rc" || fail "piped: the viewer did not end"
[ "$(cat "$work/piped.rc")" = 0 ] || fail "piped: exit status $(cat "$work/piped.rc")"
same_modes piped
tmux_ capture-pane -p -t check | grep -qF -- "$first_exit_line" || fail "piped: the exit text is not on screen"

# 5. A TERM that says tmux passes 24-bit colour.
run_viewer direct "env TERM=tmux-direct $viewer"
wait_for frame_on_row_12 || fail "direct: no menu frame on row 12"
tmux_ capture-pane -p -e -t check | sed -n 13p | grep -q $'\x1b\[38;2;[0-9]*;[0-9]*;[0-9]*m' ||
  fail "direct: row 12 has no 24-bit colours"
tmux_ send-keys -t check Escape
wait_for exists "$work/direct.rc" || fail "direct: the viewer did not end"
[ "$(tmux_ display -p -t check '#{pane_title}')" = "$title" ] || fail "direct: the pane's title changed"

echo "terminal tmux check: all passed"
