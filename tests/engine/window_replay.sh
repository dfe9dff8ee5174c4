#!/usr/bin/env bash
# A replay watched in a real window on a virtual display, at 4x: the playback ends in
# the recorded run's state (the same hash as the headless run that recorded it), with
# the playback buttons drawn over the game. The run is the first level's truck coupling
# and towing the trailer (short, so the window's real-time playback stays quick).
# Usage: window_replay.sh HALVARO TESTDIR
set -u
game=$1 here=$2
command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
a=$("$game" --headless --scene Level1 --script "$here/../levels/no_win_empty_trailer.txt" --record "$work/r.rpl" --hash \
      --data-dir "$work/d1" 2>/dev/null | grep '^hash = ') || { echo "the recorded run failed"; exit 1; }
b=$(timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --replay "$work/r.rpl" --speed 4 --hash \
      --data-dir "$work/d2" 2>"$work/err" | grep '^hash = ')
rc=$?
[ $rc -eq 0 ] && [ -n "$b" ] || { echo "the window playback failed ($rc)"; cat "$work/err"; exit 1; }
echo "headless run: $a; window playback at 4x: $b"
[ "$a" = "$b" ] || { echo "FAIL: the window playback drifted"; exit 1; }
echo ok
