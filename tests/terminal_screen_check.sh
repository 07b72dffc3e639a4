#!/usr/bin/env bash
# The viewer inside GNU screen, with and without its alternate screen (altscreen, off by default),
# screen itself in an 80x26 tmux pane so that what screen sends on is seen, colours and all, with the
# window's hardstatus on screen's last line:
#   - the menu frame shows on row 12 in colour, though COLORTERM=truecolor came down from outside;
#   - nothing the viewer sends ends up as the window's hardstatus;
#   - Escape leaves the exit text once, the prompt under it;
#   - without the alternate screen the shell's lines above the command are in screen's history,
#     with it they are still on screen above the exit text.
# Usage: terminal_screen_check.sh path/to/viewer. Exits 77 (skipped) where screen or tmux is missing.
set -euo pipefail
# shellcheck source=check_lib.sh
source "$(dirname "$0")/check_lib.sh"

viewer=$(realpath "$1")
require screen tmux

work=$(mktemp -d)
server="presenter-screen-check-$$"
tmux_conf=/dev/null
sessions=()
cleanup() {
  # A screen whose pane goes away detaches and lives on: each is ended by name.
  for s in "${sessions[@]}"; do screen -S "$s" -X quit >/dev/null 2>&1 || true; done
  tmux_ kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
show_failure() { show_pane; }

first_exit_line=$(exit_text_first_line "$viewer" "$work/exit.bin")
[ -n "$first_exit_line" ] || fail "the viewer printed no exit text when redirected"

check() {  # $1: on or off, screen's altscreen setting
  local alt=$1 session="check-$1-$$"
  sessions+=("$session")
  tmux_ kill-server >/dev/null 2>&1 || true
  cat > "$work/screenrc" <<RC
altscreen $alt
hardstatus alwayslastline "status:%h"
startup_message off
RC
  tmux_ new-session -d -x 80 -y 26 -s check -e COLORTERM=truecolor \
    "screen -U -S $session -c $work/screenrc env PS1='PROMPT> ' bash --norc --noprofile"
  wait_for sh -c "tmux -L $server capture-pane -p -t check | grep -q '^PROMPT>'" || fail "$alt: no shell in screen"
  tmux_ send-keys -t check "echo shell-line-above" Enter
  tmux_ send-keys -t check "$viewer; echo \$? > $work/$alt.rc" Enter
  wait_for frame_on_row_12 || fail "$alt: no menu frame on row 12"
  tmux_ capture-pane -p -e -t check | sed -n 13p | grep -qE $'\x1b\\[([0-9]*;)*(3[0-7]|9[0-7]|38;5)[;m]' ||
    fail "$alt: row 12 has no colours"
  ! pane | tail -1 | grep -q 'Gi=' || fail "$alt: the hardstatus became '$(pane | tail -1)'"
  tmux_ send-keys -t check Escape
  wait_for exists "$work/$alt.rc" || fail "$alt: the viewer did not end"
  [ "$(cat "$work/$alt.rc")" = 0 ] || fail "$alt: exit status $(cat "$work/$alt.rc")"
  wait_for sh -c "tmux -L $server capture-pane -p -t check | grep -q '^PROMPT> *$'" || fail "$alt: no prompt after the run"
  local shown text_at prompt_at
  shown=$(pane)
  [ "$(grep -cF -- "$first_exit_line" <<<"$shown")" = 1 ] || fail "$alt: the exit text is not on screen once"
  text_at=$(grep -nF -- "$first_exit_line" <<<"$shown" | cut -d: -f1)
  prompt_at=$(grep -n '^PROMPT> *$' <<<"$shown" | tail -1 | cut -d: -f1)
  [ "$prompt_at" -gt "$text_at" ] || fail "$alt: the prompt is not under the exit text"
  ! grep -q '┌' <<<"$shown" || fail "$alt: a part of the menu stayed on screen"
  ! pane | tail -1 | grep -q 'Gi=' || fail "$alt: the hardstatus changed"
  if [ "$alt" = on ]; then
    grep -q '^shell-line-above' <<<"$shown" || fail "on: the shell's lines are gone from the screen"
  else
    screen -S "$session" -X hardcopy -h "$work/history"
    wait_for exists "$work/history" || fail "off: no hardcopy"
    grep -q '^shell-line-above' "$work/history" || fail "off: the shell's lines are not in screen's history"
  fi
  screen -S "$session" -X quit >/dev/null 2>&1 || true
}

check off
check on
echo "terminal screen check: all passed"
