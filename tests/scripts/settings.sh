#!/usr/bin/env bash
# The game refuses to start with a malformed settings file, naming the file and the
# field; the shipped file starts. Usage: settings.sh HALVARO_BINARY
set -euo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp "$here/../../data/"*.json "$work/data/"

HALVARO_HOME="$work" "$game" --headless --scene MainMenu --frames 1 --data-dir "$work/prefs" 2>/dev/null

refused() {  # field, bad value
  sed -E "s|(\"$1\": )\"[^\"]*\"|\\1\"$2\"|" "$here/../../data/settings.json" > "$work/data/settings.json"
  local status=0 err
  err="$(HALVARO_HOME="$work" "$game" --headless --scene MainMenu --frames 1 --data-dir "$work/prefs" 2>&1)" || status=$?
  if [[ $status -ne 2 || "$err" != *"$work/data/settings.json, field \"$1\""* ]]; then
    echo "a $1 of \"$2\" was not refused as expected (status $status): $err" >&2
    exit 1
  fi
  echo "refused: ${err%%$'\n'*}"
}
refused applicationId "halvaro"
refused contactEmail "Makers <makers@halvaro.example>"
refused storeWebHost "https://store.example.com"
refused adUnitId "ca-app-pub-123/456"
refused testDeviceId "0123456789abcdef0123456789abcdef"
