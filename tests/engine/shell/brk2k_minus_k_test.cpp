// brk2k on a magnetic phase with its -k vectors (Nvk -1), run as a process: the F^2 of every
// satellite in the .hkl file (Hkl 5) against an independent supercell sum of the real moment
// (scripts/make_minus_k_satellite_fixtures.py), at a k equivalent to -k and at a general k, for
// the phase built from its group symbol and from basis functions.
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

using Satellite = std::tuple<int, int, int, int>;  // h k l and the sign of k

struct Fixture_Case {
    std::array<double, 3> k{};
    double ry = 0.0;
    std::map<Satellite, double> f2;
};

std::map<std::string, Fixture_Case> Fixture()
{
    std::map<std::string, Fixture_Case> cases;
    Fixture_Case* current = nullptr;
    for (const std::string& line : bremtok_test::Fixture_Lines("minus_k_satellites.txt")) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "case") {
            std::string name;
            double rx = 0.0, rz = 0.0;
            in >> name;
            current = &cases[name];
            in >> current->k[0] >> current->k[1] >> current->k[2] >> rx >> current->ry >> rz;
        } else if (tag == "sat" && current) {
            int h = 0, k = 0, l = 0, sign = 0;
            double f2 = 0.0;
            in >> h >> k >> l >> sign >> f2;
            current->f2[{h, k, l, sign}] = f2;
        }
    }
    return cases;
}

// The Mn job of the control-file editor's tests (Mn on the origin of P -1, Occ 0.5: one site of
// a general multiplicity 2, on k = (0 0 1/2) with its -k) with the moment (2, ry, 3) on
// k = (0 0 kz), Nvk as given, scale 30 and the reflection file of F^2 per satellite (Hkl 5); or
// its moments from basis functions (Isy -2, the identity as basis).
std::string Control_File(double kz, int nvk, double ry, bool basis)
{
    std::ostringstream k, y;
    k.setf(std::ios::fixed);
    k.precision(7);
    k << kz;
    y.setf(std::ios::fixed);
    y.precision(5);
    y << ry;
    const std::string pcr = bremtok_test::Read_File(fs::path(BREMTOK_SOURCE) / "tests/lodsen/fixtures/mn_minus_k.pcr");
    std::vector<std::pair<std::string, std::string>> edits{
        {"   0   0   1   0   1   0   4   0   0   1   0   0   0   0   0   0   0",
         "   0   0   1   0   1   0   4   0   0   1   0   0   0   5   0   0   0"},
        {"   1.00000      0.00000   0.00000", "  30.00000      0.00000   0.00000"},
        {"0.50000 2.00000 0.00000 3.00000", "0.50000 2.00000 " + y.str() + " 3.00000"},
        {"0.000  -1   5   0", std::string("0.000  ") + (nvk < 0 ? "" : " ") + std::to_string(nvk) + "   5   0"},
        {"   0.5000000          Propagation Vector  1", "   " + k.str() + "          Propagation Vector  1"}};
    if (basis) {
        edits.push_back({"   1   0   0 0.0 0.0 1.0   1   0   0", "   1   0   0 0.0 0.0 1.0   1   0  -2"});
        edits.push_back({"<--Space group symbol\n", "<--Space group symbol\n"
                                                     "!Nsym Cen Laue Ireps N_Bas\n"
                                                     "   1   2   1   1   3\n"
                                                     "! Real(0)-Imaginary(1) indicator for Ci\n"
                                                     "  0  0  0\n"
                                                     "SYMM x,y,z\n"
                                                     "BASR  1 0 0   0 1 0   0 0 1\n"});
    }
    return bremtok_test::Edited(pcr, edits);
}

struct Hkl_Row {
    Satellite satellite;
    int mult = 0;
    double tth = 0.0, f2 = 0.0;
};

// The reflections of the .hkl file (Hkl 5 with vectors: h k l ivk Mult |F| 2T d Q F^2), ivk 1
// the vector given and ivk 2 its opposite.
std::vector<Hkl_Row> Hkl_Rows(const std::string& text)
{
    std::vector<Hkl_Row> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<double> v;
        for (double x; words >> x;) v.push_back(x);
        if (v.size() != 10 || !words.eof()) continue;
        const int ivk = static_cast<int>(v[3]);
        rows.push_back({{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), ivk == 2 ? -1 : 1},
                        static_cast<int>(v[4]), v[6], v[9]});
    }
    return rows;
}

std::vector<Hkl_Row> Run_Case(const std::string& tag, double kz, int nvk, double ry, bool basis)
{
    bremtok_test::Work_Dir work("brk2k_minus_k_" + tag + "_" + std::to_string(::getpid()));
    bremtok_test::Write_File("mn.pcr", Control_File(kz, nvk, ry, basis));
    bremtok_test::Process_Options o;
    o.directory = work.path().string();
    o.env["BREMTOK"] = std::nullopt;
    const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_BRK2K, "mn"}, o);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    if (!fs::exists(work.path() / "mn.hkl")) {
        ADD_FAILURE() << "no mn.hkl\n" << r.out;
        return {};
    }
    return Hkl_Rows(bremtok_test::Read_File(work.path() / "mn.hkl"));
}

// The powder intensity Mult F^2 summed at each angle (to 0.001 degree).
std::map<long, double> Powder(const std::vector<Hkl_Row>& rows)
{
    std::map<long, double> sums;
    for (const Hkl_Row& r : rows) sums[std::lround(r.tth * 1000.0)] += r.mult * r.f2;
    return sums;
}

TEST(Brk2kMinusK, SatellitesAtPlusAndMinusKMatchTheSupercellSum)
{
    const auto fixture = bremtok_test::Expect_Cases(Fixture(), 4u, "minus_k_satellites.txt");
    // The group mode sums the reduced operators of the centric group with their cosines doubled
    // and then weights F^2 by the centring factor squared (4): F^2 is 4 |M_perp|^2 for Occ 0.5.
    // The basis mode sums only the operators listed (here the identity), with no centring
    // factor: 1/4 |M_perp|^2, a sixteenth of the group mode for the same numbers.
    struct Case {
        const char* name;
        int nvk;
        bool basis;
        double factor;
        int ivk2;  // rows of the opposite vector expected (0 or more)
    };
    for (const Case& c : {Case{"half_plus", -1, false, 4.0, 1}, Case{"half_minus", -1, false, 4.0, 1},
                          Case{"half_plus", 1, false, 4.0, 0}, Case{"incommensurate_plus", -1, false, 4.0, 1},
                          Case{"incommensurate_minus", -1, false, 4.0, 1}, Case{"half_plus", -1, true, 0.25, 1},
                          Case{"incommensurate_plus", -1, true, 0.25, 1}}) {
        SCOPED_TRACE(std::string(c.name) + " Nvk " + std::to_string(c.nvk) + (c.basis ? " basis" : " group"));
        ASSERT_TRUE(fixture.count(c.name));
        const Fixture_Case& ref = fixture.at(c.name);
        const std::vector<Hkl_Row> rows =
            Run_Case(std::string(c.name) + std::to_string(c.nvk) + (c.basis ? "b" : "g"), ref.k[2], c.nvk, ref.ry, c.basis);
        ASSERT_GT(rows.size(), 50u);
        int minus = 0;
        for (const Hkl_Row& r : rows) {
            const auto& [h, k, l, sign] = r.satellite;
            SCOPED_TRACE(std::to_string(h) + " " + std::to_string(k) + " " + std::to_string(l) + " sign " +
                         std::to_string(sign));
            ASSERT_TRUE(ref.f2.count(r.satellite));
            const double expected = c.factor * ref.f2.at(r.satellite);
            EXPECT_NEAR(r.f2, expected, 2e-3 * expected + 2e-5);
            if (sign < 0) ++minus;
        }
        if (c.ivk2 > 0) EXPECT_GT(minus, 10);
        else EXPECT_EQ(minus, 0);
    }
}

// The mirror y -> -y of the orthorhombic cell takes the moment (2, 1, 3) into (2, -1, 3) (time
// reversal aside): one powder pattern for both, the -k satellites included.
TEST(Brk2kMinusK, MirroredMomentGivesThePowderPatternAgain)
{
    for (const double kz : {0.5, 0.3}) {
        SCOPED_TRACE(kz);
        const auto plus = Powder(Run_Case("mirror_plus" + std::to_string(kz), kz, -1, 1.0, false));
        const auto minus = Powder(Run_Case("mirror_minus" + std::to_string(kz), kz, -1, -1.0, false));
        ASSERT_EQ(plus.size(), minus.size());
        ASSERT_GT(plus.size(), 20u);
        for (const auto& [angle, sum] : plus) {
            ASSERT_TRUE(minus.count(angle)) << angle;
            EXPECT_NEAR(minus.at(angle), sum, 2e-4 * sum + 1e-4) << angle;
        }
    }
}

}  // namespace
