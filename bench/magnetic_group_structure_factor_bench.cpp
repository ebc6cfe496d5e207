// Nuclear and magnetic structure factors of a phase on a magnetic space group, F^2 alone and with
// the derivatives of every atom's x, y, z, Biso, Occ and moment: a P n m a cell with 16 Fe3+
// (moments) and 16 O in general positions, all 8 operators with their moment matrices. Beside
// it, the reference: the same phase calculated as the operator tables describe it (the standard
// nuclear routine and the magnetic routine of propagation-vector phases with no vector), which
// gives the same F^2 (the counter rel_diff_to_reference).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/fixed_sequence.h"
#include "halvane/symmetry/rotation_order.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/structure_factors/magnetic_group_structure_factors.h"
#include "refinement/engine/structure_factors/scattering_factors.h"
#include "refinement/engine/structure_factors/structure_factors.h"
#include "tests/common/engine_phases.h"
#include "bench/benchmark_main.h"

namespace {

using namespace bremtok::engine;

constexpr int N_Fe = 16, N_O = 16, N_Atoms = N_Fe + N_O;
const std::array<float, 6> Cell{5.6f, 7.7f, 5.4f, 90.0f, 90.0f, 90.0f};

using bremtok_bench::Lcg;

struct Setup {
    std::vector<std::array<float, 3>> hkl;
    std::vector<float> s2;
};

// The phase (Jbt 10) with both descriptions of its symmetry: the magnetic group (operators
// with moment matrices det(R) R times a time reversal that alternates with the translation's
// parity) and the operator tables of the same operators.
Setup Load(bool derivatives)
{
    Setup u;
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Patterns.Job(1) = 1;
    m.Phases.Jtyp(1, 1) = 1;
    m.Phases.Jbt(1) = 10;
    m.Phases.Nat(1) = N_Atoms;
    bremtok_test::Set_Phase_Cell(m, 1, Cell);
    for (int i = 0; i < 6; ++i) m.Phase_Params.Cell_Pattern(i + 1, 1, 1) = Cell[static_cast<std::size_t>(i)];
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup("P n m a", g);
    auto& mg = m.Phases.MSpg(1);
    mg = {};
    mg.Multiplicity = g.Multiplicity;
    mg.Num_Reduced_Ops = g.Multiplicity;
    m.Phases.Nsym(1) = g.Multiplicity;
    m.Phases.MagMat(1) = 1;
    for (int s = 0; s < g.Multiplicity; ++s) {
        const auto& op = g.Ops[static_cast<std::size_t>(s)];
        mg.Ops.push_back(op);
        const int det = halvane::math3d::Determinant_3x3_I(op.Rot);
        const int theta = (static_cast<int>(std::lround(2.0f * (op.Tr[0] + op.Tr[1] + op.Tr[2]))) % 2 == 0) ? 1 : -1;
        halvane::magnetic::Magnetic_Operator_Type mo;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) mo.Rot[i][j] = det * theta * op.Rot[i][j];
        mo.Phase = static_cast<float>(theta);
        mg.MOps.push_back(mo);
        int rot = 0, mag = 0;
        halvane::symmetry::Find_Rotation_Index(op.Rot, 1, 24, rot);
        halvane::symmetry::Find_Rotation_Index(mo.Rot, 1, 24, mag);
        m.Phases.Sym_Rot_Index(1, s + 1) = rot;
        m.Phases.Mag_Rot_Index(1, 1, s + 1) = mag;
        m.Phases.Mag_Phase(1, 1, s + 1) = 0.0f;
        for (int c = 0; c < 3; ++c) m.Phases.Sym_Trans(1, s + 1, c + 1) = op.Tr[c];
    }
    m.Phases.Cen(1) = 1;
    m.Phases.Symm_Factor(1) = 1.0f;
    m.Phases.Symm_Factor_Sq(1) = 1;
    m.Phases.Nvk(1) = 0;
    m.Phases.Nvk_Negative(1) = "N";
    Lcg r{2024u};
    for (int j = 1; j <= N_Atoms; ++j) {
        const bool fe = j <= N_Fe;
        bremtok_test::Set_Atom(m, j, {(fe ? "Fe" : "O") + std::to_string(j), fe ? "MFE3" : "O",
                                      {r.next(), r.next(), r.next(), 0.3f + 0.4f * r.next(), 1.0f}, {}},
                               fe ? 1 : 0);
        m.Atoms.Mag(j) = fe ? 1 : 0;
        if (fe)
            for (int c = 6; c <= 8; ++c) m.Atoms.Atom_Par(j, c) = 4.0f * r.next() - 2.0f;
    }
    Set_Scattering_Factors(1, 1, N_Atoms, 0, std::nullopt, 1);
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({Cell[0], Cell[1], Cell[2]}, {Cell[3], Cell[4], Cell[5]}, cell, "A");
    const float s_max = 0.5f / 1.0f;  // d_min 1 A
    for (int h = 0; h <= 12; ++h)
        for (int k = 0; k <= 16; ++k)
            for (int l = 0; l <= 12; ++l) {
                if (h + k + l == 0) continue;
                const std::array<float, 3> v{float(h), float(k), float(l)};
                const float s2 = bremtok_test::S2_Of(m, 1, v);
                if (s2 > s_max * s_max) continue;
                u.hkl.push_back(v);
                u.s2.push_back(s2);
            }
    const int nr = static_cast<int>(u.hkl.size());
    bremtok_test::Allocate_Reflection_Arrays(m, nr, 8 * N_Atoms);
    m.Reflections.IHKL.deallocate();
    m.Reflections.IHKL.allocate(nr, 1);
    m.Reflections.IHKL.fill(2);
    m.Reflections.Mhv.deallocate();
    m.Reflections.Mhv.allocate(3, nr, 1);
    if (derivatives) {
        int n = 0;
        for (int j = 1; j <= N_Atoms; ++j)
            for (int p = 1; p <= (j <= N_Fe ? 8 : 5); ++p) {
                m.Atoms.Atom_Par_Number(j, p) = ++n;
                m.Atoms.Atom_Code(j, p) = 1.0f;
            }
        m.Flags.N_Refined_Params = n;
    }
    return u;
}

// F^2 of reflection r through the magnetic group, or through the operator tables.
double F2(const Setup& u, std::size_t r, bool group)
{
    Job_Model& m = Job();
    const Integer k = static_cast<Integer>(r + 1);
    if (m.Flags.N_Refined_Params > 0) m.Refined.DERIV.fill(0.0f);  // as the cycle does per reflection
    Real nuc = 0.0f, mag = 0.0f;
    if (group) {
        m.Phases.Isy(1) = 2;
        Structure_Factors_Nuc_Mag(1, k, 1, N_Atoms, 0, 1, u.hkl[r], u.s2[r], nuc, mag);
    } else {
        m.Phases.Isy(1) = 0;
        Structure_Factors(1, k, 1, m.Phases.Nsym(1), N_Atoms, 0, 1, u.hkl[r], u.s2[r], nuc);
        Structure_Factors_Mag(1, k, 1, m.Phases.Nsym(1), N_Atoms, 0, 1, u.hkl[r], u.s2[r], mag);
    }
    return static_cast<double>(nuc) + mag;
}

void Run(benchmark::State& state, bool group)
{
    const bool derivatives = state.range(0) != 0;
    const Setup u = Load(derivatives);
    double worst = 0.0, top = 0.0;
    for (std::size_t r = 0; r < u.hkl.size(); ++r) top = std::max(top, F2(u, r, false));
    for (std::size_t r = 0; r < u.hkl.size(); ++r) worst = std::max(worst, std::abs(F2(u, r, true) - F2(u, r, false)) / top);
    double sum = 0.0;
    for (auto _ : state)
        for (std::size_t r = 0; r < u.hkl.size(); ++r) sum += F2(u, r, group);
    benchmark::DoNotOptimize(sum);
    state.counters["reflections"] = static_cast<double>(u.hkl.size());
    state.counters["rel_diff_to_reference"] = worst;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(u.hkl.size()));
}

void BM_Nuc_Mag_Group(benchmark::State& state) { Run(state, true); }
void BM_Reference_Operator_Tables(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_Nuc_Mag_Group)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference_Operator_Tables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv); }
