#!/bin/sh
# Includes point down the layers, never up. From the bottom:
#   1 base       helpers that know no part of the program: letter case,
#                names and arguments as shown, the one write-all loop, the
#                signals that end the program and their holding for a step
#   2 platform   the cell model, key codes, backends, sound outputs
#   3 screen     the toolkit over a backend
#   4 party      the image, its file I/O, load and save
#   5 fields     every field's name, place, text and judge
#   6 app        App and the header every editor shows
#   7 editors
#   8 menu       the menu, whose dispatch table names the editors, and quit
#     cli        the command line and its front ends, beside the menu
#   9 main.cpp
# A file may include from its own layer or below. The fields know nothing of
# screens: of platform and screen they include only the number reader.
# Every file under src must sit in a layer, and every quoted include must
# name a file under src, so a new folder cannot slip past the
# check. No file under src uses the C++ streams (<iostream>, <sstream>, ...):
# the program writes through its own seams and parses with string views.
#
#   tests/layers/check_layers.sh [SRC_DIR]     (default: src)
set -eu

src=${1:-src}
[ -d "$src" ] || { echo "check_layers: no directory $src" >&2; exit 2; }
cd "$src"

find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort | while read -r file; do
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" /dev/null || true
done | awk -v src="$src" '
  function layer(path) {
    if (path == "main.cpp") return 9
    if (path ~ /^base\//) return 1
    if (path ~ /^platform\//) return 2
    if (path ~ /^screen\//) return 3
    if (path ~ /^party\//) return 4
    if (path ~ /^fields\//) return 5
    if (path ~ /^app\//) return 6
    if (path ~ /^editors\//) return 7
    if (path ~ /^menu\//) return 8
    if (path ~ /^cli\//) return 8
    return 0
  }
  {
    # file:line:#include "target"
    split($0, part, ":")
    file = part[1]; line = part[2]
    target = $0
    sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    from = layer(file); to = layer(target)
    if (from == 0) { print file ": in no layer"; bad = 1; next }
    if (to == 0 || system("test -f \"" target "\"") != 0) {
      print file ":" line ": includes \"" target "\", which is no file of a layer under " src
      bad = 1
    } else if (to > from) {
      print file ":" line ": layer " from " includes \"" target "\" from layer " to " above it"
      bad = 1
    } else if (file ~ /^fields\// && target ~ /^(platform|screen)\// && target != "screen/number_reader.h") {
      print file ":" line ": the fields include \"" target "\"; of platform and screen only screen/number_reader.h"
      bad = 1
    }
  }
  END { exit bad }
' || { echo "check_layers: includes that point up, or out of the layers (see above)" >&2; exit 1; }

streams=$(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(iostream|sstream|fstream|istream|ostream|strstream|spanstream|syncstream)>' \
  $(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort) /dev/null || true)
if [ -n "$streams" ]; then
  echo "$streams" >&2
  echo "check_layers: the program uses no C++ streams (see above)" >&2
  exit 1
fi

# Files without any include are still placed in a layer.
unplaced=$(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' |
  grep -v -E '^(main\.cpp|(base|platform|screen|party|fields|app|editors|menu|cli)/)' || true)
if [ -n "$unplaced" ]; then
  echo "check_layers: in no layer: $unplaced" >&2
  exit 1
fi
echo "check_layers: every include points down the layers"
