// Refinements that must converge whichever way their values move: the round-robin neutron
// pattern refined with 31 parameters from a rough start, once with its cell above the refined
// one and once below it. Both runs end at the same values within their deviations.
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
    std::size_t cycles = 0;
};

// The fixture's job with its starting cell line replaced by cell, run where a user runs it.
Neutron_Run Run_Neutron(const std::string& tag, const std::string& cell)
{
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k_convergence", tag);
    std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_FIXTURES) / "pbso4_neutron_rough.pcr");
    const std::string given = "   8.480000   5.398000   6.958000  90.000000";
    const std::size_t at = pcr.find(given);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) pcr.replace(at, cell.size(), cell);
    bremtok_test::Write_File(dir / "neutron.pcr", pcr);
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4_neutron.dat", dir / "neutron.dat");
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.env["BREMTOK"] = std::nullopt;
    Neutron_Run run;
    run.result = bremtok_test::Run_Process({BREMTOK_BRK2K, "neutron"}, o);
    run.refined = bremtok_test::Final_Values(bremtok_test::Read_File(dir / "neutron.out"));
    run.cycles = bremtok_test::Cycle_Chi2(run.result.out).size();
    return run;
}

}  // namespace

// Cell lengths that must shrink by 0.2-0.4 % (the refined cell is near 8.465 5.388 6.947 at the
// nominal wavelength) and lengths that must grow as much: a shift whose first move is down is
// not damped for it, so neither start ends in a singular matrix, and both agree.
TEST(Brk2kConvergence, NeutronRoundRobinFromAboveAndBelow)
{
    const Neutron_Run above = Run_Neutron("above", "   8.480000   5.398000   6.958000");
    const Neutron_Run below = Run_Neutron("below", "   8.450000   5.378000   6.935000");
    for (const Neutron_Run* r : {&above, &below}) {
        EXPECT_EQ(r->result.status, 0) << r->result.out;
        EXPECT_FALSE(Has(r->result.out, "Singular")) << r->result.out;
        EXPECT_TRUE(Has(r->result.out, "Convergence reached at this CYCLE")) << r->result.out;
        EXPECT_LT(r->cycles, 20u) << r->result.out;
        ASSERT_EQ(r->refined.size(), 31u) << r->result.out;
        const std::vector<double> chi2 = bremtok_test::Cycle_Chi2(r->result.out);
        EXPECT_LT(chi2.back(), 6.0);
    }
    // The same minimum from both sides: the cell (parameters 25-27) to a tenth of its deviation,
    // every other value within two, as the scale and the B values lie along a valley whose floor
    // the single-precision normal equations place to about a deviation.
    for (const auto& [k, value] : above.refined) {
        ASSERT_EQ(below.refined.count(k), 1u) << k;
        const auto [a, sa] = value;
        const auto [b, sb] = below.refined.at(k);
        EXPECT_GT(sa, 0.0) << k;
        const double within = k >= 25 && k <= 27 ? 0.1 : 2.0;
        EXPECT_LT(std::abs(a - b), within * std::max(sa, sb)) << "parameter " << k << ": " << a << " and " << b;
    }
    // The cycles both ways differ by a few, not by the halving of every shift of one direction.
    EXPECT_LT(std::max(above.cycles, below.cycles), 2 * std::min(above.cycles, below.cycles));
}
