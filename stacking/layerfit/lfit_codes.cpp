// The number reader of the section readers, the refinement codes of the refinable slots and the
// list of refined parameters.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <functional>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_error.h"
#include "halvane/base/units.h"
#include "stacking/layerfit/lfit_input.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace tx = halvane::text;
namespace reading = halvane::reading;
namespace hs = halvane::strings;

namespace {

// One slot in use: its value, code and number, and its name for the list.
struct Slot {
    // A copy, unlike the two pointers below: writing to it doesn't reach the state.
    float value;
    // Points into the Lfit_State, so a Slot may be kept only as long as the state's tables stay
    // where they are.
    float* code;
    int* number;
    // Called only when the list of refined parameters is made, after the loops of Visit_Slots have
    // ended, so the indices are captured by value.
    std::function<std::string()> name;
};

// Pads to two digits, so that pos_x of atom 3 in layer 12 is named pos_x0312.
std::string Two(int n) { return io::Format("(i2.2)", {n}); }

// Every slot in use, in the visit order of the numbering and the list.
void Visit_Slots(Lfit_State& s, const std::function<void(Slot)>& f)
{
    // The names follow the fixed indices under which the section readers store values in
    // glb_param, such as 11 to 14 for CELL and 15 and 16 for LWIDTH, so neither can be reordered
    // alone.
    static const char* const glb[] = {"Scale_Factor", "zero_shift", "sycos", "sysin", "U", "V", "W", "x", "Dg",
                                      "Dl", "cell_a", "cell_b", "cell_c", "cell_gamma", "diameter_a", "diameter_b",
                                      "num_layers"};
    for (int g = 1; g <= std::min(s.n_glb_slots, N_GLB); ++g)
        f({s.glb_param[g], &s.glb_code[g], &s.glb_ref[g], [g, &s] {
               // The background slots come behind the 17 named ones. With n_cheb = 3, slots 18 to
               // 20 are ChebCoeff_01 to ChebCoeff_03 and slot 21 is Bkg_Scale_01.
               if (g <= 17) return std::string(glb[g - 1]);
               if (g <= 17 + s.n_cheb) return "ChebCoeff_" + Two(g - 17);
               return "Bkg_Scale_" + Two(g - 17 - s.n_cheb);
           }});
    static const char* const atom[] = {"pos_x", "pos_y", "pos_z", "Biso", "Occ"};
    const Layered_Crystal_Type& c = s.crystal;
    for (int L = 1; L <= std::min(c.n_actual, MAX_TYPES); ++L)
        for (int a = 1; a <= std::min(c.l_n_atoms(L), MAX_ATOMS); ++a)
            for (int k = 1; k <= 5; ++k)
                f({s.atom_param(k, a, L), &s.atom_code(k, a, L), &s.atom_ref(k, a, L),
                   [k, a, L] { return atom[k - 1] + Two(a) + Two(L); }});
    static const char* const trans[] = {"alpha", "tx",    "ty",    "tz",    "FW_11",
                                        "FW_22", "FW_33", "FW_12", "FW_31", "FW_23"};
    const int nt = std::min(c.n_typ, MAX_TYPES);
    // i is the layer a transition starts from and j the one it leads to. The tables take them as
    // (k, j, i), but the name gives the starting layer first.
    for (int i = 1; i <= nt; ++i)
        for (int j = 1; j <= nt; ++j)
            for (int k = 1; k <= 10; ++k)
                f({s.trans_param(k, j, i), &s.trans_code(k, j, i), &s.trans_ref(k, j, i),
                   [k, i, j] { return trans[k - 1] + Two(i) + Two(j); }});
}

// Returns false so that a caller can refuse in its return statement.
bool Refuse(Lfit_State& s, std::string_view message)
{
    s.input_error = true;
    s.input_error_message = message;
    s.error_line = s.reading_line;
    return false;
}

}  // namespace

// An empty result means success. For a fraction, value is set only when both parts are numbers and
// the denominator isn't zero: 1/3 gives 0.3333, while 1/0 leaves value alone.
std::string Fraction_Problem(std::string_view word, float& value)
{
    const std::string w(tx::Trimmed(word));
    const auto p = w.find('/');
    if (p == std::string::npos) return reading::Number_Problem(w, value);
    float num = 0, den = 0;
    if (const std::string why = reading::Number_Problem(w.substr(0, p), num); !why.empty()) return "has a numerator that " + why;
    if (const std::string why = reading::Number_Problem(w.substr(p + 1), den); !why.empty()) return "has a denominator that " + why;
    if (den == 0.0f) return "has a denominator of zero";
    value = num / den;
    return {};
}

bool Read_Real_Or_Fraction(std::string_view word, float& value)
{
    const std::string why = Fraction_Problem(word, value);
    if (!why.empty()) hs::Set_String_Error(" Error reading a real number or a fraction! -> \"" + std::string(tx::Trimmed(word)) + "\" " + why);
    return why.empty();
}

// A code as read holds ten times a parameter number plus a multiplier, with one sign for the
// whole. The first visit splits the two, the later ones number the codes that name no parameter
// and close the gaps, so that the numbers run from 1 to npar. It may run only once per reading,
// because the codes are replaced by their multipliers.
bool Number_Refinement_Codes(int& npar, Lfit_State& s)
{
    int P = 0;
    bool too_big = false;
    Visit_Slots(s, [&](Slot t) {
        // A code of -21 gives a = 21, the number 2 and the multiplier -1.
        const float a = std::fabs(*t.code);
        const float p = std::trunc(a / 10.0f);
        // Written as a negation so that a NaN is refused too, and tested before the conversion to
        // int, which a huge value wouldn't fit.
        if (!(p <= MAX_PARAMETER_NUMBER)) {
            too_big = true;
            return;
        }
        (*t.number) = static_cast<int>(p);
        (*t.code) = ((*t.code) < 0 ? -1.0f : 1.0f) * (a - 10.0f * (*t.number));
        P = std::max(P, (*t.number));
    });
    if (too_big) return Refuse(s, "ERROR: a refinement code gives a parameter number above 32767");

    // Entry 0 counts the slots without a number; the search for gaps starts at 1.
    std::vector<int> carriers(P + 1, 0);
    Visit_Slots(s, [&](Slot t) { ++carriers[(*t.number)]; });
    std::vector<int> gaps;
    int used = 0;
    for (int n = 1; n <= P; ++n) (carriers[n] == 0 ? gaps.push_back(n) : void(++used));

    std::size_t next_gap = 0;
    int top = P, added = 0;
    Visit_Slots(s, [&](Slot t) {
        // Passes over slots that were numbered in the file and those with a zero code, which stay
        // fixed.
        if ((*t.number) != 0 || std::fabs(*t.code) <= 0.001f) return;
        const float m = std::fabs(*t.code);
        // A code of 1 keeps the multiplier 1, while 1.5 means the multiplier 0.5. Each such slot
        // gets a parameter of its own, from a gap first and behind the highest number after that.
        if (m > 1.001f) (*t.code) = ((*t.code) < 0 ? -1.0f : 1.0f) * (m - 1.0f);
        (*t.number) = next_gap < gaps.size() ? gaps[next_gap++] : ++top;
        ++added;
    });
    if (top > MAX_PARAMETER_NUMBER) return Refuse(s, "ERROR: a refinement code gives a parameter number above 32767");

    // Gaps are left, so the highest numbers move down into them. If the file uses 1 and 4 and one
    // code has no number, that one takes 2, npar is 2 + 1 = 3, and 4 becomes 3. Slots sharing a
    // number move together.
    if (next_gap < gaps.size()) {
        npar = used + added;
        std::set<int, std::greater<int>> above;
        Visit_Slots(s, [&](Slot x) {
            if ((*x.number) > npar) above.insert(*x.number);
        });
        std::map<int, int> moved;
        for (int t : above) {
            if (next_gap >= gaps.size()) break;
            moved[t] = gaps[next_gap++];
        }
        Visit_Slots(s, [&](Slot x) {
            if (const auto f = moved.find(*x.number); f != moved.end()) (*x.number) = f->second;
        });
    } else {
        npar = std::max(top, P);
    }
    if (npar > MAX_PARAMETERS) return Refuse(s, "ERROR: more than 3000 refined parameters");
    s.npar = npar;
    if (!List_Refined_Parameters(npar, s)) return false;
    s.crystal.num_refined = static_cast<int>(s.ref_number.size());
    if (s.run_mode == 4) {
        if (s.crystal.num_refined == 0) io::Write_Record(io::Console_Out, " => WARNING: No parameters are being refined!");
        s.lsq_values.assign(npar, 0.0f);
        s.lsq_codes.assign(npar, 0);
        for (int p = 1; p <= npar; ++p) s.lsq_values[p - 1] = s.value_by_number[p - 1];
        for (int n : s.ref_number) s.lsq_codes[n - 1] = 1;
    }
    return true;
}

// The stable sort keeps slots that share a parameter in visit order, so value_by_number ends up
// with the value of the last of them.
bool List_Refined_Parameters(int n, Lfit_State& s)
{
    s.ref_name.clear(), s.ref_value.clear(), s.ref_number.clear(), s.ref_multiplier.clear();
    s.value_by_number.assign(std::max(n, 0), 0.0f);
    s.lsq_names.assign(std::max(n, 0), std::string(40, ' '));
    std::vector<Slot> listed;
    Visit_Slots(s, [&](Slot t) {
        if ((*t.number) >= 1 && (*t.number) <= n) listed.push_back(t);
    });
    std::stable_sort(listed.begin(), listed.end(), [](const Slot& a, const Slot& b) { return (*a.number) < (*b.number); });
    const bool full = listed.size() > MAX_REFINED;
    if (full) listed.resize(MAX_REFINED);
    for (const Slot& t : listed) {
        const int p = (*t.number);
        std::string name = t.name();
        name.resize(20, ' ');
        s.ref_name.push_back(name);
        s.ref_value.push_back(t.value);
        s.ref_number.push_back(p);
        s.ref_multiplier.push_back(*t.code);
        s.value_by_number[p - 1] = t.value;
        tx::Assign(s.lsq_names[p - 1], name);
    }
    s.crystal.num_refined = static_cast<int>(s.ref_number.size());
    if (full) return Refuse(s, "ERROR: more than 300 refined values in the list of refined parameters");
    return true;
}

// Joins number and multiplier again, the reverse of the split in Number_Refinement_Codes: number 2
// with multiplier -1 becomes -21. A second call in a row would add the number twice and give -41.
void Encode_Refinement_Codes(Lfit_State& s)
{
    Visit_Slots(s, [](Slot t) {
        const float m = (*t.code);
        (*t.code) = (m < 0 ? -1.0f : 1.0f) * (10.0f * (*t.number) + std::fabs(m));
    });
}

}  // namespace bremtok::layerfit
