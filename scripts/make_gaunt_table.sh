#!/bin/bash
# Regenerates refinement/engine/structure_factors/gaunt_table.cpp from the library's own
# Real_Spherical_Harmonic (halvane_base of the given build directory, default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target halvane_base -j3 >/dev/null
exe=$(mktemp)
trap 'rm -f "$exe"' EXIT
g++ -std=c++20 -O1 -ffp-contract=off -I. scripts/make_gaunt_table.cpp "$build/halvane/base/libhalvane_base.a" -o "$exe"
"$exe" > refinement/engine/structure_factors/gaunt_table.cpp.new
mv refinement/engine/structure_factors/gaunt_table.cpp.new refinement/engine/structure_factors/gaunt_table.cpp
