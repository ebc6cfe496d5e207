// Operator texts, anti-translations and centre of symmetry of a finished magnetic group.
#include "halvane/magnetic/magnetic_operators.h"

#include <cmath>

#include "halvane/base/fixed_text.h"
#include "halvane/base/vector3d.h"
#include "halvane/symmetry/seitz_symbols.h"

namespace halvane::magnetic {

namespace {

// Rotation parts are integer matrices, so comparing them with these two constants is exact and
// needs no tolerance.
constexpr math3d::Mat3_I Identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr math3d::Mat3_I Inversion{{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};

}  // namespace

// Rot and Tr of Ops[k] and Rot of MOps[k] must be final before this call, and both symbol lists
// must already have an entry k. One combined string is built and then cut in two.
void Set_Operator_Texts(Magnetic_Space_Group_Type& g, std::size_t k)
{
    std::string text(132, ' ');
    symmetry::Build_Magnetic_Op_String(g.Ops[k].Rot, g.MOps[k].Rot, g.Ops[k].Tr, text, g.MxMyMz_Notation);
    const std::string_view t = text::Trimmed(text);
    if (g.MxMyMz_Notation) {
        // "x,y,-z -mx,-my,mz +1": the first two words.
        const std::size_t b1 = t.find(' ');
        const std::size_t b2 = t.find(' ', b1 + 1);
        // In the example b1 is 6 and b2 is 17, so the second word has 17 - 6 - 1 = 10 characters,
        // the length of -mx,-my,mz.
        g.Op_Symbols[k] = t.substr(0, b1);
        g.MOp_Symbols[k] = t.substr(b1 + 1, b2 - b1 - 1);
    } else {
        // "(x,y,-z;-u,-v,w)": between the parentheses, cut at the semicolon.
        const std::size_t c = t.find(';');
        // In the example c is 7 and the trimmed length 16. The first part takes 6 characters after
        // the parenthesis, and the second 16 - 7 - 2 = 7, which drops the closing one. The
        // trimming matters because the length must end at that parenthesis.
        g.Op_Symbols[k] = t.substr(1, c - 1);
        g.MOp_Symbols[k] = t.substr(c + 1, t.size() - c - 2);
    }
}

// The list is cleared first, so a repeated call rebuilds it instead of adding duplicates.
void Collect_Anti_Translations(Magnetic_Space_Group_Type& g)
{
    g.Anti_Centring_Vectors.clear();
    for (std::size_t k = 0; k < g.Ops.size(); ++k)
        if (g.Ops[k].Rot == Identity && g.MOps[k].Phase < 0.0f) g.Anti_Centring_Vectors.push_back(g.Ops[k].Tr);
    g.Num_Anti_Centring = static_cast<std::int32_t>(g.Anti_Centring_Vectors.size());
}

void Classify_Centre(Magnetic_Space_Group_Type& g, std::size_t n)
{
    g.Centring_Kind = 0;
    g.Centre_Coord = {0.0f, 0.0f, 0.0f};
    std::size_t last = n;
    for (std::size_t k = 0; k < n && k < g.Ops.size(); ++k) {
        // Inversions with a negative or zero phase are passed over, so a primed inversion alone
        // leaves the group non-centrosymmetric.
        if (g.Ops[k].Rot != Inversion || g.MOps[k].Phase <= 0.0f) continue;
        g.Centring_Kind = 1;
        // The scan goes on after an off-origin inversion, because a later one at the origin takes
        // precedence and ends the loop.
        last = k;
        const auto& t = g.Ops[k].Tr;
        // The translation is compared as stored, without removing whole cells, so (1,0,0) counts
        // as off the origin.
        if (std::fabs(t[0]) + std::fabs(t[1]) + std::fabs(t[2]) < 0.001f) {
            g.Centring_Kind = 2;
            break;
        }
    }
    if (g.Centring_Kind == 0) {
        g.Centre_Text = "Non-Centrosymmetric";
    } else if (g.Centring_Kind == 1) {
        g.Centre_Text = "Centrosymmetric, -1 not @the origin ";
        // An inversion maps x to t - x, which leaves x = t/2 fixed: t = (0.5,0,0.5) puts the
        // centre at (0.25,0,0.25).
        for (int i = 0; i < 3; ++i) g.Centre_Coord[i] = 0.5f * g.Ops[last].Tr[i];
    } else {
        g.Centre_Text = "Centrosymmetric, -1@the origin ";
    }
}

// Moments are axial vectors, hence the determinant. A mirror diag(1,1,-1) has determinant -1 and
// gives diag(-1,-1,1), which keeps the moment along z; with time reversal -1 it gives
// diag(1,1,-1).
math3d::Mat3_I Moment_Matrix(const math3d::Mat3_I& rotation, int time_reversal)
{
    const std::int32_t s = math3d::Determinant_3x3_I(rotation) * time_reversal;
    math3d::Mat3_I w{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) w[i][j] = s * rotation[i][j];
    return w;
}

math3d::Mat3_SP Real_Matrix(const math3d::Mat3_I& m)
{
    math3d::Mat3_SP r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = static_cast<float>(m[i][j]);
    return r;
}

// The order matters: the product acts on a vector as b first and then a.
math3d::Mat3_SP Times(const math3d::Mat3_SP& a, const math3d::Mat3_SP& b)
{
    math3d::Mat3_SP r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return r;
}

math3d::Vec3_SP Times(const math3d::Mat3_SP& m, const math3d::Vec3_SP& v)
{
    math3d::Vec3_SP r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

math3d::Vec3_SP Times(const math3d::Mat3_I& m, const math3d::Vec3_SP& v) { return Times(Real_Matrix(m), v); }

}  // namespace halvane::magnetic
