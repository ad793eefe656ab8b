#!/usr/bin/env bash
# Start-up of the desktop program: time from launch until the start page has
# loaded and been painted into a picture, median of several runs, against the
# anchor (bench/anchors/webkit_window.cpp: a bare GTK window with a WebKitGTK
# view set up the same way, loading one static page), runs taken in turn; and
# the size of the embedded file table before and after Brotli.
#   bench/host_startup.sh [runs, default 7]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
binary=build/native/host/solvane
[[ -x $binary ]] || scripts/build >/dev/null
anchor=build/bench/webkit_window
if [[ ! -x $anchor || bench/anchors/webkit_window.cpp -nt $anchor ]]; then
  mkdir -p build/bench
  g++ -std=c++20 -O2 bench/anchors/webkit_window.cpp -o "$anchor" $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Milliseconds from launch to exit of the command given.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }

app=() anchors=()
for _ in $(seq "$runs"); do
  app+=($(LOCALAPPDATA="$data" SOLVANE_CAPTURE="$data/capture.png" SOLVANE_CAPTURE_DELAI_MS=0 \
    elapsed xvfb-run -a -s "-screen 0 1280x800x24" "$binary"))
  anchors+=($(elapsed xvfb-run -a -s "-screen 0 1280x800x24" "$anchor" "$data/ancre" "$data/ancre.png"))
done
a=$(median "${app[@]}")
b=$(median "${anchors[@]}")
echo "démarrage jusqu'à la première page peinte (ms, Xvfb compris) : médiane $a, essais : ${app[*]}"
echo "ancre (fenêtre WebKitGTK nue, page statique) : médiane $b, essais : ${anchors[*]}"
echo "rapport application / ancre : $(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')"
build/native/host/solvane-embed-assets front/dist /tmp/solvane-asset-table-bench.cpp | tail -1
