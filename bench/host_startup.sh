#!/usr/bin/env bash
# Start-up of the desktop program: time from launch until the start page has
# loaded and been painted into a picture, median of several runs; and the
# size of the embedded file table before and after Brotli.
#   bench/host_startup.sh [runs, default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
binary=build/native/host/solvane
[[ -x $binary ]] || scripts/build >/dev/null

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  LOCALAPPDATA="$data" SOLVANE_CAPTURE="$data/capture.png" SOLVANE_CAPTURE_DELAI_MS=0 \
    xvfb-run -a -s "-screen 0 1280x800x24" "$binary" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(sed -n "$(((runs + 1) / 2))p" <<<"$sorted")
echo "démarrage jusqu'à la première page peinte (ms, Xvfb compris) : médiane $median, essais : ${times[*]}"
build/native/host/solvane-embed-assets front/dist /tmp/solvane-asset-table-bench.cpp | tail -1
