#!/usr/bin/env bash
# Fails when an engine source includes a header of a stage that stands later in the stage order
# of refinement/engine/CMakeLists.txt, when two stages include each other, when a source sits
# outside every stage, or when a library area includes a header of a library it does not link.
# Usage: scripts/check_layers.sh [source root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
engine="$root/refinement/engine"

# The stage list: the words between "set(BREMTOK_ENGINE_STAGES" and its closing parenthesis.
mapfile -t stages < <(sed -n '/^set(BREMTOK_ENGINE_STAGES/,/)/p' "$engine/CMakeLists.txt" |
  sed 's/set(BREMTOK_ENGINE_STAGES//; s/).*//' | tr -s ' \t' '\n' | sed '/^$/d')
if ((${#stages[@]} == 0)); then
  echo "check_layers: no stage list in $engine/CMakeLists.txt" >&2
  exit 2
fi
declare -A rank
for i in "${!stages[@]}"; do rank[${stages[$i]}]=$i; done

failures=0
declare -A edge
while IFS= read -r file; do
  rel="${file#"$engine"/}"
  stage="${rel%%/*}"
  if [[ "$rel" != */* || -z "${rank[$stage]+x}" ]]; then
    echo "$rel: not in a stage folder named in the stage list"
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r line target; do
    to="${target%%/*}"
    if [[ -z "${rank[$to]+x}" ]]; then
      echo "$rel:$line: includes refinement/engine/$target, which is in no stage"
      failures=$((failures + 1))
    elif ((rank[$to] > rank[$stage])); then
      echo "$rel:$line: stage $stage includes $target of the later stage $to"
      failures=$((failures + 1))
    fi
    [[ "$to" != "$stage" ]] && edge["$stage $to"]=1
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"refinement/engine/' "$file" |
    sed 's/^\([0-9]*\):.*"refinement\/engine\/\([^"]*\)".*/\1:\2/')
done < <(find "$engine" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)

for e in "${!edge[@]}"; do
  read -r a b <<<"$e"
  if [[ -n "${edge["$b $a"]+x}" && "$a" < "$b" ]]; then
    echo "stages $a and $b include each other"
    failures=$((failures + 1))
  fi
done


# The library: each area's library (a folder with a bremtok_area_library call; its subfolders
# with calls of their own are areas of their own) includes only its own headers and those of
# the libraries it links. A header in a folder without a library (an interface that other
# libraries implement) may be included by any.
halvane="$root/halvane"
declare -A folder_of deps_of
while IFS= read -r cm; do
  call="$(tr '\n' ' ' < "$cm" | grep -o 'bremtok_area_library([^)]*)' | head -1 || true)"
  [[ -n "$call" ]] || continue
  read -r -a words <<<"$(sed 's/bremtok_area_library(//; s/)//' <<<"$call")"
  dir="$(dirname "${cm#"$halvane"/}")"
  folder_of[$dir]="${words[0]}"
  deps_of[${words[0]}]=" ${words[*]:1} "
done < <([[ -d "$halvane" ]] && find "$halvane" -name CMakeLists.txt | sort)
# The library a file of the library tree belongs to: that of its nearest folder with one.
library_of() {
  local d="$1"
  while [[ "$d" != . && -z "${folder_of[$d]+x}" ]]; do d="$(dirname "$d")"; done
  [[ "$d" != . ]] && echo "${folder_of[$d]}"
}
libraries=0
for dir in "${!folder_of[@]}"; do
  libraries=$((libraries + 1))
  name="${folder_of[$dir]}"
  while IFS= read -r file; do
    rel="${file#"$halvane"/}"
    [[ "$(library_of "$(dirname "$rel")")" == "$name" ]] || continue
    while IFS=: read -r line target; do
      to="$(library_of "$(dirname "$target")")"
      [[ -z "$to" || "$to" == "$name" || "${deps_of[$name]}" == *" $to "* ]] && continue
      echo "halvane/$rel:$line: $name includes halvane/$target of $to, which it does not link"
      failures=$((failures + 1))
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"halvane/' "$file" |
      sed 's/^\([0-9]*\):.*"halvane\/\([^"]*\)".*/\1:\2/')
  done < <(find "$halvane/$dir" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
done

# The library is the ground floor: nothing in it includes the kit, the engine or a program.
while IFS=: read -r file line target; do
  echo "${file#"$root"/}:$line: the library includes $target, which stands above it"
  failures=$((failures + 1))
done < <([[ -d "$halvane" ]] && grep -rn --include='*.h' --include='*.cpp' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(kit\|refinement\|editor\|plotter\|launcher\|viewer\|fourier\|tools\|recipview\|optimiser\|pairdist\|stacking\|irreps\|resources\)/' \
  "$halvane" | sed 's/^\([^:]*\):\([0-9]*\):.*"\([^"]*\)".*/\1:\2:\3/')

if ((failures)); then
  echo "check_layers: $failures include(s) against the stage order (${stages[*]}) or the library's links" >&2
  exit 1
fi
echo "check_layers: ${#stages[@]} stages and $libraries library areas, every include follows the order"
