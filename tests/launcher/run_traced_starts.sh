#!/usr/bin/env bash
# The launcher's starts on codes with a blank and with shell syntax, traced with strace: no shell
# is ever executed, every file name reaches its program as one argument, and no file the shell
# would have made appears.
#   run_traced_starts.sh HOSTILE_START ARGV_RECORDER WORK
set -euo pipefail
driver="$1"
recorder="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/suite" "$work/bin" "$work/run"
for p in fourier Vistrom Pendrake Quenmap Propfind; do ln -s "$recorder" "$work/suite/$p"; done
for p in xterm firefox xdg-open vesta myeditor; do ln -s "$recorder" "$work/bin/$p"; done
export BREMTOK="$work/suite" PATH="$work/bin:$PATH" TVK_ARGV_LOG="$work/argv.log"
cd "$work/run"
for code in 'my run' 'x;touch PWNED$(id)' 'y`touch PWNED2`|z'; do
  for ext in prf vsr vesta inp sat pcr; do echo x > "$code.$ext"; done
  strace -f -qq -e trace=execve -o "$work/trace.txt" "$driver" "$code"
  if grep -E 'execve\("[^"]*/(ba|da)?sh"' "$work/trace.txt"; then
    echo "a shell was started for the code \"$code\""
    exit 1
  fi
  for ext in prf vsr vesta inp sat pcr html pdf; do
    grep -qF "\"$code.$ext\"" "$work/trace.txt" || { echo "no start got \"$code.$ext\" as one argument"; cat "$work/trace.txt"; exit 1; }
  done
done
if compgen -G "$work/run/PWNED*" > /dev/null || compgen -G "$work/PWNED*" > /dev/null; then
  echo "a file the shell would have made appeared"
  exit 1
fi
echo "traced starts ok: $(wc -l < "$work/argv.log") starts, no shell"
