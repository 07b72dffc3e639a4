# shellcheck shell=bash
# What the checks that run the viewer in a real terminal or window (*_check.sh) share, sourced by each
# from beside it. A check runs under `set -euo pipefail` and exits 0 when all passed, 1 at its first
# failure, 77 (a skip to ctest) when a tool it needs is missing; its own trap cleans up.

# Skips the check unless every tool named is installed.
require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool not installed: skipped"; exit 77; }
  done
}

# Ends the check as failed: the reason, then what the check's show_failure, where it has one, shows of
# the state it failed in.
fail() {
  echo "FAIL: $*"
  if declare -F show_failure >/dev/null; then show_failure || true; fi
  exit 1
}

# Waits up to wait_seconds (15 unless the check sets it) for a command to succeed.
wait_seconds=15
wait_for() {
  local until=$((SECONDS + wait_seconds))
  while [ "$SECONDS" -lt "$until" ]; do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

exists() { [ -s "$1" ]; }

# The first line of what the viewer prints as it leaves, from a run with no terminal at all: keys from
# a pipe, texts to the file OUT, escape sequences stripped, lines as a terminal shows them.
exit_text_first_line() {  # VIEWER OUT
  printf '\x1b' | setsid -w "$1" >"$2" || true
  tr -d '\r' <"$2" | sed 's/\x1b\[[0-9;]*[A-Za-z]//g' | sed -n 1p
}

# A tmux server of the check's own (-L $server, configured by $tmux_conf) with one session, check.
# shellcheck disable=SC2154 # the check names its server and its configuration before the first call
tmux_() { tmux -L "$server" -f "$tmux_conf" "$@"; }
pane() { tmux_ capture-pane -p -t check; }
row() { pane | sed -n "$(($1 + 1))p"; }
frame_on_row_12() { row 12 | grep -q '┌.*┐'; }
show_pane() {
  echo "--- pane:"
  pane || true
}
