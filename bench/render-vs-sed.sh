#!/usr/bin/env bash
# CPU time (user + sys) of larkpost-render on code page 932 templates of 2 MB
# and 20 MB (three placeholders a line, a bracket span every 50 lines) against
# sed applying the same ten substitutions, and the peak resident memory of
# larkpost-render on a 200 MB template (bounded whatever the size), and on the
# same with a conditional block every 50 lines.
#   bench/render-vs-sed.sh [path/to/larkpost-render]
set -euo pipefail
render="${1:-${LARKPOST_RENDER:-build/cli/larkpost-render}}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A block of 50 lines (the last with the span).
{
    for _ in $(seq 49); do
        printf '%s\r\n' 'ご落札ありがとうございます。$cw01$ 様、商品「$cw02$」の代金は $cw03$ 円です。'
    done
    printf '%s\r\n' 'お振込み合計は [$cw03$+$cw04$] 円（$cw05$ 円）です。'
} | iconv -f UTF-8 -t CP932 > "$work/block.txt"
# The same 50 lines with a conditional block in place of five of them.
{
    printf '%s\r\n' '$if cw04=0$' '送料無料です。' '$else$' '送料は $cw04$ 円です。' '$endif$'
    tail -n 45 < <(iconv -f CP932 -t UTF-8 "$work/block.txt")
} | iconv -f UTF-8 -t CP932 > "$work/conditional.txt"
block_size=$(stat -c %s "$work/block.txt")

make_template() {   # make_template MEGABYTES FILE [UNIT]
    local unit="${3:-$work/block.txt}"
    local blocks=$(( ($1 * 1024 * 1024 + block_size - 1) / block_size ))
    perl -0777 -ne "print \$_ x $blocks" "$unit" > "$2"
}

values=("山田太郎" "青い壺（中古）" "1500" "800" "2,300" "赤" "青" "黄" "緑" "白")
render_args=()
sed_args=()
for i in $(seq 1 10); do
    name=$(printf 'cw%02d' "$i")
    value="${values[$((i - 1))]}"
    render_args+=("--$name" "$value")
    cp932_value="$(printf '%s' "$value" | iconv -f UTF-8 -t CP932)"
    [ -n "$value" ] && sed_args+=(-e "s/\\\$$name\\\$/$cp932_value/g")
done

cpu_seconds() {   # runs "$@" with output discarded, prints user+sys seconds
    local TIMEFORMAT='%3U %3S'
    { time "$@" > /dev/null; } 2>&1 | awk '{ printf "%.3f", $1 + $2 }'
}

best_of_three() {   # the least CPU time of three runs of "$@"
    local best="" t
    for _ in 1 2 3; do
        t=$(cpu_seconds "$@")
        if [ -z "$best" ] || awk "BEGIN { exit !($t < $best) }"; then best=$t; fi
    done
    printf '%s' "$best"
}

for megabytes in 2 20; do
    make_template "$megabytes" "$work/template.txt"
    render_cpu=$(best_of_three env LC_ALL=ja_JP.UTF-8 "$render" "${render_args[@]}" "$work/template.txt")
    sed_cpu=$(best_of_three env LC_ALL=C sed "${sed_args[@]}" "$work/template.txt")
    ratio=$(awk "BEGIN { printf \"%.2f\", $render_cpu / $sed_cpu }")
    target=$([ "$megabytes" = 2 ] && echo 1.0 || echo 0.6)
    echo "render ${megabytes} MB code page 932 template: larkpost-render ${render_cpu} s CPU, sed (10 substitutions) ${sed_cpu} s CPU, ratio ${ratio} (target <= ${target})"
done

make_template 200 "$work/template.txt"
peak_kb=$( { /usr/bin/time -f '%M' env LC_ALL=ja_JP.UTF-8 "$render" "${render_args[@]}" "$work/template.txt" > /dev/null; } 2>&1 | tail -1)
echo "render 200 MB template: larkpost-render peak resident memory $((peak_kb / 1024)) MB (target <= 32)"

make_template 200 "$work/template.txt" "$work/conditional.txt"
peak_kb=$( { /usr/bin/time -f '%M' env LC_ALL=ja_JP.UTF-8 "$render" "${render_args[@]}" "$work/template.txt" > /dev/null; } 2>&1 | tail -1)
echo "render 200 MB template with a block every 50 lines: larkpost-render peak resident memory $((peak_kb / 1024)) MB (target <= 32)"
