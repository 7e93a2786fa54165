#!/usr/bin/env bash
# Runs one command on a private desktop: an Xvfb screen of 1920x1080 with the
# openbox window manager and a trayer notification area. Used by the tests
# that need a real X server, and by hand for screenshots:
#   tests/with-desktop.sh build/bin/BriloPro
# Set NO_TRAY=1 to start without a notification area.
set -euo pipefail

displayfd_file=$(mktemp)
# -noreset: by default the server resets when its last client leaves, and a
# probe below that connects and leaves before the window manager and the
# tray have connected would make one of them fail to open the display.
Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1920x1080x24}" -nolisten tcp -noreset 3>"$displayfd_file" 2>/dev/null &
xvfb_pid=$!
desktop_pids=()
cleanup() {
  for pid in "${desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$displayfd_file"
}
trap cleanup EXIT

for _ in $(seq 100); do
  [ -s "$displayfd_file" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$displayfd_file")"

openbox --sm-disable >/dev/null 2>&1 &
desktop_pids+=($!)
if [ "${NO_TRAY:-0}" != 1 ]; then
  trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
  desktop_pids+=($!)
fi
# Wait until the window manager has claimed the screen (and the tray its selection).
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    if [ "${NO_TRAY:-0}" = 1 ] || xdotool search --class trayer >/dev/null 2>&1; then break; fi
  fi
  sleep 0.05
done

# Turkish letters on keys the server leaves empty. Without them xdotool maps
# a key to each such letter for the moment it types it, and a program under
# load may read that key after the map has been put back: "Ayşe" arrives as "Aye".
xmodmap -e 'keycode 93 = scedilla Scedilla' -e 'keycode 97 = idotless Iabovedot' \
  -e 'keycode 103 = gbreve Gbreve' -e 'keycode 120 = udiaeresis Udiaeresis' \
  -e 'keycode 132 = odiaeresis Odiaeresis' -e 'keycode 149 = ccedilla Ccedilla'

export QT_QPA_PLATFORM=xcb
"$@"
