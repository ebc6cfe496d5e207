#!/usr/bin/python3
"""scipy's least-squares fit of a time-of-flight fixture pattern, the peer of Pendrake's fit in
bench/tof_fit_bench.sh: the same model and starts (scripts/make_pendrake_tof_fit_fixtures.py),
N times; prints the seconds of the N fits.   tof_fit_scipy.py CASE|FILE N"""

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
    t0 = time.perf_counter()
    for _ in range(n):
        fixtures.fit(case)
    print(f"{time.perf_counter() - t0:.6f}")


if __name__ == "__main__":
    main()
