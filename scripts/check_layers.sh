#!/usr/bin/env bash
# Fails when an engine source includes a header of a stage that stands later in the stage order
# of refinement/engine/CMakeLists.txt, when two stages include each other, or when a source sits
# outside every stage. Usage: scripts/check_layers.sh [source root]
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

if ((failures)); then
  echo "check_layers: $failures include(s) against the stage order (${stages[*]})" >&2
  exit 1
fi
echo "check_layers: ${#stages[@]} stages, every include follows the stage order"
