// Absence, equivalence, multiplicity and equivalent lists of reflections; images, s and unit vectors.
#include "halvane/crystal/reflection_tests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "halvane/base/tolerance.h"

namespace halvane::reflections {

namespace {

// Operators of a record addressed by a count: the count cut to what the list holds.
template <class Ops>
int Held(int count, const Ops& ops)
{
    // A count of zero or less gives 0 without an error. A count of 8 with 4 operators held sets
    // the error and gives 4, so callers go on with what is there and do not read past the list.
    if (count <= 0) return 0;
    if (static_cast<std::size_t>(count) > ops.size()) {
        Set_Error(Reflection_Error, Reflection_Error_Message,
                  " The symmetry record holds fewer operators than its counts");
        return static_cast<int>(ops.size());
    }
    return count;
}

// The reduced operators, with the inverted ones of a centrosymmetric group (never beyond the
// full list: a fixed operator list already carries its inversion).
int Reduced_With_Inversion(const Space_Group_Type& spg)
{
    // This relies on the inverted operators following directly after the reduced ones. With 4
    // reduced operators and multiplicity 8 the result is 8; where the list already counts 8
    // reduced out of 8, doubling to 16 is cut back to 8.
    int n = spg.Num_Reduced_Ops;
    if (Is_Centrosymmetric(spg)) n = std::min(2 * n, std::max(spg.Multiplicity, n));
    return Held(n, spg.Ops);
}

// The tolerance is needed because fractions such as 1/3 are inexact in single precision, so three
// times the stored value may miss 1 slightly.
bool Is_Integral(float x) { return std::fabs(x - static_cast<float>(mathgen::Nint(x))) <= Hkl_Eps; }

// The result h.t is in whole turns, not degrees or radians; an integer means no phase shift.
float Phase_Of(const Vec3_I& h, const Vec3_SP& t)
{
    return static_cast<float>(h[0]) * t[0] + static_cast<float>(h[1]) * t[1] + static_cast<float>(h[2]) * t[2];
}

float Phase_Of(const Vec3_SP& h, const Vec3_SP& t) { return h[0] * t[0] + h[1] * t[1] + h[2] * t[2]; }

// Wrapping arithmetic: indices read from outside may reach the ends of int, where the plain
// negation and products are undefined; within range the values are the same.
inline int Wrap(unsigned v) { return static_cast<int>(v); }
inline unsigned U(int v) { return static_cast<unsigned>(v); }

// The most negative int has no positive counterpart and comes back as itself.
Vec3_I Negated(const Vec3_I& h) { return {Wrap(0u - U(h[0])), Wrap(0u - U(h[1])), Wrap(0u - U(h[2]))}; }
Vec3_SP Negated(const Vec3_SP& h) { return {-h[0], -h[1], -h[2]}; }

// Component by component: the library's array comparison goes through memcmp, which costs more
// than the three integer tests in these hot loops.
inline bool Same(const Vec3_I& a, const Vec3_I& b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
// Real indices are compared within Hkl_Eps, so the shared templates treat nearly equal images as
// one.
bool Same(const Vec3_SP& a, const Vec3_SP& b) { return Is_Equal_Hkl_R(a, b); }

inline Vec3_I Image(const Vec3_I& h, const Mat3_I& r)
{
    // The indices multiply the matrix from the left as a row, so each result sums down a column.
    // For rows (0,-1,0), (1,0,0), (0,0,1) the reflection (1,2,3) goes to (2,-1,3); using rows
    // instead would apply the transposed matrix.
    const auto col = [&](int j) {
        return Wrap(U(h[0]) * U(r[0][j]) + U(h[1]) * U(r[1][j]) + U(h[2]) * U(r[2][j]));
    };
    return {col(0), col(1), col(2)};
}
Vec3_SP Image(const Vec3_SP& h, const Mat3_I& r) { return Transform_Hkl_R(h, r); }

// Distinct images of h under the first n operators; a crystallographic group has at most 48,
// so the work list lives on the stack unless a malformed record gives more.
template <class V>
struct Image_List {
    std::array<V, 48> fixed;  // only the first n are read
    std::vector<V> extra;
    int n = 0;

    // Elements from 48 on live in extra, so position 48 is extra[0]; the caller keeps i below n.
    const V& operator[](int i) const { return i < 48 ? fixed[i] : extra[i - 48]; }
    void push(const V& v)
    {
        if (n < 48) fixed[n] = v;
        else extra.push_back(v);
        ++n;
    }
    // With up_to_sign an image also counts as present when its negative is stored, so the list
    // keeps one member of each Friedel pair.
    bool holds(const V& v, bool up_to_sign) const
    {
        for (int i = 0; i < n; ++i) {
            const V& w = (*this)[i];
            if (Same(w, v) || (up_to_sign && Same(w, Negated(v)))) return true;
        }
        return false;
    }
};

// Counts the distinct images of h, one per pair when h and -h belong together, and then doubles.
// For the identity and three twofold axes with pairs, (1,2,3) has 4 images differing by more than
// sign and gives 8, while (0,0,2) keeps one and gives 2.
template <class V>
std::int32_t Multiplicity_Of(const V& h, const Space_Group_Type& spg, bool friedel)
{
    const bool pairs = friedel || Is_Centrosymmetric(spg);
    const int nred = Held(spg.Num_Reduced_Ops, spg.Ops);
    Image_List<V> list;
    list.push(h);
    // h itself stands for operator 0, which is taken to be the identity, so the loop starts at 1.
    for (int i = 1; i < nred; ++i) {
        const V g = Image(h, spg.Ops[i].Rot);
        if (!list.holds(g, pairs)) list.push(g);
    }
    return pairs ? 2 * list.n : list.n;
}

template <class V>
void Equivalents_Of(const V& h, const Space_Group_Type& spg, bool friedel, int& n, std::span<V> list)
{
    // Only twice the reduced count is cleared, the most that can be filled; elements of a longer
    // list beyond that are left untouched.
    const std::size_t clear = static_cast<std::size_t>(2 * std::max(spg.Num_Reduced_Ops, 1));
    std::fill(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(clear, list.size())), V{});
    n = 0;
    if (list.empty()) {
        Set_Error(Reflection_Error, Reflection_Error_Message, " The list of equivalent reflections is too short");
        return;
    }
    const bool pairs = friedel || Is_Centrosymmetric(spg);
    const int nred = Held(spg.Num_Reduced_Ops, spg.Ops);
    const int room = static_cast<int>(list.size());
    // With pairs on, an image whose negative is listed is held back here, because the second pass
    // adds the negatives itself.
    auto listed = [&](const V& g) {
        for (int j = 0; j < n; ++j)
            if (Same(list[j], g) || (pairs && Same(list[j], Negated(g)))) return true;
        return false;
    };
    bool short_list = false;
    list[0] = h;
    n = 1;
    for (int i = 1; i < nred; ++i) {
        const V g = Image(h, spg.Ops[i].Rot);
        if (listed(g)) continue;
        // The room is checked after the duplicate test, so a list that is exactly long enough is
        // not reported as short.
        if (n == room) {
            short_list = true;
            break;
        }
        list[n++] = g;
    }
    if (pairs) {
        // The count is frozen because n grows inside the loop. Element m + j becomes the mate of
        // element j, so 4 images fill positions 0 to 3 and their negatives 4 to 7.
        const int m = n;
        for (int j = 0; j < m; ++j) {
            if (n == room) {
                short_list = true;
                break;
            }
            list[n++] = Negated(list[j]);
        }
    }
    if (short_list)
        Set_Error(Reflection_Error, Reflection_Error_Message, " The list of equivalent reflections is too short");
}

// Only h1 is transformed. Centring operators repeat the same rotations, so the reduced set with
// its inversions is enough; in a centrosymmetric group -h1 is therefore found even when friedel is
// absent or false.
template <class V>
bool Equivalent(const V& h1, const V& h2, const Space_Group_Type& spg, std::optional<bool> friedel)
{
    const bool mates = friedel.value_or(false);
    const int n = Reduced_With_Inversion(spg);
    for (int i = 0; i < n; ++i) {
        const V g = Image(h1, spg.Ops[i].Rot);
        if (Same(g, h2) || (mates && Same(g, Negated(h2)))) return true;
    }
    return false;
}

// The phase is in degrees and ht in turns: phase 30 with ht 0.5 gives 30 - 180 + 3600 = 3450,
// which reduces to 210. The 3600 is there because fmod keeps the sign of its first argument; it
// absorbs shifts of up to ten turns below zero.
void Equivalent_Phase(long double phase, long double ht, float& phasep)
{
    phasep = static_cast<float>(std::fmod(phase - 360.0L * ht + 3600.0L, 360.0L));
}

Vec3_SP Unit_Vector(const Vec3_SP& h, const cells::Cell_Type& cell)
{
    Vec3_SP v{}, u{};
    // The reciprocal metric turns the indices into components along the direct cell axes, which
    // the second product takes to Cartesian axes.
    for (int i = 0; i < 3; ++i) v[i] = cell.GR[i][0] * h[0] + cell.GR[i][1] * h[1] + cell.GR[i][2] * h[2];
    for (int i = 0; i < 3; ++i)
        u[i] = cell.Cr_Orth_cel[i][0] * v[0] + cell.Cr_Orth_cel[i][1] * v[1] + cell.Cr_Orth_cel[i][2] * v[2];
    const float norm = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    // The reflection (0,0,0) has no direction; it yields the zero vector in place of a division by
    // zero.
    if (norm <= 0.0f) return Vec3_SP{};
    return {u[0] / norm, u[1] / norm, u[2] / norm};
}

Vec3_SP As_Real(const Vec3_I& h) { return {static_cast<float>(h[0]), static_cast<float>(h[1]), static_cast<float>(h[2])}; }

}  // namespace

// Values of Centring_Kind other than 0 and 2 count as acentric.
bool Is_Centrosymmetric(const Space_Group_Type& spg) { return spg.Centring_Kind == 0 || spg.Centring_Kind == 2; }

// An operator that leaves h unchanged while shifting its phase by a fraction of a turn forces the
// amplitude to zero. For a twofold screw axis along b with translation (0,1/2,0), (0,1,0) has
// phase 0.5 and is absent, while (0,2,0) has phase 1 and is allowed. The full multiplicity is
// scanned so that centring translations take part.
bool Is_Hkl_Absent_I(const Vec3_I& h, const Space_Group_Type& spg)
{
    const int n = Held(spg.Multiplicity, spg.Ops);
    for (int i = 0; i < n; ++i) {
        const Symmetry_Operator_Type& op = spg.Ops[i];
        if (Same(Image(h, op.Rot), h) && !Is_Integral(Phase_Of(h, op.Tr))) return true;
    }
    return false;
}

// Operators sharing a rotation are gathered, so the image of h is computed once per rotation. A
// group of 192 operators with four centring translations needs 48 images instead of 192. Both
// lists grow in step: translations[i] belongs to rotations[i].
Absence_Plan Make_Absence_Plan(const Space_Group_Type& spg)
{
    Absence_Plan plan;
    const int n = Held(spg.Multiplicity, spg.Ops);
    for (int i = 0; i < n; ++i) {
        const Symmetry_Operator_Type& op = spg.Ops[i];
        const auto at = std::find(plan.rotations.begin(), plan.rotations.end(), op.Rot);
        if (at == plan.rotations.end()) {
            plan.rotations.push_back(op.Rot);
            plan.translations.push_back({op.Tr});
        } else {
            plan.translations[static_cast<std::size_t>(at - plan.rotations.begin())].push_back(op.Tr);
        }
    }
    return plan;
}

// Absence needs just one offending operator, so regrouping them cannot change the answer given by
// Is_Hkl_Absent_I.
bool Is_Hkl_Absent_Grouped(const Vec3_I& h, const Absence_Plan& plan)
{
    for (std::size_t i = 0; i < plan.rotations.size(); ++i) {
        if (!Same(Image(h, plan.rotations[i]), h)) continue;
        for (const Vec3_SP& t : plan.translations[i])
            if (!Is_Integral(Phase_Of(h, t))) return true;
    }
    return false;
}

bool Is_Hkl_Absent_R(const Vec3_SP& h, const Space_Group_Type& spg)
{
    const int n = Held(spg.Multiplicity, spg.Ops);
    for (int i = 0; i < n; ++i) {
        const Symmetry_Operator_Type& op = spg.Ops[i];
        if (Is_Equal_Hkl_R(Transform_Hkl_R(h, op.Rot), h) && !Is_Integral(Phase_Of(h, op.Tr))) return true;
    }
    return false;
}

// Only Ops is consulted, not the magnetic matrices in MOps, so this decides the nuclear part
// alone.
bool Is_Hkl_Absent_MagGroup(const Vec3_I& h, const Magnetic_Space_Group_Type& mg)
{
    const int n = Held(mg.Multiplicity, mg.Ops);
    for (int i = 0; i < n; ++i) {
        const Symmetry_Operator_Type& op = mg.Ops[i];
        if (Same(Image(h, op.Rot), h) && !Is_Integral(Phase_Of(h, op.Tr))) return true;
    }
    return false;
}

// The first vector is taken as the null translation, so the loop begins at 1 and a count below 2
// excludes nothing. For the vector (1/2,1/2,1/2), (1,0,0) has phase 0.5 and is absent, while
// (1,1,0) has phase 1 and stays.
bool Is_Hkl_Lattice_Absent(const Vec3_I& h, std::span<const Vec3_SP> vectors, int n)
{
    if (n < 2) return false;
    if (static_cast<std::size_t>(n) > vectors.size()) {
        Set_Error(Reflection_Error, Reflection_Error_Message, " Fewer lattice vectors given than their count");
        n = static_cast<int>(vectors.size());
    }
    for (int i = 1; i < n; ++i)
        if (!Is_Integral(Phase_Of(h, vectors[i]))) return true;
    return false;
}

bool Is_Magnetic_Hkl_Absent(const Vec3_I& h, const Magnetic_Space_Group_Type& mg)
{
    switch (mg.Mag_Type) {
    case 1:
    case 3: {
        // Both lists are read at the same position, so the shorter one sets the limit.
        const int n = std::min(Held(mg.Num_Reduced_Ops, mg.Ops), Held(mg.Num_Reduced_Ops, mg.MOps));
        int sum = 0;
        for (int i = 0; i < n; ++i) {
            const Mat3_I& m = mg.MOps[i].Rot;
            // Only operators whose magnetic matrix leaves h unchanged contribute. Each adds its
            // trace times the rounded cosine of the phase: the identity adds 3, and a matrix of
            // trace -1 with zero translation brings the sum to 2, so the reflection is present.
            // Rounding keeps the sum an integer, which makes the comparison with 0 exact.
            if (Transform_Hkl_I(h, m) != h) continue;
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(Phase_Of(h, mg.Ops[i].Tr));
            sum += mathgen::Nint(std::cos(angle)) * (m[0][0] + m[1][1] + m[2][2]);
        }
        return sum == 0;
    }
    case 2:
        // This type has no magnetic reflections, so Generate_Mag_Hkl_Entries can give its entries
        // only kind 0.
        return true;
    case 4: {
        const int n = Held(mg.Num_Anti_Centring, mg.Anti_Centring_Vectors);
        for (int i = 0; i < n; ++i) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(Phase_Of(h, mg.Anti_Centring_Vectors[i]));
            // The magnetic part survives when an anti-centring vector shifts the phase by half a
            // turn. For (0,0,1/2) odd l gives a cosine of -1 and is present, while even l gives 1.
            // Without any such vector everything is absent.
            if (mathgen::Nint(std::cos(angle)) == -1) return false;
        }
        return true;
    }
    default:
        // An unknown type counts as not absent, so the reflection is kept.
        return false;
    }
}

bool Is_Equal_Hkl(const Vec3_I& h1, const Vec3_I& h2) { return h1 == h2; }

bool Is_Equal_Hkl_R(const Vec3_SP& h1, const Vec3_SP& h2)
{
    // The tolerance applies to each index separately, not to the length of the difference.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(h1[i] - h2[i]) > Hkl_Eps) return false;
    return true;
}

bool Is_Hkl_Equivalent_I(const Vec3_I& h1, const Vec3_I& h2, const Space_Group_Type& spg, std::optional<bool> friedel)
{
    return Equivalent(h1, h2, spg, friedel);
}

bool Is_Hkl_Equivalent_R(const Vec3_SP& h1, const Vec3_SP& h2, const Space_Group_Type& spg,
                         std::optional<bool> friedel)
{
    return Equivalent(h1, h2, spg, friedel);
}

bool Is_Hkl_Equivalent_MagGroup(const Vec3_I& h1, const Vec3_I& h2, const Magnetic_Space_Group_Type& mg)
{
    // Friedel mates match here without an option, and the reduced operators suffice because
    // centring leaves the rotations unchanged.
    const int n = Held(mg.Num_Reduced_Ops, mg.Ops);
    const Vec3_I minus = Negated(h2);
    for (int i = 0; i < n; ++i) {
        const Vec3_I g = Image(h1, mg.Ops[i].Rot);
        if (Same(g, h2) || Same(g, minus)) return true;
    }
    return false;
}

std::int32_t Get_Hkl_Multiplicity(const Vec3_I& h, const Space_Group_Type& spg, bool friedel)
{
    return Multiplicity_Of(h, spg, friedel);
}

std::int32_t Get_Hkl_Multiplicity_R(const Vec3_SP& h, const Space_Group_Type& spg, bool friedel)
{
    return Multiplicity_Of(h, spg, friedel);
}

std::int32_t Get_Mag_Hkl_Multiplicity(const Vec3_I& h, const Magnetic_Space_Group_Type& mg)
{
    const int nred = Held(mg.Num_Reduced_Ops, mg.Ops);
    Image_List<Vec3_I> list;
    list.push(h);
    for (int i = 1; i < nred; ++i) {
        const Vec3_I g = Image(h, mg.Ops[i].Rot);
        if (!list.holds(g, true)) list.push(g);
    }
    // Pairs are merged in the list whatever the group, so the doubling is unconditional and
    // Friedel mates are part of this multiplicity.
    return 2 * list.n;
}

void Get_Equiv_Hkl_I(const Vec3_I& h, const Space_Group_Type& spg, bool friedel, int& n, std::span<Vec3_I> list)
{
    Equivalents_Of(h, spg, friedel, n, list);
}

void Get_Equiv_Hkl_R(const Vec3_SP& h, const Space_Group_Type& spg, bool friedel, int& n, std::span<Vec3_SP> list)
{
    Equivalents_Of(h, spg, friedel, n, list);
}

Vec3_I Transform_Hkl_I(const Vec3_I& h, const Mat3_I& rot) { return Image(h, rot); }

Vec3_SP Transform_Hkl_R(const Vec3_SP& h, const Mat3_I& rot)
{
    Vec3_SP g{};
    for (int j = 0; j < 3; ++j)
        g[j] = h[0] * static_cast<float>(rot[0][j]) + h[1] * static_cast<float>(rot[1][j]) +
               h[2] * static_cast<float>(rot[2][j]);
    return g;
}

void Get_Hkl_Equivalent_Phase_I(const Vec3_I& h, float phase, const Symmetry_Operator_Type& op, Vec3_I& hp,
                                float& phasep)
{
    // The shift uses the original indices and is summed before hp is written, so hp may be the
    // same variable as h.
    long double ht = 0.0L;
    for (int i = 0; i < 3; ++i) ht += static_cast<long double>(h[i]) * static_cast<long double>(op.Tr[i]);
    hp = Transform_Hkl_I(h, op.Rot);
    Equivalent_Phase(phase, ht, phasep);
}

void Get_Hkl_Equivalent_Phase_R(const Vec3_SP& h, float phase, const Symmetry_Operator_Type& op, Vec3_SP& hp,
                                float& phasep)
{
    long double ht = 0.0L;
    for (int i = 0; i < 3; ++i) ht += static_cast<long double>(h[i]) * static_cast<long double>(op.Tr[i]);
    hp = Transform_Hkl_R(h, op.Rot);
    Equivalent_Phase(phase, ht, phasep);
}

float Get_Hkl_S_R(const Vec3_SP& h, const cells::Cell_Type& cell)
{
    const auto& g = cell.GR;
    // GR is taken as symmetric: each mixed term is read from above the diagonal and doubled. With
    // GR diagonal and 0.01 on it, as for a cubic cell of edge 10, (1,0,0) gives q = 0.01 and s =
    // 0.05, which is 1/(2d).
    const float q = h[0] * h[0] * g[0][0] + h[1] * h[1] * g[1][1] + h[2] * h[2] * g[2][2] +
                    2.0f * h[0] * h[1] * g[0][1] + 2.0f * h[0] * h[2] * g[0][2] + 2.0f * h[1] * h[2] * g[1][2];
    return 0.5f * std::sqrt(q);
}

float Get_Hkl_S_I(const Vec3_I& h, const cells::Cell_Type& cell) { return Get_Hkl_S_R(As_Real(h), cell); }

Vec3_SP Get_Hkl_Unit_Vector_I(const Vec3_I& h, const cells::Cell_Type& cell) { return Unit_Vector(As_Real(h), cell); }

Vec3_SP Get_Hkl_Unit_Vector_R(const Vec3_SP& h, const cells::Cell_Type& cell) { return Unit_Vector(h, cell); }

}  // namespace halvane::reflections
