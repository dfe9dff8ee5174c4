#!/usr/bin/env bash
# Fuzzes one outside input of the game with libFuzzer, in the sanitizer tree:
#   tools/fuzz.sh TARGET SECONDS      TARGET: scene prefs settings bindings script replay
# Seeds: tests/fuzz/corpus/TARGET (and the shipped scenes for "scene"). New inputs go
# to build-sanitize/fuzz/TARGET, findings (crash-*, timeout-*, leak-*, oom-*) to
# build-sanitize/fuzz/findings/; a finding fails the run. Keep one in the corpus once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh TARGET SECONDS}
seconds=${2:-60}
[ -d "tests/fuzz/corpus/$target" ] || { echo "no fuzz target \"$target\" (see tests/fuzz/CMakeLists.txt)" >&2; exit 1; }
source tools/sanitizer-env.sh
[ -f build-sanitize/build.ninja ] || ./test.sh --sanitize >/dev/null
cmake --build build-sanitize --target "fuzz_$target" >/dev/null
work=build-sanitize/fuzz/$target findings=build-sanitize/fuzz/findings
mkdir -p "$work" "$findings"
seeds=("tests/fuzz/corpus/$target")
[ "$target" = scene ] && seeds+=(scenes)
log=build-sanitize/fuzz/$target.log
status=0
"build-sanitize/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work" "${seeds[@]}" \
  >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
if [ $status -ne 0 ]; then
  grep -E -m5 "ERROR|fuzz finding|runtime error|Test unit written" "$log" || tail -20 "$log"
  echo "fuzz $target: FAILED after ${runs:-?} executions (log: $log)"
  exit 1
fi
echo "fuzz $target: ${runs:-?} executions in $seconds s, no findings (corpus $(ls "$work" | wc -l) new inputs)"
