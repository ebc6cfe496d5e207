// Anatase read from CIFs whose operators of origin choice 1 stand under a bare I 41/a m d (the
// symbol's default origin is choice 2): its X-ray F^2 against cctbx's direct sums for the same
// structure (tests/structure/fixtures, scripts/make_cif_symmetry_fixtures.py). A group in the
// wrong origin gives R(F^2) near 90 %.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "halvane/annealing/structure_factors/hkl_structure_factor.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "structure/cif_symmetry_references.h"

using namespace halvane;
namespace ref = bremtok_test::cif_symmetry;

TEST(CifStructureFactors, AnataseFromUnquotedAndQuotedOperatorsAsCctbx)
{
    const auto refs = ref::References();
    ASSERT_EQ(refs.count("anatase"), 1u);
    const ref::Reference& anatase = refs.at("anatase");
    ASSERT_EQ(anatase.f2.size(), 12u);
    for (const char* file : {"anatase.cif", "anatase_quoted.cif", "anatase_text_fields.cif", "anatase_operators_alone.cif"}) {
        SCOPED_TRACE(file);
        cells::Cell_Type cell;
        symmetry::Space_Group_Type spg;
        atoms::Atom_List_Type atoms;
        structure_files::Read_Structure_File(ref::Fixture(file), cell, spg, atoms, "CIF");
        ASSERT_FALSE(structure_files::Structure_File_Error) << structure_files::Structure_File_Message.str();
        sfac::Setup_Scattering_Factors(atoms, "XRA");
        ASSERT_FALSE(sfac::SFac_Error) << sfac::SFac_Error_Message.trimmed();
        double num = 0, den = 0;
        for (const auto& [h, f2_ref] : anatase.f2) {
            double q = 0;  // 1/d^2
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) q += h[r] * cell.GR[r][c] * h[c];
            float f2 = 0;
            sfac::Calc_Hkl_Structure_Factor("P", "X", {h[0], h[1], h[2]}, static_cast<float>(q / 4.0), atoms, spg, f2);
            num += std::fabs(f2 - f2_ref);
            den += f2_ref;
            EXPECT_NEAR(f2, f2_ref, 0.01 * f2_ref) << h[0] << " " << h[1] << " " << h[2];
        }
        EXPECT_LT(num / den, 0.005);
    }
}
