#!/usr/bin/env bash
# scripts/check-layers over small trees: what it refuses, with the line it names, and what it lets be.
set -u
repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/scripts/check-layers"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
readme="$("$check" --order)"
fail=0

# case: file, included path, expected status, expected text in the output
cases=(
  "game/level/A.h|game/play/B.h|1|game/level/A.h:2: includes \"game/play/B.h\": game/play/ is above game/level/"
  "game/tutorial/A.cpp|game/minigames/B.h|1|are siblings"
  "game/level/A.cpp|game/shell/B.h|1|game/shell/ is not in the layer order"
  "engine/scene/A.cpp|game/level/B.h|1|engine/ never uses game/"
  "platform/A.cpp|engine/foundation/B.h|1|platform/ uses nothing above it"
  "game/play/A.cpp|game/level/B.h|0|"
  "game/map/A.cpp|game/map/B.h|0|"
  "game/program/A.cpp|game/content/B.h|0|"
  "engine/video/A.cpp|platform/B.h|0|"
)
for row in "${cases[@]}"; do
  IFS='|' read -r file target status text <<< "$row"
  tree="$work/tree$RANDOM$RANDOM"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#pragma once\n#include "%s"\n' "$target" > "$tree/$file"
  printf '# Tree\n\n%s\n' "$readme" > "$tree/README.md"
  output="$("$check" "$tree")"
  got=$?
  if [ "$got" -ne "$status" ]; then echo "$file -> $target: exit $got, expected $status"; fail=1; fi
  if [ -n "$text" ] && [[ "$output" != *"$text"* ]]; then
    echo "$file -> $target: output '$output' lacks '$text'"; fail=1
  fi
done

# The README must quote the order the check holds.
tree="$work/readme"
mkdir -p "$tree/game/level"
printf '# Tree\n\nLayers: level < content\n' > "$tree/README.md"
if "$check" "$tree" > "$work/out"; then echo "a README with another order passed"; fail=1; fi
grep -q "README.md: the layer order" "$work/out" || { echo "no README line: $(cat "$work/out")"; fail=1; }
exit $fail
