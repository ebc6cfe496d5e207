#!/bin/sh
# Compiles a layout program of scripts/ with gfortran and writes its records, under a header line,
# to a fixture: gfortran_fixture.sh PROGRAM.f90 FIXTURE "WHAT THE RECORDS ARE" MAKER [AREA]
# (the fixture goes to tests/AREA/fixtures/, tests/fitting/fixtures/ by default)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/tests/${5:-fitting}/fixtures/$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/$1" "$work/"
(cd "$work" && gfortran -O0 -ffree-line-length-none -o layouts "$1" && ./layouts > records.txt)
{
    echo "# gfortran $(gfortran -dumpfullversion) records of $3; made by scripts/$4"
    cat "$work/records.txt"
} > "$out"
echo "wrote $out"
