#!/usr/bin/env bash
# Writes resources/tvk/tool_pictures.h: the 32 x 32 pictures of the launcher's tool-bar buttons,
# each a short name on a colour of its group, drawn by ImageMagick (convert) as two-colour XPM
# images. Usage: scripts/make_tvk_pictures.sh [source root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
out="$root/resources/tvk/tool_pictures.h"

# command, text on the button, background (the groups of the tool bar share a colour)
buttons=(
  "40005 ? #414141" "40003 Ed #414141"
  "40006 Nx #1f5f9f" "40007 Sg #1f5f9f" "40102 DV #1f5f9f" "40109 TR #1f5f9f" "40118 Pf #1f5f9f"
  "40103 Lo #8f2f1f" "40119 L2 #8f2f1f" "40104 Bk #8f2f1f" "40053 Lf #8f2f1f" "40120 Hw #8f2f1f"
  "40108 Pd #8f2f1f" "40111 P6 #8f2f1f" "40107 Vi #8f2f1f"
  "40105 Qm #2f7f2f" "40101 Lv #2f7f2f" "40110 Mg #2f7f2f" "40113 Kt #2f7f2f" "40133 PD #2f7f2f"
  "40116 VE #6f3f8f" "40117 T1 #6f3f8f" "40112 T2 #6f3f8f" "40114 T3 #6f3f8f"
  "40013 W #414141"
)

{
  echo "// The pictures of the launcher's tool-bar buttons (XPM), written by scripts/make_tvk_pictures.sh."
  echo "#pragma once"
  echo
  echo "namespace bremtok::resources::tvk {"
  for b in "${buttons[@]}"; do
    read -r command label colour <<< "$b"
    echo
    echo "inline constexpr const char* Picture_$command[] = {"
    convert -size 32x32 "xc:$colour" +antialias -fill white -font DejaVu-Sans-Bold -pointsize 14 \
            -gravity center -annotate 0 "$label" -colors 2 xpm:- |
      sed -n 's/^\(".*"\),\{0,1\}$/    \1,/p' | sed "1s/ \",$/\",/"
    echo "};"
  done
  echo
  echo "}  // namespace bremtok::resources::tvk"
} > "$out"
echo "wrote $out"
