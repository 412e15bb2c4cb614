#!/usr/bin/env bash
# Start-up of Larkpost against a bare Qt Widgets window of the same size built
# with the same flags, under Xvfb: the time from exec until the window is
# mapped, and the resident memory then. Medians of five starts each, taking
# turns; ratios Larkpost / bare.
#   bench/startup.sh [build-folder]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
build="${1:-build}"
larkpost="$build/app/larkpost"
bare="$build/bench/larkpost-bare-window"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Larkpost keeps its settings beside the program: start from a copy, so that
# every start reads the same settings file.
cp "$larkpost" "$work/larkpost"

# start_once PROGRAM ARGS...: prints "milliseconds-to-mapped resident-kB WIDTH HEIGHT".
# The X server's own map events are watched (polling a window list from outside
# takes longer than a bare window needs to start).
start_once() {
    local pid watcher start mapped rss window geometry
    stdbuf -oL xev -root -event substructure > "$work/events" 2>&1 &
    watcher=$!
    sleep 0.3   # the watcher is listening
    start=$EPOCHREALTIME
    "$@" > /dev/null 2>&1 &
    pid=$!
    until grep -q '^MapNotify' "$work/events"; do
        kill -0 "$pid" 2> /dev/null || { echo "did not start: $*" >&2; exit 1; }
    done
    mapped=$EPOCHREALTIME
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
    window=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -1)
    geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { sub("x", " ", $2); print $2 }')
    kill "$pid" "$watcher"
    wait "$pid" "$watcher" 2> /dev/null || true
    echo "$(awk "BEGIN { printf \"%d\", ($mapped - $start) * 1000 }") $rss $geometry"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

read -r _ _ width height < <(start_once "$work/larkpost")   # also writes the settings file once
: > "$work/larkpost.times"; : > "$work/larkpost.rss"; : > "$work/bare.times"; : > "$work/bare.rss"
for _ in 1 2 3 4 5; do
    read -r ms rss _ < <(start_once "$work/larkpost")
    echo "$ms" >> "$work/larkpost.times"; echo "$rss" >> "$work/larkpost.rss"
    read -r ms rss _ < <(start_once "$bare" "$width" "$height")
    echo "$ms" >> "$work/bare.times"; echo "$rss" >> "$work/bare.rss"
done
lt=$(median < "$work/larkpost.times"); bt=$(median < "$work/bare.times")
lr=$(median < "$work/larkpost.rss"); br=$(median < "$work/bare.rss")
echo "start-up to the window mapped (${width}x${height}): larkpost ${lt} ms, bare Qt window ${bt} ms, ratio $(awk "BEGIN { printf \"%.2f\", $lt / $bt }") (target <= 1.3)"
echo "resident memory then: larkpost $((lr / 1024)) MB, bare Qt window $((br / 1024)) MB, ratio $(awk "BEGIN { printf \"%.2f\", $lr / $br }") (target <= 1.3)"
