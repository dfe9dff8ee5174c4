#!/usr/bin/env bash
# The game in a real window on a virtual display, played with real mouse clicks
# (window_play.py): PLAY, the first level's tile, Start, "Truck", then Escape pauses.
# Usage: window_play.sh HALVARO [SHOTS_DIR]
set -u
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 1; }
[ -n "${2:-}" ] && mkdir -p "$2"
exec xvfb-run -a -s "-screen 0 1280x720x24" python3 "$(dirname "$0")/window_play.py" "$1" ${2:+--shots "$2"}
