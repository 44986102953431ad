#!/usr/bin/env bash
# Instructions a drawn frame of the scene costs, counted by valgrind's callgrind: the same for
# the same program and data whatever else the machine is doing, so that two builds can be
# compared on a busy machine. llvmpipe draws on the calling thread (LP_NUM_THREADS=0); with
# GALLIUM_NOOP=1 in the environment only the processor's side of a frame is counted.
#
#   tools/frame-instructions.sh TAVREN_TOOL DATA_FOLDER [SIZE] [FISH] [FRAMES] [FIRST]
#
# Draws FIRST (default 2) and FIRST + FRAMES frames (default 10) at SIZE (1280x1024) with
# FISH + 1 fish (100) and prints the difference divided by FRAMES. llvmpipe compiles the code of
# a new state when it first meets it: from about frame 12 on a frame costs its steady amount. SIZE may name several monitors, separated by commas
# (1280x1024,1920x1080), the first the primary.
set -euo pipefail
tool=$1
data=$2
size=${3:-1280x1024}
fish=${4:-100}
frames=${5:-10}
first=${6:-2}
sizes=()
IFS=, read -ra monitors <<<"$size"
for monitor in "${monitors[@]}"; do
  sizes+=(--size "$monitor")
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
count() {
  LP_NUM_THREADS=0 valgrind --tool=callgrind --callgrind-out-file="$scratch/out" "$tool" render \
    --data "$data" --fish "$fish" "${sizes[@]}" --frames "$1" --fps 60 --seed 1 \
    --out "$scratch/frame.png" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
few=$(count "$first")
many=$(count $((first + frames)))
echo "$(((many - few) / frames)) instructions a frame ($size, $((fish + 1)) fish)"
