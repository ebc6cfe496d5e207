// The list of every name a job could use, and the decoding of a name back into its place: the
// inverse of the naming routines, so that every name they make decodes to the place it was made for.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "halvane/base/fixed_text.h"
#include "refinement/engine/names/param_names.h"
#include "refinement/engine/names/profile_codewords.h"

namespace bremtok::engine {

namespace {

namespace tx = halvane::text;

// Filled by Build_Parameter_Name_List and handed out by reference through Parameter_Name_List, so
// a rebuild changes what an earlier caller sees through its reference.
Parameter_Name_List_Type Name_List;

// The copy keeps the length of the input, so an offset found in the upper-case text is also valid
// in the original; Atom_Place depends on this when it cuts the label out of body.
std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u) c = tx::To_Upper(c);
    return u;
}

// A plain decimal number: digits only, not empty.
std::optional<Integer> Read_Number(std::string_view s)
{
    // Nine digits at most keep n at or below 999999999, so the sum below cannot overflow a 32-bit
    // integer. Leading zeros are accepted ("007" gives 7), while a sign or a blank refuses the
    // text.
    if (s.empty() || s.size() > 9) return std::nullopt;
    Integer n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool Starts_With(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(0, p.size()) == p; }

// Several texts may share one slot, because a slot changes meaning with the profile or phase type.
// Slot 0 is kept out of the tables, since the lookups return it for "no such name".
struct Stem {
    const char* text;
    Integer slot;
};

// Phase-pattern names without a number of their own (the upper-case comparison is exact).
constexpr Stem Phase_Pattern_Stems[] = {
    {"SCALE", 1},     {"BOVER", 2},    {"SIG-2", 3},    {"U-LEFT", 3},    {"U-CAGL", 3},     {"SIG-1", 4},
    {"V-LEFT", 4},    {"V-CAGL", 4},   {"SIG-0", 5},    {"W-LEFT", 5},    {"W-CAGL", 5},     {"CELL_A", 6},
    {"CELL_B", 7},    {"CELL_C", 8},   {"CELL_D", 9},   {"CELL_E", 10},   {"CELL_F", 11},    {"OR1", 12},
    {"EXT1", 13},     {"OR2", 13},     {"EXT2", 14},    {"ALPHA0", 14},   {"ASYM1", 14},     {"EXT3", 15},
    {"XTOF", 15},     {"X-LEFT", 15},  {"X-TAN", 15},   {"EXT4", 16},     {"YTOF", 16},      {"Y-LEFT", 16},
    {"Y-COS", 16},    {"EXT5", 17},    {"EXTTOF", 17},  {"ETAPV", 17},    {"MPEARS", 17},    {"EXT6", 18},
    {"EXT7", 19},     {"LORSTR", 33},  {"Z1", 34},      {"G-SIZE", 34},   {"BETA0", 35},     {"X-LAMB1_2", 35},
    {"ASYM2", 35},    {"ALPHA1", 36},  {"ASYM3", 36},   {"BETA1", 37},    {"ASYM4", 37},     {"SHIFT1", 38},
    {"SHIFT2", 39},   {"CHIR_FRAC", 39}, {"SHIFT3", 40}, {"TOF_ABS1", 41}, {"SL_ASYM", 41},   {"SHP1", 41},
    {"TOF_ABS2", 42}, {"DL_ASYM", 42}, {"SHP2", 42},    {"U-LAM2", 43},   {"V-LAM2", 44},    {"W-LAM2", 45},
    {"GAM-2", 46},    {"U-RGHT", 46},  {"GAM-1", 47},   {"V-RGHT", 47},   {"GAM-0", 48},     {"W-RGHT", 48},
    {"LSTR", 49},     {"ETARGHT0", 49}, {"LSIZ", 50},   {"X-RGHT", 50},   {"Z0", 51},        {"L-SIZE", 51},
    {"ALPH0T", 60},   {"BETA0T", 61},  {"ALPH1T", 62},  {"BETA1T", 63},   {"PHZERO", 95},    {"PHSYCOS", 96},
    {"PHSYSIN", 97},
};

// A numbered phase-pattern name: stem and the slot of number n (0 when n is out of range).
struct Numbered {
    const char* text;
    // A plain function pointer, so the lambdas in the tables must stay without captures. It
    // returns 0 for a number out of range, which the callers treat as an unknown name.
    Integer (*slot)(Integer n);
};
// The texts are in upper case because they are compared with the output of Upper. PO_MDOL_ and
// PO_FRAC_ interleave: number 1 gives slots 85 and 86, number 5 gives 93 and 94. SHF and the pair
// D2_SHF and D4_SHF are two namings of the same slots 64 to 84.
constexpr Numbered Phase_Pattern_Numbered[] = {
    // Scale factors 1 to 24 under Irf 4; domain fraction k takes the slot of scale k + 1.
    {"SCALE", [](Integer n) { return Scale_Factor_Slot(n); }},
    {"DOM_X", [](Integer n) { return n >= 1 && n <= 23 ? Scale_Factor_Slot(n + 1) : 0; }},
    {"STRAIN", [](Integer n) { return n >= 1 && n <= 15 ? n + 17 : 0; }},
    {"SIZE", [](Integer n) { return n >= 1 && n <= 9 ? n + 50 : 0; }},
    {"SHF", [](Integer n) { return n >= 1 && n <= 21 ? n + 63 : 0; }},
    {"D2_SHF", [](Integer n) { return n >= 1 && n <= 6 ? n + 63 : 0; }},
    {"D4_SHF", [](Integer n) { return n >= 1 && n <= 15 ? n + 69 : 0; }},
    {"PO_MDOL_", [](Integer n) { return n >= 1 && n <= 5 ? 83 + 2 * n : 0; }},
    {"PO_FRAC_", [](Integer n) { return n >= 1 && n <= 5 ? 84 + 2 * n : 0; }},
};

// The order matters: the position 1 to 5 in this array is the offset inside each group of five
// slots that Phase_Pattern_Slot computes.
constexpr const char* Special_Stems[5] = {"DHG2_REF", "DHLO_REF", "SHFT_REF", "DUS1_REF", "DYG2_REF"};

constexpr Stem Global_Stems[] = {
    {"ZERO", 1},    {"SYCOS", 2},  {"DTT1", 2},       {"SYSIN", 3},   {"DTT2", 3},     {"ZTHERM", 4},
    {"DTT1T", 5},   {"DTT2T", 6},  {"XCROSS", 7},     {"WCROSS", 8},  {"LAMBDA", 9},   {"TOF_2THETA", 9},
    {"P0_MABS", 10}, {"CP_MABS", 11}, {"TAU_MABS", 12}, {"LAMBDA_RAT", 13},
};
// BCK_ counts from zero, so BCK_0 is slot 14 and the largest number allowed lands exactly on NGL.
// The three LAUE_ ranges join up as slots 1 to 12, 13 to 40 and 41 to NGL, and overlap the slots
// of the other global names.
constexpr Numbered Global_Numbered[] = {
    {"BCK_", [](Integer n) { return n >= 0 && n <= NGL - 14 ? n + 14 : 0; }},
    {"LAUE_DEFF_", [](Integer n) { return n >= 1 && n <= 12 ? n : 0; }},
    {"LAUE_ABS_", [](Integer n) { return n >= 1 && n <= 28 ? n + 12 : 0; }},
    {"LAUE_FLUX_", [](Integer n) { return n >= 1 && n <= NGL - 40 ? n + 40 : 0; }},
};

// Some stems begin with another one, as X_RGB_ does with X_, so a match on the shorter stem alone
// does not settle the slot; Atom_Place tries the longer one first.
constexpr Stem Atom_Stems[] = {
    {"X_", 1},      {"Y_", 2},      {"Z_", 3},      {"BISO_", 4},   {"OCC_", 5},    {"C1_", 6},     {"RX_", 6},
    {"RMOM_", 6},   {"MR_", 6},     {"C2_", 7},     {"RY_", 7},     {"RPHI_", 7},   {"THRGB_", 7},  {"MI_", 7},
    {"C3_", 8},     {"RZ_", 8},     {"RTHET_", 8},  {"PHRGB_", 8},  {"HCHI_", 8},   {"C4_", 9},     {"IX_", 9},
    {"IMON_", 9},   {"DM_IN_", 9},  {"HPHI_", 9},   {"PHCON_", 9},  {"THCON_", 10},   {"C5_", 10},    {"IY_", 10},    {"IPHI_", 10},  {"THEIN_", 10},
    {"HTHET_", 10}, {"C6_", 11},    {"IZ_", 11},    {"ITHET_", 11}, {"PHIIN_", 11}, {"MPHAS_", 12}, {"X_RGB_", 12},
    {"C7_", 13},    {"BET11_", 13}, {"Y_RGB_", 13}, {"C8_", 14},    {"BET22_", 14}, {"Z_RGB_", 14}, {"C9_", 15},
    {"BET33_", 15}, {"CHRGB_", 15}, {"BET12_", 16}, {"BET13_", 17}, {"BET23_", 18},
};

template <std::size_t N>
Integer Exact_Stem(const Stem (&table)[N], std::string_view upper)
{
    for (const Stem& s : table)
        if (upper == s.text) return s.slot;
    return 0;
}

// The slot of stem + number; the longest stem that leads a number decides. bad: a stem matched
// but what follows it is no number.
template <std::size_t N>
Integer Numbered_Stem(const Numbered (&table)[N], std::string_view upper)
{
    std::size_t best = 0;
    Integer slot = 0;
    for (const Numbered& s : table) {
        const std::string_view t = s.text;
        // A stem no longer than the best one so far cannot win, so it is skipped before its number
        // is read.
        if (t.size() <= best || !Starts_With(upper, t)) continue;
        const auto n = Read_Number(upper.substr(t.size()));
        if (!n) continue;
        best = t.size();
        // An out-of-range number still counts as a match and stores 0: SIZE9 gives slot 59, SIZE10
        // gives 0.
        slot = s.slot(*n);
    }
    return slot;
}

// Names that belong to the phase itself are tried first, then the fixed table, then the numbered
// stems. The result is 0 when none of them fits.
Integer Phase_Pattern_Slot(std::string_view body, Integer ph, Integer pat)
{
    const Job_Model& m = Job();
    const std::string upper = Upper(body);
    // The per-phase arrays are read only when both numbers lie inside the job and the array sizes.
    // Otherwise just the fixed tables are searched, which need no phase.
    const bool inside = ph >= 1 && ph <= std::min<Integer>(m.Flags.Nph, NPHT) && pat >= 1 &&
                        pat <= std::min<Integer>(m.Flags.N_Patterns, NPATT);
    if (inside) {
        // Further parameters start at slot 98 and must end at Phase_Par_Base, because the
        // reflection-dependent slots begin right after it. With a base of 100 at most three names
        // are compared, for slots 98 to 100.
        const Integer furth = std::min<Integer>(Further_Count(ph), m.Phase_Params.Phase_Par_Base(ph) - 97);
        for (Integer t = 1; t <= furth; ++t)
            if (upper == Upper(Further_Name(ph, t))) return 97 + t;
        if (m.Phases.Nsp_Ref(ph, pat) > 0)
            for (Integer k = 1; k <= 5; ++k) {
                const std::string_view stem = Special_Stems[k - 1];
                if (!Starts_With(upper, stem)) continue;
                const auto r = Read_Number(std::string_view(upper).substr(stem.size()));
                // Once the stem has matched, a missing or unusable number ends the search with 0
                // and the later tables are not consulted. Limiting r here also keeps the product
                // below small.
                if (!r || *r < 1 || *r > MPAR) return 0;
                // Each number r owns five consecutive slots after the base: r = 2 with the third
                // stem gives base + 5 + 3 = base + 8.
                const Integer slot = m.Phase_Params.Phase_Par_Base(ph) + 5 * (*r - 1) + k;
                return slot <= MPAR ? slot : 0;
            }
    }
    if (const Integer s = Exact_Stem(Phase_Pattern_Stems, upper)) return s;
    return Numbered_Stem(Phase_Pattern_Numbered, upper);
}

Integer Global_Slot(std::string_view body)
{
    const std::string upper = Upper(body);
    if (const Integer s = Exact_Stem(Global_Stems, upper)) return s;
    return Numbered_Stem(Global_Numbered, upper);
}

// Slot and atom of an atom name's body (stem and label); the label is matched whole.
bool Atom_Place(std::string_view body, Integer ph, Integer& slot, Integer& atom)
{
    const Job_Model& m = Job();
    Integer first = 0;
    // Atoms are numbered straight through the phases, so first is the count of atoms in the
    // earlier ones. With 4 and 3 atoms in phases 1 and 2, the first atom of phase 3 is number 8.
    for (Integer p = 1; p < ph; ++p) first += m.Phases.Nat(p);
    const std::string upper = Upper(body);
    // Stems are matched without regard to case, but the label comes from the original body and
    // must agree in case. When two atoms of the phase share a label, the first one is returned; 0
    // means none.
    auto find_atom = [&](std::string_view label) {
        for (Integer i = 1; i <= m.Phases.Nat(ph) && first + i <= NATS; ++i)
            if (m.Atoms.Atom(first + i).trimmed() == label) return first + i;
        return 0;
    };
    // Longest stem first: a label may itself begin like a shorter stem's continuation.
    std::size_t tried = 1000;
    // Each pass takes the longest matching stem shorter than the one tried before, so the loop
    // must end. For "X_RGB_A" the label "A" is looked up first under X_RGB_, and only if no such
    // atom exists is "RGB_A" looked up under X_.
    for (;;) {
        std::size_t best = 0;
        Integer s = 0;
        for (const Stem& st : Atom_Stems) {
            const std::size_t n = std::char_traits<char>::length(st.text);
            if (n > best && n < tried && Starts_With(upper, st.text)) best = n, s = st.slot;
        }
        if (best == 0) break;
        tried = best;
        if (const Integer a = find_atom(body.substr(best))) {
            // MPHAS_ and X_RGB_ share slot 12, so the text itself is tested to tell them apart.
            slot = s == 12 && std::string_view(body).size() >= 6 && upper.substr(0, 6) == "MPHAS_" &&
                           m.Phases.Jbt(ph) == 5
                       ? 8  // the conical description keeps its magnetic phase in slot 8
                       : s;
            atom = a;
            return true;
        }
    }
    if (Starts_With(upper, "FF")) {
        // The number runs from the third character to the first underscore, and whatever follows
        // is the label, further underscores included. "FF3_Fe1" gives slot 21 of atom Fe1.
        const std::size_t u = body.find('_', 2);
        if (u == std::string_view::npos) return false;
        const auto n = Read_Number(body.substr(2, u - 2));
        if (!n || *n < 1 || *n > NAT_P - 18) return false;
        if (const Integer a = find_atom(body.substr(u + 1))) {
            slot = *n + 18;
            atom = a;
            return true;
        }
    }
    return false;
}

}  // namespace

// The place is assembled in p and copied out only on success, so a caller gets either a complete
// place with status 0 or an empty one with an error status. The kinds are 1 global, 2 atom, 3
// phase and pattern, 4 propagation vector and 5 magnetic domain.
void Decode_Parameter_Name(std::string_view name, Parameter_Place& place, Integer& status)
{
    place = {};
    status = Name_Not_Recognised;
    const std::size_t b = name.find_first_not_of(' ');
    if (b == std::string_view::npos) return;
    const std::string_view s = tx::Trimmed(name.substr(b));
    const Job_Model& m = Job();
    Parameter_Place p;
    auto bad_number = [&] {
        place = {};
        status = Name_Bad_Number;
    };

    // The suffixes are searched from the right, so an earlier "_ph" or "_pat" inside a label does
    // not cut the name short. In "Scale_ph2_pat1" they are found at 9 and 5, leaving "Scale" as
    // the body, phase 2 and pattern 1.
    const std::size_t i_pat = s.rfind("_pat");
    const std::size_t i_ph = s.rfind("_ph", i_pat == std::string_view::npos ? std::string_view::npos : i_pat);
    const bool has_ph = i_ph != std::string_view::npos && (i_pat == std::string_view::npos || i_ph < i_pat);
    if (i_pat != std::string_view::npos) {
        const auto pat = Read_Number(s.substr(i_pat + 4));
        if (!pat) return bad_number();
        p.pattern = *pat;
        if (has_ph) {
            const auto ph = Read_Number(s.substr(i_ph + 3, i_pat - i_ph - 3));
            if (!ph) return bad_number();
            p.kind = 3;
            p.phase = *ph;
            p.slot = Phase_Pattern_Slot(s.substr(0, i_ph), p.phase, p.pattern);
        } else {
            p.kind = 1;
            p.slot = Global_Slot(s.substr(0, i_pat));
        }
        // Returning here leaves the status at Name_Not_Recognised and the place empty, as set on
        // entry.
        if (p.slot == 0) return;
        place = p;
        status = 0;
        return;
    }
    if (!has_ph) return;
    const auto ph = Read_Number(s.substr(i_ph + 3));
    if (!ph) return bad_number();
    p.phase = *ph;
    const std::string_view body = s.substr(0, i_ph);
    // This prefix is case-sensitive, unlike the stems in the tables. "Kz_2_ph1" gives component
    // slot 3 of vector 2 in phase 1.
    if (body.size() >= 3 && body[0] == 'K' && (body[1] == 'x' || body[1] == 'y' || body[1] == 'z') && body[2] == '_') {
        const auto v = Read_Number(body.substr(3));
        if (!v) return bad_number();
        p.kind = 4;
        p.slot = body[1] - 'x' + 1;
        p.vector = *v;
        place = p;
        status = 0;
        return;
    }
    // Domain populations: Pop_MagD_<d> and its chiral partner Pop_Chir_MagD_<d>.
    for (const auto& [stem, member] : {std::pair<std::string_view, Integer>{"Pop_Chir_MagD_", 2}, {"Pop_MagD_", 1}}) {
        if (!Starts_With(body, stem)) continue;
        const auto d = Read_Number(body.substr(stem.size()));
        if (!d) return bad_number();
        p.kind = 5;
        p.slot = member;
        p.domain = *d;
        place = p;
        status = 0;
        return;
    }
    // Atom_Place reads the atom counts of this phase and the earlier ones, so the number must be
    // in range before the call. The kinds decoded above index nothing by phase and have already
    // returned.
    if (p.phase < 1 || p.phase > std::min<Integer>(m.Flags.Nph, NPHT)) return;
    p.kind = 2;
    if (!Atom_Place(body, p.phase, p.slot, p.atom)) return;
    place = p;
    status = 0;
}

void Build_Parameter_Name_List(Integer& count)
{
    const Job_Model& m = Job();
    Parameter_Name_List_Type& list = Name_List;
    list = {};
    count = 0;
    const bool powder = m.Flags.Cry <= 0;
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    const Integer npat = std::min<Integer>(m.Flags.N_Patterns, NPATT);

    // Atom slots by type; a type outside 0 to 5 has no slots to name and refuses the list.
    Integer atom = 0;
    // All types are checked before the first name is added, so a refused list holds only its error
    // and message, and count stays 0.
    for (Integer ph = 1; ph <= nph; ++ph)
        for (Integer i = 1; i <= m.Phases.Nat(ph) && atom < NATS; ++i) {
            const Integer t = m.Atoms.N_t(++atom);
            if (t < 0 || t > 5) {
                list.Error = true;
                list.Message = "Parameter names: atom " + std::string(m.Atoms.Atom(atom).trimmed()) + " of phase " +
                               std::to_string(ph) + " has the type N_t = " + std::to_string(t) + ", not 0 to 5";
                list.Message = list.Message.substr(0, 150);
                return;
            }
        }

    // Names and Places grow together, so one index serves both. The naming routine writes into a
    // buffer of 30 blanks, which is why names carry trailing blanks and decoding trims them.
    auto add = [&](Parameter_Place p, auto&& name) {
        std::string t(30, ' ');
        name(t);
        list.Names.push_back(std::move(t));
        list.Places.push_back(p);
    };
    if (powder)
        for (Integer q = 1; q <= npat; ++q) {
            const Integer nba = m.Patterns.Nba(q);
            // The number of slots named beyond the first 13 depends on Nba. With Nba = 0 it is 6,
            // so slots 1 to 19 are named; with Nba = 8 it is 8, so slots 1 to 21 are.
            const Integer e = nba >= 2 ? nba : nba == 0 ? 6 : nba == -1 ? 18 : nba == -3 ? 12 : nba == -4 ? 18 : 0;
            for (Integer s = 1; s <= std::min<Integer>(13 + e, NGL); ++s)
                add({1, s, 0, 0, 0, q}, [&](std::string& t) { Pattern_Parameter_Name(s, q, t); });
        }
    // The counter restarts because this walk must number the atoms exactly as the checking walk
    // did.
    atom = 0;
    for (Integer ph = 1; ph <= nph; ++ph) {
        for (Integer i = 1; i <= m.Phases.Nat(ph) && atom < NATS; ++i) {
            const Integer t = m.Atoms.N_t(++atom);
            const Integer rgb = std::abs(m.Phases.Jbt(ph)) == 4;
            // Types 2 and 3 give 18 slots, and types 4 and 5 give 32; the check above guarantees
            // that no other value reaches the last branch.
            const Integer n = t == 0 ? (rgb ? 15 : 5) : t == 1 ? 12 : t <= 3 ? 18 : 32;
            for (Integer s = 1; s <= n; ++s)
                add({2, s, atom, 0, ph, 0}, [&](std::string& x) { Atom_Parameter_Name(atom, s, ph, x); });
        }
        if (powder)
            for (Integer v = 1; v <= std::min<Integer>(m.Phases.Nvk(ph), N_EQ); ++v)
                for (Integer c = 1; c <= 3; ++c)
                    add({4, c, 0, v, ph, 0}, [&](std::string& x) { Propagation_Vector_Parameter_Name(ph, v, c, x); });
        const Integer record = m.Phases.Mag_Domain_Index(ph);
        // An index outside the stored domain records means that the phase has no domain
        // populations to name.
        if (record >= 1 && record <= static_cast<Integer>(m.Phases.Mag_Domains.size())) {
            const Magnetic_Domain_Type& dom = m.Phases.Mag_Domains(record);
            for (Integer d = 1; d <= std::min<Integer>(dom.nd, N_Domain_Max); ++d)
                for (Integer j = 1; j <= (dom.Chir ? 2 : 1); ++j)
                    add({5, j, 0, 0, ph, 0, d}, [&](std::string& x) { Magnetic_Domain_Parameter_Name(ph, j, d, x); });
        }
    }
    if (powder) {
        for (Integer q = 1; q <= npat; ++q)
            for (Integer ph = 1; ph <= nph; ++ph)
                for (Integer s = 1; s <= MPAR; ++s)
                    add({3, s, 0, 0, ph, q}, [&](std::string& x) { Phase_Pattern_Parameter_Name(ph, s, q, x); });
    } else {
        for (Integer ph = 1; ph <= nph; ++ph)
            for (Integer s = 1; s <= 19; ++s)
                add({3, s, 0, 0, ph, 1}, [&](std::string& x) { Phase_Pattern_Parameter_Name(ph, s, 1, x); });
    }
    // Taken from the list itself, so it also counts names that came out blank or repeated.
    count = static_cast<Integer>(list.Names.size());
}

const Parameter_Name_List_Type& Parameter_Name_List() { return Name_List; }

}  // namespace bremtok::engine
