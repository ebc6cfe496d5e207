#!/usr/bin/python3
"""Fixtures of the observed-pattern readers (tests/engine/fixtures/patterns).

Real files: D1A5.dat (two-axis format), PSI_DMC.dat (DMC), BT86_.UXD (UXD) and
empyrean.xrdml (XRDML) from the shared pattern folder are copied, converted to x,y columns
by xylib's xyconv (libxy-bin: -t riet7, uxd, xrdml) and read a second time here with numpy
(and xml.etree for the XRDML file). The reference values (point counts, ranges, sums, the
normalisation constants from the standard deviations, computed in single precision point
after point as the readers do) go to pattern_reference.txt.

Generated files: files of known values in the other formats, written from the values below.

Run: /usr/bin/python3 scripts/make_pattern_file_fixtures.py
"""
import os
import shutil
import subprocess
import xml.etree.ElementTree as ET

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE = os.environ.get("PATTERN_SOURCE", "/work/shared/data/patterns")
OUT = os.path.join(ROOT, "tests", "engine", "fixtures", "patterns")
f32 = np.float32


def xyconv(kind, name, out):
    """x,y columns of a file as xyconv reads it; written as a fixture and returned."""
    text = subprocess.run(["xyconv", "-s", "-t", kind, os.path.join(SOURCE, name), "-"], check=True,
                          capture_output=True, text=True).stdout
    rows = [line.split() for line in text.splitlines() if line and not line.startswith("#")]
    with open(os.path.join(OUT, out), "w") as f:
        for x, y in rows:
            f.write(f"{x} {y}\n")
    return np.array([[float(x), float(y)] for x, y in rows])


def mean_ratio(var, y):
    s = f32(0)
    for v, c in zip(var, y):
        s = f32(s + f32(v / c))
    return f32(s / f32(len(y)))


def two_axis():
    lines = open(os.path.join(SOURCE, "D1A5.dat")).read().splitlines()
    head = lines[3].split()
    npts, flag = int(head[0]), int(head[3])
    thmin, step, thmax = (f32(v) for v in lines[4].split()[:3])
    values = np.array(" ".join(lines[5:]).split(), dtype=f32)
    y, s = values[:npts].copy(), values[npts:2 * npts]
    assert flag == 1 and len(s) == npts
    xy = xyconv("riet7", "D1A5.dat", "D1A5.xy")
    assert len(xy) == npts and np.allclose(xy[:, 1], y)
    assert np.allclose(xy[:, 0], thmin + step * np.arange(npts), atol=1e-4)
    y = np.maximum(y, f32(1e-4))
    v = (s * s).astype(f32)
    v[v < f32(1e-6)] = f32(1.0)
    return {"D1A5.npts": npts, "D1A5.thmin": thmin, "D1A5.step": step, "D1A5.thmax": thmax,
            "D1A5.tsamp": f32(head[1]), "D1A5.var_sum": float(np.sum(v, dtype=np.float64)),
            "D1A5.cnorm": mean_ratio(v, y)}


def fixed_fields(line, width, count):
    line = line.ljust(width * count)
    return [float(line[k * width:(k + 1) * width] or 0) for k in range(count)]


def dmc():
    lines = open(os.path.join(SOURCE, "PSI_DMC.dat")).read().splitlines()
    thmin, step, thmax = (f32(v) for v in lines[2].split()[:3])
    npts = int(f32(f32(thmax - thmin) / step) + f32(1.005))
    rows = (npts + 9) // 10
    y = np.array(sum((fixed_fields(l, 8, 10) for l in lines[3:3 + rows]), [])[:npts], dtype=f32)
    s = np.array(sum((fixed_fields(l, 8, 10) for l in lines[3 + rows:3 + 2 * rows]), [])[:npts], dtype=f32)
    xy = xyconv("riet7", "PSI_DMC.dat", "PSI_DMC.xy")
    assert len(xy) == npts and np.allclose(xy[:, 1], y)
    v = (s * s).astype(f32)
    return {"DMC.npts": npts, "DMC.thmin": thmin, "DMC.step": step, "DMC.thmax": thmax,
            "DMC.var_sum": float(np.sum(v, dtype=np.float64)), "DMC.cnorm": mean_ratio(v, np.maximum(y, f32(0.001)))}


def uxd():
    lines = open(os.path.join(SOURCE, "BT86_.UXD")).read().splitlines()
    keys = dict(l.split("=", 1) for l in lines if l.startswith("_") and "=" in l)
    data = lines[lines.index("_2THETACOUNTS") + 1:]
    counts = np.array([float(l.split("\t")[1]) for l in data if l.strip()])
    xy = xyconv("uxd", "BT86_.UXD", "BT86_UXD.xy")
    assert len(xy) == len(counts) and np.allclose(xy[:, 1], counts)
    return {"UXD.npts": len(counts), "UXD.thmin": f32(keys["_START"]), "UXD.step": f32(keys["_STEPSIZE"]),
            "UXD.count_sum": float(counts.sum()), "UXD.count_first": counts[0], "UXD.count_last": counts[-1]}


def xrdml():
    path = os.path.join(SOURCE, "empyrean.xrdml")
    root = ET.parse(path).getroot()
    ns = {"x": root.tag.split("}")[0][1:]}
    axis = root.find(".//x:positions[@axis='2Theta']", ns)
    start, end = float(axis.find("x:startPosition", ns).text), float(axis.find("x:endPosition", ns).text)
    scans = [np.array(e.text.split(), dtype=float) for e in root.findall(".//x:intensities", ns)]
    total = sum(scans)
    xy = xyconv("xrdml", "empyrean.xrdml", "empyrean.xy")
    assert len(xy) == len(total) and np.allclose(xy[:, 1], total)
    return {"XRDML.npts": len(total), "XRDML.thmin": start, "XRDML.thmax": end, "XRDML.scans": len(scans),
            "XRDML.count_sum": float(total.sum()), "XRDML.count_first": total[0],
            "XRDML.step": f32(f32(f32(end) - f32(start)) / f32(len(total) - 1))}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in ("D1A5.dat", "PSI_DMC.dat", "BT86_.UXD", "empyrean.xrdml"):
        shutil.copyfile(os.path.join(SOURCE, name), os.path.join(OUT, name))
    ref = {}
    for reader in (two_axis, dmc, uxd, xrdml):
        ref.update(reader())
    with open(os.path.join(OUT, "pattern_reference.txt"), "w") as f:
        f.write("# key value: reference values of the real pattern files (make_pattern_file_fixtures.py)\n")
        for k, v in ref.items():
            f.write(f"{k} {float(v)!r}\n")


if __name__ == "__main__":
    main()


# ---- Generated files of known values ---------------------------------------------------------
# Each case writes a data file and its expected reading (rules of each format applied here in
# single precision) as <name>.ref: a line "npts thmin step thmax cnorm tsamp", then one line a
# point "x y var iww". Fuzz seeds: the file with its format's selector byte first.

GEN = os.path.join(OUT, "generated")
STEP_SEED = os.path.join(ROOT, "fuzz", "corpus", "step_scan_formats")
VENDOR_SEED = os.path.join(ROOT, "fuzz", "corpus", "vendor_formats")
STEP_SELECTOR = {0: 0, 1: 1, 2: 2, 3: 3, 4: 4, -4: 5, 5: 6, 6: 7, 7: 8, 8: 9, 11: 10, 14: 11}
VENDOR_SELECTOR = {".uxd": 0, ".csv": 1, ".udf": 2, ".jcp": 3, ".xrdml": 4}


def counts(n, seed):
    """Counts of a smooth peak on a background, with one zero."""
    x = np.arange(n)
    c = (50 + 400 * np.exp(-((x - n / 2) / (n / 10 + 1)) ** 2) + 7 * (x % 5) + seed).astype(int)
    c[n // 3] = 0
    return c


def write_case(name, text, points, head):
    with open(os.path.join(GEN, name), "w", newline="") as f:
        f.write(text)
    with open(os.path.join(GEN, name + ".ref"), "w") as f:
        f.write(" ".join(repr(float(v)) for v in head) + "\n")
        for x, y, v, w in points:
            f.write(f"{float(f32(x))!r} {float(f32(y))!r} {float(f32(v))!r} {int(w)}\n")


def seed(folder, selector, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(bytes([selector]) + text.encode())


def tenths(values, width, fmt="{:.0f}."):
    return "".join(fmt.format(v).rjust(width) for v in values)


def lines_of(values, per_line, width, fmt="{:.0f}."):
    return "".join(tenths(values[i:i + per_line], width, fmt) + "\n" for i in range(0, len(values), per_line))


def at_step(thmin, step, k):
    return f32(f32(thmin) + f32(f32(k) * f32(step)))


def gen_w4k():
    """Ins 1: ten (counters, intensity) pairs a line; VAR = intensity / counters."""
    c = counts(23, 1)
    iww = [(i % 4) for i in range(23)]
    text = "10.0 0.5 21.0\n" + "".join(
        "".join(f"{iww[j]:2d}{c[j]:6d}" for j in range(i, min(i + 10, 23))) + "\n" for i in range(0, 23, 10))
    pts = []
    for k in range(23):
        y = f32(1.0) if c[k] <= 1e-5 else f32(c[k])
        w = 1 if iww[k] == 0 else iww[k]
        pts.append((at_step(10.0, 0.5, k), y, f32(y / f32(w)), w))
    write_case("w4k.dat", text, pts, [23, 10.0, 0.5, 21.0, 1.0, 0.0])
    return "w4k.dat", 1, text


def gen_bnbl():
    """Ins 4: blocks of ten intensities (10F8.0) and ten sigmas (10F8.1, implied decimals)."""
    n = 25
    c = counts(n, 3).astype(float)
    c[7], c[8] = 0, 0
    sig = np.sqrt(np.maximum(c, 1)).round(1)
    sig[11] = 0
    yv, sv = list(c) + [0] * 5, list(sig) + [0] * 5
    text = "! a comment\n  !another\n 5.0 0.1 7.4\n"
    for b in range(3):
        text += tenths(yv[10 * b:10 * b + 10], 8) + "\n"
        text += "".join(str(int(round(s * 10))).rjust(8) for s in sv[10 * b:10 * b + 10]) + "\n"
    y = [f32(v) for v in c]
    s = [f32(v) for v in sig]
    v = [f32(s[0] * s[0])] + [None] * (n - 1)
    total = f32(v[0] / y[0])
    for i in range(1, n):
        if s[i] < 1e-5:
            s[i] = f32(1.0)
        if y[i] < 1e-5:
            y[i] = y[i - 1]
    for i in range(1, n):
        v[i] = f32(s[i] * s[i])
        total = f32(total + f32(v[i] / y[i]))
    cnorm = f32(total / f32(n))
    pts = [(at_step(5.0, 0.1, k), y[k], v[k], 1) for k in range(n)]
    write_case("bnbl.dat", text, pts, [n, 5.0, 0.1, 7.4, cnorm, 0.0])
    return "bnbl.dat", 4, text


def gen_v6():
    """Ins 7: (F7.2,1X,F8.1,1X,F5.1) triples, five a line; VAR = sigma^2 / 2."""
    n = 12
    x = [10.0 + 0.05 * k + (0.01 if k == 6 else 0) for k in range(n)]
    c = counts(n, 2)
    sig = [round(float(np.sqrt(max(v, 1))), 1) for v in c]
    text = f"{n:5d} {'295.':>5} a V6 title\n"
    for i in range(0, n, 5):
        text += "".join(f"{x[k]:7.2f} {c[k]:8.1f} {sig[k]:5.1f}" for k in range(i, min(i + 5, n))) + "\n"
    total = f32(0)
    pts = []
    for k in range(n):
        v = f32(f32(0.5) * f32(sig[k]) * f32(sig[k]))
        total = f32(total + f32(v / max(f32(c[k]), f32(0.001))))
        pts.append((x[k], c[k], v, 1))
    write_case("v6.dat", text, pts, [n, x[0], f32(f32(x[1]) - f32(x[0])), x[-1], f32(total / f32(n)), 295.0])
    return "v6.dat", 7, text


def gen_isis():
    """Ins 14: two banks of one file; the title's T=...K, fac_y 1.0, a zero sigma, the three-zeros end."""
    text = "ISIS test T=  12.5 K run\nInstrument: HRPD\nRun number : HRPD 4711\nfac_y 1.0\nBANK 1 6 6 RALF no\n"
    banks = []
    for b, t0 in ((1, 1000.0), (2, 3000.0)):
        x = [t0 + 10 * k * k for k in range(6)]
        y = [float(v) for v in counts(6, b)]
        s = [round(float(np.sqrt(v)) if v > 0 else 0.0, 2) for v in y]
        s[2] = 0.0
        body = "".join(f"{x[k]:10.1f} {y[k]:10.2f} {s[k]:8.2f}\n" for k in range(6))
        if b == 1:
            text += "# a comment\n" + body + "0 0 0\n99 99 9\nBANK 2 6 6\n"
        else:
            text += body
        banks.append((x, y, s))
    return text, banks


def isis_expected(banks, ralf):
    refs = []
    for x, y, s in banks:
        pts = []
        for k in range(len(x)):
            v = f32(f32(s[k]) * f32(s[k]))
            yy = f32(y[k])
            if v < 1e-5:
                v = f32(1.0)
            if yy < 1e-5:
                yy, v = f32(1e-5), f32(1.0)
            pts.append([f32(x[k]), yy, v])
        if ralf:
            for k in range(len(x) - 1):
                w = f32(pts[k + 1][0] - pts[k][0])
                pts[k][1] = f32(pts[k][1] / w)
                pts[k][2] = f32(pts[k][2] / f32(w * w))
            pts = pts[:-1]
        rows = [(p[0], p[1], p[2], max(1, int(np.floor(float(p[1] / p[2]) + 0.5)))) for p in pts]
        steps = len(x) - 1 - (1 if ralf else 0)
        step = f32(sum(f32(x[k] - x[k - 1]) for k in range(1, len(x))) / f32(steps))
        refs.append((rows, [len(rows), rows[0][0], step, rows[-1][0], 1.0, 12.5]))
    return refs


def gen_udf():
    """UDF: 5.01 to 119.99 at 0.02 gives 5750 points, eight counts a line, six on the last."""
    n = 5750
    c = counts(n, 4)
    text = ("SampleIdent,Sample5 ,/\nTitle1,generated,/\nLabdaAlpha1,1.54060,/\nLabdaAlpha2,1.54439,/\n"
            "RatioAlpha21,0.50000,/\nDataAngleRange,5.0100,119.9900,/\nScanStepSize,0.020,/\nRawScan\n")
    for i in range(0, n, 8):
        row = c[i:i + 8]
        text += ",".join(f"{v:8d}" for v in row) + ("\n" if i + 8 < n else "/\n")
    pts = [(at_step(5.01, 0.02, k), c[k], c[k] if c[k] > 0 else 1.0, 1) for k in range(n)]
    write_case("scan.udf", text, pts, [n, 5.01, 0.02, 119.99, 1.0, 0.0])
    xy = subprocess.run(["xyconv", "-s", "-t", "philips_udf", os.path.join(GEN, "scan.udf"), "-"], check=True,
                        capture_output=True, text=True).stdout
    rows = [l.split() for l in xy.splitlines() if l and not l.startswith("#")]
    assert len(rows) == n and all(float(r[1]) == c[k] for k, r in enumerate(rows))
    assert abs(float(rows[-1][0]) - 119.99) < 1e-3
    return "scan.udf", text


def gen_csv():
    n = 7
    x = [10.0 + 0.02 * k for k in range(n)]
    c = counts(n, 5)
    text = ("[Measurement conditions]\nTitle 1,generated scan\nK-Alpha1 wavelength,1.5406\n"
            "K-Alpha2 wavelength,1.5444\nRatio K-Alpha2/K-Alpha1,0.5\nData angle range,10.00,10.12\n"
            f"Scan step size,0.02\nNo. of points,{n}\n[Scan points]\nAngle,Intensity\n")
    text += "".join(f"{x[k]:.4f},{c[k]}\n" for k in range(n - 1)) + f"{x[-1]:.4f} {c[-1]}\n"
    pts = [(x[k], c[k], c[k] if c[k] > 0 else 1.0, 1) for k in range(n)]
    write_case("scan.csv", text, pts, [n, 10.0, 0.02, 10.12, 1.0, 0.0])
    return "scan.csv", text


def gen_jcp():
    """JCP: 23 announced points, five a line (the last line holds three past them)."""
    n = 23
    c = counts(n + 2, 6)
    text = ("## TITLE= generated\n##$WAVELENGTH ALPHA1= 1.5406\n## FIRSTX= 10.02\n## LASTX= 10.46\n"
            "## DELTAX= 0.02\n## NPOINTS= 23\n## XYDATA= X++<Y..Y>\n")
    for i in range(0, n, 5):
        text += f"{10.02 + 0.02 * i:9.3f} " + "".join(f"{float(c[k]):11.3f}" for k in range(i, i + 5)) + "\n"
    text += "## END=\n"
    pts = []
    for i in range(0, n, 5):
        x0 = f32(10.02 + 0.02 * i)
        for k in range(5):
            if i + k < n:
                pts.append((f32(x0 + f32(f32(k) * f32(0.02))), c[i + k], c[i + k] if c[i + k] > 0 else 1.0, 1))
    write_case("scan.jcp", text, pts, [n, 10.02, 0.02, 10.46, 1.0, 0.0])
    return "scan.jcp", text


def generated():
    os.makedirs(GEN, exist_ok=True)
    for name, ins, text in (gen_w4k(), gen_bnbl(), gen_v6()):
        seed(STEP_SEED, STEP_SELECTOR[ins], name, text)
    text, banks = gen_isis()
    for ralf, name in ((False, "isis.dat"), (True, "isis_ralf.dat")):
        body = text if ralf else text.replace(" RALF no", " SLOG")
        with open(os.path.join(GEN, name), "w") as f:
            f.write(body)
        for b, (rows, head) in enumerate(isis_expected(banks, ralf), 1):
            with open(os.path.join(GEN, f"{name}.{b}.ref"), "w") as f:
                f.write(" ".join(repr(float(v)) for v in head) + "\n")
                for x, y, v, w in rows:
                    f.write(f"{float(x)!r} {float(y)!r} {float(v)!r} {w}\n")
        seed(STEP_SEED, STEP_SELECTOR[14], name, body)
    for (name, text), ext in ((gen_udf(), ".udf"), (gen_csv(), ".csv"), (gen_jcp(), ".jcp")):
        seed(VENDOR_SEED, VENDOR_SELECTOR[ext], name, text)
    for name, ins in (("D1A5.dat", 5), ("PSI_DMC.dat", 8)):
        seed(STEP_SEED, STEP_SELECTOR[ins], name, open(os.path.join(SOURCE, name)).read())
    for name, ext in (("BT86_.UXD", ".uxd"), ("empyrean.xrdml", ".xrdml")):
        seed(VENDOR_SEED, VENDOR_SELECTOR[ext], name, open(os.path.join(SOURCE, name), encoding="latin-1").read())


if __name__ == "__main__":
    generated()
