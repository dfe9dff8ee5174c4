#!/usr/bin/env bash
# Runs a command (the game and its options) with --data-dir set to a folder made for this
# run alone and removed after it, so a run cannot pass on progress an earlier run stored.
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/halvaro-data.XXXXXX")
trap 'rm -rf "$dir"' EXIT
"$@" --data-dir "$dir"
