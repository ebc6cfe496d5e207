// Test and benchmark helper: a phase of the job model set up as the control-file reader and the
// set-up leave it (operator table of a space group, cell, atoms, reflection and derivative
// arrays), without a control file.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

namespace eng = bremtok::engine;

// The operator table the symmetry block keeps for a group read from its symbol: the operators
// without their centring copies and, for a group centric at the origin (Cen = 2), only those
// with a proper rotation; Cen, Nsym and the centring factor and its square.
inline void Set_Phase_Group(eng::Job_Model& m, int phase, const halvane::symmetry::Space_Group_Type& g)
{
    m.Phases.Spg(phase) = g;
    const int first = g.Hexagonal_Ops ? 25 : 1, last = g.Hexagonal_Ops ? 36 : 24;
    const int cen = g.Centring_Kind == 2 ? 2 : 1;
    const int lattice = std::max(1, g.Num_Centring);
    struct Kept {
        int index;
        halvane::math3d::Vec3_SP t;
    };
    std::vector<Kept> kept;
    auto frac = [](float x) { return x - std::floor(x + 1e-5f); };
    for (int i = 0; i < g.Multiplicity && i < static_cast<int>(g.Ops.size()); ++i) {
        int index = 0;
        halvane::symmetry::Find_Rotation_Index(g.Ops[static_cast<std::size_t>(i)].Rot, first, last, index);
        const auto& t = g.Ops[static_cast<std::size_t>(i)].Tr;
        bool duplicate = false;
        for (const Kept& k : kept) {
            if (k.index != index) continue;
            for (int c = 0; c < lattice && !duplicate; ++c) {
                const auto& v = g.Centring_Vectors[static_cast<std::size_t>(c)];
                float d = 0.0f;
                for (int j = 0; j < 3; ++j) {
                    const float e = frac(k.t[j] + v[j] - t[j]);
                    d += std::min(e, 1.0f - e);
                }
                duplicate = d < 1e-4f;
            }
            if (duplicate) break;
        }
        if (!duplicate) kept.push_back({index, t});
    }
    int n = 0;
    for (const Kept& k : kept) {
        if (cen == 2 && k.index < 0) continue;
        ++n;
        m.Phases.Sym_Rot_Index(phase, n) = k.index;
        for (int j = 0; j < 3; ++j) m.Phases.Sym_Trans(phase, n, j + 1) = k.t[j];
    }
    m.Phases.Nsym(phase) = n;
    m.Phases.Cen(phase) = cen;
    m.Phases.Symm_Factor(phase) = static_cast<float>(lattice * cen);
    m.Phases.Symm_Factor_Sq(phase) = lattice * cen * lattice * cen;
}

inline void Set_Phase_Cell(eng::Job_Model& m, int phase, const std::array<float, 6>& p)
{
    halvane::cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, m.Phases.Phase_Cell(phase), "A");
}

// (sin theta / lambda)^2 of real indices in the phase's cell.
inline float S2_Of(const eng::Job_Model& m, int phase, const std::array<float, 3>& h)
{
    const auto& g = m.Phases.Phase_Cell(phase).GR;
    float q = 0.0f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) q += h[static_cast<std::size_t>(i)] * g[i][j] * h[static_cast<std::size_t>(j)];
    return 0.25f * q;
}

// The reflection and derivative arrays the structure factors write, for one pattern.
inline void Allocate_Reflection_Arrays(eng::Job_Model& m, int reflections, int parameters)
{
    auto& r = m.Reflections;
    for (auto* t : {&r.ASFA, &r.BSFA, &r.FHASEN, &r.FF}) {
        t->deallocate();
        t->allocate(reflections, 1);
    }
    m.Refined.DERIV.deallocate();
    m.Refined.DERIV.allocate(parameters);
}

// One atom row: label, type, x, y, z, Biso, Occ, and the six betas.
struct Atom_Row {
    std::string label, typ;
    std::array<float, 5> p{};
    std::array<float, 6> beta{};
};

inline void Set_Atom(eng::Job_Model& m, int row, const Atom_Row& a, int n_t = 2)
{
    m.Atoms.Atom(row) = a.label;
    m.Atoms.Typ(row) = a.typ;
    m.Atoms.N_t(row) = n_t;
    for (int p = 0; p < 5; ++p) m.Atoms.Atom_Par(row, p + 1) = a.p[static_cast<std::size_t>(p)];
    for (int p = 0; p < 6; ++p) m.Atoms.Atom_Par(row, 13 + p) = a.beta[static_cast<std::size_t>(p)];
}

}  // namespace bremtok_test
