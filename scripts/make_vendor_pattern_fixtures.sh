#!/bin/sh
# Independent readings of the vendor pattern seeds (libxy-bin's xyconv) for the pattern tests.
# Run from the repository root after scripts/make_vendor_pattern_seeds.py.
set -e
xyconv -s -t philips_udf fuzz/corpus/pattern_udf_reader/sixteen tests/patterns/fixtures/udf_sixteen.xy
xyconv -s -t uxd /work/shared/data/patterns/BT86_.UXD - | awk '!/^#/ {n++; s+=$2} END {print n, s}' > tests/patterns/fixtures/bt86_uxd_sum.txt
