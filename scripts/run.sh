#!/usr/bin/env bash
# Builds the program and starts it; with no display it runs on a virtual one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$root/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting tarquell on a virtual X display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" ./tarquell
fi
exec ./tarquell
