#!/usr/bin/env bash
# Writes the structure files brk2k gives for the NaCl, CsCl and PbSO4 jobs into tests/viewer/fixtures
# (run by hand, then /usr/bin/python3 scripts/make_viewer_fixtures.py vsr_counts):
#   scripts/make_vsr_fixtures.sh path/to/brk2k
# The CsCl job is the NaCl example with caesium on the primitive cubic cell, one cycle.
set -euo pipefail
cd "$(dirname "$0")/.."
brk2k="$(realpath "$1")"
out="$(pwd)/tests/viewer/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r examples/nacl examples/pbso4 "$work"/
mkdir "$work/cscl"
cp examples/nacl/nacl.dat "$work/cscl/cscl.dat"
sed -e 's/^NaCl, rock salt.*/CsCl, caesium chloride/' -e 's/^NaCl$/CsCl/' -e 's/^F m -3 m  /P m -3 m  /' \
    -e 's/^Na     NA+1/Cs     CS+1/' -e 's/5.638000   5.638000   5.638000/4.120000   4.120000   4.120000/' \
    -e 's/^ 15  0.10/  1  0.10/' examples/nacl/nacl.pcr > "$work/cscl/cscl.pcr"
for job in nacl/nacl cscl/cscl pbso4/pbso4; do
  (cd "$work/$(dirname "$job")" && "$brk2k" "$(basename "$job")" > /dev/null)
  cp "$work/${job}1.vsr" "$out/"
done
