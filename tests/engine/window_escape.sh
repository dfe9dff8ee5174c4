#!/usr/bin/env bash
# The game in a real window on a virtual display: it opens, draws, and quits when the
# player presses Escape. Usage: window_escape.sh HALVARO
set -u
game=$1
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 1; }
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  "$0" --scene Level1 > /tmp/halvaro-window.$$.log 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name "^Halvaro$" | head -n 1)
  [ -n "$win" ] || { echo "no window appeared"; kill $pid; exit 1; }
  sleep 1
  kill -0 $pid || { echo "the game stopped by itself"; exit 1; }
  xdotool windowfocus --sync "$win"; xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
  for i in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "still running 10 s after Escape"; kill $pid; exit 1; fi
  wait $pid; rc=$?
  cat /tmp/halvaro-window.$$.log; rm -f /tmp/halvaro-window.$$.log
  echo "quit on Escape with status $rc"; exit $rc
' "$game"
