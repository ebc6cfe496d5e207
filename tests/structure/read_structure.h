// Test helper of the writer tests: a structure file read back through the dispatcher with its
// error pair checked.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"

namespace read_back_fixture {

struct Structure {
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
};

inline Structure Read_Back(const std::string& file, std::string_view mode)
{
    using namespace halvane::structure_files;
    Structure s;
    Read_Structure_File(file, s.cell, s.spg, s.atoms, mode);
    EXPECT_FALSE(Structure_File_Error) << Structure_File_Message.str();
    return s;
}

// The structure read back holds the cell, group, sites, B, occupancies and (anisotropic atoms)
// beta of the one written, within the rounding of the written decimals.
inline void Expect_Same_Structure(const Structure& s, const Structure& r, float biso_tol, float u_rel_tol)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r.cell.Cell_Lengths[i], s.cell.Cell_Lengths[i], 1e-4);
        EXPECT_NEAR(r.cell.Cell_Angles[i], s.cell.Cell_Angles[i], 1e-4);
    }
    EXPECT_EQ(r.spg.Spg_Number, s.spg.Spg_Number);
    EXPECT_EQ(r.spg.Multiplicity, s.spg.Multiplicity);
    ASSERT_EQ(r.atoms.Num_Atoms, s.atoms.Num_Atoms);
    for (int n = 0; n < s.atoms.Num_Atoms; ++n) {
        const halvane::atoms::Atom_Type& a = s.atoms.Atoms[n];
        const halvane::atoms::Atom_Type& b = r.atoms.Atoms[n];
        SCOPED_TRACE(a.Label.str());
        EXPECT_EQ(b.Label, a.Label);
        EXPECT_EQ(b.Mult, a.Mult);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.X[i], a.X[i], 1e-5);
        EXPECT_NEAR(b.Occ, a.Occ, 1e-5);
        EXPECT_NEAR(b.Biso, a.Biso, biso_tol);
        EXPECT_EQ(b.Thermal_Kind, a.Thermal_Kind);
        if (a.Thermal_Kind.value != "aniso") continue;
        EXPECT_EQ(b.U_Kind, a.U_Kind);
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(b.U[i], a.U[i], 1e-5 + u_rel_tol * std::fabs(a.U[i]));
    }
}

}  // namespace read_back_fixture
