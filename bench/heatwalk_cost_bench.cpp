// Heatwalk's general cost function (cost 1, and costs 1 + 5 + 9) on anglesite (PbSO4, P n m a) against the unique
// reflections to sin(theta)/lambda 0.7: evaluations per second of CPU time in full (two
// coordinates moved) and incremental (one moved). bench/heatwalk_cost_bench.sh runs it beside cctbx's direct
// structure factors of the same structure and reflections.
//   heatwalk_cost_bench [seconds per mode]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/cpu_seconds.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/base/units.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_clearing.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/crystal/reciprocal_asu.h"
#include "halvane/crystal/reflection_tests.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "optimiser/cost_function.h"
#include "optimiser/cost_setup.h"
#include "optimiser/observations.h"
#include "optimiser/program_state.h"

namespace {

namespace opt = bremtok::optimiser;
namespace codes = halvane::codes;

// Formal charges after the spin, for the bond-valence cost.
const char* Anglesite = "TITLE anglesite\n"
                        "CELL 8.48 5.398 6.958 90 90 90\n"
                        "SPGR P n m a\n"
                        "ATOM Pb  Pb  0.18820 0.25000 0.16700 0.7896 0.5 0.0 2.0\n"
                        "ATOM S   S   0.06300 0.25000 0.68600 0.7896 0.5 0.0 6.0\n"
                        "ATOM O1  O  -0.09500 0.25000 0.60000 0.7896 0.5 0.0 -2.0\n"
                        "ATOM O2  O   0.18100 0.25000 0.54300 0.7896 0.5 0.0 -2.0\n"
                        "ATOM O3  O   0.08500 0.02600 0.80600 0.7896 1.0 0.0 -2.0\n"
                        "damin O O 2.4 6\n"
                        "vary xyz 0 1 0.01\n";

// Evaluations per CPU second when each call is preceded by a change of `moved` coordinates, which
// is all that separates the full mode from the incremental one. The changes stay in state, so a
// later run starts where this one stopped. It needs at least one refined parameter, as the index
// is taken modulo their number, and a positive time, as otherwise no call is made and the rate is
// 0 / 0.
double Rate(std::vector<float>& state, int moved, double seconds)
{
    float cost = 0.0f;
    const int n = codes::Param_Count;
    long calls = 0;
    const double t0 = bench::Cpu_Seconds();
    double elapsed = 0.0;
    while (elapsed < seconds) {
        for (int m = 0; m < moved; ++m) {
            // The coordinates are taken in turn, a second one three places further on. With 11
            // parameters, call 0 moves numbers 0 and 3, call 1 numbers 1 and 4. An odd number of
            // parameters brings a coordinate round again with the opposite sign, so the steps of
            // 0.001 cancel and the structure stays near its start.
            float& v = state[static_cast<std::size_t>((calls + m * 3) % n)];
            v += (calls & 1) != 0 ? 0.001f : -0.001f;
        }
        opt::Combined_Cost_Function(state, cost);
        ++calls;
        elapsed = bench::Cpu_Seconds() - t0;
    }
    return static_cast<double>(calls) / elapsed;
}

// False when the cost function could not be set up.
bool Measure(const std::string& opti, double seconds)
{
    // The process number keeps two runs at the same time from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("heatwalk_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string kvf = (dir / "pbso4.kvf").string(), hkl = (dir / "pbso4.hkl").string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read below.
    std::ofstream(kvf) << Anglesite << opti << "\n";
    // The optimiser's state is global and Measure runs twice, so the lines of the previous call
    // are dropped first.
    opt::Kvf_Lines = {};
    halvane::structure_files::Read_Structure_File(kvf, opt::Cell, opt::Space_Group, opt::Atoms, "KVF", std::nullopt,
                                                  nullptr, &opt::Kvf_Lines);
    {
        // The inner block closes the stream, and so flushes the list, before the reflections are
        // read back.
        std::ofstream out(hkl);
        // The box holds the whole sphere: sin(theta)/lambda 0.7 means 1/d up to 1.4, so |h| <= 1.4
        // * 8.48 = 11.9, |k| <= 7.6 and |l| <= 9.7.
        for (int h = -12; h <= 12; ++h)
            for (int k = -8; k <= 8; ++k)
                for (int l = -10; l <= 10; ++l) {
                    const halvane::math3d::Vec3_I v{h, k, l};
                    // Keeps a reflection only if it is its own representative in the asymmetric
                    // unit, so each set of equivalents is written once.
                    if ((h == 0 && k == 0 && l == 0) || halvane::reflections::Get_Asu_Hkl(v, opt::Space_Group) != v) continue;
                    if (halvane::reflections::Is_Hkl_Absent_I(v, opt::Space_Group)) continue;
                    // q is the quadratic form of h k l in the reciprocal metric, 1/d squared, and
                    // half its root is sin(theta)/lambda. For 2 0 0, q = 4 / 8.48^2 = 0.0556,
                    // which gives 0.118.
                    const auto& g = opt::Cell.GR;
                    double q = 0;
                    for (int i = 0; i < 3; ++i)
                        for (int j = 0; j < 3; ++j) q += v[i] * g[i][j] * v[j];
                    if (0.5 * std::sqrt(q) <= 0.7) out << h << ' ' << k << ' ' << l << " 1.0 0.1\n";
                }
        // An all-zero row closes the list; the loop leaves 0 0 0 out, so no reflection can look
        // like it.
        out << "0 0 0 0 0\n";
    }
    codes::Allocate_Parameter_Vectors(11 * opt::Atoms.Num_Atoms);
    // The count is global too and is put back to zero before the vary line is read.
    codes::Param_Count = 0;
    opt::Readn_Set_CostFunctPars(opt::Kvf_Lines);
    codes::Clear_Refinement_Codes(&opt::Atoms);
    codes::Read_Atom_Refinement_Codes(opt::Kvf_Lines, 1, opt::Kvf_Lines.Num_Lines, opt::Atoms, opt::Space_Group);
    opt::Read_Observed_Reflections(hkl, opt::Cell, opt::Space_Group, true, opt::Obs_Reflections);
    const auto& c = opt::Cost_Function_Setup;
    halvane::sfac::Setup_Structure_Factor_Tables(opt::Obs_Reflections, opt::Atoms, opt::Space_Group, c.Radiation.str(),
                                                 c.Wavelength);
    // One complete calculation ahead of the timing, so it does not enter either rate.
    halvane::sfac::Calc_Structure_Factors(opt::Atoms, opt::Space_Group, opt::Obs_Reflections, c.Radiation.str(),
                                          c.Wavelength);
    std::filesystem::remove_all(dir);
    // Must hold every parameter: the vectors above are sized for 11 * 5 = 55, below these 80.
    // Places past Param_Count stay zero.
    std::vector<float> state(80, 0.0f);
    // Parameters are numbered from 1, the state vector from 0.
    for (int k = 1; k <= codes::Param_Count; ++k) state[static_cast<std::size_t>(k - 1)] = codes::Param_Value(k);
    // The full run comes first, and the incremental one goes on from the coordinates it left.
    const double full = Rate(state, 2, seconds), incremental = Rate(state, 1, seconds);
    std::printf("heatwalk %s, PbSO4, %d reflections, %d atoms, %d parameters%s\n", opti.c_str(),
                opt::Obs_Reflections.Nref, opt::Atoms.Num_Atoms, codes::Param_Count,
                c.Cost_Error ? " (set-up failed)" : "");
    // c refers to the live set-up, so these are the costs after the last incremental evaluation.
    std::printf("  last costs C1 %.4f C5 %.4f C9 %.4f\n", c.Cost_Value[1], c.Cost_Value[5], c.Cost_Value[9]);
    std::printf("  full evaluations per second:        %12.1f\n", full);
    std::printf("  incremental evaluations per second: %12.1f  (x%.2f)\n", incremental, incremental / full);
    return !c.Cost_Error;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    bool ok = Measure("opti fobs-fcal 1", seconds);
    // Measure stands before && so that the second case runs even when the first has failed.
    ok = Measure("opti fobs-fcal 1 bond-valence 1 anti_bump 1", seconds) && ok;
    if (!ok) std::fprintf(stderr, "the cost function could not be set up\n");
    return ok ? 0 : 1;
}
