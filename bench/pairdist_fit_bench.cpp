// The pair-distribution fit per Levenberg-Marquardt iteration, in CPU time: anglesite (PbSO4,
// P n m a) over 1-20 A by 0.01 with the Qmax cut, every free coordinate and Biso refined with the scale, from a
// start moved off the model that made the data. Reports the time per iteration in the model
// (residual calls), the Jacobian (its calls, the column filter included) and the rest of the
// solve, and the filter of the columns alone by FFT_1D. bench/pairdist_fit_bench.sh runs it
// beside the numpy direct pair sum of the same G(r).
//   pairdist_fit_bench [iterations]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/cpu_seconds.h"
#include "bench/pdf_bench_job.h"
#include "halvane/base/units.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/fitting/lsq/levenberg_marquardt.h"
#include "pairdist/fit_residuals.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/model_pdf.h"
#include "pairdist/pair_weights.h"
#include "pairdist/pdf_job.h"
#include "pairdist/phase_pdf.h"
#include "pairdist/refinement_setup.h"
#include "pairdist/sharpened_pairs.h"

namespace {

namespace pd = bremtok::pairdist;
namespace cd = halvane::codes;
namespace io = halvane::io;
double Seconds(double t0) { return bench::Cpu_Seconds() - t0; }

// The fixture with QMAX 25, Biso 0.5 (as the numpy sum), the scale and every coordinate and Biso free.
void Load()
{
    bremtok_bench::Load_PDF_Text(bremtok_bench::PDF_Fixture_Text("PbSO4.kvf", "", "QMAX 25\nGVARY scalef\n", "0.5") + "VARY xyz\nVARY biso\n", "bench");
    pd::Mark_Sharpened_Distances(pd::Job().Sharpening_Pairs, "bench", false);
}

}  // namespace

int main(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::atoi(argv[1]) : 10;
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    Load();
    pd::PDF_Job& job = pd::Job();
    pd::PDF_Pattern& p = job.Patterns[0];
    p.R.resize(static_cast<std::size_t>(p.Num_Points));
    for (std::size_t k = 0; k < p.R.size(); ++k) p.R[k] = p.Rmin + static_cast<float>(k) * p.Rstep;
    p.G_Calc.assign(p.R.size(), 0.0f);
    pd::Calc_Model_PDF();
    p.G_Obs = p.G_Calc;
    p.Sigma.assign(p.R.size(), 0.01f);
    for (const float g : p.G_Obs) p.G_Obs_Abs_Sum += std::abs(g);

    bool requested = false;
    pd::Set_Refinement_Parameters(requested);
    const int n = pd::Fit_State().Conditions.Num_Free;
    const int m = p.Num_Points;
    std::vector<float> x(static_cast<std::size_t>(n)), sx(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) x[static_cast<std::size_t>(i - 1)] = cd::Param_Value(i) * (i == 1 ? 1.02f : 1.003f);

    double model = 0.0, jacobian = 0.0;
    int model_calls = 0, jacobian_calls = 0;
    const halvane::lsq::LM_Der_Model timed = [&](int mm, int nn, std::span<const float> xx, std::span<float> f,
                                                 halvane::mathgen::Matrix_Ref<float> j, int& flag) {
        const auto t0 = bench::Cpu_Seconds();
        const int kind = flag;
        pd::PDF_Fit_Residuals(mm, nn, xx, f, j, flag);
        (kind == 2 ? jacobian : model) += Seconds(t0);
        ++(kind == 2 ? jacobian_calls : model_calls);
    };
    auto& c = pd::Fit_State().Conditions;
    c.Maxfun = iterations;
    c.Tol = 1e-12f;
    float chi2 = 0.0f;
    std::string info(256, ' ');
    const auto t0 = bench::Cpu_Seconds();
    halvane::lsq::LM_Der_Regularized(timed, m, c, x, sx, chi2, false, info);
    const double total = Seconds(t0);

    // The filter of the n columns alone, as the Jacobian call does it.
    std::vector<float> column(p.R.size());
    const auto cut = static_cast<std::int64_t>(std::lround(p.Qmax * static_cast<float>(2 * m - 1) * p.Rstep / (2.0f * 3.14159265f)));
    const auto f0 = bench::Cpu_Seconds();
    for (int k = 0; k < n; ++k) {
        for (std::size_t i = 0; i < column.size(); ++i) column[i] = p.G_Calc[i] * static_cast<float>(k + 1);
        pd::Terminate_Transform(column, cut);
    }
    const double filter = Seconds(f0);

    const int its = std::max(jacobian_calls, 1);
    std::printf("PbSO4 fit: %d points, %d columns, %d Gaussians, %d Jacobians, %d residual calls, chi2 %.3g\n", m, n,
                job.Num_Gaussians, jacobian_calls, model_calls, chi2);
    std::printf("per iteration: model %.1f ms (%.2f calls), Jacobian %.1f ms, of which filtering %.1f ms, LM solve %.2f ms\n",
                1e3 * model / its, static_cast<double>(model_calls) / its, 1e3 * jacobian / its, 1e3 * filter,
                1e3 * (total - model - jacobian) / its);
    io::Close_Unit(io::Console_Out);
    // A fit that formed no Jacobian or no finite chi2 timed nothing.
    if (jacobian_calls == 0 || !std::isfinite(chi2)) {
        std::fprintf(stderr, "the fit did not run: %s\n", info.c_str());
        return 1;
    }
    return 0;
}
