// Reading of Hermann-Mauguin symbols and the construction of their operators, by crystal system.
#include "halvane/symmetry/hm_interpreter.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/mathgen.h"
#include "halvane/base/strings.h"
#include "halvane/symmetry/centring.h"

namespace halvane::symmetry {

namespace {

using math3d::Mat3_I;
using math3d::Vec3_SP;

// Turns a Hermann-Mauguin symbol into explicit operators. Interpret_HM_Symbol splits the text into
// the shared Symbol_Directions, derives the crystal system, checks the characters and then passes
// a copy to a Builder, whose construction for that system fills ops with the identity first.
// Longer lists grow by composing a generator with operators already present, so the order of the
// entries matters while they are built. Translations may leave the unit cell on the way and are
// brought back by Reduce_Op_Translations, which also converts the centric flag.
struct Op {
    Mat3_I r{};
    Vec3_SP t{};
};

// a after b: rotation Ra Rb, translation Ra tb + ta.
Op Compose(const Op& a, const Op& b)
{
    Op c;
    for (std::size_t i = 0; i < 3; ++i) {
        float s = a.t[i];
        for (std::size_t k = 0; k < 3; ++k) {
            s += static_cast<float>(a.r[i][k]) * b.t[k];
            for (std::size_t j = 0; j < 3; ++j) c.r[i][j] += a.r[i][k] * b.r[k][j];
        }
        // The sum is not reduced modulo 1, so powers of a screw can exceed a whole cell: 43
        // applied three times gives 9/4.
        c.t[i] = s;
    }
    return c;
}

constexpr Mat3_I Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

Op Rot(Mat3_I r, Vec3_SP t = {0.0f, 0.0f, 0.0f}) { return Op{r, t}; }

// The 2-fold about axis i and the reflection perpendicular to it.
Mat3_I Twofold(std::size_t i)
{
    Mat3_I r{};
    for (std::size_t k = 0; k < 3; ++k) r[k][k] = k == i ? 1 : -1;
    return r;
}

Mat3_I Reflection(std::size_t i)
{
    Mat3_I r = Identity;
    r[i][i] = -1;
    return r;
}

bool Near(float a, float b) { return std::fabs(a - b) <= Eps_Symm; }

float Mod1(float x)
{
    const float r = x - std::floor(x);
    // Rounding can leave a remainder just under 1; within Eps_Symm it counts as 0. Negative input
    // is wrapped upwards: -0.25 gives 0.75.
    return Near(r, 1.0f) ? 0.0f : r;
}

constexpr std::string_view Lattice_Table = "PABCFIR";
constexpr int Lattice_Number_Of[7] = {1, 2, 3, 4, 7, 5, 6};

constexpr std::string_view Allowed = "123456ABCDMNP/- ";
constexpr std::string_view Rotation_Digits = "123456";
constexpr std::string_view Plane_Letters = "ABCDMN";

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// The construction state: the directions, the lattice letter, the centric flag and the list.
struct Builder {
    // Three directions of four characters, blank where empty; At and the functions built on it
    // count both from 1.
    std::array<std::array<char, 4>, 3> d{};
    int n_directions = 0;
    char letter = 'P';
    // 1 means no inversion, 0 an inversion at the origin. Reduce_Op_Translations turns these into
    // the kinds 1 and 2.
    int centric = 1;
    std::vector<Op> ops;

    char At(int dir, int pos) const { return d[static_cast<std::size_t>(dir - 1)][static_cast<std::size_t>(pos - 1)]; }
    bool Starts(int dir, char c) const { return At(dir, 1) == c; }
    bool Holds(int dir, char c) const
    {
        for (char x : d[static_cast<std::size_t>(dir - 1)])
            if (x == c) return true;
        return false;
    }
    bool Holds_Screw_21(int dir) const
    {
        // The digits must be neighbours, as in 21/C; p stops at 3 because p + 1 is read.
        for (int p = 1; p < 4; ++p)
            if (At(dir, p) == '2' && At(dir, p + 1) == '1') return true;
        return false;
    }

    // The glide and screw components of a direction (monoclinic and orthorhombic).
    Vec3_SP Intrinsic(int dir, bool with_d) const
    {
        Vec3_SP t{};
        const std::size_t axis = static_cast<std::size_t>(dir - 1);
        // Directions 1, 2, 3 belong to a, b, c. For 21/C in direction 2 the screw gives 1/2 along
        // b and the glide 1/2 along c, so t = (0,1/2,1/2).
        if (Holds_Screw_21(dir)) t[axis] = 0.5f;
        if (Holds(dir, 'A')) t[0] = 0.5f;
        if (Holds(dir, 'B')) t[1] = 0.5f;
        if (Holds(dir, 'C')) t[2] = 0.5f;
        if (Holds(dir, 'N'))
            for (std::size_t k = 0; k < 3; ++k)
                if (k != axis) t[k] = 0.5f;
        if (with_d && Holds(dir, 'D')) {
            // With an inversion the quarters lie in the plane, (0,1/4,1/4) for direction 1;
            // without one the axis gets a quarter too. centric must therefore be settled before
            // this call.
            for (std::size_t k = 0; k < 3; ++k)
                if (k != axis || centric == 1) t[k] = 0.25f;
        }
        return t;
    }

    void Monoclinic();
    void Orthorhombic();
    void Tetragonal();
    void Trigonal_Hexagonal(bool hexagonal);
    void Cubic();
};

void Builder::Monoclinic()
{
    int u = 0;
    // The unique axis is the last direction that does not start with 1; if all three do, u stays 0
    // and the second operator is another identity.
    if (!Starts(3, '1')) u = 3;
    else if (!Starts(2, '1')) u = 2;
    else if (!Starts(1, '1')) u = 1;
    Op second = Rot(Identity);
    if (u != 0) {
        const std::size_t axis = static_cast<std::size_t>(u - 1);
        // 2/M also starts with 2 and yields the 2-fold; its mirror then follows from the
        // inversion.
        second.r = Starts(u, '2') ? Twofold(axis) : Reflection(axis);
        for (int dir = 1; dir <= 3; ++dir) {
            const Vec3_SP t = Intrinsic(dir, false);
            for (std::size_t k = 0; k < 3; ++k)
                if (t[k] != 0.0f) second.t[k] = t[k];
        }
    }
    ops = {Rot(Identity), second};
}

void Builder::Orthorhombic()
{
    const bool any_twofold = Starts(1, '2') || Starts(2, '2') || Starts(3, '2');
    // Three planes such as M M M imply an inversion. The flag is set before Intrinsic reads it for
    // D glides, and the operators built are then the three 2-folds instead of the planes.
    if (!any_twofold) centric = 0;
    std::array<Op, 3> g;
    for (int dir = 1; dir <= 3; ++dir) {
        const std::size_t axis = static_cast<std::size_t>(dir - 1);
        g[axis].r = (!any_twofold || Starts(dir, '2')) ? Twofold(axis) : Reflection(axis);
        g[axis].t = Intrinsic(dir, true);
    }
    const bool has_d = Holds(1, 'D') || Holds(2, 'D') || Holds(3, 'D');
    if (!has_d && centric == 0) {
        const std::array<Vec3_SP, 3> t0 = {g[0].t, g[1].t, g[2].t};
        // The product of two of the 2-folds must be the third, so a translation along its own axis
        // is the sum of the other two there. N M A starts as (0,1/2,1/2), (0,0,0), (1/2,0,0) and
        // ends as (1/2,1/2,1/2), (0,1/2,0), (1/2,0,1/2).
        g[0].t[0] = Mod1(t0[1][0] + t0[2][0]);
        g[1].t[1] = Mod1(t0[0][1] + t0[2][1]);
        g[2].t[2] = Mod1(t0[0][2] + t0[1][2]);
        int with_m = 0;
        for (int dir = 1; dir <= 3; ++dir) with_m += Holds(dir, 'M') ? 1 : 0;
        Vec3_SP s{};
        bool move = false;
        // On a lattice with one centred face the origin moves if one or two directions have a
        // mirror and the direction normal to that face has none, as in C M C A.
        const auto face = [&](int normal_dir, Vec3_SP shift) {
            if ((with_m == 1 || with_m == 2) && !Holds(normal_dir, 'M')) {
                s = shift;
                move = true;
            }
        };
        switch (letter) {
            case 'A': face(1, {0.0f, 0.25f, 0.25f}); break;
            case 'B': face(2, {0.25f, 0.0f, 0.25f}); break;
            case 'C': face(3, {0.25f, 0.25f, 0.0f}); break;
            case 'I':
                if (with_m == 2) { s = {0.25f, 0.25f, 0.25f}; move = true; }
                break;
            case 'R':
                if (with_m == 1 || with_m == 2) { s = {0.25f, 0.25f, 0.25f}; move = true; }
                break;
            default: break;
        }
        if (move) {
            for (Op& op : g) {
                for (std::size_t i = 0; i < 3; ++i) {
                    float rs = 0.0f;
                    for (std::size_t j = 0; j < 3; ++j) rs += static_cast<float>(op.r[i][j]) * s[j];
                    // Shifting the origin by s adds s - Rs: with s = (1/4,1/4,0) the 2-fold along
                    // a gains (0,1/2,0) and the one along c gains (1/2,1/2,0).
                    op.t[i] += s[i] - rs;
                }
            }
        }
    } else if (!has_d && any_twofold && Starts(1, '2') && Starts(2, '2') && Starts(3, '2')) {
        std::vector<std::size_t> screws;
        for (int dir = 1; dir <= 3; ++dir)
            if (Holds_Screw_21(dir)) screws.push_back(static_cast<std::size_t>(dir - 1));
        if (screws.size() == 1) {
            const std::size_t a = screws[0];
            // The half along a single screw also goes to a second 2-fold, so that the product
            // closes. For 2 2 21, a = 2 and operator (2 + 2) % 3 = 1 becomes -x, y, -z+1/2.
            g[(a + 2) % 3].t[a] = 0.5f;
        } else if (screws.size() == 2) {
            // Both screws also get a half along the other one, so 21 21 2 gives x+1/2, -y+1/2, -z
            // and -x+1/2, y+1/2, -z.
            g[screws[0]].t[screws[1]] = 0.5f;
            g[screws[1]].t[screws[0]] = 0.5f;
        } else if (screws.size() == 3) {
            // Added to the screw halves already in place, this gives (1/2,1/2,0), (0,1/2,1/2) and
            // (1/2,0,1/2).
            g[0].t[1] = 0.5f;
            g[1].t[2] = 0.5f;
            g[2].t[0] = 0.5f;
        }
    } else if (!has_d) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // For mixes such as M M 2, the three translations must add to 0 or 1 along an axis for
            // the operators to close; a sum left at an odd half is repaired below.
            const float sum = g[0].t[axis] + g[1].t[axis] + g[2].t[axis];
            if (Near(sum, 0.0f) || Near(sum, 1.0f)) continue;
            if ((Starts(1, 'M') && Starts(2, 'N')) || (Starts(2, 'M') && Starts(3, 'N')) ||
                (Starts(3, 'M') && Starts(1, 'N'))) {
                static constexpr std::size_t Fixed_Operator[3] = {2, 0, 1};
                // M N 21 has an odd half along a; it goes to operator 2, giving -x+1/2, -y, z+1/2.
                g[Fixed_Operator[axis]].t[axis] = 0.5f;
            } else {
                std::size_t r = 3;
                for (std::size_t k : {2u, 1u, 0u}) {
                    if (math3d::Determinant_3x3_I(g[k].r) == 1) {
                        r = k;
                        break;
                    }
                }
                // The rotation r stays as it is and both planes end with a half. In N A 21 this
                // turns (0,1/2,1/2) and (1/2,0,0) into (1/2,1/2,1/2) and (1/2,1/2,0).
                for (std::size_t k = 0; k < 3; ++k)
                    if (k != r && !Near(g[k].t[axis], 0.5f)) g[k].t[axis] = 0.5f;
            }
        }
    }
    ops = {Rot(Identity), g[0], g[1], g[2]};
}

void Builder::Tetragonal()
{
    // The first direction is read by position: in 4/N the plane is c3, in 42/N it is c4. It must
    // therefore arrive here unshortened.
    const char c2 = At(1, 2), c3 = At(1, 3), c4 = At(1, 4);
    const bool three = n_directions == 3;
    Op g = Rot({{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}});
    if (Starts(1, '-')) {
        g = Rot({{{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}}});
    } else {
        // 41, 42 and 43 rise by 1/4, 1/2 and 3/4; a slash or blank in c2 leaves 0.
        if (c2 == '1') g.t[2] = 0.25f;
        if (c2 == '2') g.t[2] = 0.5f;
        if (c2 == '3') g.t[2] = 0.75f;
        if (c3 == 'N') {
            g.t[0] = 0.5f;
        } else if (c4 == 'N') {
            if (three) g.t[0] = 0.5f;
            if (n_directions <= 1) g.t[1] = 0.5f;
        }
        // On a body-centred lattice 41 without inversion gives -y, x+1/2, z+1/4. With one, which
        // of the two sets of quarters applies depends on whether further directions follow.
        if (c2 == '1' && letter == 'I') {
            if (centric == 1) {
                g.t[1] = 0.5f;
            } else if (n_directions <= 1) {
                g.t[0] = 0.75f;
                g.t[1] = 0.25f;
            } else {
                g.t[0] = 0.25f;
                g.t[1] = 0.75f;
            }
        } else if (At(2, 2) == '1' || (c4 != 'N' && Starts(2, 'N') && Starts(3, 'M'))) {
            // For 4 21 2 and 42 N M the 4-fold axis lies off the origin: x, y go to -y+1/2, x+1/2.
            g.t[0] = 0.5f;
            g.t[1] = 0.5f;
        }
    }
    ops = {Rot(Identity)};
    // The powers come in the order 1, g, g squared, g cubed; the second half of the list is built
    // from these entries 0 to 3.
    for (int k = 1; k < 4; ++k) ops.push_back(Compose(g, ops.back()));
    if (!three) return;

    Op h;
    const auto first_char_rules = [this, &h] {
        if (Starts(2, 'C')) h.t[2] = 0.5f;
        if (Starts(2, 'B')) h.t = {0.5f, 0.5f, h.t[2]};
        if (Starts(2, 'N')) h.t = {0.5f, 0.5f, 0.5f};
    };
    if (centric == 1) {
        if (Starts(2, '2') && Starts(3, '2')) {
            h = Rot({{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}});
            if (At(2, 2) == ' ' && letter != 'I') {
                // The 2-fold y, x, -z gets the complement of the screw: 3/4 for 41 2 2 and 1/4 for
                // 43 2 2.
                if (c2 == '1') h.t[2] = 0.75f;
                if (c2 == '2') h.t[2] = 0.5f;
                if (c2 == '3') h.t[2] = 0.25f;
            }
        } else if (Starts(2, '2')) {
            h = Rot({{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}});
            if (Starts(3, 'C')) h.t[2] = 0.5f;
            if (Starts(3, 'D')) {
                h.t[2] = 0.25f;
                h.t[1] = 0.5f;
            }
            if (At(2, 2) == '1') {
                h.t[0] = 0.5f;
                h.t[1] = 0.5f;
            }
        } else {
            h = Rot({{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
            first_char_rules();
        }
    } else {
        h = Rot({{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
        first_char_rules();
        // An N plane across the 4-fold axis adds a half along a. For 4/N N C the N rule has
        // already set 1/2 there, and Mod1 brings the sum back to 0.
        if (c3 == 'N' || c4 == 'N') h.t[0] = Mod1(h.t[0] + 0.5f);
    }
    for (int k = 0; k < 4; ++k) ops.push_back(Compose(h, ops[static_cast<std::size_t>(k)]));
}

void Builder::Trigonal_Hexagonal(bool hexagonal)
{
    const char c2 = At(1, 2);
    const bool digit2 = c2 >= '1' && c2 <= '9';
    float screw = 0.0f;
    const Op three_fold = Rot({{{0, -1, 0}, {1, -1, 0}, {0, 0, 1}}});
    ops = {Rot(Identity)};
    if (!hexagonal) {
        Op g = three_fold;
        // 31 gives 1/3 and 32 gives 2/3. In -3 the second character is the 3 itself, which the
        // bound keeps from counting as a screw.
        if (digit2 && c2 < '3') screw = static_cast<float>(c2 - '0') / 3.0f;
        g.t[2] = screw;
        for (int k = 1; k < 3; ++k) ops.push_back(Compose(g, ops.back()));
    } else if (Starts(1, '-')) {
        for (int k = 1; k < 3; ++k) ops.push_back(Compose(three_fold, ops.back()));
        // -6 is built as a 3-fold axis with a mirror across it, and C in either later direction
        // moves that mirror: z becomes -z+1/2.
        Op m = Rot(Reflection(2));
        if (Starts(2, 'C') || Starts(3, 'C')) m.t[2] = 0.5f;
        for (int k = 0; k < 3; ++k) ops.push_back(Compose(m, ops[static_cast<std::size_t>(k)]));
    } else {
        Op g = Rot({{{1, -1, 0}, {1, 0, 0}, {0, 0, 1}}});
        // 63 gives 3/6 = 1/2; in 6/M the slash is no digit and the screw stays 0.
        if (digit2 && c2 < '6') screw = static_cast<float>(c2 - '0') / 6.0f;
        g.t[2] = screw;
        for (int k = 1; k < 6; ++k) ops.push_back(Compose(g, ops.back()));
    }
    if (n_directions < 2) return;

    // A 1 in the second direction, as in 3 1 2, hands the choice of the second generator to the
    // third direction, which has its own pair of matrices.
    const bool from_third = Starts(2, '1');
    const int dir = from_third ? 3 : 2;
    Op h;
    if (!from_third) {
        h = Starts(2, '2') ? Rot({{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}) : Rot({{{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}}});
    } else {
        h = Starts(3, '2') ? Rot({{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}) : Rot({{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}});
    }
    if (Starts(dir, 'C')) h.t[2] = 0.5f;
    // The 2-fold is raised by twice the screw: 1/3 for 61 2 2, and for 32 1 2 it is 4/3, wrapped
    // to 1/3. In trigonal symbols with the 2 in the second direction it is not raised.
    if (Starts(dir, '2') && (from_third || hexagonal)) h.t[2] = Mod1(h.t[2] + 2.0f * screw);
    // The length is fixed before the loop because ops grows inside it.
    const std::size_t base = ops.size();
    for (std::size_t k = 0; k < base; ++k) ops.push_back(Compose(h, ops[k]));
}

void Builder::Cubic()
{
    const char c2 = At(1, 2);
    std::array<Op, 3> two = {Rot(Twofold(0)), Rot(Twofold(1)), Rot(Twofold(2))};
    // N gives halves and D quarters in the two components across an axis: N -3 has -x+1/2, -y+1/2,
    // z.
    const float along = Starts(1, 'N') ? 0.5f : (Starts(1, 'D') ? 0.25f : 0.0f);
    for (std::size_t a = 0; a < 3; ++a)
        for (std::size_t k = 0; k < 3; ++k)
            if (k != a) two[a].t[k] = along;
    if (letter != 'F' && (Starts(1, 'A') || Starts(3, 'D') || c2 == '1' || c2 == '3')) {
        // Replaces the values above with the 2-folds that 21 21 21 has, here for 21 3 as well as
        // for A, 41, 43 and a D in the third direction. F lattices keep the values above.
        two[0].t = {0.5f, 0.5f, 0.0f};
        two[1].t = {0.0f, 0.5f, 0.5f};
        two[2].t = {0.5f, 0.0f, 0.5f};
    }
    const std::array<Op, 4> first = {Rot(Identity), two[0], two[1], two[2]};
    const Op three = Rot({{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}});
    const Op three_squared = Compose(three, three);
    ops.assign(first.begin(), first.end());
    // The list is the four operators, then the diagonal 3-fold times them, then its square times
    // them: 12 entries.
    for (const Op& o : first) ops.push_back(Compose(three, o));
    for (const Op& o : first) ops.push_back(Compose(three_squared, o));
    if (n_directions < 3) return;

    Op h = Starts(3, '2') ? Rot({{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}) : Rot({{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}});
    if (Starts(3, 'C')) h.t = {0.0f, 0.0f, 0.5f};
    if (Starts(3, 'N') || c2 == '2') h.t = {0.5f, 0.5f, 0.5f};
    // Later lines overrule earlier ones, so the special cases must stay last: 41 first gets
    // (1/4,1/4,1/4), then (3/4,1/4,1/4) on P or (1/4,3/4,3/4) on I, while F keeps the quarters.
    if (Starts(3, 'D') || c2 == '1' || c2 == '3') {
        h.t = {0.25f, 0.25f, 0.25f};
        if (letter == 'P' && c2 == '1') h.t = {0.75f, 0.25f, 0.25f};
        if (letter == 'P' && c2 == '3') h.t = {0.25f, 0.75f, 0.75f};
        if (letter == 'I' && c2 == '1') h.t = {0.25f, 0.75f, 0.75f};
    }
    // Doubles the list to 24, the longest that these constructions make and the size the caller's
    // arrays are tested for.
    for (std::size_t k = 0; k < 12; ++k) ops.push_back(Compose(h, ops[k]));
}

// A full symbol's direction "2/m", "21/c", "4/m" read as its plane letter.
void To_Short_Form(std::array<char, 4>& dir)
{
    std::size_t slash = 4;
    for (std::size_t p = 0; p < 4; ++p)
        if (dir[p] == '/') {
            slash = p;
            break;
        }
    // 4 means that no slash was found, and the direction is kept whole. Otherwise 21/C becomes C
    // and three blanks.
    if (slash == 4) return;
    std::array<char, 4> shorter{' ', ' ', ' ', ' '};
    for (std::size_t p = slash + 1, q = 0; p < 4; ++p, ++q) shorter[q] = dir[p];
    dir = shorter;
}

}  // namespace

void Reduce_Op_Translations(int n, int centric, std::span<math3d::Vec3_SP> translations, int* centring_kind)
{
    // On this error neither the translations nor centring_kind are touched.
    if (n > static_cast<int>(translations.size())) {
        return Set_Symmetry_Error(" Reduce_Op_Translations: more operators requested than given");
    }
    for (int k = 0; k < n; ++k) {
        auto& t = translations[static_cast<std::size_t>(k)];
        t = mathgen::Reduce_Into_Unit_Cell(t);
    }
    if (centring_kind) *centring_kind = 2 - centric;
}

void Interpret_HM_Symbol(int& system, int& centring_kind, int& lattice, int& n_ops,
                         std::span<math3d::Mat3_I> rotations, std::span<math3d::Vec3_SP> translations,
                         text::Fixed_Text<2>& lattice_symbol, std::string_view symbol)
{
    constexpr std::size_t Listed = 24;
    // Tested before any output is written, so this return changes nothing but the error state.
    if (rotations.size() < Listed || translations.size() < Listed) {
        Clear_Symmetry_Error();
        return Set_Symmetry_Error(" Interpret_HM_Symbol: the operator arrays hold fewer than 24 operators");
    }
    for (std::size_t k = 0; k < Listed; ++k) {
        translations[k] = {0.0f, 0.0f, 0.0f};
        rotations[k] = {};
    }
    // Until the last step the operator output is the identity alone, so a refused symbol returns
    // n_ops = 1. centring_kind is not set before the end.
    rotations[0] = Identity;
    n_ops = 1;
    lattice = 0;
    Builder b;
    for (auto& dir : Symbol_Directions) dir = {' ', ' ', ' ', ' '};
    Clear_Symmetry_Error();

    std::string buffer = text::Adjust_Left(text::Pad(symbol, 20));
    strings::U_Case_In_Place(buffer);
    const std::size_t length = text::Len_Trim(buffer);

    int dir = -1;  // -1: no lattice letter yet
    int pos = 0;
    bool in_word = false;
    char letter = ' ';
    for (std::size_t i = 0; i < length; ++i) {
        const char c = buffer[i];
        if (c == ' ') {
            in_word = false;
            pos = 0;
            continue;
        }
        if (dir < 0) {
            const std::size_t k = Lattice_Table.find(c);
            if (k == std::string_view::npos) {
                return Set_Symmetry_Error(" Wrong space-group symbol: " + text::Pad(symbol, 20));
            }
            lattice = Lattice_Number_Of[k];
            letter = c;
            dir = 0;
            continue;
        }
        // A blank starts a new direction, so P 42/M N M fills 42/M, N and M. In PNMA the letters
        // N, M and A share one direction, and the plane check below refuses it.
        if (!in_word && dir < 3) ++dir;
        if (pos < 4) ++pos;
        Symbol_Directions[static_cast<std::size_t>(dir - 1)][static_cast<std::size_t>(pos - 1)] = c;
        if (c == '/') b.centric = 0;
        in_word = true;
    }
    const int n_directions = dir < 0 ? 0 : dir;
    const auto at = [](int direction, int position) {
        return Symbol_Directions[static_cast<std::size_t>(direction - 1)][static_cast<std::size_t>(position - 1)];
    };

    // Crystal system. A full cubic symbol (first direction "4/m", "41/d" ...) is cubic too: the
    // threefold axis of the second direction is looked for before the first direction.
    system = 0;
    const auto set_system = [&](int number, char family, bool hexagonal_p = false) {
        system = number;
        lattice_symbol[0] = family;
        lattice_symbol[1] = hexagonal_p ? 'P' : letter;
    };
    for (int p = 1; p <= 4 && system == 0; ++p)
        if (at(2, p) == '3') set_system(7, 'c');
    for (int p = 1; p <= 4 && system == 0; ++p) {
        if (at(1, p) == '3') set_system(5, 'h');
        else if (at(1, p) == '6') set_system(6, 'h', true);
        else if (at(1, p) == '4') set_system(4, 't');
    }
    if (system == 0) {
        if (n_directions <= 1) {
            if (at(1, 1) == '1' || at(1, 1) == '-') {
                set_system(1, 'a');
            } else {
                set_system(2, 'm');
                // A single direction is taken along b. The copy must come before direction 1 is
                // overwritten.
                Symbol_Directions[1] = Symbol_Directions[0];
                Symbol_Directions[0] = {'1', ' ', ' ', ' '};
                Symbol_Directions[2] = {'1', ' ', ' ', ' '};
            }
        } else if (at(1, 1) == '1' || at(2, 1) == '1') {
            set_system(2, 'm');
        } else {
            set_system(3, 'o');
        }
    }

    // Checks, in order; the first failure ends the routine.
    for (int i = 1; i <= 3; ++i) {
        // system and lattice_symbol are already set when one of these checks fails; the lattice
        // itself is not yet.
        for (int p = 1; p <= 4; ++p) {
            const char c = at(i, p);
            if (!In(Allowed, c)) return Set_Symmetry_Error(std::string(" The symbol: ") + c + " is not allowed");
            if (p == 1 && c == '5') return Set_Symmetry_Error(" The fivefold axis is not allowed");
        }
    }
    for (int i = 1; i <= 3; ++i) {
        for (int p = 1; p <= 3; ++p) {
            const char c = at(i, p);
            if (c == ' ') continue;
            for (int q = p + 1; q <= 4; ++q) {
                if (at(i, q) == c) {
                    return Set_Symmetry_Error(std::string(" The symbol: ") + c +
                                              " has been repeated within the same symmetry direction");
                }
            }
            const char next = at(i, p + 1);
            if (In(Rotation_Digits, c) && next != ' ' && In(Plane_Letters, next)) {
                return Set_Symmetry_Error(std::string(" A rotation axis cannot be immediately followed by a plane") +
                                          '\r' + " within the same symmetry direction");
            }
            if (In(Plane_Letters, c) && next != ' ' && In(Rotation_Digits, next)) {
                return Set_Symmetry_Error(
                    std::string(" A mirror plane cannot be immediately followed by a rotation axis") + '\r' +
                    " within the same symmetry direction");
            }
        }
    }
    for (int i = 1; i <= 3; ++i) {
        int planes = 0;
        for (int p = 1; p <= 4; ++p) planes += (at(i, p) != ' ' && In(Plane_Letters, at(i, p))) ? 1 : 0;
        if (planes > 1) return Set_Symmetry_Error(" There is more than one plane within the same symmetry direction");
    }
    for (int i = 1; i <= 3; ++i) {
        int digits = 0;
        for (int p = 1; p <= 4; ++p) digits += (at(i, p) != ' ' && In(Rotation_Digits, at(i, p))) ? 1 : 0;
        // Screw digits must not rise: 63 passes, 36 is refused.
        if (digits >= 2 && at(i, 1) < at(i, 2)) {
            return Set_Symmetry_Error(std::string(" Screw axis: ") + at(i, 1) + " " + at(i, 2) + " not allowed");
        }
    }

    // A blank symbol has no letter: it is read as primitive.
    Set_Lattice_From_Symbol(letter == ' ' ? std::string("P") : std::string(1, letter));

    // The Builder works on a copy, so shortening its directions leaves Symbol_Directions
    // unshortened.
    b.d = Symbol_Directions;
    b.n_directions = n_directions;
    b.letter = letter;
    if (system >= 4) {
        // The constructions below read short symbols; a full symbol's "2/m", "21/c" become "m", "c".
        To_Short_Form(b.d[1]);
        To_Short_Form(b.d[2]);
        // Cubic reads the plane from the first character, so 41/A becomes A. For the other systems
        // the first direction stays whole, since screw and plane are both read from it.
        if (system == 7) To_Short_Form(b.d[0]);
    }
    switch (system) {
        case 1:
            if (b.Starts(1, '-')) b.centric = 0;
            b.ops = {Rot(Identity)};
            break;
        case 2: b.Monoclinic(); break;
        case 3: b.Orthorhombic(); break;
        case 4: b.Tetragonal(); break;
        case 5: b.Trigonal_Hexagonal(false); break;
        case 6: b.Trigonal_Hexagonal(true); break;
        default:
            // A first direction that starts with a plane, as in M -3 M, implies an inversion; 2 3,
            // 4 3 2 and -4 3 M do not.
            if (!b.Starts(1, '2') && !b.Starts(1, '4') && !b.Starts(1, '-')) b.centric = 0;
            b.Cubic();
            break;
    }
    // -3 contains the inversion: the list leaves out the inverted half and the flag stands for it.
    if (system == 5 && b.Starts(1, '-')) b.centric = 0;

    n_ops = static_cast<int>(b.ops.size());
    for (std::size_t k = 0; k < b.ops.size(); ++k) {
        rotations[k] = b.ops[k].r;
        translations[k] = b.ops[k].t;
    }
    Reduce_Op_Translations(n_ops, b.centric, translations, &centring_kind);
}

}  // namespace halvane::symmetry
