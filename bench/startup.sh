#!/usr/bin/env bash
# Start-up of Larkpost against a bare Qt Widgets window of the same size built
# with the same flags, under Xvfb: the time from exec until the window is
# mapped, until it is painted whole (what the user waits for), and the
# resident memory then. Medians of fifteen starts each, taking turns; ratios
# Larkpost / bare.
#   bench/startup.sh [build-folder]
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
build="${1:-build}"
larkpost="$build/app/larkpost"
bare="$build/bench/larkpost-bare-window"
watch="$build/bench/larkpost-window-watch"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Larkpost keeps its settings beside the program: start from a copy, so that
# every start reads the same settings file.
cp "$larkpost" "$work/larkpost"

# start_once PROGRAM ARGS...: prints "ms-to-mapped ms-to-painted resident-kB WIDTH HEIGHT".
# The stopwatch waits on the X server's events: the wait itself takes no CPU
# from the program, Xvfb and the stopwatch on a small machine.
start_once() {
    local pid watcher start line mapped painted rss window geometry
    exec {events}< <(exec "$watch")
    watcher=$!
    read -r -t 10 line <&"$events" && [ "$line" = ready ] || { echo "no stopwatch" >&2; exit 1; }
    start=$EPOCHREALTIME
    "$@" > /dev/null 2>&1 &
    pid=$!
    read -r -t 10 _ mapped <&"$events" && read -r -t 10 _ painted <&"$events" \
        || { echo "did not start: $*" >&2; exit 1; }
    rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
    window=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -1)
    geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { sub("x", " ", $2); print $2 }')
    kill "$pid"
    wait "$pid" "$watcher" 2> /dev/null || true
    exec {events}<&-
    awk -v start="$start" -v mapped="$mapped" -v painted="$painted" -v rest="$rss $geometry" \
        'BEGIN { printf "%d %d %s\n", (mapped / 1e6 - start) * 1000, (painted / 1e6 - start) * 1000, rest }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }

read -r _ _ _ width height < <(start_once "$work/larkpost")   # also writes the settings file once
for side in larkpost bare; do : > "$work/$side.mapped"; : > "$work/$side.painted"; : > "$work/$side.rss"; done
for _ in $(seq 15); do
    read -r mapped painted rss _ < <(start_once "$work/larkpost")
    echo "$mapped" >> "$work/larkpost.mapped"; echo "$painted" >> "$work/larkpost.painted"; echo "$rss" >> "$work/larkpost.rss"
    read -r mapped painted rss _ < <(start_once "$bare" "$width" "$height")
    echo "$mapped" >> "$work/bare.mapped"; echo "$painted" >> "$work/bare.painted"; echo "$rss" >> "$work/bare.rss"
done
lm=$(median < "$work/larkpost.mapped"); bm=$(median < "$work/bare.mapped")
lp=$(median < "$work/larkpost.painted"); bp=$(median < "$work/bare.painted")
lr=$(median < "$work/larkpost.rss"); br=$(median < "$work/bare.rss")
echo "start-up to the window mapped (${width}x${height}): larkpost ${lm} ms, bare Qt window ${bm} ms, ratio $(ratio "$lm" "$bm")"
echo "start-up to the window painted: larkpost ${lp} ms, bare Qt window ${bp} ms, ratio $(ratio "$lp" "$bp") (target <= 1.3)"
echo "resident memory then: larkpost $((lr / 1024)) MB, bare Qt window $((br / 1024)) MB, ratio $(ratio "$lr" "$br") (target <= 1.3)"
