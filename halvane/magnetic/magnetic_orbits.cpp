// Orbits, site stabilisers and the centring-translation test of magnetic groups.
#include "halvane/magnetic/magnetic_orbits.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/integer_arith.h"
#include "halvane/base/math_state.h"
#include "halvane/base/tolerance.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::magnetic {

namespace {

using math3d::Vec3_SP;

std::size_t Operator_Count(const Magnetic_Space_Group_Type& g)
{
    return std::min({static_cast<std::size_t>(std::max(g.Multiplicity, 0)), g.Ops.size(), g.MOps.size()});
}

Vec3_SP Minus(const Vec3_SP& a, const Vec3_SP& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Whether a component lies further than twice the tolerance from every integer, told without a
// rounding call (the part after the point and its distance to 1 are exact); false when unsure (a
// large or no finite value), which the full test then takes.
bool Far_From_Integer(float x)
{
    if (!(std::fabs(x) < 4194304.0f)) return false;
    const float part = std::fabs(x - static_cast<float>(static_cast<int>(x)));
    return std::min(part, 1.0f - part) > 2.0f * mathgen::Math_Eps;
}

// mathgen::Is_Integer_Vector(v), its full test made only for a vector no component rules out.
bool Integer_Vector(const Vec3_SP& v)
{
    return !Far_From_Integer(v[0]) && !Far_From_Integer(v[1]) && !Far_From_Integer(v[2]) && mathgen::Is_Integer_Vector(v);
}

// The image of the position under operator k, reduced, and whether it is a new member.
bool New_Member(const Vec3_SP& y, const std::vector<Vec3_SP>& orbit, int count)
{
    for (int j = 0; j < count; ++j)
        if (symmetry::Is_Lattice_Vector(Minus(orbit[static_cast<std::size_t>(j)], y), "P")) return false;
    return true;
}

void Orbit(const Vec3_SP& position, const Vec3_SP* moment, const Magnetic_Space_Group_Type& g, int& count,
           std::vector<Vec3_SP>& orbit, std::vector<Vec3_SP>* moments, std::vector<int>* operators)
{
    const std::size_t n = Operator_Count(g);
    const std::size_t size = std::max<std::size_t>(n, 1);
    orbit.assign(size, Vec3_SP{});
    if (moments) moments->assign(size, Vec3_SP{});
    if (operators) operators->assign(size, 0);
    count = 1;
    orbit[0] = position;
    if (moments) (*moments)[0] = *moment;
    if (operators) (*operators)[0] = 1;
    for (std::size_t k = 1; k < n; ++k) {
        const Vec3_SP y = mathgen::Reduce_Into_Unit_Cell(symmetry::Apply_Symmetry_Operator(g.Ops[k], position));
        if (!New_Member(y, orbit, count)) continue;
        const std::size_t c = static_cast<std::size_t>(count++);
        orbit[c] = y;
        if (moments) {
            const auto& R = g.MOps[k].Rot;
            for (int i = 0; i < 3; ++i)
                (*moments)[c][i] = static_cast<float>(R[i][0]) * (*moment)[0] + static_cast<float>(R[i][1]) * (*moment)[1] +
                                   static_cast<float>(R[i][2]) * (*moment)[2];
        }
        if (operators) (*operators)[c] = static_cast<int>(k + 1);
    }
}

}  // namespace

bool Is_Centring_Translation(const Vec3_SP& v, std::span<const Vec3_SP> translations, int n, int& index)
{
    index = 0;
    // A group's checks ask this of thousands of sums: most candidates fail on a component, told
    // at once; the full test, with its tolerance, is made for the others.
    if (Integer_Vector(v)) return true;
    const std::size_t m = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), translations.size());
    for (std::size_t i = 0; i < m; ++i)
        if (Integer_Vector(Minus(translations[i], v))) {
            index = static_cast<int>(i + 1);
            return true;
        }
    return false;
}

void Get_Magnetic_Point_Orbit(const Vec3_SP& position, const Magnetic_Space_Group_Type& g, int& count,
                              std::vector<Vec3_SP>& orbit, std::vector<int>* operators)
{
    Orbit(position, nullptr, g, count, orbit, nullptr, operators);
}

void Get_Moment_Orbit(const Vec3_SP& position, const Vec3_SP& moment, const Magnetic_Space_Group_Type& g, int& count,
                      std::vector<Vec3_SP>& orbit, std::vector<Vec3_SP>& moments, std::vector<int>* operators)
{
    Orbit(position, &moment, g, count, orbit, &moments, operators);
}

void Get_Magnetic_Site_Stabilizer(const Vec3_SP& position, const Magnetic_Space_Group_Type& g, int& count,
                                  std::vector<int>& operators, std::vector<Vec3_SP>& translations)
{
    const std::size_t n = Operator_Count(g);
    const std::size_t size = std::max<std::size_t>(n, 1);
    operators.assign(size, 0);
    translations.assign(size, Vec3_SP{});
    count = 1;
    operators[0] = 1;
    for (int t1 = -1; t1 <= 1; ++t1)
        for (int t2 = -1; t2 <= 1; ++t2)
            for (int t3 = -1; t3 <= 1; ++t3)
                for (std::size_t k = 1; k < n; ++k) {
                    const Vec3_SP y = symmetry::Apply_Symmetry_Operator(g.Ops[k], position);
                    const float d = std::fabs(y[0] + static_cast<float>(t1) - position[0]) +
                                    std::fabs(y[1] + static_cast<float>(t2) - position[1]) +
                                    std::fabs(y[2] + static_cast<float>(t3) - position[2]);
                    if (d > 0.001f || static_cast<std::size_t>(count) >= size) continue;
                    operators[static_cast<std::size_t>(count)] = static_cast<int>(k + 1);
                    translations[static_cast<std::size_t>(count)] = {static_cast<float>(t1), static_cast<float>(t2),
                                                                     static_cast<float>(t3)};
                    ++count;
                }
}

}  // namespace halvane::magnetic
