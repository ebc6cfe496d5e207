// Refinements that must converge whichever way their values move: the round-robin neutron
// pattern refined with 31 parameters from a rough start, once with its cell above the refined
// one and once below it. Both runs end where the refinement started at the refined values ends,
// and that one where it started.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/brk2k_console.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct Neutron_Run {
    bremtok_test::Process_Result result;
    std::map<int, std::pair<double, double>> refined;
    std::map<int, double> start;
    std::string listing, summary;
    std::size_t cycles = 0;
    double chi2 = 0.0;  // the global chi2 of the end, to four decimals
};

// The rough start's cell.
constexpr const char* Rough_Cell = "   8.480000   5.398000   6.958000";

// The job of the rough fixture with its starting cell replaced by cell and its weighting by
// iwg, or (with no cell) the job of the fixture of its refined values, run where a user runs it.
Neutron_Run Run_Neutron(const std::string& tag, const std::string& cell, int iwg = 0)
{
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_convergence", tag);
    std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_FIXTURES) /
                                              (cell.empty() ? "pbso4_neutron_refined.pcr" : "pbso4_neutron_rough.pcr"));
    const std::string job_line = "\n   1   5   1   0   0   0   0   0   0";
    for (const auto& [given, wanted] : {std::pair<std::string, std::string>{Rough_Cell, cell},
                                        {job_line, job_line.substr(0, job_line.size() - 1) + std::to_string(iwg)}}) {
        if (wanted.empty()) continue;
        const std::size_t at = pcr.find(given);
        EXPECT_NE(at, std::string::npos) << given;
        if (at != std::string::npos) pcr.replace(at, given.size(), wanted);
    }
    bremtok_test::Write_File(dir / "neutron.pcr", pcr);
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4_neutron.dat", dir / "neutron.dat");
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    Neutron_Run run;
    run.result = bremtok_test::Run_Process({BREMTOK_BRK2K, "neutron"}, o);
    run.listing = bremtok_test::Read_File(dir / "neutron.out");
    run.summary = bremtok_test::Read_File(dir / "neutron.sum");
    run.refined = bremtok_test::Final_Values(run.listing);
    run.start = bremtok_test::Starting_Values(run.listing);
    run.cycles = bremtok_test::Cycle_Chi2(run.result.out).size();
    const std::string global = "Global user-weighted Chi2 (Bragg contrib.):";
    if (const std::size_t at = run.result.out.rfind(global); at != std::string::npos)
        run.chi2 = std::stod(run.result.out.substr(at + global.size()));
    return run;
}

}  // namespace

// Cell lengths that must shrink by 0.2-0.4 % (the refined cell is near 8.465 5.388 6.947 at the
// nominal wavelength) and lengths that must grow as much: a shift whose first move is down is
// not damped for it, so neither start ends in a singular matrix, and both agree. Agreeing with
// each other is not enough: a bias both rough starts share (a factor kept at their starting
// values, both starting from the same scale, B values and widths) would pass it. So each ends
// where the refinement from the refined values ends (pbso4_neutron_refined.pcr: the values this
// job ends at, to seven figures), and that one ends where it started: a change that moves the
// minimum itself (a factor a few tenths of a percent off) fails there.
TEST(Brk2kConvergence, NeutronRoundRobinFromAboveAndBelow)
{
    const Neutron_Run above = Run_Neutron("above", Rough_Cell);
    const Neutron_Run below = Run_Neutron("below", "   8.450000   5.378000   6.935000");
    const Neutron_Run truth = Run_Neutron("truth", "");
    for (const Neutron_Run* r : {&above, &below, &truth}) {
        EXPECT_EQ(r->result.status, 0) << r->result.out;
        EXPECT_FALSE(Has(r->result.out, "Singular")) << r->result.out;
        EXPECT_TRUE(Has(r->result.out, "Convergence reached at this CYCLE")) << r->result.out;
        EXPECT_LT(r->cycles, 20u) << r->result.out;
        ASSERT_EQ(r->refined.size(), 31u) << r->result.out;
        const std::vector<double> chi2 = bremtok_test::Cycle_Chi2(r->result.out);
        EXPECT_LT(chi2.back(), 6.0);
    }
    // The same minimum from both sides, every value to a tenth of its deviation: the intensity
    // factors follow the cell, so the scale and the B values do not keep the bias of its start.
    for (const auto& [k, value] : above.refined) {
        ASSERT_EQ(below.refined.count(k), 1u) << k;
        const auto [a, sa] = value;
        const auto [b, sb] = below.refined.at(k);
        EXPECT_GT(sa, 0.0) << k;
        EXPECT_LT(std::abs(a - b), 0.1 * std::max(sa, sb)) << "parameter " << k << ": " << a << " and " << b;
    }
    // The cycles both ways differ by a few, not by the halving of every shift of one direction.
    EXPECT_LE(std::max(above.cycles, below.cycles), 2 * std::min(above.cycles, below.cycles) + 2)
        << above.cycles << " cycles from above, " << below.cycles << " from below";

    // The refinement from the refined values stays at them (written to seven figures, they move
    // by 0.015 of a deviation at most), and every value of each rough start ends at its end within
    // a tenth of a deviation (0.01 as measured), with the same chi2 (1e-4 apart).
    ASSERT_EQ(truth.start.size(), truth.refined.size());
    EXPECT_LE(truth.cycles, 4u) << truth.result.out;
    for (const auto& [k, value] : truth.refined) {
        const auto [t, st] = value;
        ASSERT_EQ(truth.start.count(k), 1u) << k;
        EXPECT_LT(std::abs(t - truth.start.at(k)), 0.1 * st)
            << "parameter " << k << " moved from its refined value " << truth.start.at(k) << " to " << t << " sigma " << st;
    }
    EXPECT_GT(truth.chi2, 1.0);
    for (const auto& [name, r] : {std::pair<const char*, const Neutron_Run*>{"above", &above}, {"below", &below}}) {
        for (const auto& [k, value] : truth.refined) {
            ASSERT_EQ(r->refined.count(k), 1u) << k;
            const auto [t, st] = value;
            const double v = r->refined.at(k).first;
            EXPECT_LT(std::abs(v - t), 0.1 * st) << "parameter " << k << " from " << name << ": " << v << ", from the refined values "
                                                 << t << " sigma " << st;
        }
        EXPECT_NEAR(r->chi2, truth.chi2, 1e-3) << name;
    }
}

// With unit weights the listing says what the deviations assume and that the convergence test
// used them, and so does the summary under the values; with the weights of the counts neither
// says anything of the kind.
TEST(Brk2kConvergence, UnitWeightsSayWhatTheirSigmasAre)
{
    const std::string note = "\n\n => Pattern#  1 has unit weights (Iwg 2): the sigmas above come from the unit-weight formula,\n"
                             "    which takes every point to have the same variance, the mean square residual of the fit; on\n"
                             "    counts they are not the scatter of the values, and convergence was judged against them\n";
    const Neutron_Run unit = Run_Neutron("unit_weights", "   8.480000   5.398000   6.958000", 2);
    EXPECT_EQ(unit.result.status, 0) << unit.result.out;
    EXPECT_TRUE(Has(unit.listing, " => Unit weights will be applied")) << unit.listing;
    const std::size_t values = unit.listing.rfind(" ->  Parameter number   31 : ");
    ASSERT_NE(values, std::string::npos) << unit.listing;
    EXPECT_EQ(unit.listing.find(note), unit.listing.find('\n', values)) << unit.listing.substr(values);
    const std::size_t results = unit.summary.find(" ==> RESULTS OF REFINEMENT:");
    ASSERT_NE(results, std::string::npos) << unit.summary;
    EXPECT_GT(unit.summary.find(note.substr(2), results), results) << unit.summary;
    const Neutron_Run counts = Run_Neutron("count_weights", "   8.480000   5.398000   6.958000", 0);
    EXPECT_FALSE(Has(counts.listing, "unit-weight formula")) << counts.listing;
    EXPECT_FALSE(Has(counts.summary, "unit-weight formula")) << counts.summary;
}
