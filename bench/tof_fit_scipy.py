#!/usr/bin/python3
"""scipy's least-squares fit of a time-of-flight fixture pattern, the peer of Pendrake's fit in
bench/tof_fit_bench.sh: the same model and starts (scripts/make_pendrake_tof_fit_fixtures.py),
N times after one untimed fit (ours leaves out its first too); prints the seconds of the process's
CPU time of the N fits, the clock of ours.   tof_fit_scipy.py CASE|FILE N"""

import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "scripts"))
import make_pendrake_tof_fit_fixtures as fixtures  # noqa: E402  (the model and starts of the fixtures)


def main():
    name, n = sys.argv[1], int(sys.argv[2])
    path = Path(name) if name.endswith(".txt") else ROOT / f"tests/pendrake/fixtures/tof_fit/{name}.txt"
    case = fixtures.read_case(path)
    fixtures.fit(case)
    t0 = time.process_time()
    for _ in range(n):
        fixtures.fit(case)
    print(f"{time.process_time() - t0:.6f}")


if __name__ == "__main__":
    main()
