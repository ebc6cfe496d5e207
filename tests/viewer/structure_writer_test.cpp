// The structure-file writer: write, read, write gives the same bytes (magnetic block and a group
// of several polyhedra included),
// GENR for groups from generators, the SKP and bond-rule formats, the refusals that leave the
// old file, and the moment listing (translations inside the box, Mtot in the Cartesian frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "halvane/base/units.h"
#include "viewer/polyhedra.h"
#include "viewer/structure_file.h"
#include "viewer/structure_writer.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace fs = std::filesystem;

// The folder is used as it stands and never created here, so BREMTOK_TEST_TMP must name an
// existing one. Without the variable the files go to /tmp.
fs::path Tmp(const std::string& name) {
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    return fs::path(tmp ? tmp : "/tmp") / ("vistrom_writer_" + name);
}

// A file that can't be opened gives an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string Read_All(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Saves whatever structure the viewer's shared state holds at the call. The error flag is global
// and is cleared first, so an earlier refusal can't fail this write. The check doesn't stop the
// caller, which still gets the text of the file.
std::string Written(const std::string& name, const Quaternion& view) {
    VSR_Write_Error = false;
    const fs::path p = Tmp(name);
    Write_VSR_File(p.string(), view);
    EXPECT_FALSE(VSR_Write_Error) << std::string_view(VSR_Write_Message);
    return Read_All(p);
}

// Line ends are dropped but trailing blanks are kept, which is why the expected lines below carry
// their padding.
std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

TEST(StructureWriter, WriteReadWriteGivesTheSameBytes) {
    // The position in this list selects the checks made in the loop, so keep the order. An input
    // added at the end would fall into the last branch, which expects SPACEG P n m a.
    const std::vector<std::vector<std::string>> inputs = {
        {"BKG 0.2 0.3 0.4 1", "CELL 8.48 5.40 6.96 90 90 90 MULTIPLE", "SPACEG P n m a", "ROTXYZ 30 -20 10",
         "ATOM Pb Pb 0.18769 0.25 0.16753", "ATOM S S 0.06387 0.25 0.68411 COLOR 1 1 0 1 RADIUS 0.6",
         "ATOM O1 O -0.09293 0.25 0.59455 NODISPLAY", "BOND S O1 0 1.7 RADIUS 0.2 COLOR 1 0 0 1",
         "CONN Pb O 2 3 RADIUS 0.1", "BOX -0.5 1.5 0 1 0 1"},
        {"CELL 5 6 7 90 100 90", "GENR -x,y+1/2,-z", "GENR -x,-y,-z", "ATOM Fe1 Fe 0.1 0.2 0.3",
         "{", "LATTICE -I", "K 0 0 0.5", "K 0.5 0 0", "SYMM x,y,z", "MSYM u,v,w,0.0", "MSYM -u,-v,-w,0.5",
         "SYMM -x,y,-z", "MSYM -u,v,-w,0.0", "MSYM u,v,w,0.25",
         "GROUP", "MATOM Fe1 Fe 0.1 0.2 0.3 ENVELOP ENVELOPCOL 0 1 0 0.5 EDGE EDGECOL 1 0 0 RADIUS 2",
         "SCALE 1.5", "SKP 1 1 1 0 0 0 0.5 0 0.25 COLOR 0 0 1 1", "SKP 2 2 0 1 0 0 0 0 0.0", "}"},
        {"CELL 5 6 7 90 100 90", "GENR -x,y+1/2,-z", "GENR -x,-y,-z", "ATOM Fe1 Fe 0.1 0.2 0.3"},
        // A group of two polyhedra, one for each atom of the label, in the colours of their atoms,
        // and a group of one with its edges drawn.
        {"CELL 8.48 5.40 6.96 90 90 90", "SPACEG P n m a", "ATOM S S 0.06387 0.25 0.68411",
         "ATOM S S 0.0 0.25 0.6 COLOR 0 1 0 1", "ATOM O1 O -0.09293 0.25 0.59455", "ATOM Pb Pb 0.18769 0.25 0.16753",
         "BOND S O1 0 1.7", "BOND Pb O1 0 2.9", "POLY S", "POLY Pb EDGE EDGECOL 1 0 0 RADIUS 0.05"},
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        viewer_tests::Fresh_Viewer();
        Quaternion view{};
        Read_VSR_Lines(inputs[i], &view);
        ASSERT_FALSE(VSR_Error) << std::string_view(VSR_Error_Message);
        const std::string first = Written("a.vsr", view);
        // The viewer is emptied between the two writes, so the second file can hold only what the
        // first one carried.
        viewer_tests::Fresh_Viewer();
        Quaternion again{};
        Read_VSR_File(Tmp("a.vsr").string(), &again);
        // The view is compared with a tolerance because it has been through the text of the file;
        // the next check still wants the same bytes.
        for (int q = 0; q < 4; ++q) EXPECT_NEAR(again[q], view[q], 2e-5f) << i;
        EXPECT_EQ(Written("b.vsr", again), first) << i;
        const auto lines = Lines_Of(first);
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[0].substr(0, 3), "BKG");
        if (i == 2) {
            // A group from generators is saved as its generators.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "GENR -x,y+1/2,-z"), 1) << first;
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "GENR -x,-y,-z"), 1) << first;
            // The identity, the two generators and their product x,-y-1/2,z make four operators.
            EXPECT_EQ(Viewer_SpaceGroup().Multiplicity, 4);
        } else if (i == 1) {
            // The block's first SYMM run builds the group when no SPACEG gave one; the block as stored.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "GENR x,y,z"), 1) << first;
            EXPECT_EQ(Magnetic_Atoms().Atoms.size(), 1u);
            // Two SYMM lines stand in the block, so 2 x 2 = 4.
            EXPECT_EQ(Magnetic_Symmetry().Operators.size(), 4u);  // doubled by the centric lattice
            EXPECT_NE(first.find("SKP   1  1    1.000    0.000    0.000    0.000    0.500    0.000    0.250 COLOR  0.000"
                                 " 0.000 1.000 1.000"),
                      std::string::npos)
                << first;
            // These options were read from the MATOM line and are written on the GROUP line.
            // EDGECOL was given three numbers and comes back with a fourth, 1.00, while the POLY
            // line below keeps three.
            EXPECT_NE(first.find(" GROUP ENVELOP ENVELOPCOL  0.00 1.00 0.00 0.50 EDGE EDGECOL  1.00 0.00 0.00 1.00 RADIUS  2.00"),
                      std::string::npos)
                << first;
        } else if (i == 3) {
            // An assertion, because the next checks index both groups.
            ASSERT_EQ(Polyhedra().Groups.size(), 2u);
            EXPECT_EQ(Polyhedra().Groups[0].Polyhedra.size(), 2u);
            EXPECT_TRUE(Polyhedra().Groups[1].Polyhedra.front().Edges_On);
            // Three polyhedra in two groups give two lines: one is written for a group, not for a
            // polyhedron.
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("POLY", 0) == 0; }), 2)
                << first;
            // Whole lines are compared, so this also proves that no COLOR follows for the two S
            // atoms, whose colours differ. The single Pb polyhedron does get a COLOR, though its
            // input line had none.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "POLY S" + std::string(19, ' ')), 1) << first;
            EXPECT_NE(first.find("POLY Pb" + std::string(9, ' ') + "COLOR"), std::string::npos) << first;
            EXPECT_NE(first.find(" EDGE EDGECOL  1.00 0.00 0.00 RADIUS  0.05          "), std::string::npos) << first;
        } else {
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "SPACEG P n m a             "), 1) << first;
            // Nothing magnetic: no empty block.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "{"), 0);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), "}"), 0);
        }
    }
}

TEST(StructureWriter, RefusalsLeaveTheOldFile) {
    viewer_tests::Fresh_Viewer();
    Read_VSR_File(std::string(BREMTOK_FIXTURES) + "/cscl1.vsr");
    const fs::path p = Tmp("kept.vsr");
    { std::ofstream(p) << "old\n"; }
    VSR_Write_Error = false;
    // The third argument names the file held by the editor; being the same path as the target, it
    // makes the writer refuse.
    Write_VSR_File(p.string(), {1, 0, 0, 0}, p.string());
    EXPECT_TRUE(VSR_Write_Error);
    // Only the first 63 characters, the length of the expected text, are compared.
    EXPECT_EQ(std::string_view(VSR_Write_Message).substr(0, 63),
              " The file is being edited! Please close the file before saving!");
    EXPECT_EQ(Read_All(p), "old\n");
    // The first refusal left the flag set; without this reset the check after the second write
    // would pass even if nothing was refused.
    VSR_Write_Error = false;
    const fs::path missing = Tmp("no_such_folder") / "x.vsr";
    Write_VSR_File(missing.string(), {1, 0, 0, 0});
    EXPECT_TRUE(VSR_Write_Error);
    EXPECT_EQ(VSR_Write_Message.trimmed(), " Error writing file: " + missing.string() + " (No such file or directory; the file is left as it was)");
    EXPECT_FALSE(fs::exists(missing));
    // No temporary is left beside the kept file.
    for (const auto& e : fs::directory_iterator(p.parent_path()))
        EXPECT_EQ(e.path().filename().string().find("vistrom_writer_kept.vsr.tmp"), std::string::npos);
}

std::vector<std::string> Moment_Listing() {
    const fs::path p = Tmp("moments.txt");
    // Replace discards the listing of an earlier call, as the test below calls this twice on the
    // same path.
    EXPECT_EQ(halvane::io::Open_Unit(32, p.string(), {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    Write_Moment_List(32);
    // The unit must be closed before the file is read back, or buffered lines could be missing.
    halvane::io::Close_Unit(32);
    return Lines_Of(Read_All(p));
}

TEST(StructureWriter, MomentListingOverTheBox) {
    viewer_tests::Fresh_Viewer();
    EXPECT_EQ(Moment_Listing(), std::vector<std::string>{"No moments found"});
    // Hexagonal: a moment of one along a and one along b is one angstrom-unit long, not 1.414.
    Read_VSR_Lines({"CELL 4 4 6 90 90 120", "{", "LATTICE P", "K 0 0 0", "SYMM x,y,z", "MSYM u,v,w,0.0",
                    "MATOM Co1 Co 0 0 0", "SKP 1 1 1 1 0 0 0 0 0.0", "}"});
    const auto l = Moment_Listing();
    ASSERT_GE(l.size(), 12u);
    EXPECT_EQ(l[0], " Magnetic lattice type : P");
    EXPECT_EQ(l[3], "   0.000   0.000   0.000");
    EXPECT_EQ(l[6], "SYMM x,y,z" + std::string(75, ' '));
    EXPECT_EQ(l[7], "u,v,w,0.0" + std::string(71, ' '));
    EXPECT_EQ(l[9], "Atom : Co1       Co");
    EXPECT_EQ(l[10], std::string(84, '-'));
    EXPECT_EQ(l[12], "    0.000    0.000    0.000");
    // A translation line is known by thirty blanks and a bracket. The moment lines start with more
    // blanks, so they aren't counted.
    int translations = 0;
    for (const std::string& line : l)
        if (line.rfind(std::string(30, ' ') + "(", 0) == 0) ++translations;
    EXPECT_EQ(translations, 8);  // 0 and 1 on each axis inside -0.15 .. 1.15
    EXPECT_EQ(l[13], std::string(30, ' ') + "(   0,   0,   0)" + std::string(64, ' '));
    EXPECT_EQ(l[14], std::string(46, ' ') + "    1    1    1.000    1.000    0.000");
    EXPECT_EQ(l[15], std::string(56, ' ') + std::string(36, '-'));
    // The single contribution above is also the sum, so the components repeat. The last column is
    // the length: 1 + 1 + 2 cos 120° = 1, whose root is 1.000.
    EXPECT_EQ(l[16], std::string(56, ' ') + "    1.000    1.000    0.000    1.000");
}

}  // namespace
