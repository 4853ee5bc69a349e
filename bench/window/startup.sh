#!/bin/sh
# First frame and resident memory of the windowed game, several runs in a row:
#
#   DISPLAY=:99 bench/window/startup.sh BUILD/runemarch [runs] [seconds]
#
# Each run starts the game on one scratch profile (made by an uncounted first run), reads the
# "First frame shown" line it logs, and after `seconds` (default 9: the menu has settled) reads
# VmRSS and VmHWM from /proc/PID/status, then stops it. One line a run:
#   first_frame_ms rss_kb hwm_kb (main window_open start_scene_built, in ms after the start)
# Extra environment for the game goes before the command (SDL_RENDER_DRIVER=opengl ...).
set -eu
game=$1
runs=${2:-5}
secs=${3:-9}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --data-dir "$dir/profile" --frames 30 >/dev/null 2>&1 || true
i=0
while [ "$i" -lt "$runs" ]; do
    "$game" --data-dir "$dir/profile" >"$dir/log" 2>&1 &
    pid=$!
    sleep "$secs"
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill "$pid"
    wait "$pid" || true
    first=$(sed -n 's/.*First frame shown \([0-9]*\) ms.*/\1/p' "$dir/log")
    phases=$(sed -n 's/.*First frame shown.*(main \([0-9]*\), window open \([0-9]*\), start scene built \([0-9]*\)).*/\1 \2 \3/p' "$dir/log")
    echo "${first:-?} $rss $hwm ($phases)"
    i=$((i + 1))
done
