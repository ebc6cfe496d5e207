// A structure file brk2k writes, as a process on the PbSO4 example, shown by Vistrom and saved by
// its Save as: the copy reads back the same in Vistrom and in the library's structure reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "kit/script.h"
#include "resources/vistrom/menu_30001.h"
#include "viewer/atoms.h"
#include "viewer/scene.h"
#include "viewer/structure_file.h"
#include "viewer/viewer_main.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace res = bremtok::resources::vistrom;
namespace fs = std::filesystem;
namespace sf = halvane::structure_files;

// What the library's reader takes from a structure file: cell, group and atoms.
struct Library_Read {
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type group;
    halvane::atoms::Atom_List_Type atoms;
};

// The result comes back through r because ASSERT macros need a void function. A failed check
// leaves this helper alone, and the calling test goes on.
void Read_With_The_Library(const fs::path& file, Library_Read& r) {
    sf::Read_Structure_File(file.string(), r.cell, r.group, r.atoms, "KVF");
    ASSERT_FALSE(halvane::structure_files::Structure_File_Error) << std::string_view(sf::Structure_File_Message);
}

// Vistrom's own view of what it holds: title, cell, group and each atom's label and position.
std::string Vistrom_Holds() {
    // std::to_string writes six decimals, so two equal texts mean agreement to the sixth decimal,
    // not to the last bit.
    std::string t = VSR_Title() + "\n";
    // Without a cell the line stays empty, which still differs from the text of a model that has
    // one.
    if (const auto& c = Scene().Cell)
        for (float x : {c->a, c->b, c->c, c->alpha, c->beta, c->gamma}) t += std::to_string(x) + " ";
    t += "\n" + std::string(Viewer_SpaceGroup().HM_Symbol.trimmed()) + "\n";
    for (const auto& a : Atom_List().Atoms)
        t += std::string(a.Data.Label.trimmed()) + " " + std::to_string(a.Data.Position[0]) + " " + std::to_string(a.Data.Position[1]) + " " +
             std::to_string(a.Data.Position[2]) + "\n";
    return t;
}

// Ends the running viewer and replaces its state with a default one before starting again, so that
// nothing of the first file can pass for content read from the second.
void Start_Vistrom(const fs::path& file) {
    kit::script::Reset();
    viewer_tests::Fresh_Viewer();
    End_Viewer();
    Viewer() = {};
    std::string a0 = "Vistrom", a1 = file.string();
    // The entries must be writable char pointers, hence the local strings, and the list ends with
    // a null as main's argv does.
    char* argv[] = {a0.data(), a1.data(), nullptr};
    Start_Viewer(2, argv);
}

TEST(VistromRoundTrip, BrkWritesPbso4AndVistromsSaveAsCopyReadsBackTheSame) {
    bremtok_test::Work_Dir dir("vistrom_round_trip");
    for (const char* f : {"pbso4.pcr", "pbso4.dat"})
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / f, dir.path() / f, fs::copy_options::overwrite_existing);
    const auto run = bremtok_test::Run_Process({BREMTOK_BRK2K, "pbso4"});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path written = dir.path() / "pbso41.vsr", copy = dir.path() / "copy.vsr";
    ASSERT_TRUE(fs::exists(written));

    Start_Vistrom(written);
    EXPECT_TRUE(kit::script::Boxes().empty());
    ASSERT_EQ(Atom_List().Atoms.size(), 5u);
    EXPECT_EQ(VSR_Title(), "PbSO4");
    // Taken before the save and the shutdown, since the second start replaces the state this text
    // is built from.
    const std::string shown = Vistrom_Holds();
    // The dialog's answer is queued before the command that asks for it.
    kit::script::Answer(kit::Common_OK, copy.string());
    Viewer_Command(res::Cmd_Save_As);
    ASSERT_TRUE(fs::exists(copy));
    End_Viewer();

    Start_Vistrom(copy);
    EXPECT_EQ(Vistrom_Holds(), shown);
    End_Viewer();

    Library_Read first, again;
    Read_With_The_Library(written, first);
    Read_With_The_Library(copy, again);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(again.cell.Cell_Lengths[i], first.cell.Cell_Lengths[i]) << i;
        EXPECT_FLOAT_EQ(again.cell.Cell_Angles[i], first.cell.Cell_Angles[i]) << i;
    }
    // An absolute value: the comparisons above would also pass if both files held the same wrong
    // cell.
    EXPECT_FLOAT_EQ(first.cell.Cell_Lengths[0], 8.482336f) << "the refined digits";
    EXPECT_EQ(again.group.HM_Symbol.trimmed(), first.group.HM_Symbol.trimmed());
    // Equal counts are asserted first, because the loop indexes both lists with one number.
    ASSERT_EQ(again.atoms.Num_Atoms, first.atoms.Num_Atoms);
    ASSERT_EQ(first.atoms.Num_Atoms, 5);
    for (int a = 0; a < first.atoms.Num_Atoms; ++a) {
        const auto& x = first.atoms.Atoms[static_cast<std::size_t>(a)];
        const auto& y = again.atoms.Atoms[static_cast<std::size_t>(a)];
        EXPECT_EQ(y.Label.trimmed(), x.Label.trimmed());
        // The same site: Vistrom holds each position reduced into the cell.
        for (int k = 0; k < 3; ++k) {
            // Whole cells are taken off the difference: for x = -0.1 and y = 0.9, d is 1, its
            // rounded value is 1 and 0 is left.
            const float d = y.X[k] - x.X[k];
            EXPECT_NEAR(d - std::round(d), 0.0f, 5e-6f) << a << " " << k;
        }
    }
}

}  // namespace
