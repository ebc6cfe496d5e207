// Fluorite from CIFs whose type symbols carry charges in either spelling ("Ca2+", "Ca+2") and
// with a charge no table holds: its X-ray F^2 against cctbx's direct sums with the species cctbx
// takes (scripts/make_ion_symbol_fixtures.py), and the warning for the neutral atom taken.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/annealing/structure_factors/hkl_structure_factor.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/structure/structure_file_dispatch.h"

using namespace halvane;

namespace {

// The charge has to survive reading the CIF and the choice of species. Both spellings must give
// the ionic curves without a warning, while the unlisted charge must fall back to the neutral atom
// and say so.
TEST(IonicSpecies, ChargedTypeSymbolsGiveCctbxStructureFactors)
{
    struct Case {
        const char* file;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"caf2_ions.cif", {}},
        {"caf2_ions_sign_first.cif", {}},
        {"caf2_unknown_charge.cif", {"The species Ca5+ is not in the X-ray table: the neutral atom Ca is taken"}},
    };
    // Counts the comparisons made for each file, so that rows missing from the fixture cannot let
    // a case pass unchecked.
    std::map<std::string, int> checked;
    const auto rows = bremtok_test::Fixture_Words("caf2_ions_f2.txt", 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        cells::Cell_Type cell;
        symmetry::Space_Group_Type spg;
        atoms::Atom_List_Type atoms;
        structure_files::Read_Structure_File(bremtok_test::Fixture_Path(c.file), cell, spg, atoms, "CIF");
        ASSERT_FALSE(structure_files::Structure_File_Error) << structure_files::Structure_File_Message.str();
        {
            // The capture has to exist before the set-up runs, because the warning is expected on
            // the console as well as in SFac_Warnings.
            bremtok_test::Console_Capture out;
            sfac::Setup_Scattering_Factors(atoms, "XRA", std::nullopt, 6);
            ASSERT_FALSE(sfac::SFac_Error) << sfac::SFac_Error_Message.trimmed();
            EXPECT_EQ(sfac::SFac_Warnings, c.warnings);
            for (const std::string& w : c.warnings)
                EXPECT_NE(out.text().find("   => Warning: " + w + "\n"), std::string::npos) << out.text();
        }
        for (const auto& r : rows) {
            if (r[0] != c.file) continue;
            const int h[3] = {std::stoi(r[1]), std::stoi(r[2]), std::stoi(r[3])};
            const double ref = std::stod(r[4]);
            // The sum is h.GR.h with the reciprocal metric tensor. As sin(theta)/lambda = 1/(2d),
            // the squared argument passed below is q / 4: d = 2 gives q = 0.25 and 0.0625.
            double q = 0;  // 1/d^2
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) q += h[i] * cell.GR[i][j] * h[j];
            float f2 = 0;
            sfac::Calc_Hkl_Structure_Factor("P", "X", {h[0], h[1], h[2]}, static_cast<float>(q / 4.0), atoms, spg, f2);
            // The constant 0.05 keeps the tolerance usable for weak reflections, where 0.1 % of
            // the reference would be close to zero.
            EXPECT_NEAR(f2, ref, 0.001 * ref + 0.05) << h[0] << " " << h[1] << " " << h[2];
            ++checked[c.file];
        }
        EXPECT_EQ(checked[c.file], 10);
    }
}

}  // namespace
