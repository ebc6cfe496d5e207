// Equivalent positions, nudged off the cell faces so that the box test keeps them.
#include "viewer/positions.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/integer_arith.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace bremtok::vistrom {

using math3d::Vec3_SP;

void Make_Scene_Atom(std::string_view label, std::string_view species, const Vec3_SP& x, float atom_parameter,
                     float radius, const Rgba& colour, const halvane::symmetry::Space_Group_Type& group,
                     Atom_Data& atom) {
    atom.Label = label;
    atom.Species = species;
    atom.Radius = radius;
    atom.Atom_Parameter = atom_parameter;
    atom.Colour = colour;
    atom.Position = Settings().Molecule_Mode ? x : halvane::mathgen::Reduce_Into_Unit_Cell(x);
    Regenerate_Atom_Positions(atom, group);
}

void Regenerate_Atom_Positions(Atom_Data& atom, const halvane::symmetry::Space_Group_Type& group) {
    atom.Orbit.clear();
    if (Settings().Molecule_Mode) {
        atom.Orbit.push_back(atom.Position);
    } else {
        // Images come from the position itself and every kept position, the first too, is raised
        // off the cell faces alike: raised before the operators act, a position on a face, e.g.
        // (0, 0.5, 0) in a centric group, had images 1e-4 below the far face, kept as twins.
        const Vec3_SP p0 = halvane::mathgen::Reduce_Into_Unit_Cell(atom.Position);
        Vec3_SP p1 = p0;
        for (float& c : p1) c = std::max(c, 1e-4f);
        atom.Orbit.push_back(p1);
        const int n = std::min<int>(std::max(group.Multiplicity, 0), static_cast<int>(group.Ops.size()));
        for (int k = 1; k < n; ++k) {
            Vec3_SP q = halvane::mathgen::Reduce_Into_Unit_Cell(
                halvane::symmetry::Apply_Symmetry_Operator(group.Ops[static_cast<std::size_t>(k)], p0));
            for (float& c : q) c = std::max(c, 1e-4f);
            const bool duplicate = std::any_of(atom.Orbit.begin(), atom.Orbit.end(), [&](const Vec3_SP& p) {
                return std::abs(q[0] - p[0]) + std::abs(q[1] - p[1]) + std::abs(q[2] - p[2]) < 2e-4f;
            });
            if (!duplicate) atom.Orbit.push_back(q);
        }
    }
    atom.Multiplicity = static_cast<int>(atom.Orbit.size());
}

Vec3_SP Vector_To_Spherical(const Vec3_SP& v) {
    const float r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const float phi = (v[0] != 0.0f || v[1] != 0.0f) ? std::atan2(v[1], v[0]) : 0.0f;
    const float theta = r != 0.0f ? std::acos(v[2] / r) : 0.0f;
    return {r, 57.29578f * phi, 90.0f - 57.29578f * theta};
}

}  // namespace bremtok::vistrom
