/*
 * Refined values reach the model by name: an entry's text decides which field takes its number,
 * and indices inside the text pick the coefficient, atom or layer pair. Apply_Final_Solution first
 * moves the list in Lfit_State by the parameter shifts, then hands it to Apply_Refined_Values,
 * which writes into both the Lfit_State and the Stacking_Model. Nothing is reported back: a name
 * that matches no test, or an index out of range, is passed over.
 */
#include "stacking/layerfit/apply_refined.h"

#include <string>
#include <string_view>

#include "halvane/base/format.h"

namespace bremtok::layerfit {

namespace io = halvane::io;
namespace st = bremtok::stacking;

namespace {

// A number field of the name (two characters, blanks allowed); false for anything else.
bool Field(std::string_view name, std::size_t at, int& n)
{
    // Tested first because substr throws when its start lies past the end of the name.
    if (name.size() < at + 2) return false;
    const std::string f(name.substr(at, 2));
    // Signs are refused here, so "-1" never reaches the read and " 3" gives 3.
    for (char ch : f)
        if (ch != ' ' && (ch < '0' || ch > '9')) return false;
    n = 0;
    return io::Read_Internal(f, "(i2)", {n}) == 0;
}

bool Starts(std::string_view name, std::string_view stem) { return name.substr(0, stem.size()) == stem; }

// The whole name, blank-padded, equals the word.
bool Is(std::string_view name, std::string_view word)
{
    // One-letter names need this whole-word test; with Starts alone, "U" would match every name
    // beginning with that letter.
    if (!Starts(name, word)) return false;
    for (char ch : name.substr(word.size()))
        if (ch != ' ') return false;
    return true;
}

}  // namespace

void Apply_Refined_Values(std::span<const float> values, Lfit_State& s, st::Stacking_Model& m)
{
    Layered_Crystal_Type& c = s.crystal;
    // The shortest of the three lengths bounds the loop, so each j is valid in both values and
    // ref_name.
    const int n = std::min<int>({c.num_refined, static_cast<int>(values.size()), static_cast<int>(s.ref_name.size())});
    for (int j = 0; j < n; ++j) {
        const std::string_view name = s.ref_name[j];
        const float v = values[j];
        if (Is(name, "Scale_Factor")) c.scale_factor = v;
        if (Is(name, "U")) m.pv_u = v;
        if (Is(name, "V")) m.pv_v = v;
        if (Is(name, "W")) m.pv_w = v;
        if (Is(name, "x")) m.pv_x = v;
        if (Is(name, "Dg")) m.pv_dg = v;
        if (Is(name, "Dl")) m.pv_dl = v;
        if (Is(name, "cell_a")) m.cell_a = v;
        if (Is(name, "cell_b")) m.cell_b = v;
        if (Is(name, "cell_c")) m.cell_c = v;
        if (Is(name, "num_layers")) m.l_cnt = v;
        if (Is(name, "diameter_a")) m.width_a = v;
        if (Is(name, "diameter_b")) m.width_b = v;
        if (Is(name, "zero_shift")) c.zero_shift = v;
        if (Is(name, "sycos")) c.sycos = v;
        if (Is(name, "sysin")) c.sysin = v;
        if (Starts(name, "cell_gamma")) m.cell_gamma = static_cast<double>(v) * st::DEG2RAD;
        int q = 0;
        // The stem has 10 characters, so the number sits at 10 and 11: "ChebCoeff_ 3" gives q = 3
        // and sets bg_cheb[2].
        if (Starts(name, "ChebCoeff_") && Field(name, 10, q) && q >= 1 && q <= MAX_CHEB) s.bg_cheb[q - 1] = v;
        if (Starts(name, "Bkg_Scale_") && Field(name, 10, q) && q >= 1 && q <= static_cast<int>(s.bg_patt_scale.size()))
            s.bg_patt_scale[q - 1] = v;

        if (m.n_layers < 1 || m.n_atom_types < 1) continue;
        static const char* const atom[] = {"pos_x", "pos_y", "pos_z", "Biso", "Occ"};
        for (int k = 0; k < 5; ++k) {
            const std::string_view stem = atom[k];
            int a = 0, t = 0;
            // Two fields follow the stem directly, atom then layer: "pos_x 2 1" gives a = 2, t = 1
            // and sets atom_pos(1, 2, 1).
            if (!Starts(name, stem) || !Field(name, stem.size(), a) || !Field(name, stem.size() + 2, t)) continue;
            if (a < 1 || a > st::MAX_A || t < 1 || t > st::MAX_L) continue;
            if (k < 3) m.atom_pos(k + 1, a, t) = static_cast<double>(v) * st::PI2;
            else if (k == 3) m.atom_dw(a, t) = v;
            else m.atom_occ(a, t) = v;
        }
        static const char* const trans[] = {"alpha", "tx",    "ty",    "tz",    "FW_11",
                                            "FW_22", "FW_33", "FW_12", "FW_31", "FW_23"};
        // The order must match trans from its fifth entry on, as fw[k - 4] pairs them: FW_31 (k =
        // 8) goes to C13.
        halvane::arrays::Array<double, 2>* fw[] = {&m.C11, &m.C22, &m.C33, &m.C12, &m.C13, &m.C23};
        for (int k = 0; k < 10; ++k) {
            const std::string_view stem = trans[k];
            int from = 0, to = 0;
            if (!Starts(name, stem) || !Field(name, stem.size(), from) || !Field(name, stem.size() + 2, to)) continue;
            if (from < 1 || from > st::MAX_L || to < 1 || to > st::MAX_L) continue;
            // Names give the layer left first, but the tables take the layer reached first: "tx 1
            // 2" sets stack_vec(1, 2, 1).
            if (k == 0) m.alpha_ij(to, from) = v;
            else if (k < 4) m.stack_vec(k, to, from) = v;
            else (*fw[k - 4])(to, from) = v;
        }
    }
}

// value_by_number stays as it was, so a second call with the same vs adds the same shifts again.
void Apply_Final_Solution(const halvane::lsq::LSQ_State_Vector_Type& vs, Lfit_State& s, st::Stacking_Model& m)
{
    const int np = std::min<int>(vs.Num_Par, static_cast<int>(s.value_by_number.size()));
    std::vector<float> shift(std::max(np, 0), 0.0f);
    for (int k = 0; k < np; ++k) shift[k] = vs.Value[k] - s.value_by_number[k];
    const int n = std::min<int>(s.crystal.num_refined, static_cast<int>(s.ref_value.size()));
    for (int j = 0; j < n; ++j) {
        const int p = s.ref_number[j];
        const float mult = j < static_cast<int>(m.ref_multiplier.size()) ? m.ref_multiplier[j] : s.ref_multiplier[j];
        // An entry whose parameter number is outside 1 to np keeps its value. With a start of 2.0,
        // a final 2.5 and a multiplier of -0.5, a value of 1.0 becomes 0.75.
        if (p >= 1 && p <= np) s.ref_value[j] += mult * shift[p - 1];
    }
    Apply_Refined_Values(s.ref_value, s, m);
}

}  // namespace bremtok::layerfit
