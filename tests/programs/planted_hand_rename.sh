#!/usr/bin/env bash
# The whole-file check must pass a copy of the writer and one program, then refuse the copy once
# the program renames a temporary over its listing by hand and opens a unit with the old rename
# option. Usage: planted_hand_rename.sh SOURCE_ROOT WORK_DIR
set -euo pipefail
src="$1"; work="$2"
rm -rf "$work"
mkdir -p "$work/halvane" "$work/tools"
cp -r "$src/halvane/base" "$work/halvane/"
cp -r "$src/tools/linkval" "$work/tools/"
bash "$src/scripts/check_atomic_writes.sh" "$work" > "$work/clean.txt" 2>&1 ||
  { cat "$work/clean.txt"; echo "the check refused the unplanted copy" >&2; exit 1; }
run="$work/tools/linkval/linkval_run.cpp"
sed -i '2i static void Planted(const char* name) { std::rename("listing.tmp", name); }' "$run"
sed -i '3i static void Planted_Option(halvane::io::Open_Options& o) { o.atomic_replace = true; }  // by hand' "$run"
status=0
bash "$src/scripts/check_atomic_writes.sh" "$work" > "$work/check.txt" 2>&1 || status=$?
cat "$work/check.txt"
((status == 1)) || { echo "the check passed a planted hand-made rename (status $status)" >&2; exit 1; }
grep -q "^tools/linkval/linkval_run.cpp:2: replaces a file by hand (rename)" "$work/check.txt"
grep -q "^tools/linkval/linkval_run.cpp:3: replaces a file by hand (atomic_replace)" "$work/check.txt"
grep -q "check_atomic_writes: 2 hand-made replace(s)" "$work/check.txt"
