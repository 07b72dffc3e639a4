#!/usr/bin/env bash
# The viewer in a real window, on an X server of this check's own (Xvfb, on a display number it finds
# free):
#   - ARTPACK_DISPLAY=window opens a window with the menu: a screenshot of the root window has, at the
#     cells of the frame, the list and the bar, the colours of the render tool's raster of that screen;
#   - Down typed into the window moves the bar, Enter shows a piece, in the raster's colours again;
#   - F11 fills the screen with the picture, letterboxed at 4:3, and gives the window back (under a
#     window manager, openbox, as on a desktop; skipped without one);
#   - a window made 32767 pixels square survives and shows the menu again once smaller;
#   - Escape in the menu ends the viewer with status 0 and the window closes.
# Usage: window_xvfb_check.sh path/to/viewer path/to/render. Exits 77 (skipped) where Xvfb, xdotool or
# ImageMagick is missing.
set -euo pipefail

viewer=$(realpath "$1")
render=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
# shellcheck source=check_lib.sh
source "$here/check_lib.sh"
require Xvfb xdotool xwininfo import convert python3
wait_seconds=10

work=$(mktemp -d)
xvfb_pid=
wm_pid=
viewer_pid=
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

show_failure() {
  if exists "$work/err"; then echo "--- viewer's standard error:"; cat "$work/err"; fi
  if [ -n "${KEEP_SHOTS:-}" ] && [ -f "$work/shot.png" ]; then cp "$work/shot.png" "$KEEP_SHOTS/failed.png"; fi
}

# Xvfb picks a display number no other server holds and writes it to the descriptor it is given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for exists "$work/display" || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -1 "$work/display")"
unset WAYLAND_DISPLAY
if command -v openbox >/dev/null 2>&1; then
  openbox --sm-disable --config-file /dev/null >"$work/wm.log" 2>&1 &
  wm_pid=$!
  managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  wait_for managed || fail "openbox did not start"
fi

# The screens as the render tool rasters them, in both phases of the blink: the menu, the menu after
# Down, the piece Enter shows.
"$render" --program viewer --keys '\0\x50\r' --out "$work/on/"
"$render" --program viewer --keys '\0\x50\r' --out "$work/off/" --blink-off
mkdir "$work/expected"
for n in 000 001 002; do
  for phase in on off; do convert "$work/$phase/$n-wait.png" -depth 8 "ppm:$work/expected/$n-$phase.ppm"; done
done

ARTPACK_DISPLAY=window "$viewer" </dev/null >"$work/out" 2>"$work/err" &
viewer_pid=$!
window=
find_window() { window=$(xdotool search --name '^artpack viewer$' 2>/dev/null | head -1) && [ -n "$window" ]; }
wait_for find_window || fail "no window named 'artpack viewer'"
# No window manager here: the window gets the keyboard when asked.
wait_for xdotool windowfocus --sync "$window" || fail "the window cannot take the keyboard"

# Where the window's inside is on the root, as the X server says (a window manager's frame around it
# moves it).
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                                /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}

shows() {  # shows EXPECTED CELLS: the window shows those cells of the expected screen
  import -window root "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -depth 8 "ppm:$work/shot.ppm"
  # shellcheck disable=SC2046
  python3 "$here/window_compare.py" "$work/expected/$1-on.ppm,$work/expected/$1-off.ppm" "$work/shot.ppm" $(geometry) "$2" >"$work/compare" 2>&1
}
expect_shown() {  # expect_shown EXPECTED CELLS WHAT
  if ! wait_for shows "$1" "$2"; then
    cat "$work/compare"
    fail "$3"
  fi
  [ -n "${KEEP_SHOTS:-}" ] && cp "$work/shot.png" "$KEEP_SHOTS/$4.png"
  echo "ok: $3"
}

frame="12:16-66,20:16-66,13-19:16,13-19:66"
list="14-19:18-64"
bar="15:18-64,16:18-64"
expect_shown 000 "$frame,$list,$bar" "the menu's frame, list and bar in the raster's colours" menu

xdotool key Down
expect_shown 001 "$bar" "Down moves the bar" menu-down

xdotool key Return
expect_shown 002 "0-24:0-79" "Enter shows the piece" piece

# Full screen: the window covers the root, the picture at 4:3 in the middle of it.
if [ -n "$wm_pid" ]; then
  xdotool key F11
  fullscreen() { [ "$(geometry)" = "0 0 1280 1024" ]; }
  wait_for fullscreen || fail "F11 does not fill the screen: the window is at $(geometry)"
  expect_shown 002 "0-24:0-79" "the piece full screen, letterboxed" piece-fullscreen
  xdotool key F11
  windowed() { ! fullscreen; }
  wait_for windowed || fail "F11 again does not give the window back"
  expect_shown 002 "0-24:0-79" "the piece in the window again" piece-windowed
else
  echo "skipped: full screen, with no window manager (openbox) to grant it"
fi

xdotool key space
expect_shown 001 "$frame,$list,$bar" "any key goes back to the menu" menu-again
# A display server may make the window as large as it allows: beyond what the screen draws in, the
# window is left as it is (a renderer's buffer of 32767 pixels square would take 4 GB, or crash), and
# once smaller it shows the screen again.
xdotool windowsize "$window" 32767 32767
sleep 1
kill -0 "$viewer_pid" 2>/dev/null || fail "the viewer ended when its window was made 32767 pixels square"
xdotool windowsize "$window" 800 600
expect_shown 001 "$frame,$list,$bar" "the menu again after the window was 32767 pixels square" menu-huge
xdotool key Escape
viewer_ended() { ! kill -0 "$viewer_pid" 2>/dev/null; }
wait_for viewer_ended || fail "Escape did not end the viewer"
status=0
wait "$viewer_pid" || status=$?
viewer_pid=
[ "$status" -eq 0 ] || fail "the viewer ended with status $status"
find_window && fail "the window is still open"
echo "ok: Escape ends the viewer with status 0 and closes its window"
