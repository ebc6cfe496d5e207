#!/usr/bin/env bash
# Pendrake's numor fixtures: R7M numors 5 to 7 from the tests' numor writer, each compressed by
# compress(1) (Debian's ncompress) into tests/pendrake/fixtures/numors/00000N.Z, and the J7
# area-detector scan 4711 into tests/pendrake/fixtures/numors/J7/4711 as the instrument names it.
#   scripts/make_pendrake_numor_fixtures.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: make_pendrake_numor_fixtures.sh BUILD_DIR}"
make -C "$build" -j3 pendrake_numor_writer > /dev/null
out=tests/pendrake/fixtures/numors
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$build/tests/pendrake_numor_writer" "$tmp" 5 6 7
for n in 000005 000006 000007; do
  compress -c "$tmp/$n" > "$out/$n.Z"
done
mkdir -p "$out/J7"
"$build/tests/pendrake_numor_writer" --j7 "$out/J7" 4711
ls -l "$out" "$out/J7"
