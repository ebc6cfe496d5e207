// Local frame of a multipole atom from four atoms of its phase.
#include "refinement/engine/setup/frame_from_atoms.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/vector3d.h"
#include "halvane/base/words.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace math3d = halvane::math3d;
namespace text = halvane::text;
using namespace setup_lines;

namespace {

using Vec = math3d::Vec3_SP;

// Builds the rotation matrix of a local atomic frame from an input line with two axis numbers and
// four atom labels. Rotation_From_Atoms looks up the atoms with Position, which returns nothing
// for an unknown label, and turns the differences between the first and second pair into Cartesian
// vectors. Cross products then give three perpendicular unit vectors, stored as columns of the
// matrix. Whatever cannot be used ends in Unusable, which writes a warning while the matrix stays
// the unit matrix.
std::optional<Vec> Position(Integer first, Integer n, const std::string& label)
{
    const Job_Model& m = Job();
    const Integer nat = m.Phases.Nat(n);
    for (Integer a = first + 1; a <= first + nat && a <= NATS; ++a)
        if (text::Equal(m.Atoms.Atom(a).value, label))
            return Vec{m.Atoms.Atom_Par(a, 1), m.Atoms.Atom_Par(a, 2), m.Atoms.Atom_Par(a, 3)};
    return std::nullopt;
}

// Applies to differences of positions: the matrix has no shift, so the cell origin plays no part.
Vec Cartesian(const math3d::Mat3_SP& M, const Vec& d)
{
    Vec v{};
    for (int i = 0; i < 3; ++i) v[i] = M[i][0] * d[0] + M[i][1] * d[1] + M[i][2] * d[2];
    return v;
}

float Length(const Vec& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

bool Integer_Word(const std::string& w, Integer& v) { return halvane::reading::Number_Problem(w, v).empty(); }

// Returns false in every case, so that a caller can warn and fail in a single return statement.
bool Unusable(std::string_view line)
{
    Write(Listing_Unit, "(/,a)",
          {"  => WARNING! The given atom information cannot be used for calculating the rotation matrix"});
    Write(Listing_Unit, "(a,/)",
          {"     The input line is:" + std::string(text::Trimmed(line)) +
           " -> The rotation matrix is fixed to be the unit matrix"});
    return false;
}

}  // namespace

bool Rotation_From_Atoms(Integer first, Integer n, std::string_view line, Frame_Matrix& R)
{
    // Set before the first check, so each early return leaves a valid matrix behind.
    R = {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    std::vector<std::string> words(6, std::string(6, ' '));
    int count = 0;
    halvane::strings::Split_Words(line, words, count);
    Integer a = 0, b = 0;
    if (count < 6 || !Integer_Word(words[0], a) || !Integer_Word(words[1], b)) return Unusable(line);
    // The two axes must differ, otherwise the third axis number below would be wrong and one
    // column would overwrite another.
    if (a < 1 || a > 3 || b < 1 || b > 3 || a == b) return Unusable(line);
    std::array<Vec, 4> P{};
    for (int k = 0; k < 4; ++k) {
        // Words 3 to 6 are the labels; the first two define the main direction, the last two the
        // second.
        const auto p = Position(first, n, words[static_cast<std::size_t>(k + 2)]);
        if (!p) return Unusable(line);
        P[static_cast<std::size_t>(k)] = *p;
    }
    const auto& M = Job().Phases.Phase_Cell(n).Cr_Orth_cel;
    Vec u = Cartesian(M, {P[1][0] - P[0][0], P[1][1] - P[0][1], P[1][2] - P[0][2]});
    const Vec w = Cartesian(M, {P[3][0] - P[2][0], P[3][1] - P[2][1], P[3][2] - P[2][2]});
    const float lu = Length(u);
    // Fails when the first two atoms coincide, and for NaN as well because the test is negated.
    if (!(lu >= 1.0e-7f)) return Unusable(line);
    for (float& x : u) x /= lu;
    Vec t = math3d::Cross_Product_SP(u, w);
    const float lt = Length(t);
    // Fails when the two directions are parallel or the second has no length, since they then span
    // no plane.
    if (!(lt >= 1.0e-7f)) return Unusable(line);
    for (float& x : t) x /= lt;
    // s is the direction of the part of w perpendicular to u: u = (1,0,0) and w = (1,1,0) give t =
    // (0,0,1) and s = (0,1,0).
    const Vec s = math3d::Cross_Product_SP(t, u);
    // The axis numbers 1, 2 and 3 add up to 6, so a = 3 and b = 1 leave c = 2.
    const Integer c = 6 - a - b;
    for (int i = 0; i < 3; ++i) {
        R[static_cast<std::size_t>(i)][static_cast<std::size_t>(a - 1)] = u[i];
        R[static_cast<std::size_t>(i)][static_cast<std::size_t>(b - 1)] = s[i];
        R[static_cast<std::size_t>(i)][static_cast<std::size_t>(c - 1)] = t[i];
    }
    return true;
}

}  // namespace bremtok::engine
