// Space groups in non-conventional settings.
#include "halvane/symmetry/setting_change.h"

#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/fractions.h"
#include "halvane/base/mathgen.h"
#include "halvane/base/strings.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/hall_from_generators.h"
#include "halvane/symmetry/operator_text.h"

namespace halvane::symmetry {

namespace {

// Re-expresses a built space group in another cell and origin. Setting_Change_NonConv turns the
// given matrix into P and P^-1, collects candidate centring vectors, has them named as a lattice,
// transforms the independent operators, then expands these by the centre of symmetry and the
// lattice translations and writes the texts. The new lattice comes back through the shared
// Current_Lattice, so it has to be set before the multiplicity and the complete list are worked
// out. The steps for P, for a translation and for the candidates can also be called on their own.
constexpr std::size_t Max_Candidates = 192;

// Looks at the first two characters only, in either case, so "ITA" passes too; an absent or
// shorter text selects the row convention.
bool Is_IT(std::optional<std::string_view> conv)
{
    return conv.has_value() && conv->size() >= 2 && ((*conv)[0] == 'I' || (*conv)[0] == 'i') &&
           ((*conv)[1] == 'T' || (*conv)[1] == 't');
}

math3d::Mat3_SP Transpose(const math3d::Mat3_SP& m)
{
    math3d::Mat3_SP t{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) t[i][j] = m[j][i];
    return t;
}

math3d::Mat3_SP Mul(const math3d::Mat3_SP& a, const math3d::Mat3_SP& b)
{
    math3d::Mat3_SP c{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            float s = 0.0f;
            for (std::size_t k = 0; k < 3; ++k) s += a[i][k] * b[k][j];
            c[i][j] = s;
        }
    return c;
}

math3d::Vec3_SP Apply(const math3d::Mat3_SP& a, const math3d::Vec3_SP& v)
{
    math3d::Vec3_SP r{};
    for (std::size_t i = 0; i < 3; ++i) r[i] = a[i][0] * v[0] + a[i][1] * v[1] + a[i][2] * v[2];
    return r;
}

math3d::Mat3_SP Real(const math3d::Mat3_I& r)
{
    math3d::Mat3_SP m{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) m[i][j] = static_cast<float>(r[i][j]);
    return m;
}

// Works as a zero test on reduced vectors only: their components are not negative and cannot
// cancel, as those of (1/2,-1/2,0) would.
float Sum(const math3d::Vec3_SP& v) { return v[0] + v[1] + v[2]; }
float Abs_Sum(const math3d::Vec3_SP& v) { return std::fabs(v[0]) + std::fabs(v[1]) + std::fabs(v[2]); }


std::string Vector_Text(const math3d::Vec3_SP& v)
{
    std::string t(22, ' ');
    strings::Get_Vector_Text_Denom24(v, t);
    return std::string(text::Trimmed(t));
}

}  // namespace

// P^-1 (t + (R - I) o), reduced into [0,1).
math3d::Vec3_SP Setting_Translation(const math3d::Mat3_SP& pinv, const math3d::Mat3_I& r, const math3d::Vec3_SP& t,
                                const math3d::Vec3_SP& o)
{
    math3d::Vec3_SP v{};
    for (std::size_t i = 0; i < 3; ++i) {
        // Starting from t - o and adding R o gives t + (R - I) o without forming R - I. For an
        // inversion with t = 0 and o = (0,0,1/4) the z sum is -1/4 - 1/4 = -1/2, which reduces to
        // 1/2 when the cell is unchanged.
        float s = t[i] - o[i];
        for (std::size_t j = 0; j < 3; ++j) s += static_cast<float>(r[i][j]) * o[j];
        v[i] = s;
    }
    return mathgen::Reduce_Into_Unit_Cell(Apply(pinv, v));
}

math3d::Mat3_SP Setting_Matrix_P(const math3d::Mat3_SP& mat, std::optional<std::string_view> conv)
{
    return Is_IT(conv) ? mat : Transpose(mat);
}

// Old centring and basis vectors go in without a check for repeats; only the grid points are
// compared with what is already there. For a' = 2a, P^-1 is diag(1/2,1,1): old a gives (1/2,0,0),
// b and c reduce to zero and are skipped, and with n = 2 the grid finds only (1/2,0,0) again, so
// one candidate is returned.
std::vector<math3d::Vec3_SP> Candidate_Centring_Vectors(const math3d::Mat3_SP& pinv, const Space_Group_Type& spg,
                                                        int n, bool& overflow)
{
    std::vector<math3d::Vec3_SP> cand;
    cand.reserve(Max_Candidates);
    overflow = false;
    const auto add = [&cand](const math3d::Vec3_SP& v) {
        if (cand.size() >= Max_Candidates) return false;
        cand.push_back(v);
        return true;
    };
    const int n_src_cent = std::min<int>(spg.Num_Centring, static_cast<int>(spg.Centring_Vectors.size()));
    // Starts at 1 because the first centring vector is taken to be the zero vector.
    for (int k = 1; k < n_src_cent && !overflow; ++k) {
        const auto v = mathgen::Reduce_Into_Unit_Cell(Apply(pinv, spg.Centring_Vectors[static_cast<std::size_t>(k)]));
        if (Sum(v) >= Eps_Symm) overflow = !add(v);
    }
    for (std::size_t j = 0; j < 3 && !overflow; ++j) {
        // Column j of P^-1 is the old basis vector j in new coordinates.
        const auto v = mathgen::Reduce_Into_Unit_Cell(math3d::Vec3_SP{pinv[0][j], pinv[1][j], pinv[2][j]});
        if (Sum(v) >= Eps_Symm) overflow = !add(v);
    }
    int added = 0;
    // For an integer P of determinant n, n P^-1 is an integer matrix, so indices 0 to n - 1 reach
    // every integer combination of the old basis vectors, up to whole new cells. The search ends
    // after n - 1 additions; n of 0 or 1 adds nothing.
    for (int i = 0; i < n && added < n - 1 && !overflow; ++i)
        for (int j = 0; j < n && added < n - 1 && !overflow; ++j)
            for (int k = 0; k < n && added < n - 1 && !overflow; ++k) {
                if (i == 0 && j == 0 && k == 0) continue;
                const auto v = mathgen::Reduce_Into_Unit_Cell(
                    Apply(pinv, math3d::Vec3_SP{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)}));
                if (Sum(v) < Eps_Symm) continue;
                bool seen = false;
                for (const auto& c : cand) {
                    if (std::fabs(c[0] - v[0]) + std::fabs(c[1] - v[1]) + std::fabs(c[2] - v[2]) < Eps_Symm) {
                        seen = true;
                        break;
                    }
                }
                if (seen) continue;
                overflow = !add(v);
                ++added;
            }
    return cand;
}

void Build_Basis_Text(const math3d::Mat3_SP& mat, const math3d::Vec3_SP& orig, std::string& basis_text,
                      std::optional<std::string_view> conv)
{
    // The text is written one expression per matrix row, so the new basis vectors must be rows
    // here, the opposite of P, which holds them as columns.
    const math3d::Mat3_SP m = Is_IT(conv) ? Transpose(mat) : mat;
    std::string xyz(basis_text.size() > 0 ? std::max<std::size_t>(basis_text.size(), 80) : 80, ' ');
    Build_Xyz_String_Real(m, math3d::Vec3_SP{}, xyz);
    std::string t(text::Trimmed(xyz));
    const std::size_t first = t.find(',');
    const std::size_t last = t.rfind(',');
    // Splits at the two commas to insert the labels: "x+y,-x+y,z" becomes "x+y, b'=-x+y, c'=z".
    // The letters are exchanged afterwards, which leaves the labels alone because they contain no
    // x, y or z.
    if (first != std::string::npos && last != first) {
        t = t.substr(0, first + 1) + " b'=" + t.substr(first + 1, last - first) + " c'=" + t.substr(last + 1);
    }
    t = "a'=" + t;
    for (char& c : t) {
        if (c == 'x') c = 'a';
        else if (c == 'y') c = 'b';
        else if (c == 'z') c = 'c';
    }
    text::Assign(basis_text, t + "  -> Origin: " + Vector_Text(orig));
}

void Setting_Change_NonConv(const math3d::Mat3_SP& mat, const math3d::Vec3_SP& orig, const Space_Group_Type& spg,
                            NonConv_Space_Group_Type& spgn, std::optional<std::string_view> conv)
{
    spgn = NonConv_Space_Group_Type{};
    Clear_Symmetry_Error();
    std::string setting(180, ' ');
    Build_Basis_Text(mat, orig, setting, conv);
    const std::string symbol = text::Pad(strings::Remove_Blanks(spg.HM_Symbol.str()), 80);

    const math3d::Mat3_SP p = Setting_Matrix_P(mat, conv);
    const math3d::Mat3_SP identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // Compares the basis only: a pure origin shift still counts as identity and keeps the plain
    // Hermann-Mauguin symbol further down.
    const bool p_identity = mathgen::Is_Equal_Matrix_R(p, identity, 3);

    // Taken from mat rather than P: a matrix and its transpose have the same determinant, so the
    // convention makes no difference.
    const float d = math3d::Determinant_3x3_R(mat);
    {
        std::string s(text::Trimmed(setting));
        s += " det: " + io::Format("(f6.2)", {d});
        text::Assign(setting, s);
    }
    math3d::Mat3_SP pinv{};
    int fail = 0;
    math3d::Invert_Matrix_3x3(p, pinv, fail);
    if (fail != 0) {
        Set_Symmetry_Error("Inversion Matrix Failed on: Setting_Change_NonConv");
        return;
    }

    // Candidate centring vectors of the new cell.
    bool overflow = false;
    // The determinant is rounded since single-precision arithmetic can leave it just beside a
    // whole number; passing 0 switches the grid search off.
    const std::vector<math3d::Vec3_SP> cand =
        Candidate_Centring_Vectors(pinv, spg, d > 1.0f ? mathgen::Nint(d) : 0, overflow);
    if (overflow) {
        Set_Symmetry_Error(" Setting_Change_NonConv: more than 192 centring vectors");
        return;
    }

    int count = static_cast<int>(cand.size());
    std::vector<math3d::Vec3_SP> work(Max_Lattice_Points);
    std::copy(cand.begin(), cand.end(), work.begin());
    const std::string letter = Lattice_Symbol_From_Vectors(count, std::span<math3d::Vec3_SP>(work));
    // A naming error does not stop the build. It is saved here because the next call may reset the
    // pair, and put back only if that call reports no error of its own.
    const bool naming_error = Symmetry_Error;
    const Error_Message naming_message = Symmetry_Error_Message;
    Set_Lattice_From_Symbol(letter, count, std::span<const math3d::Vec3_SP>(work.data(), static_cast<std::size_t>(std::max(count, 0))));
    if (naming_error && !Symmetry_Error) Set_Symmetry_Error(naming_message.str());
    spgn.Lattice_Letter = letter;
    // Keeps the first character of the old symbol and replaces the lattice letter: "oC" with new
    // letter "P" gives "oP".
    spgn.Lattice_Symbol = std::string(1, spg.Lattice_Symbol[0]) + letter;

    // Independent operators.
    std::vector<NonConv_Operator_Type> ops;
    // The first operator is copied untransformed, which is right for the identity: P^-1 I P is I,
    // and (I - I) o adds nothing to its translation.
    if (!spg.Ops.empty()) ops.push_back({Real(spg.Ops[0].Rot), spg.Ops[0].Tr});
    const int n_red = std::min<int>(spg.Num_Reduced_Ops, static_cast<int>(spg.Ops.size()));
    for (int m = 1; m < n_red; ++m) {
        const auto& op = spg.Ops[static_cast<std::size_t>(m)];
        const math3d::Mat3_SP r = Mul(pinv, Mul(Real(op.Rot), p));
        bool repeated = false;
        // Only rotation parts are compared, so of several operators with the same rotation the
        // first one stays with its translation. The number kept, nr, is what the multiplicity and
        // the list positions below build on.
        for (const auto& o : ops)
            if (mathgen::Is_Equal_Matrix_R(o.Rot, r, 3)) {
                repeated = true;
                break;
            }
        if (repeated) continue;
        ops.push_back({r, Setting_Translation(pinv, op.Rot, op.Tr, orig)});
    }
    const int nr = static_cast<int>(ops.size());

    // Centre of symmetry.
    spgn.Centring_Kind = spg.Centring_Kind;
    spgn.Centre_Coord = spg.Centre_Coord;
    if (spg.Centring_Kind != 1 && spg.Num_Reduced_Ops >= 0 &&
        static_cast<std::size_t>(spg.Num_Reduced_Ops) < spg.Ops.size()) {
        // In a centrosymmetric group the operator right after the reduced ones is taken as the
        // inversion. The point fixed by -x + t is t/2, so t = (0,0,1/2) puts the centre at
        // (0,0,1/4) with kind 0, while a zero t gives kind 2, centre at the origin.
        const auto& inv = spg.Ops[static_cast<std::size_t>(spg.Num_Reduced_Ops)];
        const auto t = Setting_Translation(pinv, inv.Rot, inv.Tr, orig);
        if (Abs_Sum(t) > Eps_Sum) {
            spgn.Centring_Kind = 0;
            spgn.Centre_Coord = {0.5f * t[0], 0.5f * t[1], 0.5f * t[2]};
        } else {
            spgn.Centring_Kind = 2;
            spgn.Centre_Coord = {0, 0, 0};
        }
    }
    const int u = spgn.Centring_Kind == 1 ? 1 : 2;
    // Read from the lattice set above; any call that changes Current_Lattice in between would
    // spoil both the multiplicity and the copied vectors. With nr = 4, two lattice points and a
    // centre the multiplicity is 4 * 2 * 2 = 16, the length the expanded list reaches.
    const int n_latt = Current_Lattice.Num_Lattice_Points;
    spgn.Num_Reduced_Ops = nr;
    spgn.Multiplicity = nr * n_latt * u;
    spgn.Centring_Vectors.assign(Current_Lattice.Lattice_Translations.begin(),
                                 Current_Lattice.Lattice_Translations.begin() + n_latt);
    spgn.Num_Centring = n_latt;
    spgn.Crystal_System = spg.Crystal_System;
    spgn.Laue_Class = spg.Laue_Class;
    spgn.Point_Group = spg.Point_Group;
    spgn.Setting_Type = setting;
    // Codes outside 1 to 8 have no entry in the text table and leave the Bravais text blank.
    if (Current_Lattice.Lattice_Code >= 1 && Current_Lattice.Lattice_Code <= 8)
        spgn.Bravais_Text = Bravais_Texts[static_cast<std::size_t>(Current_Lattice.Lattice_Code - 1)];
    spgn.Centre_Text = spgn.Centring_Kind == 1 ? std::string("Acentric")
                                               : "Centric, -1 at " + Vector_Text(spgn.Centre_Coord);
    spgn.Num_Generators = spg.Num_Generators;
    spgn.Spg_Number = spg.Spg_Number;

    // Complete list: the inverted operators, then every lattice translation.
    if (u == 2) {
        const auto c = spgn.Centre_Coord;
        // Inversion through c sends x to 2c - x, so (R, t) becomes (-R, 2c - t): with c =
        // (0,0,1/4) and t = (0,0,1/2) the new translation is zero. The inverted identity therefore
        // lands at index nr, where the generator step looks for it.
        for (int r = 0; r < nr; ++r) {
            NonConv_Operator_Type o = ops[static_cast<std::size_t>(r)];
            for (auto& row : o.Rot)
                for (float& e : row) e = -e;
            for (std::size_t i = 0; i < 3; ++i) o.Tr[i] = 2.0f * c[i] - o.Tr[i];
            o.Tr = mathgen::Reduce_Into_Unit_Cell(o.Tr);
            ops.push_back(o);
        }
    }
    // The length is fixed before the loop because the loop appends to the same list; each operator
    // is copied first, since growth may move the storage.
    const std::size_t q = ops.size();
    for (int a = 1; a < n_latt; ++a)
        for (std::size_t k = 0; k < q; ++k) {
            NonConv_Operator_Type o = ops[k];
            for (std::size_t i = 0; i < 3; ++i) o.Tr[i] += spgn.Centring_Vectors[static_cast<std::size_t>(a)][i];
            o.Tr = mathgen::Reduce_Into_Unit_Cell(o.Tr);
            ops.push_back(o);
        }
    spgn.Ops = std::move(ops);
    spgn.Op_Symbols.resize(spgn.Ops.size());
    for (std::size_t k = 0; k < spgn.Ops.size(); ++k) {
        std::string s(Op_Symbol_Length, ' ');
        Build_Xyz_String_Real(spgn.Ops[k].Rot, spgn.Ops[k].Tr, s);
        spgn.Op_Symbols[k] = s;
    }

    // Symbols.
    spgn.Hall_Symbol = "From:" + std::string(spg.Hall_Symbol.trimmed());
    spgn.HM_Symbol = "From:" + std::string(spg.HM_Symbol.trimmed());
    // An unchanged basis keeps the symbol without blanks. Otherwise it gets the "From:" prefix,
    // with its blanks removed only when the group number is 0.
    if (p_identity)
        spgn.HM_Symbol = std::string(text::Trimmed(symbol));
    else if (spgn.Spg_Number == 0)
        spgn.HM_Symbol = "From:" + std::string(text::Trimmed(symbol));

    // Generators of the generalised Hall text.
    std::vector<std::string> gens;
    // A centre at the origin is expressed by a minus sign after the lattice letter; a centre
    // elsewhere needs its own operator text, found at index nr.
    if (spgn.Centring_Kind == 1) {
        gens.push_back(letter);
    } else if (spgn.Centring_Kind == 2) {
        gens.push_back(letter + "-");
    } else {
        gens.push_back(letter);
        if (static_cast<std::size_t>(nr) < spgn.Op_Symbols.size())
            gens.emplace_back(text::Trimmed(spgn.Op_Symbols[static_cast<std::size_t>(nr)]));
    }
    if (nr >= 1 && spgn.Op_Symbols.size() >= 2) gens.emplace_back(text::Trimmed(spgn.Op_Symbols[1]));
    // Two or three independent rotations form a cyclic group, for which one generator is enough; a
    // second operator is added only from four upwards.
    if (nr > 3 && spgn.Op_Symbols.size() >= 3) gens.emplace_back(text::Trimmed(spgn.Op_Symbols[2]));
    for (auto& g : gens) g = text::Pad(g, 60);
    spgn.Generalized_Hall = Generalized_Hall_From_Generators(gens, static_cast<int>(gens.size()), 90);
}

}  // namespace halvane::symmetry
