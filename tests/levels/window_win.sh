#!/usr/bin/env bash
# The first level won in a real window on a virtual display with the mouse alone
# (window_win.py plays it): window_win.sh HALVARO [WxH] [SHOTS_DIR]
set -u
game=$1
size=${2:-800x400}
shots=${3:-}
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 1; }
[ -n "$shots" ] && mkdir -p "$shots"
exec xvfb-run -a -s "-screen 0 ${size}x24" python3 "$(dirname "$0")/window_win.py" "$game" --size "$size" \
  ${shots:+--shots "$shots"}
