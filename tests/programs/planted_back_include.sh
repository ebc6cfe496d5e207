#!/usr/bin/env bash
# The layer check must refuse a tree in which the job model's messages include a header of the
# cycles, and one in which the least squares include a header of the density maps.
# Usage: planted_back_include.sh SOURCE_ROOT WORK_DIR
set -euo pipefail
src="$1"; work="$2"
rm -rf "$work"
mkdir -p "$work/refinement"
cp -r "$src/refinement/engine" "$work/refinement/"
cp -r "$src/halvane" "$work/"
sed -i '2i #include "refinement/engine/cycle/refinement_cycles.h"' "$work/refinement/engine/job/messages.cpp"
sed -i '2i #include "halvane/fitting/maps/density_maps.h"' "$work/halvane/fitting/lsq/lm_steps.cpp"
status=0
bash "$src/scripts/check_layers.sh" "$work" > "$work/check.txt" 2>&1 || status=$?
cat "$work/check.txt"
((status == 1)) || { echo "the check passed a planted back-include (status $status)" >&2; exit 1; }
grep -q "job/messages.cpp:2: stage job includes cycle/refinement_cycles.h of the later stage cycle" "$work/check.txt"
grep -q "halvane/fitting/lsq/lm_steps.cpp:2: halvane_fitting_lsq includes halvane/fitting/maps/density_maps.h of halvane_fitting_maps" "$work/check.txt"
