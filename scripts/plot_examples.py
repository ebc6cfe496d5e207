#!/usr/bin/python3
"""Pictures of the shipped examples for examples/README.md.

    ./build.sh
    /usr/bin/python3 scripts/plot_examples.py [path of brk2k]

Refines each example in a temporary copy whose control file asks for the tabular profile file
(Prf 3), and writes examples/<code>.png (one panel per pattern): observed points, calculated
profile, difference below and a tick per reflection. Needs Debian's python3-matplotlib.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
JOBS = [("nacl", "nacl", ["nacl.prf"]),
        ("pbso4", "pbso4", ["pbso4.prf"]),
        ("pbso4", "pbso4_xn", ["pbso4_xn_1.prf", "pbso4_xn_2.prf"])]


def read_prf(path):
    """Points (x, obs, calc, diff) and reflection positions of a tabular profile file."""
    lines = path.read_text().splitlines()
    npts = int(lines[1].split()[1])
    head = next(i for i, l in enumerate(lines) if l.split() and l.split()[0] in ("2Theta", "T.O.F.", "Energy"))
    xs, obs, calc, diff, ticks = [], [], [], [], []
    for line in lines[head + 1:head + 1 + npts]:
        f = line.split("\t")
        xs.append(float(f[0])); obs.append(float(f[1])); calc.append(float(f[2])); diff.append(float(f[3]))
    # The reflections follow the points: the tick position first, its (hkl) further on.
    for line in lines[head + 1 + npts:]:
        if "(" in line:
            ticks.append(float(line.split("\t")[0]))
    return xs, obs, calc, diff, ticks


def with_tabular_profile(pcr):
    """The control file with every pattern's Prf item set to 3."""
    lines = pcr.read_text().splitlines(keepends=True)
    out, prf_column = [], None
    for line in lines:
        words = line.split()
        if line.startswith("!") and "Prf" in line:
            prf_column = line[1:].split().index("Prf")
        elif prf_column is not None and words and not line.startswith("!"):
            words[prf_column] = "3"
            line = "".join("%4s" % w for w in words) + "\n"
        else:
            prf_column = None
        out.append(line)
    pcr.write_text("".join(out))


def plot(job_dir, code, files, out):
    fig, axes = plt.subplots(len(files), 1, figsize=(10, 3.6 * len(files)), squeeze=False)
    for ax, name in zip(axes[:, 0], files):
        xs, obs, calc, diff, ticks = read_prf(job_dir / name)
        ax.plot(xs, obs, ".", ms=2, color="tab:red", label="observed")
        ax.plot(xs, calc, "-", lw=0.7, color="black", label="calculated")
        ax.plot(xs, diff, "-", lw=0.6, color="tab:blue", label="observed - calculated")
        low = min(diff)
        span = max(obs) - low
        ax.vlines(ticks, low - 0.06 * span, low - 0.02 * span, color="tab:green", lw=0.5, label="reflections")
        ax.set_xlim(xs[0], xs[-1])
        ax.set_xlabel("2theta (deg)")
        ax.set_ylabel("counts")
        ax.set_title(f"{code}: {name}", fontsize=9)
        ax.legend(fontsize=7, loc="upper right")
    fig.tight_layout()
    fig.savefig(out, dpi=90)
    plt.close(fig)


def main():
    brk2k = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build" / "refinement" / "console" / "brk2k")
    with tempfile.TemporaryDirectory() as tmp:
        for folder, code, files in JOBS:
            run = pathlib.Path(tmp) / folder
            if not run.exists():
                shutil.copytree(ROOT / "examples" / folder, run)
            with_tabular_profile(run / f"{code}.pcr")
            subprocess.run([str(brk2k.resolve()), code], cwd=run, check=True, stdout=subprocess.DEVNULL)
            out = ROOT / "examples" / f"{code}.png"
            plot(run, code, files, out)
            print("wrote", out)


if __name__ == "__main__":
    main()
