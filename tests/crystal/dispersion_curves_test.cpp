// f' and f'' at any wavelength: every element between the tube lines and on both sides of each
// absorption edge against the tables it is made of (cctbx's Sasaki and Henke, xraylib's Kissel),
// the source each value names, the look-up by symbol, and the ends of the tables.
#include "halvane/crystal/dispersion_curves.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "scattering_fixtures.h"

namespace hs = halvane::scattering;

namespace {

const std::map<std::string, hs::Dispersion_Source> Sources{
    {"sasaki", hs::Dispersion_Source::Sasaki}, {"henke", hs::Dispersion_Source::Henke}, {"kissel", hs::Dispersion_Source::Kissel}};

// The curves are thinned to stay within 0.002 electron and 2 % of their sources' own
// interpolation, and never further than 0.01 electron.
float Allowed(double v) { return static_cast<float>(std::min(0.01, 0.002 + 0.02 * std::fabs(v))); }

TEST(DispersionCurves, AgreeWithTheirSourcesAcrossEdges)
{
    int rows = 0;
    std::map<std::string, int> per_source;
    for (const auto& f : scattest::Fixture_Words("dispersion_curves_reference.txt", 3212)) {
        ASSERT_EQ(f.size(), 5u);
        const int z = std::stoi(f[0]);
        const double lambda = scattest::Num(f[1]);
        const hs::Dispersion_Value v = hs::Dispersion_At_Wavelength(z, lambda);
        ASSERT_TRUE(Sources.count(f[2])) << f[2];
        EXPECT_EQ(v.Source, Sources.at(f[2])) << z << " " << lambda;
        EXPECT_FALSE(v.Outside);
        const double fp = scattest::Num(f[3]), fpp = scattest::Num(f[4]);
        EXPECT_NEAR(v.Fp, fp, Allowed(fp)) << "Z " << z << " f' at " << lambda;
        EXPECT_NEAR(v.Fpp, fpp, Allowed(fpp)) << "Z " << z << " f'' at " << lambda;
        ++rows;
        ++per_source[f[2]];
    }
    EXPECT_GT(rows, 3000);
    EXPECT_GT(per_source["sasaki"], 1500);
    EXPECT_GT(per_source["henke"], 500);
    EXPECT_GT(per_source["kissel"], 100);
}

// The Pb L3 edge between 0.95 and 0.96 Angstrom, where no tube line lies: f'' falls from 10.1 to
// 4.0 across it (cctbx's Sasaki values), which a value per tube line cannot show.
TEST(DispersionCurves, LeadOnBothSidesOfItsL3Edge)
{
    const hs::Dispersion_Value below = hs::Dispersion_At_Wavelength(82, 0.95), above = hs::Dispersion_At_Wavelength(82, 0.96);
    EXPECT_NEAR(below.Fp, -16.2309, 0.01);
    EXPECT_NEAR(below.Fpp, 10.1101, 0.01);
    EXPECT_NEAR(above.Fp, -12.1828, 0.01);
    EXPECT_NEAR(above.Fpp, 3.9984, 0.01);
    EXPECT_EQ(below.Source, hs::Dispersion_Source::Sasaki);
    EXPECT_EQ(hs::Dispersion_Source_Name(below.Source), "Sasaki (1989), Cromer-Liberman");
}

TEST(DispersionCurves, BySymbolAsByAtomicNumber)
{
    for (const auto& [sym, z] : std::map<std::string, int>{{"Pb", 82}, {"pb  ", 82}, {"O", 8}, {"h ", 1}, {"BK", 97}, {"ze", 98}}) {
        EXPECT_EQ(hs::Dispersion_Row_Of_Symbol(sym), z) << sym;
        const hs::Dispersion_Value a = hs::Dispersion_At_Wavelength(sym, 1.3), b = hs::Dispersion_At_Wavelength(z, 1.3);
        EXPECT_EQ(a.Fp, b.Fp) << sym;
        EXPECT_EQ(a.Fpp, b.Fpp) << sym;
        EXPECT_EQ(a.Source, b.Source) << sym;
    }
    for (const char* none : {"", "x", "Xx", "Fe3+", "pbb"}) EXPECT_EQ(hs::Dispersion_Row_Of_Symbol(none), 0) << none;
}

// The zero scatterer and what is no element give nothing; beyond 0.1 and 5 Angstrom the nearer
// end's value, marked as such.
TEST(DispersionCurves, NothingForNoElementAndTheEndsBeyondTheTables)
{
    for (const int z : {0, -1, 98, 99}) {
        const hs::Dispersion_Value v = hs::Dispersion_At_Wavelength(z, 1.0);
        EXPECT_EQ(v.Fp, 0.0f) << z;
        EXPECT_EQ(v.Fpp, 0.0f) << z;
        EXPECT_EQ(v.Source, hs::Dispersion_Source::None) << z;
    }
    for (const double bad : {0.0, -1.0, std::nan("")}) EXPECT_EQ(hs::Dispersion_At_Wavelength(26, bad).Source, hs::Dispersion_Source::None);
    const hs::Dispersion_Value first = hs::Dispersion_At_Wavelength(26, 0.1), short_ = hs::Dispersion_At_Wavelength(26, 0.05);
    EXPECT_FALSE(first.Outside);
    EXPECT_TRUE(short_.Outside);
    EXPECT_EQ(short_.Fp, first.Fp);
    EXPECT_EQ(short_.Fpp, first.Fpp);
    const hs::Dispersion_Value last = hs::Dispersion_At_Wavelength(26, 5.0), long_ = hs::Dispersion_At_Wavelength(26, 12.0);
    EXPECT_TRUE(long_.Outside);
    EXPECT_EQ(long_.Fp, last.Fp);
    EXPECT_EQ(long_.Source, hs::Dispersion_Source::Henke);
}


// The two wavelengths where one table hands over to the next (Sasaki's last point, 2.89
// Angstrom, and Henke's first, 0.413281 Angstrom) belong to the shorter wavelengths' table;
// just beyond them the longer wavelengths' table gives the value.
TEST(DispersionCurves, EachJoinBelongsToTheShorterWavelengthsTable)
{
    struct Case {
        int z;
        double join;
        hs::Dispersion_Source shorter, longer;
    } cases[] = {{26, 2.89, hs::Dispersion_Source::Sasaki, hs::Dispersion_Source::Henke},
                 {82, 2.89, hs::Dispersion_Source::Sasaki, hs::Dispersion_Source::Henke},
                 {1, 0.413281, hs::Dispersion_Source::Kissel, hs::Dispersion_Source::Henke},
                 {86, 0.413281, hs::Dispersion_Source::Kissel, hs::Dispersion_Source::Henke}};
    for (const Case& c : cases) {
        EXPECT_EQ(hs::Dispersion_At_Wavelength(c.z, c.join * (1 - 1e-9)).Source, c.shorter) << c.z;
        EXPECT_EQ(hs::Dispersion_At_Wavelength(c.z, c.join).Source, c.shorter) << c.z << " at " << c.join;
        EXPECT_EQ(hs::Dispersion_At_Wavelength(c.z, c.join * (1 + 1e-9)).Source, c.longer) << c.z;
    }
}

}  // namespace
