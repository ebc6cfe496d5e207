#!/bin/sh
# Writes tests/fitting/fixtures/lm_status_texts.txt: gfortran's records of the status, improper-input,
# refused-codes and singular-matrix layouts of the Levenberg-Marquardt drivers (scripts/lm_status_layouts.f90).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/tests/fitting/fixtures/lm_status_texts.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/lm_status_layouts.f90" "$work/"
(cd "$work" && gfortran -O0 -ffree-line-length-none -o lm_status_layouts lm_status_layouts.f90 && ./lm_status_layouts > records.txt)
{
    echo "# gfortran $(gfortran -dumpfullversion) records of the driver texts; made by scripts/make_lm_status_fixture.sh"
    cat "$work/records.txt"
} > "$out"
echo "wrote $out"
