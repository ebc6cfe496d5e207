#!/usr/bin/env bash
# The compiler launcher of CI: each compile gets a time limit, and one that meets it is run once
# more. clang 14 has been seen to loop on a file it compiles in seconds the next time; without a
# limit that one compile would take the whole run's time.
#   compile_within_limit.sh <compiler> <arguments...>
# BREMTOK_COMPILE_LIMIT (timeout's form: 5m, 90s; default 5m) is the limit of each try. The
# compile goes through ccache when it is installed.
set -uo pipefail

limit="${BREMTOK_COMPILE_LIMIT:-5m}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(ccache)

# The file compiled, for the note: the argument after -c, else the last one.
source_file="${!#}"
previous=""
for argument in "$@"; do
  [[ "$previous" == "-c" ]] && source_file="$argument"
  previous="$argument"
done

for try in 1 2; do
  # timeout signals the whole process group, so the compiler under ccache ends with it.
  timeout --kill-after=20s "$limit" "${launcher[@]}" "$@"
  status=$?
  # 124: the limit met; 137: killed after it.
  [[ $status -ne 124 && $status -ne 137 ]] && exit "$status"
  if [[ $try -eq 1 ]]; then
    echo "== note: the compile of $source_file met its limit of $limit; compiling it once more" >&2
  else
    echo "== the compile of $source_file met its limit of $limit twice" >&2
  fi
done
exit "$status"
