#!/usr/bin/python3
"""Writes the FFT reference fixtures of tests/base/fixtures/fft_*.txt.

Source of every reference value: numpy.fft (pocketfft) in double precision, an implementation
independent of the library's transforms. The inputs are single-precision values made by a
32-bit linear congruential generator that the C++ tests reproduce bit for bit, so the
references are those of exactly the data the tests transform.

Run with /usr/bin/python3 (Debian's numpy) from the repository root:
    /usr/bin/python3 scripts/make_fft_fixtures.py

File format (one file per family), '#' lines are comments. A case is a header line
    case <seed> <flag> <rank> <n1> .. <nr> <nsel> <d1> .. <dsel> <nstored>
followed by nstored lines "<k> <re> <im>": k the flat column-major index (from 0) of a stored
output value. The flag is 0/1 (forward/inverse) for fft_mixed.txt and fft_accuracy.txt and the
mode (1/-1) for fft_3d.txt, which has nsel = 0.
"""
import os

import numpy as np

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "base", "fixtures")
MAX_ALL = 512  # larger outputs store a sample of MAX_ALL/4 values
# Prime, mixed prime and 2^a 3^b 5^c lengths of the error bounds (those of Pairdist among them).
ACCURACY_LENGTHS = [1009, 3801, 9981, 10007, 20001, 65537, 12288, 20000]


def lcg_values(seed, count):
    """count floats (-0.5 .. 0.5, multiples of 2^-24) from the generator the tests share."""
    state = seed & 0xFFFFFFFF
    out = np.empty(count, dtype=np.float64)
    for i in range(count):
        state = (1664525 * state + 1013904223) & 0xFFFFFFFF
        out[i] = (state >> 8) * 2.0 ** -24 - 0.5
    return out


def complex_input(seed, n):
    v = lcg_values(seed, 2 * n)
    return v[0::2] + 1j * v[1::2]


def stored_indices(total, seed):
    if total <= MAX_ALL:
        return np.arange(total)
    rng = np.random.default_rng(seed)
    k = np.unique(np.concatenate([np.arange(16), total - 1 - np.arange(16),
                                  rng.choice(total, MAX_ALL // 4, replace=False)]))
    return np.sort(k)


def write_case(f, seed, flag, shape, sel, flat):
    k = stored_indices(flat.size, seed)
    f.write("case %d %d %d %s %d %s %d\n" % (seed, flag, len(shape), " ".join(map(str, shape)), len(sel),
                                             " ".join(map(str, sel)), len(k)))
    for i in k:
        f.write("%d %.10g %.10g\n" % (i, flat[i].real, flat[i].imag))


def mixed_reference(x, shape, sel, inverse):
    """FFT_ND: transform along each selected dimension, scaled by 1/sqrt(product)."""
    a = x.reshape(shape, order="F")
    scale = 1.0
    for d in sel:
        n = shape[d - 1]
        a = np.fft.ifft(a, axis=d - 1) * n if inverse else np.fft.fft(a, axis=d - 1)
        scale *= n
    return (a / np.sqrt(scale)).flatten(order="F")


def mixed_cases():
    cases = []
    lengths = list(range(2, 33)) + [36, 48, 49, 60, 64, 81, 97, 100, 101, 121, 127, 128, 169, 210, 243, 256,
                                    360, 500, 509, 625, 720, 1000, 1009, 1024, 2310, 4096, 4913, 10007,
                                    3 * 2 ** 12, 30030, 2 ** 16]
    seed = 1000
    for n in lengths:
        for inverse in (0, 1):
            if inverse and n > 4096 and n != 3 * 2 ** 12:
                continue
            seed += 1
            cases.append((seed, inverse, [n], [1]))
    multi = [
        ([6, 5], None, 0), ([6, 5], [2], 0), ([6, 5], [1], 1), ([4, 1, 3], None, 0), ([8, 9, 10], [3, 1], 0),
        ([5, 5], [1, 1], 0), ([2, 3, 2, 3], None, 1), ([3, 2, 2, 2, 3], None, 0),
        ([2, 2, 2, 2, 2, 3], [6, 1, 3], 0), ([2, 3, 2, 2, 2, 2, 2], None, 0), ([12, 30, 7], None, 1),
        ([16, 16, 16], None, 0), ([7, 11, 13], [2], 0), ([210, 6], None, 0), ([3, 1000], [2], 1),
        ([101, 4, 3], None, 0), ([3, 211, 2], None, 1), ([229, 229], None, 0),
    ]
    for shape, sel, inverse in multi:
        seed += 1
        cases.append((seed, inverse, shape, sel if sel is not None else list(range(1, len(shape) + 1))))
    return cases


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "fft_mixed.txt"), "w") as f:
        f.write("# FFT_ND / FFT_1D / FFT_ArrayR references (numpy.fft, double precision), scaled 1/sqrt(N)\n")
        for seed, inverse, shape, sel in mixed_cases():
            x = complex_input(seed, int(np.prod(shape)))
            write_case(f, seed, inverse, shape, sel, mixed_reference(x, shape, sel, inverse))

    with open(os.path.join(OUT, "fft_accuracy.txt"), "w") as f:
        f.write("# FFT_1D references (numpy.fft, double precision), scaled 1/sqrt(n), for the error bounds\n")
        seed = 5000
        for n in ACCURACY_LENGTHS:
            for inverse in (0, 1):
                seed += 1
                write_case(f, seed, inverse, [n], [1], mixed_reference(complex_input(seed, n), [n], [1], inverse))

    with open(os.path.join(OUT, "fft_3d.txt"), "w") as f:
        f.write("# FFT_3D references (numpy.fft): mode 1 = sum exp(+2 pi i ...), mode -1 = (1/N) sum exp(-...)\n")
        seed = 9000
        for shape, mode in [([8, 8, 8], 1), ([8, 8, 8], -1), ([8, 16, 64], 1), ([32, 8, 8], -1),
                            ([16, 32, 8], -1), ([128, 8, 16], 1), ([64, 64, 64], -1)]:
            seed += 1
            N = int(np.prod(shape))
            a = complex_input(seed, N).reshape(shape, order="F")
            y = np.fft.ifftn(a) * N if mode == 1 else np.fft.fftn(a) / N
            write_case(f, seed, mode, shape, [], y.flatten(order="F"))


if __name__ == "__main__":
    main()
