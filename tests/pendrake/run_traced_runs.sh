#!/usr/bin/env bash
# Pendrake's runs on codes with a blank and with shell syntax, traced with strace: no shell is
# ever executed, every file name reaches its program as one argument, and no file the shell would
# have made appears.
#   run_traced_runs.sh TRACED_RUNS RUN_STUB WORK
set -euo pipefail
driver="$1"
stub="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/suite" "$work/bin" "$work/run"
for p in wbrk2k brk2k Pairdist; do ln -s "$stub" "$work/suite/$p"; done
ln -s "$stub" "$work/bin/xterm"
export BREMTOK="$work/suite" PATH="$work/bin:$PATH" PDRK_STUB_LOG="$work/argv.log"
cd "$work/run"
for code in 'my run' 'x;touch PWNED$(id)' 'y`touch PWNED2`|z'; do
  for ext in pcr dat kvf; do echo x > "$code.$ext"; done
  strace -f -qq -e trace=execve -o "$work/trace.txt" "$driver" "$code"
  if grep -E 'execve\("[^"]*/(ba|da)?sh"' "$work/trace.txt"; then
    echo "a shell was started for the code \"$code\""
    exit 1
  fi
  for word in "$code" "$code.kvf" "${code}_"; do
    grep -qF "\"$word\"" "$work/trace.txt" || { echo "no start got \"$word\" as one argument"; cat "$work/trace.txt"; exit 1; }
  done
done
if compgen -G "$work/run/PWNED*" > /dev/null || compgen -G "$work/PWNED*" > /dev/null; then
  echo "a file the shell would have made appeared"
  exit 1
fi
echo "traced runs ok: $(wc -l < "$work/argv.log") starts, no shell"
