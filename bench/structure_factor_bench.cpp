// Structure factors of the standard phase, the innermost loop of every cycle: atom-reflection-
// operator terms per second for F^2 alone and with the derivatives of every atom's x, y, z,
// Biso and Occ (and betas when anisotropic), on P 1 (300 and 100 atoms), I a -3 d (200 atoms in
// general positions, 24 operators summed) and the shipped PbSO4 (P n m a, Cu Ka to 160 degrees),
// single precision; F^2 also per call, outside a cycle scope (each call checks the tables).
// scripts/bench_cctbx_structure_factors.py times cctbx's direct summation on
// the same structures and reflections (--dump=DIR writes them and our F^2) beside this.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/fixed_sequence.h"
#include "bench/structure_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/structure_factors/scattering_factors.h"
#include "refinement/engine/structure_factors/structure_factor_kernel.h"
#include "refinement/engine/structure_factors/structure_factors.h"
#include "tests/common/engine_phases.h"

namespace {

using namespace bremtok::engine;

struct Case {
    const char* name;
    const char* hall;
    std::array<float, 6> cell;
    int nat;
    float d_min;
    bool aniso;
    const std::vector<bremtok_test::Atom_Row>* fixed = nullptr;  // the atoms, else random ones
};

// The shipped PbSO4 job's structure (examples/pbso4/pbso4.pcr).
const std::vector<bremtok_test::Atom_Row> PbSO4 = {
    {"Pb", "PB", {0.1882f, 0.25f, 0.167f, 0.79f, 0.5f}, {}}, {"S", "S", {0.063f, 0.25f, 0.686f, 0.79f, 0.5f}, {}},
    {"O1", "O", {-0.095f, 0.25f, 0.6f, 0.79f, 0.5f}, {}},   {"O2", "O", {0.181f, 0.25f, 0.543f, 0.79f, 0.5f}, {}},
    {"O3", "O", {0.085f, 0.026f, 0.806f, 0.79f, 1.0f}, {}},
};

const Case Cases[] = {
    {"P1", "P 1", {20.0f, 21.0f, 22.0f, 90.0f, 95.0f, 90.0f}, 300, 1.3f, false},
    {"Ia-3d", "-I 4bd 2c 3", {24.0f, 24.0f, 24.0f, 90.0f, 90.0f, 90.0f}, 200, 1.2f, false},
    {"Ia-3d_aniso", "-I 4bd 2c 3", {24.0f, 24.0f, 24.0f, 90.0f, 90.0f, 90.0f}, 200, 1.2f, true},
    {"P1_100", "P 1", {11.0f, 12.0f, 13.0f, 90.0f, 100.0f, 90.0f}, 100, 1.0f, false},
    // d_min of Cu Ka1 at 160 degrees two-theta.
    {"PbSO4", "-P 2ac 2n", {8.48f, 5.398f, 6.958f, 90.0f, 90.0f, 90.0f}, 5, 0.7822f, false, &PbSO4},
};
const char* const Types[] = {"C", "N", "O", "S", "Fe"};

using bremtok_bench::Lcg;

struct Structure {
    std::vector<bremtok_test::Atom_Row> atoms;
    std::vector<std::array<float, 3>> hkl;
};

Structure Make_Structure(const Case& c)
{
    Structure s;
    Lcg r{12345u + static_cast<std::uint64_t>(c.nat)};
    if (c.fixed) s.atoms = *c.fixed;
    for (int i = 0; i < c.nat && !c.fixed; ++i) {
        bremtok_test::Atom_Row a;
        a.typ = Types[i % 5];
        a.label = a.typ + std::to_string(i + 1);
        a.p = {r.next(), r.next(), r.next(), 0.5f + r.next(), 1.0f};
        if (c.aniso) {
            const float u = 0.002f + 0.002f * r.next();
            a.beta = {u, u * 0.9f, u * 1.1f, 0.1f * u, -0.1f * u, 0.05f * u};
        }
        s.atoms.push_back(a);
    }
    // P 1: half of the sphere; the cubic group: h >= k >= l >= 0; the orthorhombic one: h, k, l >= 0.
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({c.cell[0], c.cell[1], c.cell[2]}, {c.cell[3], c.cell[4], c.cell[5]}, cell, "A");
    const float s_max = 0.5f / c.d_min;
    const bool cubic = c.hall[0] == '-' && c.hall[1] == 'I', ortho = c.hall[1] == 'P';
    const int top = static_cast<int>(2.0f * s_max * 25.0f) + 1;
    for (int h = -top; h <= top; ++h)
        for (int k = -top; k <= top; ++k)
            for (int l = -top; l <= top; ++l) {
                if (cubic ? !(h >= k && k >= l && l >= 0)
                          : ortho ? !(h >= 0 && k >= 0 && l >= 0)
                                  : !(l > 0 || (l == 0 && (k > 0 || (k == 0 && h > 0)))))
                    continue;
                if (h == 0 && k == 0 && l == 0) continue;
                const std::array<float, 3> v{float(h), float(k), float(l)};
                float q = 0.0f;
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j) q += v[static_cast<std::size_t>(i)] * cell.GR[i][j] * v[static_cast<std::size_t>(j)];
                if (0.25f * q <= s_max * s_max) s.hkl.push_back(v);
            }
    return s;
}

struct Setup {
    const Case* c;
    Structure s;
    std::vector<float> s2;
};

Setup Load(int which, bool derivatives)
{
    Setup u{&Cases[which], Make_Structure(Cases[which]), {}};
    Job_Model& m = New_Job_Model();
    m.Phases.Nat(1) = u.c->nat;
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup(u.c->hall, g, std::nullopt, std::nullopt, "HAL");
    bremtok_test::Set_Phase_Group(m, 1, g);
    bremtok_test::Set_Phase_Cell(m, 1, u.c->cell);
    for (int i = 0; i < u.c->nat; ++i) bremtok_test::Set_Atom(m, i + 1, u.s.atoms[static_cast<std::size_t>(i)]);
    Set_Scattering_Factors(1, 1, u.c->nat, 0, std::nullopt, 0);  // X-rays without dispersion terms
    const int nparam = 11 * u.c->nat;
    bremtok_test::Allocate_Reflection_Arrays(m, static_cast<int>(u.s.hkl.size()), nparam);
    if (derivatives) {
        int n = 0;
        for (int i = 1; i <= u.c->nat; ++i)
            for (int p = 1; p <= 18; ++p) {
                if (p > 5 && (p < 13 || !u.c->aniso)) continue;  // the betas of anisotropic atoms too
                m.Atoms.Atom_Par_Number(i, p) = ++n;
                m.Atoms.Atom_Code(i, p) = 1.0f;
            }
        m.Flags.N_Refined_Params = n;
    }
    for (const auto& h : u.s.hkl) u.s2.push_back(bremtok_test::S2_Of(m, 1, h));
    return u;
}

// scoped: inside one cycle scope per pass (as the cycle runs), else each call checks the tables.
void Run(benchmark::State& state, bool derivatives, bool scoped)
{
    const Setup u = Load(static_cast<int>(state.range(0)), derivatives);
    Job_Model& m = Job();
    const Integer nsym = m.Phases.Nsym(1), cen = m.Phases.Cen(1), nat = m.Phases.Nat(1);
    double sum = 0.0;
    for (auto _ : state) {
        std::optional<Structure_Factor_Cycle> cycle;
        if (scoped) cycle.emplace();  // as the cycle opens one per pattern
        for (std::size_t r = 0; r < u.s.hkl.size(); ++r) {
            if (derivatives) m.Refined.DERIV.fill(0.0f);  // as the cycle does per reflection
            Real f2 = 0.0f;
            Structure_Factors(1, static_cast<Integer>(r + 1), 1, nsym, nat, 0, cen, u.s.hkl[r], u.s2[r], f2);
            sum += f2;
        }
    }
    benchmark::DoNotOptimize(sum);
    const double terms = static_cast<double>(nat) * static_cast<double>(u.s.hkl.size()) * nsym;
    state.counters["terms_per_s"] = benchmark::Counter(terms * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["reflections"] = static_cast<double>(u.s.hkl.size());
    state.counters["operators"] = nsym;
    state.SetLabel(std::string(u.c->name) + " " + sf_kernel::Kernel_Target());
}

void BM_Structure_Factors_F2(benchmark::State& state) { Run(state, false, true); }
void BM_Structure_Factors_F2_Per_Call(benchmark::State& state) { Run(state, false, false); }
void BM_Structure_Factors_Derivatives(benchmark::State& state) { Run(state, true, true); }

BENCHMARK(BM_Structure_Factors_F2)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Structure_Factors_F2_Per_Call)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Structure_Factors_Derivatives)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The structures, reflections and our F^2 as text, for the cctbx companion script.
void Dump(const std::string& dir)
{
    for (int which = 0; which < static_cast<int>(std::size(Cases)); ++which) {
        const Case& c = Cases[which];
        const Setup u = Load(which, false);
        const Structure& s = u.s;
        Job_Model& m = Job();
        std::ofstream out(dir + "/" + c.name + ".txt");
        out << "hall " << c.hall << "\ncell";
        for (float v : c.cell) out << " " << v;
        out << "\n";
        out.precision(9);
        for (const auto& a : s.atoms) {
            out << "atom " << a.label << " " << a.typ;
            for (float v : a.p) out << " " << v;
            for (float v : a.beta) out << " " << v;
            out << "\n";
        }
        for (std::size_t r = 0; r < s.hkl.size(); ++r) {
            Real f2 = 0.0f;
            Structure_Factors(1, static_cast<Integer>(r + 1), 1, m.Phases.Nsym(1), c.nat, 0, m.Phases.Cen(1), s.hkl[r],
                              u.s2[r], f2);
            out << "refl " << s.hkl[r][0] << " " << s.hkl[r][1] << " " << s.hkl[r][2] << " " << f2 << "\n";
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, Dump); }
