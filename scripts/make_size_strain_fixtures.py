#!/usr/bin/python3
"""Writes tests/engine/fixtures/size_strain.txt: apparent size and strain of a cubic phase along
a few directions, with standard deviations by numerical propagation of the parameters' own.

Models (cubic cell a, reciprocal components h = a u of a Cartesian unit vector u, 1/d^2 = 1):
- size: Lorentzian width v + Y with v = 0.036475625 lambda (z1 h^2 + z2 k^2 + z3 l^2 + 2 z4 kl
  + 2 z5 hl + 2 z6 hk), Gaussian width sqrt(G); size = f / (c H) with c = pi / 360 / lambda;
- strain: v = 1.8203743e-4 (S1 (h^4 + k^4 + l^4) + S2 (h^2 k^2 + h^2 l^2 + k^2 l^2)),
  Lorentzian width Xi sqrt(v) + X, Gaussian width sqrt(v (1 - Xi)^2 + U); strain = K H / f with
  K = 1250 pi / 180;
- H and eta of the Thompson-Cox-Hastings pseudo-Voigt, f = eta / pi + (1 - eta) / 2.128934.
Deviations: sqrt(sum over the parameters of (dy/dp sigma_p)^2), dy/dp by central differences
in double precision (numpy).
Run: /usr/bin/python3 scripts/make_size_strain_fixtures.py
"""
import os

import numpy as np

A, LAM = 4.2, 1.5406
DIRS = [(0, 0), (35, 20), (60, 135), (90, 270), (47, 300), (90, 45)]
SIZE = {"G": (0.003, 0.0004), "Y": (0.02, 0.003), "z1": (0.01, 0.001), "z2": (0.012, 0.001), "z3": (0.008, 0.001),
        "z4": (0.004, 0.0005), "z5": (-0.003, 0.0005), "z6": (0.002, 0.0005)}
STRAIN = {"S1": (0.02, 0.002), "S2": (0.05, 0.004), "Xi": (0.3, 0.05), "U": (0.004, 0.0005), "X": (0.01, 0.002)}


def tch(hg, hl):
    h = (hg ** 5 + 2.69269 * hg ** 4 * hl + 2.42843 * hg ** 3 * hl ** 2 + 4.47163 * hg ** 2 * hl ** 3 +
         0.07842 * hg * hl ** 4 + hl ** 5) ** 0.2
    q = hl / h
    return h, 1.36603 * q - 0.47719 * q ** 2 + 0.11116 * q ** 3


def unit(t, p):
    t, p = np.radians(t), np.radians(p)
    return np.array([np.cos(p) * np.sin(t), np.sin(p) * np.sin(t), np.cos(t)])


def size(par, u):
    h, k, l = A * u
    v = 0.036475625 * LAM * (par["z1"] * h * h + par["z2"] * k * k + par["z3"] * l * l + 2 * par["z4"] * k * l +
                             2 * par["z5"] * h * l + 2 * par["z6"] * h * k)
    H, eta = tch(np.sqrt(par["G"]), v + par["Y"])
    f = eta / np.pi + (1 - eta) / 2.128934
    return f / (0.008726646 / LAM * H)


def strain(par, u):
    h, k, l = A * u
    v = 1.8203743e-4 * (par["S1"] * (h ** 4 + k ** 4 + l ** 4) + par["S2"] * (h * h * k * k + h * h * l * l + k * k * l * l))
    H, eta = tch(np.sqrt(v * (1 - par["Xi"]) ** 2 + par["U"]), par["Xi"] * np.sqrt(v) + par["X"])
    f = eta / np.pi + (1 - eta) / 2.128934
    return 1250 * np.pi / 180 * H / f


def propagate(fun, params, u):
    base = {k: v[0] for k, v in params.items()}
    var = 0.0
    for name, (value, sigma) in params.items():
        e = 1e-6 * max(abs(value), 1e-3)
        up, down = dict(base), dict(base)
        up[name] += e
        down[name] -= e
        var += ((fun(up, u) - fun(down, u)) / (2 * e) * sigma) ** 2
    return fun(base, u), np.sqrt(var)


def main():
    out = ["cell %.4f lambda %.4f" % (A, LAM)]
    out.append("size " + " ".join("%s %.6f %.6f" % (k, v[0], v[1]) for k, v in SIZE.items()))
    out.append("strain " + " ".join("%s %.6f %.6f" % (k, v[0], v[1]) for k, v in STRAIN.items()))
    for t, p in DIRS:
        s, ss = propagate(size, SIZE, unit(t, p))
        e, se = propagate(strain, STRAIN, unit(t, p))
        out.append("dir %d %d %.6f %.6f %.6f %.6f" % (t, p, s, ss, e, se))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "engine", "fixtures",
                        "size_strain.txt")
    with open(path, "w") as f:
        f.write("# theta phi size sigma strain sigma; written by scripts/make_size_strain_fixtures.py\n")
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
