#!/usr/bin/env bash
# Fails when a source of the libraries or programs turns outside text into numbers by itself
# (strtod, std::stoi, atof, sscanf, std::from_chars, a stream's >>, ...) instead of through the
# one reading layer of halvane/base (reading.h, and the format engine and word readers it
# stands on), which holds every value to a whole word, its range and a refusal that names the
# file, the line, the item and the word. Tests, benchmarks and fuzz targets are not searched.
# Usage: scripts/check_reading.sh [source root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
layer=(halvane/base/reading.cpp halvane/base/format_numbers.cpp halvane/base/words.cpp)
pattern='\bstd::sto(i|l|ll|ul|ull|f|d|ld)[[:space:]]*\(|\bstrto(d|f|ld|l|ll|ul|ull|imax|umax)[[:space:]]*\(|\bato(f|i|l|ll)[[:space:]]*\(|\bs?scanf[[:space:]]*\(|\bfrom_chars[[:space:]]*\(|\bistringstream\b|\bstd::stringstream\b|\bQString::to(Int|Double|Float|Long|UInt)\b|\.to(Int|Double|Float|Long|UInt|LongLong)[[:space:]]*\('

failures=0
while IFS= read -r hit; do
  rel="${hit#"$root"/}"
  file="${rel%%:*}"
  rest="${rel#*:}"
  line="${rest%%:*}"
  case "$file" in
    build*/* | tests/* | bench/* | fuzz/* | scripts/*) continue ;;
  esac
  [[ " ${layer[*]} " == *" $file "* ]] && continue
  # A line comment may name a routine: only the code before it counts.
  code="${rest#*:}"
  code="${code%%//*}"
  what=$(grep -oE "$pattern" <<<"$code" | head -1 | sed 's/[[:space:]]*($//') || continue
  echo "$file:$line: turns text into a number by itself ($what): read it through halvane/base/reading.h"
  failures=$((failures + 1))
done < <(grep -rnE --exclude-dir=.git --exclude-dir='build*' --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' \
           "$pattern" "$root" | sort -t: -k1,1 -k2,2n || true)

if ((failures)); then
  echo "check_reading: $failures conversion(s) of text to numbers outside the reading layer" >&2
  exit 1
fi
echo "check_reading: every number read from text goes through the reading layer"
