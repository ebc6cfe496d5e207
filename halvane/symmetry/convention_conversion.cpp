// Setting-convention conversion in exact rational arithmetic.
#include "halvane/symmetry/convention_conversion.h"

#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <vector>

#include "halvane/base/mathgen.h"
#include "halvane/base/strings.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/setting_conventions.h"
#include "halvane/symmetry/spacegroup_table.h"

namespace halvane::symmetry {

namespace {

// A fraction that Make keeps in lowest terms with d positive; the default is 0/1, so a fresh Q can
// start a sum. Is_Int relies on the reduced form, so a Q built without Make must already be
// reduced.
struct Q {
    std::int64_t n = 0, d = 1;
};
// The sign moves to the numerator and the common divisor is taken out: 36/48 has divisor 12 and
// becomes 3/4, and 0/48 becomes 0/1 because gcd(0, 48) is 48. d must not be zero.
Q Make(std::int64_t n, std::int64_t d = 1)
{
    if (d < 0) n = -n, d = -d;
    const std::int64_t g = std::gcd(n < 0 ? -n : n, d);
    return g > 1 ? Q{n / g, d / g} : Q{n, d};
}
Q operator+(Q a, Q b) { return Make(a.n * b.d + b.n * a.d, a.d * b.d); }
Q operator-(Q a, Q b) { return Make(a.n * b.d - b.n * a.d, a.d * b.d); }
Q operator*(Q a, Q b) { return Make(a.n * b.n, a.d * b.d); }
// b must not be zero; Inverse, which divides by the determinant, tests it first.
Q operator/(Q a, Q b) { return Make(a.n * b.d, a.d * b.n); }
bool Is_Int(Q a) { return a.d == 1; }
// a reduced into [0,1).
Q Frac(Q a)
{
    std::int64_t r = a.n % a.d;
    // The C++ remainder takes the sign of the numerator: -1/4 leaves r = -1, and adding 4 gives
    // 3/4.
    if (r < 0) r += a.d;
    return Make(r, a.d);
}

// x' = M x + t.
struct Affine {
    // A default Affine has a zero matrix; a transformation that changes nothing comes from
    // Identity().
    std::array<std::array<Q, 3>, 3> M{};
    std::array<Q, 3> t{};
};

Affine Identity()
{
    Affine a;
    for (int i = 0; i < 3; ++i) a.M[i][i] = Make(1);
    return a;
}

// a after b.
Affine Compose(const Affine& a, const Affine& b)
{
    Affine c;
    for (int i = 0; i < 3; ++i) {
        // Applying b first gives a.M (b.M x + b.t) + a.t, so the new translation is a.M b.t + a.t
        // and the new matrix the product a.M b.M.
        Q s = a.t[i];
        for (int k = 0; k < 3; ++k) s = s + a.M[i][k] * b.t[k];
        c.t[i] = s;
        for (int j = 0; j < 3; ++j) {
            Q e;
            for (int k = 0; k < 3; ++k) e = e + a.M[i][k] * b.M[k][j];
            c.M[i][j] = e;
        }
    }
    return c;
}

Q Det(const std::array<std::array<Q, 3>, 3>& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// False for a singular matrix, with inv left as it was. a and inv must be different objects, since
// a.M is still read while inv.M is being written.
bool Inverse(const Affine& a, Affine& inv)
{
    const Q d = Det(a.M);
    if (d.n == 0) return false;
    const auto& m = a.M;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cyclic indices pick the 2x2 minor with its sign already right, and j selects the
            // rows and i the columns, which builds in the transpose of the cofactor matrix. For i
            // = j = 0 the minor is m11 m22 - m12 m21.
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            inv.M[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / d;
        }
    for (int i = 0; i < 3; ++i) {
        // From x = M^-1 (x' - t) the inverse translation is -M^-1 t, so inv.M has to be complete
        // here.
        Q s;
        for (int k = 0; k < 3; ++k) s = s - inv.M[i][k] * a.t[k];
        inv.t[i] = s;
    }
    return true;
}

// A real translation as a multiple of 1/48 (exact for every translation of the tables).
bool To_Q(float x, Q& q)
{
    // A float 1/3 gives 16 within the tolerance and becomes 16/48 = 1/3; 0.333 gives 15.984, which
    // is 0.016 off, and is refused with q unwritten.
    const double v = 48.0 * static_cast<double>(x);
    const double r = std::round(v);
    if (std::fabs(v - r) > 1e-3) return false;
    q = Make(static_cast<std::int64_t>(r), 48);
    return true;
}

// Stops at the first translation that To_Q refuses; a is then only partly filled.
bool From_Op(const Symmetry_Operator_Type& op, Affine& a)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) a.M[i][j] = Make(op.Rot[i][j]);
        if (!To_Q(op.Tr[i], a.t[i])) return false;
    }
    return true;
}

bool Read_Transform(std::string_view text, Affine& a)
{
    math3d::Mat3_I r{};
    math3d::Vec3_SP t{};
    // The reader reports failure through the error pair, so the pair has to be clear at this call;
    // Convert_Setting_Convention clears it on entry.
    Read_Xyz_Operator(text, 1, r, &t);
    if (Symmetry_Error) return false;
    Symmetry_Operator_Type op{r, t};
    return From_Op(op, a);
}

std::string Text_Of(const Affine& a, std::size_t width)
{
    math3d::Mat3_SP m{};
    math3d::Vec3_SP t{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[i][j] = static_cast<float>(static_cast<double>(a.M[i][j].n) / static_cast<double>(a.M[i][j].d));
        t[i] = static_cast<float>(static_cast<double>(a.t[i].n) / static_cast<double>(a.t[i].d));
    }
    std::string s(width, ' ');
    Build_Xyz_String_Real(m, t, s);
    return s;
}

using Key = std::array<std::int64_t, 12>;  // rotation and translation in 48ths, reduced

// The operators seen from an origin moved by shift: with x' = x - s the rotation stays and the
// translation becomes t + R s - s. An inversion with t = 0 and s = 1/4 along an axis gives -1/2,
// thus -24 and, reduced, 24. The set makes comparisons independent of order and repeats.
std::set<Key> Keys(const Space_Group_Type& g, const math3d::Vec3_SP& shift)
{
    std::set<Key> out;
    const std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, g.Multiplicity)), g.Ops.size());
    for (std::size_t k = 0; k < m; ++k) {
        const auto& op = g.Ops[k];
        Key key{};
        for (std::size_t i = 0; i < 3; ++i) {
            double t = op.Tr[i] - shift[i];
            for (std::size_t j = 0; j < 3; ++j) {
                key[3 * i + j] = op.Rot[i][j];
                t += op.Rot[i][j] * static_cast<double>(shift[j]);
            }
            const auto v = static_cast<std::int64_t>(std::llround(48.0 * t));
            key[9 + i] = ((v % 48) + 48) % 48;
        }
        out.insert(key);
    }
    return out;
}

// The origin o (in 1/8ths) that takes spg onto the reference setting of its number, which is the
// one the table's transformations start from; false when there is none.
bool Origin_Of_Reference(const Space_Group_Type& spg, math3d::Vec3_SP& o)
{
    symtab::Load_SpaceGroup_Table();
    // A copy: the builder refills the table it is read from.
    std::string hall;
    for (const auto& e : symtab::SpaceGroup_Table) {
        if (e.IT_Number != spg.Spg_Number) continue;
        // The first entry of the number is the fallback; an entry with setting code "2" or "H"
        // replaces it and ends the search.
        if (hall.empty()) hall = e.Hall_Symbol.str();
        const std::string c(e.Setting_Code.trimmed());
        if (c == "2" || c == "H") {
            hall = e.Hall_Symbol.str();
            break;
        }
    }
    if (hall.empty()) return false;
    Space_Group_Type g;
    Set_SpaceGroup(hall, g, std::nullopt, std::nullopt, "HAL");
    // The failure is noted and the pair cleared, because the caller reports it with its own
    // message.
    const bool failed = Symmetry_Error;
    Clear_Symmetry_Error();
    if (failed || g.Multiplicity != spg.Multiplicity) return false;
    const std::set<Key> want = Keys(g, {0, 0, 0});
    // Tries 512 origins in steps of 1/8, (0, 0, 0) first, so a group already in the reference
    // setting gets a zero shift. Where several origins fit, the first is taken.
    for (int a = 0; a < 8; ++a)
        for (int b = 0; b < 8; ++b)
            for (int c = 0; c < 8; ++c) {
                const math3d::Vec3_SP s = {a / 8.0f, b / 8.0f, c / 8.0f};
                if (Keys(spg, s) == want) {
                    o = s;
                    return true;
                }
            }
    return false;
}

}  // namespace

void Invert_Setting(const math3d::Mat3_I& m, const math3d::Vec3_SP& o, math3d::Mat3_I& mi, math3d::Vec3_SP& oi)
{
    Clear_Symmetry_Error();
    // Zeroed before the inversion, so that a singular matrix leaves zeros in both results.
    mi = math3d::Mat3_I{};
    oi = math3d::Vec3_SP{};
    math3d::Mat3_SP r{}, inv{};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) r[i][j] = static_cast<float>(m[i][j]);
    int fail = 0;
    math3d::Invert_Matrix_3x3(r, inv, fail);
    if (fail != 0) {
        Set_Symmetry_Error("Inversion Matrix Failed");
        return;
    }
    bool integral = true;
    for (std::size_t i = 0; i < 3; ++i) {
        float s = 0.0f;
        for (std::size_t j = 0; j < 3; ++j) {
            // An inverse element of 1/3 is stored as 0 and, being 0.333 off, marks the inverse as
            // not integral. The offset below is summed from the unrounded elements, so rounding
            // does not disturb it.
            mi[i][j] = mathgen::Nint(inv[i][j]);
            if (std::fabs(inv[i][j] - static_cast<float>(mi[i][j])) > 1e-4f) integral = false;
            s += inv[i][j] * o[j];
        }
        oi[i] = -s;
    }
    if (!integral) Set_Symmetry_Error(" Invert_Setting: the inverse is not an integer matrix");
}

// Builds one transformation A = T_to T_from^-1, preceded by an origin shift for a group given in
// IT, and conjugates the operators with it. Results are collected aside and stored once the last
// operator has passed its checks.
void Convert_Setting_Convention(std::string_view from_code, std::string_view to_code, Space_Group_Type& spg,
                                std::string& trans_text, std::string& inv_text)
{
    Clear_Symmetry_Error();
    symtab::Load_Schoenflies_Table();
    text::Assign(trans_text, "");
    text::Assign(inv_text, "");
    // Codes are compared as two upper-case characters after leading blanks are dropped: " ml"
    // becomes "ML", while "k" becomes "K " and is later refused as unknown.
    const std::string from = strings::U_Case(text::Pad(text::Adjust_Left(from_code), 2).substr(0, 2));
    const std::string to = strings::U_Case(text::Pad(text::Adjust_Left(to_code), 2).substr(0, 2));
    if (text::Is_Blank(from) || text::Is_Blank(to)) return Set_Symmetry_Error(" Blank Option");
    if (spg.Spg_Number < 1 || spg.Spg_Number > 230) return Set_Symmetry_Error(" Space Group Not Defined...");
    // Set before the remaining checks, so it also stands after equal codes or a later error.
    spg.Setting_Type = "Changed from " + from + " to " + to;
    if (from == to) return;

    const auto& row = symtab::Schoenflies_Row(static_cast<std::size_t>(spg.Spg_Number));
    // An empty result means an unknown code. "IT" has no table text either, which is why the check
    // below exempts it.
    const auto table_text = [&row](const std::string& code) -> std::string {
        if (code == "ML") return row.Transform_ML.str();
        if (code == "KO") return row.Transform_KO.str();
        if (code == "BC") return row.Transform_BC.str();
        if (code == "ZA") return row.Transform_ZA.str();
        return {};
    };
    for (const std::string* c : {&from, &to})
        if (*c != "IT" && table_text(*c).empty()) return Set_Symmetry_Error(" Unknown setting convention: " + *c);

    // x(to) = T_to x(IT), x(from) = T_from x(IT); the table texts may carry a leading blank.
    Affine t_from = Identity(), t_to = Identity();
    if (from != "IT") {
        const std::string t(text::Adjust_Left(table_text(from)));
        text::Assign(trans_text, text::Trimmed(t));
        if (!Read_Transform(t, t_from)) return Set_Symmetry_Error("Inversion Matrix Failed");
    }
    // Runs after the from branch and overwrites trans_text, so between two tabulated conventions
    // the text is that of to_code.
    if (to != "IT") {
        const std::string t(text::Adjust_Left(table_text(to)));
        text::Assign(trans_text, text::Trimmed(t));
        if (!Read_Transform(t, t_to)) return Set_Symmetry_Error("Inversion Matrix Failed");
    }
    Affine from_inv, to_inv;
    if (!Inverse(t_from, from_inv) || !Inverse(t_to, to_inv)) return Set_Symmetry_Error("Inversion Matrix Failed");
    // The inverse of the transformation whose text trans_text holds.
    text::Assign(inv_text, text::Trimmed(Text_Of(to == "IT" ? from_inv : to_inv, inv_text.size() + 40)));

    // A group given in IT must be in the table's starting setting; another origin of the
    // standard cell (origin choice 1) is moved there first.
    Affine a = Compose(t_to, from_inv);
    if (from == "IT") {
        math3d::Vec3_SP o{};
        if (!Origin_Of_Reference(spg, o)) {
            spg.Setting_Type = "Changed from " + from + " to " + to;
            return Set_Symmetry_Error(" Convert_Setting_Convention: the group is not in the standard setting of its number");
        }
        // x(reference) = x - o.
        Affine shift = Identity();
        // The result of To_Q needs no check: o is in eighths, and 1/8 is exactly 6/48.
        for (int i = 0; i < 3; ++i) To_Q(-o[static_cast<std::size_t>(i)], shift.t[i]);
        // The shift is the right-hand factor because it must act first, on the coordinates as
        // given.
        a = Compose(a, shift);
    }
    Affine a_inv;
    // Cannot fail: a is a product of transformations already found invertible and a pure shift.
    Inverse(a, a_inv);

    const std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, spg.Multiplicity)), spg.Ops.size());
    // Operators go here first, so an error return leaves spg.Ops untouched.
    std::vector<Symmetry_Operator_Type> out(m);
    for (std::size_t k = 0; k < m; ++k) {
        Affine w;
        if (!From_Op(spg.Ops[k], w))
            return Set_Symmetry_Error(" Convert_Setting_Convention: a translation is not a multiple of 1/48");
        // Read from the right: back to old coordinates, apply the operator, forward to new ones.
        // For the inversion -x and a = x - 1/4, a_inv gives x + 1/4, w gives -x - 1/4 and a gives
        // -x - 1/2, which Frac turns into 1/2.
        const Affine n = Compose(a, Compose(w, a_inv));
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Happens where the cell change does not suit the operator: halving x alone turns
                // the element 1 of "y,x,z" in the first row into 1/2.
                if (!Is_Int(n.M[i][j]))
                    return Set_Symmetry_Error(" Convert_Setting_Convention: a rotation is not integral in the new setting");
                out[k].Rot[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = static_cast<int>(n.M[i][j].n);
            }
            const Q f = Frac(n.t[i]);
            out[k].Tr[static_cast<std::size_t>(i)] = static_cast<float>(static_cast<double>(f.n) / static_cast<double>(f.d));
        }
    }
    for (std::size_t k = 0; k < m; ++k) spg.Ops[k] = out[k];
    // The reduced operators are the first ones of Ops; the count is limited by the operators
    // converted and by the room for texts.
    const std::size_t nr = std::min<std::size_t>({static_cast<std::size_t>(std::max(0, spg.Num_Reduced_Ops)), m, spg.Op_Symbols.size()});
    for (std::size_t k = 0; k < nr; ++k) {
        std::string s(Op_Symbol_Length, ' ');
        Build_Xyz_String(spg.Ops[k].Rot, spg.Ops[k].Tr, s);
        spg.Op_Symbols[k] = s;
    }
}

}  // namespace halvane::symmetry
