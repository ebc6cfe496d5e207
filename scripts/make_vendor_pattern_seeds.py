#!/usr/bin/env python3
"""Writes the seed files of the vendor pattern readers' fuzz targets: files of known values and
malformed variants of each format, plus the shared real UXD and XRDML files.
Run from the repository root: scripts/make_vendor_pattern_seeds.py"""
import os
import shutil

CORPUS = "fuzz/corpus"
SHARED = os.path.join(os.path.dirname(os.path.abspath(".")), "shared", "data", "patterns")
if not os.path.isdir(SHARED):
    SHARED = "/work/shared/data/patterns"


def put(target, name, text):
    d = os.path.join(CORPUS, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "w", newline="") as f:
        f.write(text)


def uxd():
    head = "_WL1=1.5406\n_START=10\n_STEPSIZE=0.02\n_STEPTIME=2\n"
    put("pattern_uxd_reader", "counts_tabs", head + "_2THETACOUNTS\n" + "".join(f"{10+0.02*i:.2f}\t{i*3}\n" for i in range(40)))
    put("pattern_uxd_reader", "cps_semicolon", head + "_CPS\n" + "".join(f"{i};{i+1}\n" for i in range(20)))
    put("pattern_uxd_reader", "two_ranges", head + "_COUNTS=\n\n1 2 3\n4 5\n_START=20\n_COUNTS\n7 8\n")
    put("pattern_uxd_reader", "no_step", "_START=10\n_COUNTS\n1\n")
    shutil.copy(os.path.join(SHARED, "BT86_.UXD"), os.path.join(CORPUS, "pattern_uxd_reader", "real"))


def time_variable():
    rec = "".join(f"{t:6.0f}{c:10.0f}" for t, c in [(1, 10), (2, 10), (3, 30), (1, 5), (2, 8)])
    put("pattern_time_variable_reader", "five", "title\na\nb\nc\n   5.0 0.5 7.0\n" + rec + "\n")
    put("pattern_time_variable_reader", "zero_time", "title\na\nb\nc\n5 1 6\n     0        10     1        20\n")
    put("pattern_time_variable_reader", "zero_step", "title\na\nb\nc\n5 0 6\n")


def csv():
    head = ("Title 1,demo\nK-Alpha1 wavelength,1.5406\nData angle range,10.0, 11.0\nScan step size,0.1\n"
            "No. of points,11\n[Scan points]\nAngle,Intensity\n")
    put("pattern_csv_reader", "eleven", head + "".join(f"{10+0.1*i:.1f},{i*i}\n" for i in range(11)))
    put("pattern_csv_reader", "short", head + "10.0,5\n10.1 7\ntext\n")
    put("pattern_csv_reader", "no_count", head.replace("No. of points,11", "No. of points,x"))


def udf():
    head = ("SampleIdent,demo ,/\nLabdaAlpha1,          1.54060 ,/\nRatioAlpha21,0.50000 ,/\n"
            "DataAngleRange,10.0000,10.3000 ,/\nScanStepSize,0.0200 ,/\nRawScan\n")
    vals = [f"{i:8d}" for i in range(1, 17)]
    put("pattern_udf_reader", "sixteen", head + ",".join(vals[:8]) + ",\n" + ",".join(vals[8:]) + "/\n")
    put("pattern_udf_reader", "short", head + ",".join(vals[:8]) + ",\n")
    put("pattern_udf_reader", "zero_step", head.replace("0.0200", "0.0000") + ",".join(vals[:8]) + "\n")


def jcp():
    head = ("##TITLE= demo\n##$WAVELENGTH ALPHA1=1.5406\n## FIRSTX=10.0\n## LASTX= 10.55\n"
            "## DELTAX=0.05\n## NPOINTS=12\n## XYDATA= X++<Y..Y>\n")
    lines = "".join(f"{10+0.25*l:9.4f} " + "".join(f"{5*l+k+1:11d}" for k in range(5)) + "\n" for l in range(3))
    put("pattern_jcp_reader", "twelve", head + lines + "## END=\n")
    put("pattern_jcp_reader", "short", head + lines.splitlines()[0] + "\n")
    put("pattern_jcp_reader", "data_first", "## XYDATA= X++<Y..Y>\n" + lines + "## END=\n")


def xrdml():
    def doc(scans, kbeta=True):
        s = ('<xrdMeasurement>\n<kAlpha1 unit="Angstrom">1.5405980</kAlpha1>\n'
             '<kAlpha2 unit="Angstrom">1.5444260</kAlpha2>\n')
        if kbeta:
            s += '<kBeta unit="Angstrom">1.3922500</kBeta>\n'
        s += ('<ratioKAlpha2KAlpha1>0.5000</ratioKAlpha2KAlpha1>\n<positions axis="2Theta" unit="deg">\n'
              '<startPosition>20.00</startPosition>\n<endPosition>21.00</endPosition>\n</positions>\n')
        s += "".join(f'<intensities unit="counts">{t}\n' for t in scans)
        return s + "</xrdMeasurement>\n"
    put("pattern_xrdml_reader", "two_scans", doc(["1 2 3</intensities>", "10 20 30</intensities>"]))
    put("pattern_xrdml_reader", "no_kbeta", doc(["1 2</intensities>"], False))
    put("pattern_xrdml_reader", "unclosed", doc(["1 2 3"]))
    put("pattern_xrdml_reader", "one_point", doc(["7</intensities>"]))
    shutil.copy(os.path.join(SHARED, "empyrean.xrdml"), os.path.join(CORPUS, "pattern_xrdml_reader", "real"))


for make in (uxd, time_variable, csv, udf, jcp, xrdml):
    make()
