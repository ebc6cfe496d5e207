#!/usr/bin/env bash
# Installs the suite from a build tree into a fresh prefix, moves the prefix elsewhere and runs
# the installed programs from other folders without BREMTOK, as a user of the installed suite
# would: each finds its data in <prefix>/share/bremtok beside its bin/, and its documents in
# <prefix>/share/doc/bremtok.
# Usage: installed_suite.sh BUILD_DIR EXAMPLES_DIR WORK_DIR
set -euo pipefail
build="$1"; examples="$2"; work="$3"
fixtures="$(cd "$(dirname "$0")" && pwd)/fixtures"
rm -rf "$work"
mkdir -p "$work/staged"
cmake --install "$build" --prefix "$work/staged/usr" > "$work/install.log"

fail() { echo "installed suite: $*" >&2; exit 1; }
mkdir -p "$work/moved/opt"
mv "$work/staged/usr" "$work/moved/opt/bremtok"
rm -rf "$work/staged"
prefix="$work/moved/opt/bremtok"
for p in brk2k fourier Heatwalk Pairdist Layerfit Modegen Keltam Normix Pullscan Propfind Linkval Bodygen Shubdex \
         Phasemill Castplate; do
    [[ -x "$prefix/bin/$p" ]] || fail "no bin/$p under the prefix"
done
[[ -s "$prefix/share/bremtok/Docs/magnetic_data.txt" ]] || fail "no share/bremtok/Docs/magnetic_data.txt"
[[ -s "$prefix/share/bremtok/data.sfc" ]] || fail "no share/bremtok/data.sfc"
[[ ! -e "$prefix/Docs" && ! -e "$prefix/data.sfc" ]] || fail "suite data at the root of the prefix"
# The documents and examples beside the programs, named by --help.
for f in README.md docs/control-file.md examples/README.md examples/nacl/nacl.pcr examples/nacl/nacl.dat; do
    [[ -s "$prefix/share/doc/bremtok/$f" ]] || fail "no share/doc/bremtok/$f"
done
unset BREMTOK
"$prefix/bin/brk2k" --help | grep -qxF "The suite's documents (README.md, docs/, examples/): $prefix/share/doc/bremtok" ||
    fail "brk2k --help does not name the installed documents"

# Runs a program in its own folder, input from nowhere; the console in console.txt.
run() {
    local dir="$1"; shift
    local status=0
    (cd "$dir" && "$@" < /dev/null > console.txt 2>&1) || status=$?
    return $status
}

cp -r "$examples/nacl" "$work/nacl"
chmod -R u+w "$work/nacl"
run "$work/nacl" "$prefix/bin/brk2k" nacl || { cat "$work/nacl/console.txt" >&2; fail "brk2k nacl failed"; }
grep -q " => END" "$work/nacl/console.txt" || fail "nacl: no normal end on the console"
for f in nacl.out nacl.sum nacl.prf nacl.pcr; do [[ -s "$work/nacl/$f" ]] || fail "nacl: $f not written"; done
grep -q "Run finished at" "$work/nacl/nacl.out" || fail "nacl: the listing has no end line"

# A phase on a magnetic space group given by its symbol alone: its operators come from the
# installed database. Each run in a fresh folder (a run rewrites its control file).
magnetic() {
    local dir="$work/magnetic_$1"; shift
    rm -rf "$dir"; mkdir -p "$dir"
    cp "$fixtures/mnx_magnetic.pcr" "$dir/"
    run "$dir" "$@" mnx_magnetic
}
magnetic found "$prefix/bin/brk2k" || { cat "$work/magnetic_found/console.txt" >&2; fail "brk2k mnx_magnetic failed"; }
grep -q " => END" "$work/magnetic_found/console.txt" || fail "mnx_magnetic: no normal end on the console"
grep -q "BNS Symbol: P_S-1" "$work/magnetic_found/mnx_magnetic.out" || fail "mnx_magnetic: the group is not listed"
# BREMTOK, when set, still names the suite directory.
mkdir -p "$work/no_suite"
if BREMTOK="$work/no_suite" magnetic env "$prefix/bin/brk2k"; then
    fail "brk2k read a magnetic database where BREMTOK names none"
fi
grep -q "Error opening the data base: $work/no_suite/Docs/magnetic_data.txt" "$work/magnetic_env/console.txt" ||
    { cat "$work/magnetic_env/console.txt" >&2; fail "BREMTOK was not the first place looked in"; }
# The database looked for is the one beside the program, not the build tree's.
# Only the program and the data beside it: the whole prefix is over a gigabyte in a sanitizer build.
mkdir -p "$work/moved/stripped/bin"
cp "$prefix/bin/brk2k" "$work/moved/stripped/bin/"
cp -r "$prefix/share" "$work/moved/stripped/"
rm "$work/moved/stripped/share/bremtok/Docs/magnetic_data.txt"
if magnetic stripped "$work/moved/stripped/bin/brk2k"; then
    fail "brk2k found a magnetic database its prefix does not hold"
fi
grep -q "Error opening the data base: $work/moved/stripped/share/bremtok/Docs/magnetic_data.txt" \
    "$work/magnetic_stripped/console.txt" || { cat "$work/magnetic_stripped/console.txt" >&2; fail "not the prefix's database"; }

# The stacking-fault program through a link in another folder: data.sfc beside the real program.
mkdir -p "$work/layerfit" "$work/links"
ln -s "$prefix/bin/Layerfit" "$work/links/Layerfit"
cp "$fixtures/ht.lfit" "$work/layerfit/"
run "$work/layerfit" "$work/links/Layerfit" ht.lfit ||
    { cat "$work/layerfit/console.txt" >&2; fail "Layerfit ht.lfit failed"; }
grep -q " => Layerfit ended normally" "$work/layerfit/console.txt" || fail "Layerfit: no normal end"
grep -q "$prefix/share/bremtok/data.sfc" "$work/layerfit/console.txt" || fail "Layerfit: not the installed data.sfc"
[[ -s "$work/layerfit/ht1.dat" && -s "$work/layerfit/ht1.out" ]] || fail "Layerfit: ht1.dat or ht1.out not written"
echo "installed suite: brk2k (nacl, mnx_magnetic) and Layerfit (ht) ran from $prefix without BREMTOK"
# The installed copies go once they have passed; a failure keeps them to look at.
rm -rf "$work/moved"
