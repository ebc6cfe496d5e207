// Benchmark of the library's reflection-list structure factors: Calc_Structure_Factors over
// tables set up once (the optimiser's cost evaluation) and the refresh after one atom moved
// (Modify_Structure_Factors "CO"), on four structures; scripts/bench_cctbx_structure_factors_list.py
// times cctbx's direct sums on the same structures and reflections (--dump=DIR writes them and
// our F^2) interleaved with this.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/fixed_sequence.h"
#include "bench/structure_text.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/crystal/structure_factor_kernel.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace {

namespace sf = halvane::sfac;
using bremtok_bench::Lcg;

// One structure to time. Load appends random_atoms drawn atoms to the listed ones, so a case may
// use either or both. Stl is computed from h/a, k/b and l/c alone, which holds only while all
// angles are 90. The name also becomes the dump's file name, so it must differ from case to case.
struct Case {
    const char* name;
    const char* symbol;
    std::array<float, 6> cell;  // orthogonal axes only
    float smax;
    int random_atoms;  // 0: the listed ones
    bool aniso;
    std::vector<bremtok_test::Atom_Row> atoms;
};

// An atom's five numbers are x, y, z, B and occupancy. The occupancy is the site's multiplicity
// over that of the general position: the spinel's Mg fills 8 of 192 positions, 8 / 192 =
// 0.041666667.
const std::vector<Case> Cases{
    {"PbSO4", "P n m a", {8.48f, 5.398f, 6.958f, 90, 90, 90}, 0.6f, 0, false,
     {{"Pb", "Pb", {0.1882f, 0.25f, 0.167f, 0.789568f, 0.5f}, {}},
      {"S", "S", {0.063f, 0.25f, 0.686f, 0.789568f, 0.5f}, {}},
      {"O1", "O", {-0.095f, 0.25f, 0.6f, 0.789568f, 0.5f}, {}},
      {"O2", "O", {0.181f, 0.25f, 0.543f, 0.789568f, 0.5f}, {}},
      {"O3", "O", {0.085f, 0.026f, 0.806f, 0.789568f, 1.0f}, {}}}},
    {"Spinel", "F d -3 m:1", {8.0832f, 8.0832f, 8.0832f, 90, 90, 90}, 0.8f, 0, false,
     {{"Mg", "Mg", {0, 0, 0, 0.5f, 0.041666667f}, {}},
      {"Al", "Al", {0.625f, 0.625f, 0.625f, 0.4f, 0.083333333f}, {}},
      {"O", "O", {0.3873f, 0.3873f, 0.3873f, 0.6f, 0.166666667f}, {}}}},
    {"P212121_60", "P 21 21 21", {12.1f, 15.3f, 18.2f, 90, 90, 90}, 0.5f, 60, false, {}},
    {"P212121_aniso", "P 21 21 21", {9.7f, 11.2f, 13.5f, 90, 90, 90}, 0.5f, 30, true, {}},
};

struct Setup {
    halvane::atoms::Atom_List_Type atoms;
    halvane::symmetry::Space_Group_Type spg;
    halvane::reflections::Reflection_List_Type refl;
    std::vector<bremtok_test::Atom_Row> rows;
};

Setup Load(const Case& c)
{
    Setup u;
    halvane::symmetry::Set_SpaceGroup(c.symbol, u.spg);
    u.rows = c.atoms;
    // The fixed seed gives every Load of a case the same atoms, so both benchmarks and the dump
    // work on one structure. An extra draw among those below would change all the atoms after it.
    Lcg rng{12345};
    const char* types[] = {"C", "N", "O", "Fe"};
    for (int j = 0; j < c.random_atoms; ++j) {
        bremtok_test::Atom_Row a;
        a.typ = types[j % 4];
        a.label = a.typ + std::to_string(j + 1);
        a.p = {rng.next(), rng.next(), rng.next(), 0.3f + rng.next(), 1.0f};
        if (c.aniso) a.beta = {0.002f + 0.004f * rng.next(), 0.002f + 0.004f * rng.next(), 0.002f + 0.004f * rng.next(),
                               0.0005f * rng.next(), 0.0005f * rng.next(), 0.0005f * rng.next()};
        u.rows.push_back(a);
    }
    for (const auto& r : u.rows) {
        halvane::atoms::Atom_Type a;
        a.Label = r.label;
        a.Chem_Symbol = r.typ;
        a.Sfac_Symbol = r.typ;
        a.X = {r.p[0], r.p[1], r.p[2]};
        a.Biso = r.p[3];
        a.Occ = r.p[4];
        if (c.aniso) {
            a.Thermal_Kind = "aniso";
            for (int b = 0; b < 6; ++b) a.U[b] = r.beta[b];
        }
        u.atoms.Atoms.push_back(a);
    }
    u.atoms.Num_Atoms = static_cast<int>(u.atoms.Atoms.size());
    // Half the sphere up to smax, the lattice's absences left out (the sums count on the lattice).
    const bool face = c.symbol[0] == 'F';
    // Stl is 1 / (2d), which on the a axis is h / (2a), so no h within smax exceeds 2 smax a. For
    // PbSO4 that is 2 * 0.6 * 8.48 = 10.176, hence hm = 10. The box's corners lie outside the
    // sphere and fall to the Stl test below.
    const int hm = static_cast<int>(2 * c.smax * c.cell[0]), km = static_cast<int>(2 * c.smax * c.cell[1]),
              lm = static_cast<int>(2 * c.smax * c.cell[2]);
    for (int l = 0; l <= lm; ++l)
        for (int k = -km; k <= km; ++k)
            for (int h = -hm; h <= hm; ++h) {
                // In the plane l = 0 both hkl and its opposite would turn up, so one is dropped:
                // (-1, 2, 0) stays and (1, -2, 0) goes. The h <= 0 test also removes 000.
                if (l == 0 && (k < 0 || (k == 0 && h <= 0))) continue;
                // Two parities are enough, since h + k and k + l even make h + l even. The
                // comparison is with 0 because an odd negative sum gives -1, not 1.
                if (face && ((h + k) % 2 != 0 || (k + l) % 2 != 0)) continue;
                const float s = 0.5f * std::sqrt(h * h / (c.cell[0] * c.cell[0]) + k * k / (c.cell[1] * c.cell[1]) +
                                                 l * l / (c.cell[2] * c.cell[2]));
                if (s > c.smax) continue;
                halvane::reflections::Reflection_Type r;
                r.Hkl = {h, k, l};
                r.Stl = s;
                u.refl.Ref.push_back(r);
            }
    u.refl.Nref = static_cast<int>(u.refl.Ref.size());
    // Last, because the tables are built from the finished reflections, atoms and space group.
    sf::Setup_Structure_Factor_Tables(u.refl, u.atoms, u.spg, "XRA");
    return u;
}

void Label(benchmark::State& state, const Case& c, const Setup& u)
{
    state.SetLabel(std::string(c.name) + " " + halvane::sf_kernel::Kernel_Target());
    state.counters["atoms"] = u.atoms.Num_Atoms;
    state.counters["reflections"] = u.refl.Nref;
    state.counters["operators"] = sf::Summed_Operators(u.spg);
}

void BM_Calc_Structure_Factors(benchmark::State& state)
{
    const Case& c = Cases[state.range(0)];
    Setup u = Load(c);
    for (auto _ : state) {
        sf::Calc_Structure_Factors(u.atoms, u.spg, u.refl, "XRA");
        benchmark::DoNotOptimize(u.refl.Ref.data());
    }
    Label(state, c, u);
}

void BM_Modify_One_Atom(benchmark::State& state)
{
    const Case& c = Cases[state.range(0)];
    Setup u = Load(c);
    // The refresh updates existing structure factors, so a full calculation fills them first,
    // outside the timed loop.
    sf::Calc_Structure_Factors(u.atoms, u.spg, u.refl, "XRA");
    // Atom numbers passed to the refresh count from 1: this is Atoms[0], the one shifted below.
    const int moved[] = {1};
    for (auto _ : state) {
        // The shifts add up, so each refresh meets a position different from the last one.
        u.atoms.Atoms[0].X[0] += 1e-4f;
        sf::Modify_Structure_Factors(u.refl, u.atoms, u.spg, moved, 1, "CO", "XRA");
        benchmark::DoNotOptimize(u.refl.Ref.data());
    }
    Label(state, c, u);
}

// The arguments 0 to 3 index Cases without a bounds check; a change in the number of structures
// must be matched in both ranges.
BENCHMARK(BM_Calc_Structure_Factors)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Modify_One_Atom)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The structures, reflections and our F^2, for the cctbx companion script.
void Dump(const std::string& dir)
{
    for (const Case& c : Cases) {
        Setup u = Load(c);
        sf::Calc_Structure_Factors(u.atoms, u.spg, u.refl, "XRA");
        std::vector<std::array<int, 3>> hkl;
        std::vector<float> f2;
        // Both vectors are filled in one pass because the writer pairs them by position.
        for (const auto& r : u.refl.Ref) {
            hkl.push_back({r.Hkl[0], r.Hkl[1], r.Hkl[2]});
            f2.push_back(r.Fcalc * r.Fcalc);
        }
        bremtok_bench::Write_Structure_Text(dir + "/" + c.name + ".txt", std::string(u.spg.Hall_Symbol.trimmed()), c.cell,
                                            u.rows, hkl, &f2);
    }
}

}  // namespace

int main(int argc, char** argv) { return bremtok_bench::Benchmark_Main(argc, argv, Dump); }
