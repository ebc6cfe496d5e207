#!/usr/bin/env bash
# Fails when a source of the libraries or programs replaces a file by hand instead of through the
# one whole-file writer (halvane/base/whole_file): a rename (std::rename, ::rename,
# std::filesystem::rename, renameat, a Qt rename), a temporary made with mkstemp, a "<name>.part"
# file, Qt's QSaveFile, or the unit option that once asked for the rename at the close. Tests,
# benchmarks and fuzz targets are not searched. Usage: scripts/check_atomic_writes.sh [source root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
writer=(halvane/base/whole_file.h halvane/base/whole_file.cpp)
pattern='\brename(at2?)?[[:space:]]*\(|\bmko?s?temps?[[:space:]]*\(|"\.part"|\bQSaveFile\b|\batomic_replace\b'

failures=0
while IFS= read -r hit; do
  rel="${hit#"$root"/}"
  file="${rel%%:*}"
  rest="${rel#*:}"
  line="${rest%%:*}"
  case "$file" in
    build*/* | tests/* | bench/* | fuzz/*) continue ;;
  esac
  [[ " ${writer[*]} " == *" $file "* ]] && continue
  # A line comment may say what the writer does: only the code before it counts.
  code="${rest#*:}"
  code="${code%%//*}"
  what=$(grep -oE "$pattern" <<<"$code" | head -1 | sed 's/[[:space:]]*($//') || continue
  echo "$file:$line: replaces a file by hand ($what): write it through halvane/base/whole_file.h"
  failures=$((failures + 1))
done < <(grep -rnE --exclude-dir=.git --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' \
           "$pattern" "$root" | sort -t: -k1,1 -k2,2n || true)

if ((failures)); then
  echo "check_atomic_writes: $failures hand-made replace(s) outside halvane/base/whole_file" >&2
  exit 1
fi
echo "check_atomic_writes: every file replaced whole goes through halvane/base/whole_file"
