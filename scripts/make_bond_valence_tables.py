#!/usr/bin/python3
"""Generates the compiled-in tables of halvane/bondvalence/ (run by hand, once).

    /usr/bin/python3 scripts/make_bond_valence_tables.py SOURCE_DIR

SOURCE_DIR holds bvparm2009.cif (I. D. Brown's accumulated table, 2009-08-20) and the softBV
files softbv-ChemicalData2016.txt and softbv-database_binary.txt. Writes
halvane/bondvalence/bv_pair_table.cpp (below), atomic_properties_table.cpp and
soft_tables_data.cpp (their column sources further down) and prints the counts and every
place where a source lacks what a table needs.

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


def property_rows(source_dir):
    """The table's values per key: z, ox., el. ox., mass text, n, valence electrons, class,
    radius text, softness text, as the columns above say."""
    rows = {}
    text = (pathlib.Path(source_dir) / "softbv-ChemicalData2016.txt").read_text(encoding="latin-1")
    for line in text.splitlines()[1:]:
        w = line.lstrip("#").split("\t")
        if len(w) < 10:
            continue
        rows.setdefault(property_key(w[1], int(w[2])), w)
    out = {}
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
        radius = "0.0" if w[8] == "UNDEF" else w[8]
        hydrogen = key in ("H+1", "HX+1", "D+1", "DU-1")
        soft = "0.0" if hydrogen else ("0.99999" if w[9] == "UNDEF" else w[9])
        out[key] = (z, int(w[2]), int(w[3]), w[4], n, int(w[6]), int(w[7]), radius, soft)
    return out


def write_atomic_properties(source_dir):
    rows = property_rows(source_dir)
    out = ["// Generated by scripts/make_bond_valence_tables.py: the 183 rows of the atomic-properties",
           "// table, from softbv-ChemicalData2016.txt. Do not edit; column sources are in the script.",
           '#include "halvane/bondvalence/atomic_properties.h"', "",
           "namespace halvane::bond_valence::data {", "",
           f"const std::array<Atomic_Properties_Type, {len(PROPERTY_KEYS)}> Atomic_Properties_Rows{{{{"]
    for key in PROPERTY_KEYS:
        if key not in rows:
            continue
        z, ox, elox, mass, n, val, cls, radius, soft = rows[key]
        out.append(f'    {{{z}, "{key:<4}", {ox}, {elox}, {real(mass)}, {n}, {val}, '
                   f'{cls}, {real(radius)}, {real(soft)}}},')
    out += ["}};", "", "}  // namespace halvane::bond_valence::data", ""]
    target = pathlib.Path(__file__).resolve().parent.parent / "halvane/bondvalence/atomic_properties_table.cpp"
    target.write_text("\n".join(out))


write_atomic_properties(sys.argv[1])


# ---------------------------------------------------------------------------------------------
# Soft bond-valence tables: halvane/bondvalence/soft_tables_data.cpp.
#
# The pair file softbv-database_binary.txt (Chen, Wong and Adams) is a later revision than the
# rows the library states: it has more pairs and revised R0, b, cn and cut-offs for some, and
# no reference column. So:
#
# SoftBV pair table, 168 rows (SOFT_KEYS, ascending), anion columns 1..9 (O-2 .. N-3) only;
# columns 10..14 (P-3, AS-3, H-1, O-1, SE-1) are zero in every row although the file has
# some P, As and H pairs.
#   D0, B0, Av_Coord, R_Cutoff   R0(A), b, cn, R_cutoff(A) of the file's row for the cation
#             (Type+ upper-cased, "+", os+) and the anion (Type-, os-); for O-2 the "Ox" row
#             when there is one (the oxide set, which holds the earlier Fe+3 values that the
#             file's "O" row records in its comment), else the "O" row. Text after "!" is a
#             comment. N-3 is the "N" row ("Nx" is not carried).
#   Ref       33 for O-2, 34 for the other anions, 35 for the nine pairs in REF35.
#   The five rows in GIVEN_SOFT are taken whole as stated for the library (values and
#   references); their pairs not listed there are untabulated (all zero).
#
# Oxide species table, 132 rows (SPECIES_KEYS in their order; "NH4+1" is the file's and the
# atomic-properties table's "NH+1"):
#   Avg_Coord, R0, Cutoff   cn, R0, R_cutoff of the cation's O-2 pair as above.
#   Alpha     1/b of that pair.
#   Rmin, D0  derived from Nc, R0, b and the atomic-properties rows (as generated above) of the
#             cation and of O-2, V = oxidation states, n = principal quantum numbers:
#               Rmin = (0.9185 + 0.2285 |sigma_c - sigma_O|) R0 - b ln(V_c / Nc)
#               D0   = 14.4 P b^2 / (2 sqrt(N) Rmin)        class 0, 1
#               D0   = 14.4 sqrt(2 P) b^2 / (sqrt(N) Rmin)  class 2, 3
#             with P = |V_c V_O|, N = n_c n_O. The class 2/3 form is the one that the four
#             transition-metal rows stated for the library follow (MN+7, FE+3, PT+2, W+6).
#   Ref       33.
#   The thirteen rows in GIVEN_SPECIES are taken as stated; the script checks that the
#   derivation gives their D0 and Rmin from their own Nc, R0 and b.
#   A key whose cation has no oxide pair in the file (RE+3) is written with all values 0; the
#   set-up treats such a row as absent.
SOFT_KEYS = """AG+1, AG+2, AG+3, AL+3, AS+3, AS+5, AU+1, AU+3, B+3, BA+2, BE+2, BI+3, BI+5, BR+7, C+2, C+4, CA+2, CD+2, CE+3, CE+4, CL+3, CL+5, CL+7, CO+1, CO+2, CO+3, CO+4, CR+2, CR+3, CR+4, CR+5, CR+6, CS+1, CU+1, CU+2, CU+3, D+1, DY+3, ER+3, EU+2, EU+3, FE+2, FE+3, FE+4, GA+1, GA+3, GD+3, GE+2, GE+4, H+1, HF+4, HG+1, HG+2, HO+3, HX+1, I+5, I+7, IN+1, IN+3, IR+3, IR+4, IR+5, K+1, LA+3, LI+1, LU+3, MG+2, MN+2, MN+3, MN+4, MN+5, MN+6, MN+7, MO+2, MO+3, MO+4, MO+5, MO+6, N+3, N+5, NA+1, NB+2, NB+3, NB+4, NB+5, ND+3, NH+1, NI+2, NI+3, NI+4, OS+4, OS+5, OS+6, OS+7, OS+8, P+3, P+5, PB+2, PB+4, PD+2, PD+4, PR+3, PT+2, PT+3, PT+4, PT+5, RB+1, RE+3, RE+4, RE+5, RE+6, RE+7, RH+3, RH+4, RU+3, RU+4, RU+5, RU+6, S+4, S+6, SB+3, SB+5, SC+3, SE+4, SE+6, SI+4, SM+3, SN+2, SN+4, SR+2, TA+2, TA+3, TA+4, TA+5, TB+3, TB+4, TC+4, TC+7, TE+2, TE+4, TE+6, TH+4, TI+2, TI+3, TI+4, TL+1, TL+3, TM+3, U+6, V+2, V+3, V+4, V+5, W+2, W+3, W+4, W+5, W+6, XE+2, XE+4, XE+6, Y+3, YB+2, YB+3, ZN+2, ZR+2, ZR+3, ZR+4""".split(", ")
SPECIES_KEYS = """H+1, LI+1, BE+2, B+3, C+4, C+2, N+5, N+3, NH4+1, NA+1, MG+2, AL+3, SI+4, P+5, P+3, S+6, S+4, CL+7, CL+5, CL+3, K+1, CA+2, SC+3, TI+4, TI+3, V+5, V+4, V+3, CR+6, CR+5, CR+4, CR+3, MN+7, MN+6, MN+5, MN+4, MN+3, MN+2, FE+4, FE+3, FE+2, NI+3, NI+2, CO+3, CO+2, CU+3, CU+2, CU+1, ZN+2, GA+3, GE+4, AS+5, AS+3, SE+6, SE+4, BR+7, RB+1, SR+2, Y+3, ZR+4, NB+5, NB+4, NB+3, MO+6, W+5, W+4, RE+7, RE+6, RE+5, RE+3, OS+8, OS+7, OS+6, OS+4, IR+5, IR+4, PT+4, PT+2, AU+3, AU+1, HG+2, HG+1, TL+3, TL+1, PB+4, PB+2, BI+5, BI+3, MO+5, MO+4, MO+3, RU+6, RU+5, RU+4, RH+4, RH+3, PD+4, PD+2, AG+1, CD+2, TA+4, IN+3, SN+4, SN+2, SB+5, SB+3, I+7, I+5, TE+6, TE+4, CS+1, BA+2, LA+3, CE+4, CE+3, PR+3, ND+3, SM+3, EU+3, EU+2, GD+3, TB+4, TB+3, DY+3, HO+3, ER+3, TM+3, YB+3, LU+3, HF+4, TA+5, W+6""".split(", ")
SOFT_ANIONS = ANIONS[:9]
REF35 = {("H+1", "F-1"), ("H+1", "S-2"), ("MO+2", "CL-1"), ("MO+2", "S-2"), ("MO+3", "F-1"),
         ("MO+3", "CL-1"), ("MO+3", "BR-1"), ("MO+3", "S-2"), ("MO+4", "CL-1")}
# anion: D0, B0, Av_Coord, R_Cutoff, Ref
GIVEN_SOFT = {
    "AG+1": {"O-2": ("1.78239", "0.394", "4.438", "5.0", 33), "F-1": ("1.58298", "0.498", "9.0", "5.0", 34),
             "CL-1": ("1.98819", "0.429", "5.667", "5.0", 34), "BR-1": ("2.03699", "0.47", "5.0", "5.5", 34),
             "I-1": ("2.08036", "0.53", "4.692", "6.0", 34), "S-2": ("2.11006", "0.365", "3.308", "5.0", 34),
             "SE-2": ("2.17409", "0.385", "0.0", "5.0", 34), "TE-2": ("2.34487", "0.42", "0.0", "5.0", 34)},
    "FE+3": {"O-2": ("1.7084", "0.42", "5.733", "5.0", 33), "F-1": ("1.63674", "0.411", "5.992", "5.0", 34),
             "CL-1": ("1.98266", "0.538", "5.429", "6.0", 34), "BR-1": ("2.13627", "0.578", "4.0", "6.5", 34),
             "I-1": ("2.37658", "0.523", "4.0", "6.0", 34)},
    "H+1": {"O-2": ("0.87045", "0.457", "1.923", "4.0", 33), "F-1": ("0.70779", "0.558", "2.0", "4.5", 35),
            "CL-1": ("1.0104", "0.685", "6.333", "5.5", 34), "BR-1": ("1.2", "0.725", "0.0", "6.0", 34),
            "I-1": ("1.29", "0.786", "0.0", "6.5", 34), "S-2": ("1.19164", "0.591", "1.0", "5.5", 35),
            "SE-2": ("1.2975", "0.625", "0.0", "6.0", 34), "TE-2": ("1.4039", "0.678", "0.0", "6.5", 34),
            "N-3": ("0.91281", "0.54", "0.0", "5.0", 34)},
    "LI+1": {"O-2": ("1.17096", "0.516", "5.021", "5.5", 33), "F-1": ("1.08674", "0.508", "5.538", "5.5", 34),
             "CL-1": ("1.39892", "0.634", "5.867", "6.5", 34), "BR-1": ("1.51288", "0.675", "5.846", "7.0", 34),
             "I-1": ("1.64829", "0.735", "5.818", "7.0", 34), "S-2": ("1.46652", "0.653", "4.385", "6.0", 34),
             "SE-2": ("1.62021", "0.684", "4.4", "7.0", 34), "TE-2": ("1.71028", "0.729", "4.67", "7.0", 34),
             "N-3": ("1.1543", "0.637", "0.0", "6.0", 34)},
    "SI+4": {"O-2": ("1.60817", "0.432", "4.1", "5.0", 34), "F-1": ("1.45654", "0.529", "0.0", "5.5", 34),
             "S-2": ("2.09975", "0.56", "4.0", "6.5", 34), "SE-2": ("2.23551", "0.529", "0.0", "5.5", 34),
             "N-3": ("1.69319", "0.511", "0.0", "6.0", 34)},
}
# Avg_Coord, R0, Cutoff, D0, Rmin, Alpha (Ref 33)
GIVEN_SPECIES = {
    "H+1": ("1.923", "0.87045", "4", "1.8858", "1.12768", "2.188184"),
    "LI+1": ("5.021", "1.17096", "5.5", "0.98816", "1.94001", "1.937984"),
    "B+3": ("3.417", "1.35761", "4.5", "2.38924", "1.34003", "2.597403"),
    "C+2": ("1", "1.41368", "5", "2.40553", "1.03098", "2.409639"),
    "N+5": ("3", "1.46267", "5", "6.27677", "1.16142", "2.222222"),
    "NH4+1": ("3.467", "2.0338", "6", "0.40537", "2.45364", "2.262443"),
    "NA+1": ("6.52", "1.56225", "6", "0.57523", "2.37433", "2.074689"),
    "MN+7": ("4", "1.87362", "6.5", "4.9163", "1.48171", "1.923077"),
    "FE+3": ("5.733", "1.7084", "5", "1.66681", "1.86647", "2.380952"),
    "PT+2": ("4", "1.51205", "5.5", "2.14999", "1.80179", "1.74216"),
    "TL+3": ("5.22", "2.06297", "5", "0.67637", "2.10642", "2.95858"),
    "CS+1": ("11.79", "2.25899", "6.5", "0.23307", "3.13121", "2.386635"),
    "W+6": ("5.688", "1.90641", "5", "1.84267", "1.77713", "2.493766"),
}


def soft_pairs(source_dir):
    """(cation, anion) -> (R0, b, cn, cut-off) texts of the pair file, first row per pair."""
    pairs = {}
    text = (pathlib.Path(source_dir) / "softbv-database_binary.txt").read_text(encoding="latin-1")
    for line in text.splitlines()[1:]:
        w = [f.strip() for f in line.split("!")[0].split("\t") if f.strip()]
        if len(w) < 8:
            continue
        cation = f"{w[0].upper()}+{int(w[1])}"
        symbol = w[2].upper()
        anion = ("O" if symbol == "OX" else symbol) + f"{int(w[3]):+d}"
        values = tuple(w[4:8])
        if symbol == "OX":
            pairs[(cation, anion)] = values
        else:
            pairs.setdefault((cation, anion), values)
    return pairs


def derive_morse(props, cation, nc, r0, b):
    import math
    _, vc, _, _, nc_pr, _, cls, _, sc = props[cation]
    _, va, _, _, na_pr, _, _, _, sa = props["O-2"]
    rmin = (0.9185 + 0.2285 * abs(float(sc) - float(sa))) * r0 - b * math.log(vc / nc)
    p = abs(vc * va)
    n = nc_pr * na_pr
    if cls <= 1:
        d0 = 14.4 * p * b * b / (math.sqrt(n) * 2.0 * rmin)
    else:
        d0 = 14.4 * math.sqrt(2.0 * p) * b * b / (math.sqrt(n) * rmin)
    return d0, rmin


def f5(x):
    return repr(round(x, 5)) + "f"


def write_soft_tables(source_dir):
    pairs = soft_pairs(source_dir)
    props = property_rows(source_dir)
    out = ["// Generated by scripts/make_bond_valence_tables.py: the soft bond-valence pair rows and the",
           "// oxide species rows, from softbv-database_binary.txt and the atomic-properties rows. Do not",
           "// edit; column sources are in the script.",
           '#include "halvane/bondvalence/bv_tables.h"', "",
           "namespace halvane::bond_valence::data {", "",
           f"const std::array<SoftBV_Cation_Entry_Type, {len(SOFT_KEYS)}> SoftBV_Cation_Rows{{{{"]
    counts = {a: 0 for a in SOFT_ANIONS}
    for key in SOFT_KEYS:
        cols = {}
        if key in GIVEN_SOFT:
            cols = GIVEN_SOFT[key]
        else:
            for a in SOFT_ANIONS:
                v = pairs.get((key, a))
                if v:
                    ref = 35 if (key, a) in REF35 else (33 if a == "O-2" else 34)
                    cols[a] = (*v, ref)
        for a in cols:
            counts[a] += 1
        fields = []
        for n in range(4):
            fields.append(", ".join(real(cols[a][n]) if a in cols else "0.0f" for a in ANIONS))
        fields.append(", ".join(str(cols[a][4]) if a in cols else "0" for a in ANIONS))
        body = "},\n     {".join(fields)
        out.append(f'    {{"{key:<4}", {{{body}}}}},')
    out += ["}};", ""]
    out.append(f"const std::array<BVEL_Species_Type, {len(SPECIES_KEYS)}> BVEL_Species_Rows{{{{")
    for key in SPECIES_KEYS:
        cation = "NH+1" if key == "NH4+1" else key
        if key in GIVEN_SPECIES:
            nc, r0, cut, d0, rmin, alpha = GIVEN_SPECIES[key]
            dd, rr = derive_morse(props, cation, float(nc), float(r0), round(1.0 / float(alpha), 4))
            if abs(dd - float(d0)) > 2e-5 or abs(rr - float(rmin)) > 2e-5:
                print("derivation differs for", key, dd, rr, "stated", d0, rmin)
            row = f'{real(nc)}, {real(r0)}, {real(cut)}, {real(d0)}, {real(rmin)}, {real(alpha)}, 33'
        elif (cation, "O-2") in pairs:
            r0, b, nc, cut = pairs[(cation, "O-2")]
            dd, rr = derive_morse(props, cation, float(nc), float(r0), float(b))
            row = f'{real(nc)}, {real(r0)}, {real(cut)}, {f5(dd)}, {f5(rr)}, {repr(round(1.0 / float(b), 6))}f, 33'
        else:
            print("the pair file has no oxide pair for", key)
            row = "0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0"
        out.append(f'    {{"{key:<5}", {row}}},')
    out += ["}};", "", "}  // namespace halvane::bond_valence::data", ""]
    target = pathlib.Path(__file__).resolve().parent.parent / "halvane/bondvalence/soft_tables_data.cpp"
    target.write_text("\n".join(out))
    print("soft pairs per anion", counts, "total", sum(counts.values()))


write_soft_tables(sys.argv[1])
