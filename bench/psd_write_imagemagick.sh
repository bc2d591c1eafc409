#!/usr/bin/env bash
# Times ImageMagick writing the PSD writer benchmark's document: the same ten
# 2048 x 2048 layers (left as PNGs by the benchmark), flattened composite
# first as ImageMagick lays out a layered PSD. Usage:
#   bench/psd_write_imagemagick.sh <nilt_bench binary>
set -euo pipefail
bench=${1:?nilt_bench binary}
convert=/usr/bin/convert
[ -x "$convert" ] || { echo "ImageMagick is not installed" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
NILT_PSD_BENCH_LAYERS="$dir" QT_QPA_PLATFORM=offscreen "$bench" \
  --benchmark_filter=BM_PSDWrite2048x10Layers --benchmark_min_time=0.01 >/dev/null
layers=()
for i in $(seq 0 9); do layers+=("$dir/layer$i.png"); done
# Decoding the PNGs is not part of writing: read them into ImageMagick's own
# format first and time only the PSD write.
"$convert" "${layers[@]}" "$dir/layers.miff"
for run in 1 2 3; do
  /usr/bin/time -f "imagemagick PSD write: %e s" \
    "$convert" "$dir/layers.miff" \( -clone 0--1 -background none -flatten \) -insert 0 "$dir/out.psd"
done
ls -l "$dir/out.psd" | awk '{print "imagemagick file: " $5 " bytes"}'
