// A structure file whose operators are those of a table setting gets that setting's Wyckoff
// lettering, the one the typed symbol gives, whatever the order of its operator lines.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "halvane/symmetry/wyckoff_positions.h"

using namespace halvane;

namespace {

// Each case writes a small CIF that names no space group, reads it back, and builds a second group
// from the typed symbol. The read group's symbol can therefore come only from its operators, and
// its orbits are compared letter by letter with the typed ones.
TEST(SettingLettering, AFilesOperatorsGiveTheTypedSettingsLetters)
{
    const struct {
        const char* symbol;
        // Full lists, centring included, in mixed order and with sums left unreduced: -x+1/2,y,-z
        // moved by 1/2,1/2,1/2 stands as -x+1,y+1/2,-z+1/2.
        std::vector<const char*> ops;
    } cases[] = {
        {"P 1 21/n 1", {"-x,-y,-z", "x+1/2,-y+1/2,z+1/2", "x,y,z", "-x+1/2,y+1/2,-z+1/2"}},
        {"I 1 2/a 1", {"x+1/2,-y,z", "-x,-y,-z", "x,y,z", "-x+1/2,y,-z", "x+1/2,y+1/2,z+1/2", "-x+1,y+1/2,-z+1/2",
                       "-x+1/2,-y+1/2,-z+1/2", "x+1,-y+1/2,z+1/2"}},
        {"A 1 2/m 1", {"x,y,z", "x,y+1/2,z+1/2", "-x,y,-z", "-x,-y,-z", "x,-y,z", "-x,y+1/2,-z+1/2",
                       "-x,-y+1/2,-z+1/2", "x,-y+1/2,z+1/2"}},
    };
    bremtok_test::Work_Dir dir("setting_lettering");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        {
            // Opening truncates the previous case's file; the inner scope closes the stream, so
            // the text is flushed before the reader opens it.
            std::ofstream f("s.cif");
            // One cell fits all cases, since each setting is monoclinic with b unique.
            f << "data_s\n_cell_length_a 6.1\n_cell_length_b 7.3\n_cell_length_c 8.2\n_cell_angle_alpha 90\n"
                 "_cell_angle_beta 101.5\n_cell_angle_gamma 90\nloop_\n_space_group_symop_operation_xyz\n";
            for (const char* op : c.ops) f << op << "\n";
            f << "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                 "O1 0.5 0 0\n";
        }
        cells::Cell_Type cell;
        symmetry::Space_Group_Type read, typed;
        atoms::Atom_List_Type atoms;
        structure_files::Read_Structure_File("s.cif", cell, read, atoms, "CIF");
        ASSERT_FALSE(structure_files::Structure_File_Error) << structure_files::Structure_File_Message.str();
        symmetry::Set_SpaceGroup(c.symbol, typed);
        ASSERT_FALSE(symmetry::Symmetry_Error);
        EXPECT_EQ(read.HM_Symbol, typed.HM_Symbol);
        // A read's group finds its positions when asked for them.
        symmetry::Space_Group_Type room;
        const symmetry::Wyckoff_Type& positions = symmetry::Wyckoff_Positions(read, room);
        // The loop indexes both lists by the typed count, so unequal counts must stop here.
        ASSERT_EQ(positions.Num_Orbits, typed.Wyckoff.Num_Orbits);
        // With no orbits the loop would pass without comparing anything.
        ASSERT_GT(typed.Wyckoff.Num_Orbits, 0);
        // Index 0 is letter a, so a mismatch at k = 2 is reported as c.
        for (int k = 0; k < typed.Wyckoff.Num_Orbits; ++k)
            EXPECT_EQ(positions.Orbits[static_cast<std::size_t>(k)].Positions[0].str(),
                      typed.Wyckoff.Orbits[static_cast<std::size_t>(k)].Positions[0].str())
                << static_cast<char>('a' + k);
    }
}

}  // namespace
