#!/usr/bin/python3
"""Generates the compiled-in bond-valence pair table of halvane/bondvalence/ (run by hand, once).

    /usr/bin/python3 scripts/make_bond_valence_tables.py SOURCE_DIR

SOURCE_DIR holds bvparm2009.cif (I. D. Brown's accumulated table, 2009-08-20). Writes
halvane/bondvalence/bv_pair_table.cpp and prints the counts that the tests check.

Where each column comes from:
  Symbol     the library's 247 row keys (ROW_KEYS); each is matched with the run of entries
             of bvparm2009.cif whose atom_1 upper-cased, "+", atom_1_valence equals it (the n-th
             run for the n-th use of a key: Cf 3 comes in two runs and has two rows).
  D0, B0     _valence_param_Ro and _valence_param_B of the first entry of each
             (cation, anion) pair within the run whose reference is numbered (below).
  Ref        _valence_param_ref_id as a number: a..z are 1..26 by position; "ax" is 35 and
             "bc" (Brown's own general O-H value) is 5. Entries whose reference has no number
             here are later additions to the table and are skipped.
  Reference texts (BV_Reference_Table, 36 rows from 0): row 0 "Unknown"; rows 1..26 the
             _valence_ref_reference of a..z; 27..32 those of aa, ab, ac, ae, af, ag; 33 the
             soft bond-valence sources as data/README cites them (33 Chen and Adams, IUCrJ 4
             (2017) 614-625, the oxide pairs; 34 Chen, Wong and Adams, Acta Cryst. B 75 (2019)
             18-33, the other anions); 35 that of ax. Cut to 80.
Anion columns: O-2 F-1 CL-1 BR-1 I-1 S-2 SE-2 TE-2 N-3 P-3 AS-3 H-1 O-1 SE-1.
"""
import pathlib
import sys

ANIONS = ["O-2", "F-1", "CL-1", "BR-1", "I-1", "S-2", "SE-2", "TE-2",
          "N-3", "P-3", "AS-3", "H-1", "O-1", "SE-1"]
EXTRA_REFS = {"ax": 35, "bc": 5}
# The 247 row keys in the library's row order (CF+3 twice: its second run in the source).
ROW_KEYS = """AC+3, AG+1, AG+2, AG+3, AG+9, AL+3, AM+3, AM+4, AM+5, AM+6, AS+2, AS+3, AS+5, AU+1, AU+3, AU+5, AU+9, B+3, BA+2, BE+2, BI+2, BI+3, BI+5, BI+9, BK+3, BK+4, BR+3, BR+5, BR+7, C+2, C+4, C+9, CA+2, CD+2, CE+3, CE+4, CE+9, CF+3, CF+4, CL+3, CL+5, CL+7, CF+3, CM+3, CM+4, CO+1, CO+2, CO+3, CO+4, CO+9, CR+2, CR+3, CR+4, CR+5, CR+6, CR+9, CS+1, CU+1, CU+2, CU+3, DY+2, DY+3, DY+9, ER+2, ER+3, ER+9, ES+3, EU+2, EU+3, EU+9, FE+2, FE+3, FE+4, FE+6, FE+9, GA+1, GA+3, GA+9, GD+2, GD+3, GD+9, GE+4, GE+9, H+1, HF+3, HF+4, HF+9, HG+1, HG+2, HG+9, HO+3, HO+9, I+1, I+3, I+5, I+7, IN+1, IN+3, IN+9, IR+4, IR+5, IR+9, K+1, KR+2, LA+3, LI+1, LU+3, MG+2, MN+2, MN+3, MN+4, MN+6, MN+7, MN+9, MO+3, MO+4, MO+5, MO+6, MO+9, N+3, N+5, NA+1, NB+3, NB+4, NB+5, NB+9, ND+2, ND+3, NH+1, NI+2, NI+3, NI+4, NI+9, NP+3, NP+4, NP+5, NP+6, NP+7, O+2, OS+4, OS+5, OS+6, OS+8, P+3, P+4, P+5, P+9, PA+4, PA+5, PB+2, PB+4, PB+9, PD+2, PD+4, PD+9, PM+3, PO+4, PR+3, PT+2, PT+3, PT+4, PT+9, PU+3, PU+4, PU+5, PU+6, PU+7, RB+1, RE+1, RE+3, RE+4, RE+5, RE+6, RE+7, RE+9, RH+3, RH+4, RH+5, RH+9, RU+2, RU+3, RU+4, RU+5, RU+6, RU+7, RU+9, S+2, S+4, S+6, S+9, SB+3, SB+5, SB+9, SC+3, SE+2, SE+4, SE+6, SE+9, SI+4, SM+3, SN+2, SN+3, SN+4, SN+9, SR+2, TA+4, TA+5, TA+9, TB+3, TC+4, TC+7, TE+4, TE+6, TE+9, TH+4, TI+2, TI+3, TI+4, TI+9, TL+1, TL+3, TL+9, TM+3, U+2, U+3, U+4, U+5, U+6, U+9, V+1, V+2, V+3, V+4, V+5, V+9, W+5, W+6, W+9, XE+2, XE+4, XE+6, XE+8, Y+3, YB+3, ZN+2, ZR+2, ZR+4""".split(", ")


def ref_number(letter):
    if len(letter) == 1 and "a" <= letter <= "z":
        return ord(letter) - ord("a") + 1
    return EXTRA_REFS.get(letter, 0)


def read_entries(path):
    """Yields (atom1, val1, atom2, val2, ro, b, ref) of the parameter loop."""
    lines = pathlib.Path(path).read_text(encoding="latin-1").splitlines()
    start = next(i for i, l in enumerate(lines) if l.strip() == "_valence_param_details")
    for line in lines[start + 1:]:
        words = line.split()
        if len(words) < 7 or line.startswith("#"):
            continue
        # One Ro of the source is written with a decimal comma.
        yield (words[0], int(words[1]), words[2], int(words[3]),
               words[4].replace(",", "."), words[5].replace(",", "."), words[6])


def build_rows(path):
    rows = []
    last = None
    for a1, v1, a2, v2, ro, b, ref in read_entries(path):
        if v1 <= 0:
            continue
        key = f"{a1.upper()}+{v1}"
        if key != last:
            rows.append([key, {}])
            last = key
        anion = f"{a2.upper()}{v2:+d}"
        if anion not in ANIONS or ref_number(ref) == 0:
            continue
        pairs = rows[-1][1]
        if anion not in pairs:
            pairs[anion] = (ro, b, ref_number(ref))
    runs = {}
    for key, pairs in rows:
        runs.setdefault(key, []).append(pairs)
    seen = {}
    out = []
    for key in ROW_KEYS:
        n = seen.get(key, 0)
        seen[key] = n + 1
        found = runs.get(key, [])
        if n >= len(found) or not found[n]:
            print("source gives no numbered pair for", key)
        out.append((key, found[n] if n < len(found) else {}))
    return out


def reference_rows(path):
    lines = pathlib.Path(path).read_text(encoding="latin-1").splitlines()
    texts = {}
    for line in lines:
        words = line.split(None, 1)
        if len(words) == 2 and words[1].startswith("'") and words[0].isalpha() and words[0].islower():
            texts.setdefault(words[0], words[1].strip().strip("'").strip())
        if line.strip() == "_valence_param_atom_1":
            break
    order = [chr(c) for c in range(ord("a"), ord("z") + 1)] + ["aa", "ab", "ac", "ae", "af", "ag"]
    rows = ["Unknown"] + [texts.get(k, "") for k in order]
    rows.append("H. Chen, S. Adams (2017) IUCrJ 4, 614-625 (softBV, oxides)")
    rows.append("H. Chen, L. L. Wong, S. Adams (2019) Acta Cryst. B75, 18-33 (softBV)")
    rows.append(texts["ax"])
    return [r[:80] for r in rows]


def c_text(t):
    return '"' + t.replace("\\", "\\\\").replace('"', '\\"') + '"'


def real(text):
    v = repr(float(text))
    return v + "f"


def main():
    rows = build_rows(pathlib.Path(sys.argv[1]) / "bvparm2009.cif")
    out = ["// Generated by scripts/make_bond_valence_tables.py: the cation rows of the bond-valence",
           "// pair table, from bvparm2009.cif. Do not edit; column sources are listed in the script.",
           '#include "halvane/bondvalence/bv_tables.h"', "",
           "namespace halvane::bond_valence::data {", "",
           f"const std::array<BV_Cation_Row, {len(rows)}> BV_Cation_Rows{{{{"]
    for key, pairs in rows:
        d0 = ", ".join(real(pairs[a][0]) if a in pairs else "0.0f" for a in ANIONS)
        b0 = ", ".join(real(pairs[a][1]) if a in pairs else "0.37f" for a in ANIONS)
        rf = ", ".join(str(pairs[a][2]) if a in pairs else "0" for a in ANIONS)
        out.append(f'    {{"{key:<4}", {{{d0}}},\n     {{{b0}}},\n     {{{rf}}}}},')
    out += ["}};", ""]
    refs = reference_rows(pathlib.Path(sys.argv[1]) / "bvparm2009.cif")
    out.append(f"const std::array<std::string_view, {len(refs)}> BV_Reference_Rows{{{{")
    out += [f"    {c_text(r)}," for r in refs]
    out += ["}};", "", "}  // namespace halvane::bond_valence::data", ""]
    target = pathlib.Path(__file__).resolve().parent.parent / "halvane/bondvalence/bv_pair_table.cpp"
    target.write_text("\n".join(out))
    counts = [sum(1 for _, p in rows if a in p) for a in ANIONS]
    print("rows", len(rows), "pairs", sum(counts))
    print("per anion", dict(zip(ANIONS, counts)))
    print("refs", sorted({v[2] for _, p in rows for v in p.values()}))


main()


# ---------------------------------------------------------------------------------------------
# Atomic-properties table: halvane/bondvalence/atomic_properties_table.cpp, 183 rows.
#
# Where each column comes from (softbv-ChemicalData2016.txt, Chen and Adams; a row commented
# out with "#" in the source is still read):
#   Species      the library's 183 keys (PROPERTY_KEYS); a neutral noble gas "AR-0"/"KR-0" is
#                the source's oxidation state 0.
#   Z, Ox., El. ox., Mass, Valence_Electrons, Element_Class
#                _atom_site_chemicalNumber, _oxidisation_state, _oxidisation_state_Default,
#                _info_param_mass, _info_param_group, _info_param_block.
#   n            _info_param_n_pr, except where it is not the period of Z (the source gives
#                n 1 for Li): then the period of Z.
#   Radius       _info_param_R_cv; UNDEF is 0.
#   Softness     _info_param_softness; UNDEF is 0.99999, except 0 for the hydrogen rows
#                (H+1, HX+1, D+1) and DU-1.
PROPERTY_KEYS = """H+1, HX+1, D+1, LI+1, BE+2, B+3, C+4, C+2, N+5, N+3, N-3, O-2, OX-2, O+6, F-1, NA+1, MG+2, AL+3, SI+4, P+5, P+3, S-2, S+6, S+4, CL+7, CL+5, CL+3, CL-1, AR-0, K+1, CA+2, SC+3, TI+4, TI+3, TI+2, V+5, V+4, V+3, V+2, CR+6, CR+4, CR+3, CR+2, CR+5, MN+7, MN+6, MN+5, MN+4, MN+3, MN+2, FE+3, FE+2, FE+4, CO+3, CO+4, CO+2, CO+1, NI+2, NI+4, NI+3, CU+2, CU+3, CU+1, ZN+2, GA+3, GA+1, GE+4, GE+2, AS+5, AS+3, SE+6, SE+4, SE-2, BR+7, BR+5, BR-1, KR-0, RB+1, SR+2, Y+3, ZR+4, ZR+3, ZR+2, NB+5, NB+4, NB+3, NB+2, MO+6, MO+5, MO+4, MO+3, MO+2, TC+7, TC+4, RU+6, RU+5, RU+4, RU+3, RH+4, RH+3, PD+2, PD+4, AG+1, AG+3, AG+2, CD+2, IN+3, IN+1, SN+4, SN+2, SB+5, SB+3, TE+6, TE+4, TE+2, TE-2, I+7, I+5, I-1, XE+6, XE+4, XE+2, CS+1, BA+2, LA+3, CE+4, CE+3, PR+3, ND+3, SM+3, EU+3, EU+2, GD+3, TB+3, TB+4, DY+3, HO+3, ER+3, TM+3, YB+3, YB+2, LU+3, HF+4, TA+5, TA+4, TA+3, TA+2, W+6, W+5, W+4, W+3, W+2, RE+7, RE+6, RE+5, RE+4, RE+3, OS+8, OS+7, OS+6, OS+5, OS+4, IR+5, IR+4, IR+3, PT+2, PT+5, PT+4, PT+3, AU+3, AU+1, HG+2, HG+1, TL+3, TL+1, PB+4, PB+2, BI+5, BI+3, TH+4, U+6, NH+1, DU-1""".split(", ")


def period(z):
    if z < 1:
        return 0
    for p, last in enumerate([2, 10, 18, 36, 54, 86, 118], start=1):
        if z <= last:
            return p


def property_key(symbol, state):
    return f"{symbol.upper()}{'-' if state <= 0 else '+'}{abs(state)}"


def write_atomic_properties(source_dir):
    rows = {}
    text = (pathlib.Path(source_dir) / "softbv-ChemicalData2016.txt").read_text(encoding="latin-1")
    for line in text.splitlines()[1:]:
        w = line.lstrip("#").split("\t")
        if len(w) < 10:
            continue
        rows.setdefault(property_key(w[1], int(w[2])), w)
    out = ["// Generated by scripts/make_bond_valence_tables.py: the 183 rows of the atomic-properties",
           "// table, from softbv-ChemicalData2016.txt. Do not edit; column sources are in the script.",
           '#include "halvane/bondvalence/atomic_properties.h"', "",
           "namespace halvane::bond_valence::data {", "",
           f"const std::array<Atomic_Properties_Type, {len(PROPERTY_KEYS)}> Atomic_Properties_Rows{{{{"]
    for key in PROPERTY_KEYS:
        w = rows.get(key)
        if w is None:
            print("source has no row for", key)
            continue
        z = int(w[0])
        n = int(w[5])
        if z > 0 and n != period(z):
            print("n of", key, "is", n, "in the source; the period", period(z), "is used")
            n = period(z)
        radius = "0.0f" if w[8] == "UNDEF" else real(w[8])
        hydrogen = key in ("H+1", "HX+1", "D+1", "DU-1")
        soft = "0.0f" if hydrogen else ("0.99999f" if w[9] == "UNDEF" else real(w[9]))
        out.append(f'    {{{z}, "{key:<4}", {int(w[2])}, {int(w[3])}, {real(w[4])}, {n}, {int(w[6])}, '
                   f'{int(w[7])}, {radius}, {soft}}},')
    out += ["}};", "", "}  // namespace halvane::bond_valence::data", ""]
    target = pathlib.Path(__file__).resolve().parent.parent / "halvane/bondvalence/atomic_properties_table.cpp"
    target.write_text("\n".join(out))


write_atomic_properties(sys.argv[1])
