#!/usr/bin/python3
"""Times cctbx's pair search beside bench/neighbour_search_bench on the same structures and
distances, interleaved, on one core (run by hand, not in CI):

    taskset -c 3 /usr/bin/python3 scripts/bench_cctbx_neighbours.py BUILD/bench/neighbour_search_bench

Both sides take the structures of tests/structure/fixtures/real_geometry.txt. cctbx does what
Set_Coordination_List does, inside the timed loop: the asymmetric-unit mappings with the
distance as buffer and the pair table of every pair within it (add_all_pairs, which measures
every distance; its pair_counts, both halves of each pair, must equal ours). Rates are
contacts per second, both sides in the process's CPU time (Google Benchmark's rates divide by
it; cctbx's loop is timed by bench/cpu_clock.py's clock). The machine is shared: each side is
repeated and the best time kept.
"""

import json
import subprocess
import sys
from pathlib import Path

from cctbx import crystal, sgtbx, xray
from cctbx.array_family import flex

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "bench"))
from cpu_clock import CPU_SECONDS  # noqa: E402
from rounds import CLOCK  # noqa: E402
FIXTURE = ROOT / "tests/structure/fixtures/real_geometry.txt"
CASES = [("corundum", "corundum", None), ("CaTiO3", "CaTiO3", None), ("Ag2O", "Ag2O", None),
         ("forsterite", "forsterite", None), ("corundum_6A", "corundum", 6.0), ("forsterite_6A", "forsterite", 6.0)]
REPEATS = 5


def structures():
    out, cur = {}, None
    for line in FIXTURE.read_text().splitlines():
        w = line.split()
        if not w or w[0].startswith("#"):
            continue
        if w[0] == "STRUCTURE":
            cur = out.setdefault(w[1], {"atoms": []})
        elif w[0] == "HALL":
            cur["hall"] = line[5:].strip()
        elif w[0] == "CELL":
            cur["cell"] = tuple(float(v) for v in w[1:7])
        elif w[0] == "DMAX":
            cur["dmax"] = float(w[1])
        elif w[0] == "ATOM":
            cur["atoms"].append((w[1], tuple(float(v) for v in w[2:5])))
    return out


def cctbx_rate(s, dmax):
    cs = crystal.symmetry(unit_cell=s["cell"], space_group_symbol="Hall: " + s["hall"])
    sps = cs.special_position_settings(min_distance_sym_equiv=0.001)
    sc = flex.xray_scatterer([xray.scatterer(lab, site=x, scattering_type="C") for lab, x in s["atoms"]])
    xs = xray.structure(special_position_settings=sps, scatterers=sc)
    best, contacts = None, 0
    for _ in range(REPEATS):
        n, start = 0, CPU_SECONDS()
        while True:
            pat = crystal.pair_asu_table(xs.asu_mappings(buffer_thickness=dmax))
            pat.add_all_pairs(distance_cutoff=dmax)
            contacts = sum(pat.pair_counts())
            n += 1
            elapsed = CPU_SECONDS() - start
            if elapsed > 0.3:
                break
        t = elapsed / n
        best = t if best is None else min(best, t)
    return contacts / best, contacts


def ours_rate(binary, case):
    out = subprocess.run([binary, "--benchmark_filter=BM_Set_Coordination_List/%s$" % case,
                          "--benchmark_format=json", "--benchmark_min_time=0.3"],
                         check=True, capture_output=True, text=True).stdout
    b = json.loads(out)["benchmarks"][0]
    return b["items_per_second"], round(b["contacts"])


def main():
    binary = sys.argv[1]
    all_s = structures()
    print(CLOCK + "; best of the repeats")
    print("%-16s %14s %14s %8s" % ("case", "ours /s", "cctbx /s", "ratio"))
    for case, name, dmax in CASES:
        s = all_s[name]
        d = dmax if dmax else s["dmax"]
        ours, peer = 0.0, 0.0
        for _ in range(2):  # interleaved
            rate, n_ours = ours_rate(binary, case)
            ours = max(ours, rate)
            rate, n_peer = cctbx_rate(s, d)
            peer = max(peer, rate)
        assert n_ours == n_peer, (case, n_ours, n_peer)
        print("%-16s %14.4g %14.4g %8.1f" % (case, ours, peer, ours / peer))


if __name__ == "__main__":
    main()
