#!/usr/bin/env bash
# Installs the suite from a build tree into a fresh prefix and refines a shipped example with the
# installed brk2k, its suite directory named by BREMTOK, as a user of the installed suite would.
# Usage: installed_suite.sh BUILD_DIR EXAMPLES_DIR WORK_DIR
set -euo pipefail
build="$1"; examples="$2"; work="$3"
rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"

fail() { echo "installed suite: $*" >&2; exit 1; }
[[ -x "$prefix/bin/brk2k" ]] || fail "no bin/brk2k under the prefix"
[[ -s "$prefix/Docs/magnetic_data.txt" ]] || fail "no Docs/magnetic_data.txt under the prefix"

cp -r "$examples/nacl" "$work/run"
chmod -R u+w "$work/run"
cd "$work/run"
status=0
BREMTOK="$prefix" "$prefix/bin/brk2k" nacl > console.txt 2>&1 || status=$?
((status == 0)) || { cat console.txt >&2; fail "brk2k exited with status $status"; }
grep -q " => END" console.txt || fail "no normal end on the console"
for f in nacl.out nacl.sum nacl.prf nacl.pcr; do [[ -s "$f" ]] || fail "$f not written"; done
grep -q "Run finished at" nacl.out || fail "the listing has no end line"
echo "installed suite: brk2k refined nacl from $prefix"
