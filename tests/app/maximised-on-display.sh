#!/usr/bin/env bash
# The window under a real display with a window manager, as a clerk's desktop has it: the
# screenshot driver signs in on a demo database, opens the announcements first and fails if the
# window leaves its maximised state (the offscreen platform has no window manager to tell).
#   maximised-on-display.sh BINARY_DIR
set -euo pipefail
bin=$1/bin
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)
source "$scripts/lib/virtual-display.bash"
source "$scripts/lib/sign-in-prefill.bash"
work=$(mktemp -d)
cleanup() {
  virtual_display_stop
  rm -rf "$work"
}
trap cleanup EXIT

"$bin/halvenk-demo-db" "$work/hastane.db" --visits 200 >/dev/null
mkdir -p "$work/runtime" "$work/shots"
chmod 700 "$work/runtime"
write_sign_in_prefill "$work/config/Brintel/Corvala.conf" "$work/hastane.db"

# A free display number: the first without a lock file.
n=120
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
virtual_display_start maximised-on-display ":$n" "$work"

DISPLAY=":$n" QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  QTWEBENGINE_DISABLE_SANDBOX=1 "$bin/halvenk-screenshots" "$work/shots" 01.02.2023 28.02.2023 \
  >"$work/out" 2>"$work/err" || { cat "$work/out" "$work/err" | grep -v '^ ' >&2; exit 1; }
grep '^window\|^after Duyurular' "$work/out"
grep -q '^after Duyurular: window 1382x744 (outer), maximised$' "$work/out"
