// The searches' inner loop: the fast structure factors of a standard and of a symmetry-mode phase
// with every atom moved between passes (atom-reflection-operator terms per second) and whole
// annealing-cost evaluations per second
// (the model as it was, one atom moved, every atom moved since the last), on
// P 21/c with 10 atoms and 500 reflections, single precision. scripts/bench_cctbx_searches.py
// times cctbx's direct summation of the same structure and reflections (--dump=DIR) beside it;
// bench/search_bench.sh pyobjcryst's cost evaluation after the same moves beside the annealing's.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/fixed_sequence.h"
#include "bench/structure_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/reflections/search_tables.h"
#include "refinement/engine/searches/annealing_cost.h"
#include "refinement/engine/structure_factors/fast_structure_factors.h"
#include "refinement/engine/structure_factors/mode_structure_factors.h"
#include "refinement/engine/structure_factors/scattering_factors.h"
#include "refinement/engine/structure_factors/structure_factor_kernel.h"
#include "tests/common/engine_phases.h"

namespace {

using namespace bremtok::engine;

constexpr int Atoms = 10, Reflections = 500;
const char* const Hall = "-P 2ybc";
const std::array<float, 6> Cell = {7.3f, 9.1f, 11.2f, 90.0f, 103.0f, 90.0f};
const char* const Types[] = {"C", "N", "O", "S", "Fe"};

struct Structure {
    std::vector<bremtok_test::Atom_Row> atoms;
    std::vector<std::array<int, 3>> hkl;
};

Structure Make_Structure()
{
    Structure s;
    bremtok_bench::Lcg r{4242u};
    for (int i = 0; i < Atoms; ++i) {
        bremtok_test::Atom_Row a;
        a.typ = Types[i % 5];
        a.label = a.typ + std::to_string(i + 1);
        a.p = {r.next(), r.next(), r.next(), 0.5f + r.next(), 1.0f};
        s.atoms.push_back(a);
    }
    // The first 500 of h >= 0 with k, l of both signs, by growing index sum.
    for (int n = 1; static_cast<int>(s.hkl.size()) < Reflections; ++n)
        for (int h = 0; h <= n && static_cast<int>(s.hkl.size()) < Reflections; ++h)
            for (int k = -n; k <= n && static_cast<int>(s.hkl.size()) < Reflections; ++k)
                for (int l = -n; l <= n && static_cast<int>(s.hkl.size()) < Reflections; ++l)
                    if (h + std::abs(k) + std::abs(l) == n) s.hkl.push_back({h, k, l});
    return s;
}

// The phase as the searches see it: reflections stacked from the top, table built, metric in
// slots 6 to 11; jbt 6 adds one displacement mode per atom.
void Load(int jbt)
{
    const Structure s = Make_Structure();
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Flags.N_Patterns = 1;
    m.Phases.Nat(1) = Atoms;
    m.Phases.Jbt(1) = jbt;
    m.Phases.Irf(1, 1) = 4;
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup(Hall, g, std::nullopt, std::nullopt, "HAL");
    bremtok_test::Set_Phase_Group(m, 1, g);
    bremtok_test::Set_Phase_Cell(m, 1, Cell);
    for (int i = 0; i < Atoms; ++i) bremtok_test::Set_Atom(m, i + 1, s.atoms[static_cast<std::size_t>(i)], 0);
    Set_Scattering_Factors(1, 1, Atoms, 0, std::nullopt, 0);
    const auto& G = m.Phases.Phase_Cell(1).GR;
    auto& pp = m.Phase_Params.Phase_Par;
    pp(1, 1, 1) = 1.0f;
    pp(1, 6, 1) = G[0][0], pp(1, 7, 1) = G[1][1], pp(1, 8, 1) = G[2][2];
    pp(1, 9, 1) = 2 * G[1][2], pp(1, 10, 1) = 2 * G[0][2], pp(1, 11, 1) = 2 * G[0][1];
    m.Dimensions.MaxREFLX = Reflections;
    auto& r = m.Reflections;
    for (auto* t : {&r.IREFS, &r.ICOD, &r.IHKL}) t->allocate(Reflections, 1);
    for (auto* t : {&r.FOBS, &r.SIGM, &r.FF, &r.CORR, &r.ASFA, &r.BSFA, &r.FHASEN}) t->allocate(Reflections, 1);
    r.REFS.allocate(Reflections, 6, 1);
    r.Nref_Xtal(1, 1) = Reflections;
    for (int i = 0; i < Reflections; ++i) {
        const int slot = Reflections - i;
        const auto& h = s.hkl[static_cast<std::size_t>(i)];
        r.IREFS(slot, 1) = (h[0] + 128) * 65536 + (h[1] + 128) * 256 + (h[2] + 128) + (1 << 27);
        r.ICOD(slot, 1) = 1;
        r.IHKL(slot, 1) = 0;
        r.REFS(slot, 4, 1) = std::sqrt(Metric_S2(Phase_Metric(1, 1), Slot_Vector(1, 1, slot)));
        r.FOBS(slot, 1) = 100.0f;
        r.SIGM(slot, 1) = 1.0f;
    }
    if (jbt == 6) {
        m.Atoms.Pol_Vector.allocate(Atoms, 1);
        m.Atoms.N_vector_modes(1) = Atoms;
        m.Atoms.N_Amp(1) = 1;
        for (int i = 1; i <= Atoms; ++i) {
            Mode_Vector& v = m.Atoms.Pol_Vector(i, 1);
            v.Nm = 1;
            v.Atm = m.Atoms.Atom(i).str();
            v.Coeff = 1.0f;
            v.V = {0.01f, -0.02f, 0.015f};
        }
        Mode_Amplitude(1, 1) = 0.3f;
    }
    Precompute_Search_Tables(1, 1, 0, Reflections, 1, Phase_Metric(1, 1));
}

void Fast(benchmark::State& state, int jbt)
{
    Load(jbt);
    Job_Model& m = Job();
    std::vector<std::array<Real, 3>> v;
    std::vector<Real> s2;
    for (int r = Reflections; r >= 1; --r) {
        v.push_back(Slot_Vector(1, 1, r));
        s2.push_back(Metric_S2(Phase_Metric(1, 1), v.back()));
    }
    const Integer nsym = m.Phases.Nsym(1), cen = m.Phases.Cen(1);
    double sum = 0.0;
    auto& P = m.Atoms.Atom_Par;
    long call = 0;
    for (auto _ : state) {
        // Every atom moved since the last pass (by its x, or by the mode amplitude, whose
        // positions are then built again): the kernel forms every atom's sums.
        const Real step = (call & 1) != 0 ? 1e-3f : -1e-3f;
        if (jbt == 6) {
            Mode_Amplitude(1, 1) += step;
            m.Phases.Mode_Positions_Ready(1) = 0;
        } else {
            for (int a = 1; a <= Atoms; ++a) P(a, 1) += step;
        }
        ++call;
        for (int i = 0; i < Reflections; ++i) {
            Real f2 = 0.0f;
            const Integer r = Reflections - i;
            if (jbt == 6)
                Fast_Structure_Factors_Modes(1, Reflections, r, 1, nsym, Atoms, 0, cen, v[static_cast<std::size_t>(i)],
                                             s2[static_cast<std::size_t>(i)], f2);
            else
                Fast_Structure_Factors(1, Reflections, r, 1, nsym, Atoms, 0, cen, v[static_cast<std::size_t>(i)],
                                       s2[static_cast<std::size_t>(i)], f2);
            sum += f2;
        }
    }
    benchmark::DoNotOptimize(sum);
    const double terms = double(Atoms) * Reflections * nsym;
    state.counters["terms_per_s"] = benchmark::Counter(terms * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string("P21/c ") + sf_kernel::Kernel_Target());
}

void BM_Fast_Structure_Factors(benchmark::State& state) { Fast(state, 0); }
void BM_Fast_Structure_Factors_Modes(benchmark::State& state) { Fast(state, 6); }

// Evaluations with moved atoms of the model between them, as a search makes them: none, one
// (x of the next atom in turn, to and fro), or every atom.
void Annealing(benchmark::State& state, int moved)
{
    Load(0);
    Forget_Kept_Operator_Sums();
    auto& P = Job().Atoms.Atom_Par;
    double sum = 0.0;
    long call = 0, changed = 0;
    Real before = 0.0f;
    for (auto _ : state) {
        for (int a = 0; a < moved; ++a) P((call + a) % Atoms + 1, 1) += (call & 1) != 0 ? 1e-3f : -1e-3f;
        ++call;
        const Real cost = Annealing_Cost(1, 1, 0, Reflections, 1, 100.0f * Reflections);
        changed += call > 1 && cost != before;
        before = cost;
        sum += cost;
    }
    benchmark::DoNotOptimize(sum);
    // A cost that is no number, or one that no move changes, measures no evaluation of the model.
    if (!std::isfinite(sum) || sum <= 0.0) state.SkipWithError("the annealing cost is not a positive number");
    if (moved > 0 && call > 2 && changed == 0) state.SkipWithError("no move changed the annealing cost");
    state.counters["evaluations_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string("P21/c ") + sf_kernel::Kernel_Target());
}
void BM_Annealing_Cost(benchmark::State& state) { Annealing(state, 0); }
void BM_Annealing_Cost_One_Atom_Moved(benchmark::State& state) { Annealing(state, 1); }
void BM_Annealing_Cost_All_Atoms_Moved(benchmark::State& state) { Annealing(state, Atoms); }

BENCHMARK(BM_Fast_Structure_Factors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fast_Structure_Factors_Modes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Annealing_Cost)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Annealing_Cost_One_Atom_Moved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Annealing_Cost_All_Atoms_Moved)->Unit(benchmark::kMicrosecond);

void Dump(const std::string& dir)
{
    const Structure s = Make_Structure();
    bremtok_bench::Write_Structure_Text(dir + "/P21c.txt", Hall, Cell, s.atoms, s.hkl);
}

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, Dump); }
