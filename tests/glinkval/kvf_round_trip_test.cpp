// The kvf file through the front end's own road: a file opened (Open's load into the model and
// the dialog), saved from the dialog (Save's collection and writer), opened and saved again gives
// the same model and the same text; what each instruction becomes on the way, and the lines the
// model has no place for written back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glinkval_session.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/glinkval/dialogs.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/kvf_file.h"

namespace {

namespace gl = bremtok::glinkval;
namespace res = bremtok::resources::glinkval;
using glinkval_test::Session;
using Lines = std::vector<std::string>;

// The tests append their instructions straight to this text, which works because its last line
// ends in a newline. It has two blanks after Title, and the saved file has one.
const std::string Structure =
    "Title  Rock salt, a test\n"
    "Cell 5.6402 5.6402 5.6402 90 90 90\n"
    "Spgr F m -3 m\n"
    "Atom Na Na+1 0.0 0.0 0.0 1.0 1.0\n"
    "Atom Cl Cl-1 0.5 0.5 0.5 1.0 1.0\n";

// The rows of Cases fill this by position, so a member added or moved here means changing every
// row. The values from map_kind to restda are those of the model after the second opening, while
// written and absent are compared with the file of the first save. Both lists hold whole lines, so
// trailing blanks count, as in "DISTANCE ".
struct Case {
    const char* name;
    std::string instructions;
    // In the cases map_kind is 1 with a MAP line, 2 with a BVEL line and 3 with neither;
    // map_output is 1 without OUTMAP, 2 for a bare OUTMAP and 3 for OUTMAP QNMP.
    int map_kind, map_output;
    bool distances, restraints, soft_bvs;
    // dmax and restda hold two numbers and tol holds one, each right-aligned in eight columns with
    // three decimals. They are compared as text, so the leading blanks matter.
    const char* dmax;
    const char* tol;
    const char* restda;
    Lines written;  // lines the saved file holds, in this order (others may stand between)
    Lines absent;   // lines it must not hold
};

// Pads the text with blanks to 130 characters after the five of the keyword, so the record is 135
// long: "   3.000 110.000" has 16 characters and gets 114 blanks. The text may not exceed 130
// characters, because the subtraction is unsigned and would wrap round to a huge count.
const std::string Dmax_Record(const std::string& text) { return "DMAX " + text + std::string(130 - text.size(), ' '); }
const std::string Tol_Record(const std::string& text) { return "TOL  " + text + std::string(130 - text.size(), ' '); }

const Case Cases[] = {
    {"no map with distances", "DISTANCE\nDMAX 3.0 110\nTOL 25\n", 3, 1, true, false, false, "   3.000 110.000", "  25.000",
     "   2.500  95.000", {"DISTANCE ", Dmax_Record("   3.000 110.000"), Tol_Record("  25.000")}, {"RESTRAINTS "}},
    {"restraints with their file and limits",
     "DIST\nRESTRAINTS\nRESTR_FILE  my_restraints.tpcr\nRESTDA 2.6 80\n", 3, 1, true, true, false, "   3.200   0.000",
     "  30.000", "   2.600  80.000",
     {"DISTANCE ", "RESTRAINTS ", "RESTR_FILE   my_restraints.tpcr", "RESTDA      2.600  80.000"}, {}},
    {"bond-valence map ticks softBVS", "MAP 20 20 20 Na+1 4.0 0.2\nOUTMAP\nDISTANCE\nDMAX 3.0\n", 1, 2, false, false, true,
     "   3.200   0.000", "  30.000", "   2.500  95.000", {"SOFTBVS", "MAP 20 20 20 Na+1 4.0 0.2", "OUTMAP"},
     {"DISTANCE ", Dmax_Record("   3.200   0.000")}},
    {"energy landscape in the Quenmap format", "BVEL 16 16 16 Na+1 6.0 0.5\nOUTMAP QNMP\n", 2, 3, false, false, false,
     "   3.200   0.000", "  30.000", "   2.500  95.000", {"BVEL 16 16 16 Na+1 6.0 0.5", "OUTMAP QNMP"}, {"SOFTBVS"}},
    {"energy landscape with softBVS", "SOFTBVS\nBVEL 16 16 16 Na+1 6.0 0.5\n", 2, 1, false, false, true,
     "   3.200   0.000", "  30.000", "   2.500  95.000", {"SOFTBVS", "BVEL 16 16 16 Na+1 6.0 0.5"}, {}},
    {"unreadable numbers give the defaults", "DMAX 2.9\nTOL many\nRESTRAINTS\nRESTDA x y\n", 3, 1, false, true, false,
     "   3.200   0.000", "  30.000", "   2.500  45.000", {"RESTDA      2.500  45.000", Dmax_Record("   3.200   0.000"), Tol_Record("  30.000")}, {}},
    {"parameter and viewer lists, and lines of no row kept",
     "BVPARM Na+1 Cl-1 2.15 0.37\nbvparm na+1 o-2 1.80 0.37\nVSR_CMD conn Na Cl 0.0 3.1\nVDIST\n"
     "BVELPAR Na+1 1.0 2.0\nBVPAR Na+1 F-1 1.68 0.37\n! a comment of the user\n",
     3, 1, false, false, false, "   3.200   0.000", "  30.000", "   2.500  95.000",
     {"BVPARM NA+1 CL-1 2.15 0.37", "BVPARM NA+1 O-2 1.80 0.37", "VSR_CMD conn Na Cl 0.0 3.1", "VDIST",
      "BVELPAR Na+1 1.0 2.0", "BVPAR Na+1 F-1 1.68 0.37", "! a comment of the user"},
     {}},
};

// The saved file's lines hold the expected ones in their order.
void Expect_In_Order(const Lines& file, const Lines& expected, const std::string& name)
{
    std::size_t at = 0;
    for (const std::string& e : expected) {
        while (at < file.size() && file[at] != e) ++at;
        EXPECT_LT(at, file.size()) << name << ": no line \"" << e << "\" in order";
        at = 0;
    }
}

// Opens code.kvf as Open does (the model reset first) and saves it as Save does.
Lines Open_And_Save(const std::string& code)
{
    // The map kind and output are read before the reset and put back after it, so the load starts
    // from the choice the previous call left, whatever the reset does to them.
    const int map_kind = gl::Model().Map_Kind, map_output = gl::Model().Map_Output;
    gl::Reset_Input_Model();
    gl::Model().Map_Kind = map_kind;
    gl::Model().Map_Output = map_output;
    // A bare name serves as both path and code because Session has made the test's work folder the
    // current one.
    gl::Model().Base_Path = code;
    gl::Model().Code = code;
    gl::Load_Kvf_File();
    // The load has to come first, since this collects from the dialog the load has filled, and the
    // writer then works from the collected model. The error flag is looked at in between, so a
    // failed collection shows apart from a failed write.
    gl::Collect_Input();
    EXPECT_FALSE(gl::Model().Input_Error);
    EXPECT_TRUE(gl::Write_Kvf_Input());
    // The save goes to the file that was opened, so a further call with the same code reads what
    // this one wrote.
    return glinkval_test::Read_Lines(code + ".kvf");
}

// Compares member by member, so a failure names the member as well as the case. A new member of
// the model that the kvf file carries needs a line here, or its loss on the way goes unnoticed.
void Expect_Same_Model(const gl::Input_Model& a, const gl::Input_Model& b, const std::string& name)
{
    EXPECT_EQ(a.Title, b.Title) << name;
    EXPECT_EQ(a.Cell_Text, b.Cell_Text) << name;
    EXPECT_EQ(a.Spgr_Text, b.Spgr_Text) << name;
    EXPECT_EQ(a.Symm_List, b.Symm_List) << name;
    EXPECT_EQ(a.Atom_Lines, b.Atom_Lines) << name;
    EXPECT_EQ(a.Map_Kind, b.Map_Kind) << name;
    EXPECT_EQ(a.Map_Text, b.Map_Text) << name;
    EXPECT_EQ(a.Map_Output, b.Map_Output) << name;
    EXPECT_EQ(a.Distances, b.Distances) << name;
    EXPECT_EQ(a.Restraints, b.Restraints) << name;
    EXPECT_EQ(a.Soft_Bvs, b.Soft_Bvs) << name;
    EXPECT_EQ(a.Dmax_Text, b.Dmax_Text) << name;
    EXPECT_EQ(a.Tol_Text, b.Tol_Text) << name;
    EXPECT_EQ(a.Restda_Text, b.Restda_Text) << name;
    EXPECT_EQ(a.Restr_File, b.Restr_File) << name;
    EXPECT_EQ(a.Bvpar_Lines, b.Bvpar_Lines) << name;
    EXPECT_EQ(a.Vsr_Cmd_Lines, b.Vsr_Cmd_Lines) << name;
    // The sizes must agree before the loop indexes both lists. A failure here leaves this helper
    // only; the calling test goes on.
    ASSERT_EQ(a.Kept_Lines.size(), b.Kept_Lines.size()) << name;
    for (std::size_t i = 0; i < a.Kept_Lines.size(); ++i) EXPECT_EQ(a.Kept_Lines[i].Text, b.Kept_Lines[i].Text) << name;
}

TEST(Glinkval_Kvf, EveryInstructionRoundTripsThroughTheDialog)
{
    for (const Case& c : Cases) {
        // A new session for each case clears the model and the recorded boxes, so no case sees the
        // one before. The same name is used each time, so the folder has to come up empty:
        // creating the Linkval link throws if it is already there.
        Session s("glinkval_round_trip");
        glinkval_test::Write_Text("job.kvf", Structure + c.instructions);
        // The first save drops what a map excludes; the model is then the saved file's, and stays so.
        const Lines first = Open_And_Save("job");
        // A copy, because the next opening resets the shared model.
        const gl::Input_Model opened = gl::Model();
        // The model's atom lines are without the "Atom" keyword, which the writer puts back.
        EXPECT_EQ(opened.Atom_Lines, (Lines{"Na Na+1 0.0 0.0 0.0 1.0 1.0", "Cl Cl-1 0.5 0.5 0.5 1.0 1.0"})) << c.name;
        Expect_In_Order(first, c.written, c.name);
        for (const std::string& a : c.absent)
            EXPECT_EQ(std::count(first.begin(), first.end(), a), 0) << c.name << ": \"" << a << "\" written";
        const Lines second = Open_And_Save("job");
        // The expected values are checked here and not after the first save, when the model can
        // still differ from the file just written.
        const gl::Input_Model model = gl::Model();
        EXPECT_EQ(model.Map_Kind, c.map_kind) << c.name;
        EXPECT_EQ(model.Map_Output, c.map_output) << c.name;
        EXPECT_EQ(model.Distances, c.distances) << c.name;
        EXPECT_EQ(model.Restraints, c.restraints) << c.name;
        EXPECT_EQ(model.Soft_Bvs, c.soft_bvs) << c.name;
        EXPECT_EQ(model.Dmax_Text, c.dmax) << c.name;
        EXPECT_EQ(model.Tol_Text, c.tol) << c.name;
        EXPECT_EQ(model.Restda_Text, c.restda) << c.name;
        // This third pass must run before the model comparison below: it reloads the shared model,
        // which is then held against the copy taken after the second.
        EXPECT_EQ(Open_And_Save("job"), second) << c.name;
        Expect_Same_Model(gl::Model(), model, c.name);
        // The streamed part is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(kit::script::Boxes().empty()) << c.name << ": " << glinkval_test::Box_Texts().front();
    }
}

TEST(Glinkval_Kvf, TheWriterLaysOutTheFileLineByLine)
{
    Session s("glinkval_writer");
    glinkval_test::Write_Text("job.kvf", Structure + "DISTANCE\n");
    // The file gives no DMAX or TOL, so the two records expected at the end carry the defaults.
    const Lines saved = Open_And_Save("job");
    const Lines expected = {
        "Title Rock salt, a test",
        "!   Unit cell parameters:  a, b, c, Alpha, Beta, Gamma",
        "Cell  5.6402 5.6402 5.6402 90 90 90",
        "!     Space Group",
        "Spgr  F m -3 m",
        "!  Atom-strings in the order: Label, Species, x, y, z, Biso, Occ [,2*Spin, charge]",
        "Atom Na Na+1 0.0 0.0 0.0 1.0 1.0",
        "Atom Cl Cl-1 0.5 0.5 0.5 1.0 1.0",
        "!   Linkval instructions ",
        "DISTANCE ",
        Dmax_Record("   3.200   0.000"),
        Tol_Record("  30.000"),
    };
    EXPECT_EQ(saved, expected);
    // The plain number holds the record width fixed apart from Dmax_Record and Tol_Record, which
    // build the expected lines themselves.
    EXPECT_EQ(saved[10].size(), 135u);
    EXPECT_EQ(saved[11].size(), 135u);
}

TEST(Glinkval_Kvf, OperatorLinesGiveTheListAndAreWrittenForTheWholeGroup)
{
    Session s("glinkval_operators");
    glinkval_test::Write_Text("ops.kvf", "Title  P 21/c by its operators\nCell 5 6 7 90 100 90\n"
                                         "Symm  x,y,z\nSymm -x,y+1/2,-z+1/2\nSymm -x,-y,-z\nSymm x,-y+1/2,z+1/2\n"
                                         "Atom Fe Fe+3 0.1 0.2 0.3 0.5 1.0\n  Beta 0.001 0.002 0.003 0 0 0\n"
                                         "Atom O O-2 0.3 0.2 0.1 0.5 1.0\n");
    const Lines saved = Open_And_Save("ops");
    EXPECT_TRUE(gl::Model().Symm_List);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "!     Symmetry operators"), 1);
    // The prefix has two blanks, as the writer puts them, while three of the four input lines have
    // one. The count is therefore of lines laid out anew, one for each operator of the group.
    EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [](const std::string& l) { return l.starts_with("Symm  "); }),
              gl::Model().Space_Group.Multiplicity);
    EXPECT_EQ(gl::Model().Space_Group.Multiplicity, 4);
    EXPECT_EQ(std::count_if(saved.begin(), saved.end(), [](const std::string& l) { return l.starts_with("Spgr"); }), 0);
    // The atom's own line after it stays with it.
    const auto fe = std::find(saved.begin(), saved.end(), "Atom Fe Fe+3 0.1 0.2 0.3 0.5 1.0");
    // The search must have succeeded before the iterator is advanced and read below.
    ASSERT_NE(fe, saved.end());
    // The Beta line loses its indent but keeps its place between the two atoms; moved elsewhere it
    // would no longer follow Fe.
    EXPECT_EQ(*(fe + 1), "Beta 0.001 0.002 0.003 0 0 0");
    // The operator list of dialog 107: one "Symm  " line per operator.
    const std::string list = gl::Operator_Text(gl::Model());
    // Thirteen characters take in the first operator, 11 long, with the carriage return and the
    // blank that follow it.
    EXPECT_EQ(list.substr(0, 13), "Symm  x,y,z\r ");
    EXPECT_EQ(Open_And_Save("ops"), saved);
}

TEST(Glinkval_Kvf, ListsHoldWhatTheyHold)
{
    Session s("glinkval_lists");
    std::string text = Structure + "Atom K K+1 0.25 0.25 0.25 1.0 1.0\n";
    // Lines the parameter list counted by its first letters but does not hold, and more than 15.
    text += "BVPAX something\n    BVPARM Na+1 Br-1 2.4 0.37\n";
    // Each command ends in its own number, so a single one can be counted in the saved file.
    for (int i = 1; i <= 17; ++i) text += "VSR_CMD conn Na Cl 0.0 " + std::to_string(i) + "\n";
    glinkval_test::Write_Text("lists.kvf", text);
    gl::Model().Base_Path = "lists";
    gl::Load_Kvf_File();
    const gl::Input_Model& m = gl::Model();
    // Only the indented BVPARM line counts, and its species come back in capitals. BVPAX shares
    // the first four letters but stays out of the list.
    EXPECT_EQ(m.Num_Bvpar, 1);
    EXPECT_EQ(m.Bvpar_Lines, Lines{"NA+1 BR-1 2.4 0.37"});
    // The list stops at 15 of the 17 commands. The sixteenth is looked for in the saved file
    // below, and the boxes are checked to show that the overflow raises no message.
    EXPECT_EQ(m.Num_Vsr_Cmd, 15);
    ASSERT_EQ(m.Vsr_Cmd_Lines.size(), 15u);
    // Two atoms come from Structure and the third is the K line added above.
    EXPECT_EQ(m.Num_Atoms, 3);
    EXPECT_EQ(glinkval_test::Box_Texts(), Lines{});
    gl::Collect_Input();
    gl::Write_Kvf_Input();
    const Lines saved = glinkval_test::Read_Lines("lists.kvf");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "VSR_CMD conn Na Cl 0.0 16"), 1);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "BVPAX something"), 1);
}

TEST(Glinkval_Kvf, ReadFailuresAndNames)
{
    Session s("glinkval_failures");
    glinkval_test::Write_Text("empty.kvf", "Title nothing\nCell 5 5 5 90 90 90\nSpgr P 1\n");
    // Both loads run in one session, so their boxes are recorded one after the other and compared
    // as one list.
    gl::Model().Base_Path = "empty";
    gl::Load_Kvf_File();
    gl::Model().Base_Path = "missing";
    gl::Load_Kvf_File();
    // Each box names the file and what is wrong with it.
    EXPECT_EQ(glinkval_test::Box_Texts(), (Lines{"The file empty.kvf gives no atom: no ATOM line could be read",
                                                 "The file missing.kvf does not exist"}));
    // With first_dot the name is cut at the first dot of the file name, otherwise at the last:
    // test.old.kvf gives test or test.old. The dot in the folder run.2 does not count, and a name
    // without a dot stays whole. The code is the base without its folder.
    const struct {
        const char* name;
        bool first_dot;
        const char* base;
        const char* code;
    } names[] = {
        {"/data/run.2/test.old.kvf", false, "/data/run.2/test.old", "test.old"},
        {"/data/run.2/test.old.kvf", true, "/data/run.2/test", "test"},
        {"test.cif", true, "test", "test"},
        {"plain", true, "plain", "plain"},
    };
    for (const auto& n : names) {
        std::string base, code;
        gl::Derive_Names(n.name, n.first_dot, base, code);
        EXPECT_EQ(base, n.base) << n.name;
        EXPECT_EQ(code, n.code) << n.name;
    }
}

}  // namespace
