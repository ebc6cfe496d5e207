#!/usr/bin/python3
"""Reads a fourier binary map file written without peaks (no block 11) with numpy at its byte
offsets, independently of the suite's readers, and prints the fixed blocks and the density's
statistics. Blocks 6 to 10 are found from the end of the file, since blocks 3 to 5 (cell,
space group, atoms) have the lengths of the library's records.
Usage: fourier_binary_check.py job.bin"""
import sys
import numpy as np


def main(path):
    raw = np.fromfile(path, dtype=np.uint8)
    print("title  :", bytes(raw[0:80]).decode().rstrip())
    print("version:", bytes(raw[80:85]).decode())
    size = raw.size
    # Grid is the first item of block 8; try every grid whose density block ends the file.
    for start in range(85, size - 744):
        fixed = raw[start:start + 744]
        grid = np.frombuffer(fixed[680:692].tobytes(), dtype="<i4")
        if (grid > 0).all() and start + 744 + 4 * int(np.prod(grid.astype(np.int64))) == size:
            break
    else:
        sys.exit("no layout ends the file")
    names = [bytes(fixed[150 * i:150 * (i + 1)]).decode().rstrip() for i in range(4)]
    ints = np.frombuffer(fixed[600:640].tobytes(), dtype="<i4")
    dist = np.frombuffer(fixed[640:652].tobytes(), dtype="<f4")
    var = fixed[652:680].tobytes()
    f000, scale = np.frombuffer(var[0:8], dtype="<f4")
    kind = np.frombuffer(var[8:12], dtype="<i4")[0]
    smin, smax, sigcut = np.frombuffer(var[12:24], dtype="<f4")
    npeaks = np.frombuffer(var[24:28], dtype="<i4")[0]
    g8 = np.frombuffer(fixed[692:736].tobytes(), dtype="<f4")
    stats = np.frombuffer(fixed[736:744].tobytes(), dtype="<f4")
    rho = np.frombuffer(raw[start + 744:].tobytes(), dtype="<f4").reshape(grid[::-1])  # [z][y][x]
    print("blocks 6-9 at byte", start, "names", names, "columns", ints[:9], "list", ints[9], "dist", dist)
    print("F000", f000, "scale", scale, "kind", kind, "s", smin, smax, "sigma cut", sigcut, "peaks", npeaks)
    print("grid", grid, "rho min/max", g8[0], g8[1], "limits", g8[2:8], "step", g8[8:11])
    print("average/sigma stored", stats, "computed", rho.mean(), rho.std())
    print("max/min computed", rho.max(), rho.min())


if __name__ == "__main__":
    main(sys.argv[1])
