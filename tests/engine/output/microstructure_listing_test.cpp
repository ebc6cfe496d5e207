// The microstructure listing: integral breadths against their definitions and the Voigt breadth
// of an independent Voigt profile, the apparent size of a pure Lorentzian size width against
// the Scherrer value, the resolution-limited line and the patterns without lines.
#include "refinement/engine/output/microstructure_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "engine/cycle_job.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/job/irefs.h"

using namespace bremtok::engine;
using bremtok_test::Small_Job;

namespace {

// One cubic 111 reflection of phase 1 at two theta in pattern 1.
void One_Reflection(double two_theta, double lambda)
{
    Job_Model& m = Small_Job(4, 4, 0);
    // Uni 0 selects the two-theta case; the time-of-flight test switches it to 1 afterwards.
    m.Patterns.Uni(1) = 0;
    m.Patterns.Lambda1(1) = float(lambda);
    // Bragg's law with the half angle in radians, hence the 360. For 40 degrees and 1.54 this
    // gives d = 2.251, and a = d sqrt(3) = 3.899 for the 111 reflection.
    const double d = lambda / (2.0 * std::sin(two_theta * M_PI / 360.0));
    const double a = d * std::sqrt(3.0);
    halvane::cells::Set_Crystal_Cell({float(a), float(a), float(a)}, {90, 90, 90}, m.Phases.Phase_Cell(1));
    // Parameters 6 to 8 hold 1/a^2 and must agree with the cell just set.
    for (int j = 6; j <= 8; ++j) m.Phase_Params.Phase_Par(1, j, 1) = float(1.0 / (a * a));
    Integer code = 0;
    Pack_Irefs({1, 1, 1, 1, 1}, code);
    Pattern_Reflections& rf = m.Reflections;
    rf.IREFS(1, 1) = code;
    rf.REFS(1, 1, 1) = 0.2f;
    rf.REFS(1, 2, 1) = float(two_theta);
    rf.REFS(1, 4, 1) = float(d);
    rf.GAM(1, 1) = 0.5f;
}

// Columns are cut by position, counted from 0. stod skips leading blanks but throws on a blank
// field, and substr throws when the line is too short, so the length is asserted before the first
// use.
double Column(const std::string& line, std::size_t start, std::size_t width) { return std::stod(line.substr(start, width)); }

}  // namespace

TEST(MicrostructureListing, BreadthsAndScherrerSize)
{
    const std::vector<std::string> lines = bremtok_test::Fixture_Lines("microstructure_listing.txt", 4);
    for (const std::string& line : lines) {
        std::istringstream in(line);
        // The first seven numbers are input: angle, wavelength, observed and instrumental Gaussian
        // widths, the same pair for the Lorentzian, and the size term. The last four are the
        // expected breadths and size.
        double tt, lam, hgo, hgi, hlo, hli, y, bg, bl, bv, size;
        in >> tt >> lam >> hgo >> hgi >> hlo >> hli >> y >> bg >> bl >> bv >> size;
        One_Reflection(tt, lam);
        Job_Model& m = Job();
        m.Reflections.HALFG(1, 1) = float(hgo);
        // GGI takes the square of the instrumental Gaussian width, whereas CCI takes the
        // Lorentzian width as it is.
        m.Reflections.GGI(1, 1) = float(hgi * hgi);
        m.Reflections.HALFL(1, 1) = float(hlo);
        m.Reflections.CCI(1, 1) = float(hli);
        m.Phase_Params.Phase_Par(1, 16, 1) = float(y);
        // Fresh sums for each fixture line make the totals equal to the values of this one
        // reflection.
        Mic_Sums sums;
        // Starting from -1 shows that the call itself sets both flags, to 0 and to 1.
        Integer no_size = -1, no_strain = -1;
        const std::string out = MIC_Reflection_Line(1, 1, 123.0f, 120.0f, sums, no_size, no_strain);
        // Size and strain take positions 90 to 109, the indices 110 to 127, and the two numbers
        // passed in start at 154 and 164.
        ASSERT_EQ(out.size(), 90u + 20u + 18u + 2u + 24u + 20u + 10u) << out;
        EXPECT_NEAR(Column(out, 50, 10), bg, 2e-4 * bg + 1e-4) << out;
        EXPECT_NEAR(Column(out, 60, 10), bl, 2e-4 * bl + 1e-4) << out;
        // The closed form of the Voigt breadth holds to about 1.5 per cent.
        EXPECT_NEAR(Column(out, 70, 10), bv, 0.015 * bv) << out;
        EXPECT_NEAR(Column(out, 90, 10), size, 1e-4 * size) << out;
        EXPECT_EQ(no_size, 0);
        EXPECT_NEAR(sums.Size, size, 1e-4 * size);
        // Squaring doubles the relative error, hence twice the tolerance of the size.
        EXPECT_NEAR(sums.Size2, size * size, 2e-4 * size * size);
        // No strain term: no strain, and the strain average is left alone.
        EXPECT_EQ(no_strain, 1);
        EXPECT_EQ(Column(out, 100, 10), 0.0);
        EXPECT_EQ(sums.Strain, 0.0f);
        EXPECT_EQ(out.substr(110, 18), "     1     1     1");
        EXPECT_EQ(Column(out, 154, 10), 123.0);
        EXPECT_EQ(Column(out, 164, 10), 120.0);
    }
}

TEST(MicrostructureListing, NoSizeBroadeningGivesTheSizeMark)
{
    One_Reflection(40.0, 1.54);
    Job().Reflections.HALFG(1, 1) = 0.1f;
    Job().Reflections.HALFL(1, 1) = 0.05f;
    Mic_Sums sums;
    Integer no_size = 0, no_strain = 0;
    const std::string out = MIC_Reflection_Line(1, 1, 1.0f, 1.0f, sums, no_size, no_strain);
    EXPECT_EQ(out.substr(90, 10), "  99999.00");
    EXPECT_EQ(no_size, 1);
    // The mark 99999.00 is for display only; added to the sum it would ruin the average size.
    EXPECT_EQ(sums.Size, 0.0f);
}

TEST(MicrostructureListing, ResolutionLimitedReflection)
{
    One_Reflection(40.0, 1.54);
    Pattern_Reflections& rf = Job().Reflections;
    rf.HALFG(1, 1) = 0.1f;
    // The square of 0.1, so the Gaussian part leaves nothing beyond the instrument.
    rf.GGI(1, 1) = 0.01f;  // the observed Gaussian width equals the instrumental one
    rf.HALFL(1, 1) = 0.02f;
    rf.CCI(1, 1) = 0.03f;  // and the Lorentzian one is below it
    Mic_Sums sums;
    Integer no_size = 0, no_strain = 0;
    const std::string out = MIC_Reflection_Line(1, 1, 1.0f, 1.0f, sums, no_size, no_strain);
    EXPECT_EQ(out.size(), 56u + 24u + 22u);
    // The line breaks off after 56 characters and continues with four integers and the remark, in
    // place of size and strain.
    EXPECT_EQ(out.substr(56), "     1     1     1     0 <- Resolution limited");
    EXPECT_EQ(no_size, 1);
    EXPECT_EQ(no_strain, 1);
}

TEST(MicrostructureListing, SatelliteIndicesAreReal)
{
    One_Reflection(40.0, 1.54);
    Job_Model& m = Job();
    m.Phases.Nvk(1) = 1;
    m.Phases.Kvec(1, 1, 1) = 0.5f;
    // The reflection refers to vector 1, so h is printed as 1 + 0.5 = 1.50 in the same three
    // six-character columns that otherwise hold integers.
    m.Reflections.IHKL(1, 1) = 1;
    m.Reflections.HALFG(1, 1) = 0.1f;
    m.Reflections.HALFL(1, 1) = 0.05f;
    Mic_Sums sums;
    Integer a, b;
    const std::string out = MIC_Reflection_Line(1, 1, 1.0f, 1.0f, sums, a, b);
    EXPECT_EQ(out.substr(110, 18), "  1.50  1.00  1.00");
}

TEST(MicrostructureListing, TimeOfFlightWritesOnlyResolutionLimitedLines)
{
    One_Reflection(40.0, 1.54);
    Job_Model& m = Job();
    m.Patterns.Uni(1) = 1;
    m.Reflections.HALFG(1, 1) = 0.01f;
    m.Reflections.HALFL(1, 1) = 0.05f;
    Mic_Sums sums;
    Integer no_size = 0, no_strain = 0;
    EXPECT_EQ(MIC_Reflection_Line(1, 1, 1.0f, 1.0f, sums, no_size, no_strain), "");
    // The flag is set even though no line is returned, so an empty string does not mean that the
    // outputs were left alone.
    EXPECT_EQ(no_size, 1);
    m.Resolution.Gam0_i(1) = 0.1f;  // an instrumental Lorentzian width above the observed one
    EXPECT_NE(MIC_Reflection_Line(1, 1, 1.0f, 1.0f, sums, no_size, no_strain).find("Resolution limited"),
              std::string::npos);
}
