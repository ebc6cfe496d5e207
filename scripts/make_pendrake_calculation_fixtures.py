#!/usr/bin/python3
"""Reference values of Pendrake's calculations, from numpy and scipy (tests/pendrake/fixtures/calcs).

- complex_fft.txt: 8 complex values and numpy's unnormalised transforms of both directions
  (+1: n ifft, the exp(+2 pi i ...) direction; -1: fft).
- real_fft.txt: 16 real values and n ifft of them in the packed layout (F(0), F(n/2), then
  Re F(k), Im F(k) for k = 1 .. n/2 - 1).
- fourier_filter.txt: cases "n w", the data, and irfft(H rfft(y padded to L)) with the filter's
  response H (its factors formed in single precision as the filter forms them), then the end
  copies y(1) = y(2), y(n) = y(n-1).
- savgol.txt: data and scipy.signal.savgol_filter(y, 5, 2), whose inside points the five-point
  smoothing must give.
- sums.txt: the D1A5 two-axis pattern of tests/engine/fixtures/patterns (counts, and the
  squared deviations as variances, read here with numpy) with a generated pattern on the same
  points (B(i) = 100 + mod(37 i, 101), variance B/4): the point count, the totals over the points
  of the sum, average and difference of Y and of the variances (each point in single
  precision), and those values at every 97th point.

Run: /usr/bin/python3 scripts/make_pendrake_calculation_fixtures.py
"""
import os

import numpy as np
from scipy.signal import savgol_filter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "pendrake", "fixtures", "calcs")
f32 = np.float32


def g(v):
    return "%.9g" % v


def write(name, lines):
    with open(os.path.join(OUT, name), "w") as f:
        f.write("\n".join(lines) + "\n")


def complex_fft(rng):
    z = (rng.normal(size=8) + 1j * rng.normal(size=8)).astype(np.complex64)
    plus = 8 * np.fft.ifft(z.astype(np.complex128))
    minus = np.fft.fft(z.astype(np.complex128))
    lines = ["# k re im plus_re plus_im minus_re minus_im"]
    for k in range(8):
        lines.append(" ".join(g(v) for v in (k + 1, z[k].real, z[k].imag, plus[k].real, plus[k].imag,
                                             minus[k].real, minus[k].imag)))
    write("complex_fft.txt", lines)


def real_fft(rng):
    n = 16
    x = rng.normal(size=n).astype(f32)
    F = n * np.fft.ifft(x.astype(np.float64))
    packed = [F[0].real, F[n // 2].real]
    for k in range(1, n // 2):
        packed += [F[k].real, F[k].imag]
    lines = ["# i x packed"] + [" ".join(g(v) for v in (i + 1, x[i], packed[i])) for i in range(n)]
    write("real_fft.txt", lines)


def response(n, w):
    """H over 0..L/2 as the filter applies it, with m and L."""
    need = int(f32(2 * n) + f32(2) * f32(w))
    m = 2
    while m < need:
        m *= 2
    L = m // 2
    c = f32(f32(w) / f32(m)) ** 2
    H = np.zeros(L // 2 + 1)
    H[0] = 1.0
    f = f32(1)
    for j in range(1, L // 2):
        if abs(f) <= f32(1e-8):
            break
        f = max(f32(0), f32(f32(1) - f32(j * j) * c) / f32(L))
        H[j] = float(f) * L
    H[L // 2] = max(0.0, 1.0 - 0.25 * w * w)
    return m, L, H


def fourier_filter(rng):
    cases = []
    n, w = 10, 5.0
    m, L, H = response(n, w)
    assert (m, L) == (32, 16) and H[6] > 0 and not H[7:].any(), (m, L, H)
    cases.append((n, w, (50 + 10 * rng.normal(size=n)).astype(f32)))
    i = np.arange(120)
    cases.append((120, 7.0, (200 + 80 * np.exp(-((i - 60) / 6.0) ** 2) + 5 * rng.normal(size=120)).astype(f32)))
    i = np.arange(333)
    cases.append((333, 20.0, (1000 + 300 * np.sin(i / 9.0) + 20 * rng.normal(size=333)).astype(f32)))
    # A window below 2 keeps some of the Nyquist term, which the alternation makes large.
    cases.append((64, 1.0, (10 + 3 * (-1.0) ** np.arange(64) + rng.normal(size=64)).astype(f32)))
    lines = ["# case n w, then n rows i y filtered"]
    for n, w, y in cases:
        m, L, H = response(n, w)
        block = np.zeros(L)
        block[:n] = y
        out = np.fft.irfft(H * np.fft.rfft(block), L)[:n]
        out[0], out[-1] = out[1], out[-2]
        lines.append("case %d %s" % (n, g(w)))
        lines += [" ".join(g(v) for v in (k + 1, y[k], out[k])) for k in range(n)]
    write("fourier_filter.txt", lines)


def savgol(rng):
    y = (20 + 5 * rng.normal(size=40)).astype(f32)
    s = savgol_filter(y.astype(np.float64), 5, 2)
    write("savgol.txt", ["# i y smoothed"] + [" ".join(g(v) for v in (k + 1, y[k], s[k])) for k in range(len(y))])


def sums():
    lines = open(os.path.join(ROOT, "tests", "engine", "fixtures", "patterns", "D1A5.dat")).read().splitlines()
    npts = int(lines[3].split()[0])
    values = np.array(" ".join(lines[5:]).split(), dtype=f32)
    ya, sa = values[:npts], values[npts:2 * npts]
    va = (sa * sa).astype(f32)
    va[va < f32(1e-6)] = f32(1.0)
    i = np.arange(1, npts + 1)
    yb = (100 + (37 * i) % 101).astype(f32)
    vb = (yb / f32(4)).astype(f32)
    s_y, s_v = (ya + yb).astype(f32), (va + vb).astype(f32)
    a_y, a_v = (s_y / f32(2)).astype(f32), (s_v / f32(4)).astype(f32)
    d_y, d_v = (ya - yb).astype(f32), (va + vb).astype(f32)
    columns = (s_y, s_v, a_y, a_v, d_y, d_v)
    out = ["# D1A5.dat with B(i) = 100 + mod(37 i, 101), variance B/4; columns sumY sumVar avgY avgVar diffY diffVar",
           "points %d" % npts,
           "total " + " ".join(g(np.sum(c, dtype=np.float64)) for c in columns)]
    for k in range(0, npts, 97):
        out.append("row %d " % (k + 1) + " ".join(g(c[k]) for c in columns))
    write("sums.txt", out)


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = np.random.default_rng(2024)
    complex_fft(rng)
    real_fft(rng)
    fourier_filter(rng)
    savgol(rng)
    sums()


if __name__ == "__main__":
    main()
