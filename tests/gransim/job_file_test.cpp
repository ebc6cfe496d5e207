// Gransim's job file: the keyword scan's columns and fall-backs, the writer's round trip, the
// template and the reader's choice of kind.
#include <gtest/gtest.h>

#include "gransim/gransim_session.h"
#include "halvane/base/fixed_text.h"

namespace {

using namespace bremtok::gransim;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

// Gives one scan a state whose numeric conditions are filled with 9, a value that most of the
// expected results differ from, so a field still at 9 was not touched by the lines. Title and Job
// keep what Set_Defaults gave, and Code is "abc" so that a name built from it can be recognised.
Gransim_State Scanned(const std::vector<std::string>& lines)
{
    Gransim_State s;
    Set_Defaults(s);
    s.Cond.Lambda = 9.0f;
    s.Cond.U = s.Cond.V = s.Cond.W = s.Cond.X = 9.0f;
    s.Cond.Thmin = s.Cond.Step = s.Cond.Thmax = 9.0f;
    s.Cond.Ls = s.Cond.Gs = 9.0f;
    s.Cond.Background = 9.0f;
    s.Box_Side = 9.0f;
    s.Code = "abc";
    // The refusal text the scan returns is dropped here, so a test using this helper sees a line
    // that was not taken only through the fields it left alone. Tests of the refusals call
    // Scan_Job_Keywords themselves.
    Scan_Job_Keywords("job.kvf", lines, s);
    return s;
}

// One input line and the state expected after it; 9 stands for a field the line must leave alone.
// V, W, X, Thmax and Gs have no column, so this table does not check them.
struct Column_Case {
    const char* line;
    float lambda, u, thmin, step, ls, background, box;
    const char* title;
};

// Each line is scanned alone into a fresh state and all eight columns are compared, so a keyword
// that wrote into another one's field would fail as well. "Pattern  5.0 0.025 90.0" must give
// thmin 5 and step 0.025 and leave the other numbers at 9.
TEST(GransimJobFile, KeywordColumns)
{
    // Blanks between the keyword and its value are dropped but those inside a title are kept:
    // "Title     A long   title" gives "A long   title". A tab or a comma separates as a blank
    // does, and "uvwx" counts as "UVWX".
    const Column_Case cases[] = {
        // The keyword is the first word, as the docs write it: one blank is enough.
        {"UVWX 0.1 0.2 0.3 0.4", 9, 0.1f, 9, 9, 9, 9, 9, "Default Powder Pattern (neutrons)"},
        {"UVWX   0.1 0.2 0.3 0.4", 9, 0.1f, 9, 9, 9, 9, 9, "Default Powder Pattern (neutrons)"},
        {"uvwx   0.1,0.2,0.3,0.4", 9, 0.1f, 9, 9, 9, 9, 9, "Default Powder Pattern (neutrons)"},
        {"Title X", 9, 9, 9, 9, 9, 9, 9, "X"},
        {"Lambda 2.4", 2.4f, 9, 9, 9, 9, 9, 9, "Default Powder Pattern (neutrons)"},
        {"Backgd\t35", 9, 9, 9, 9, 9, 35.0f, 9, "Default Powder Pattern (neutrons)"},
        {"Title  X", 9, 9, 9, 9, 9, 9, 9, "X"},
        {"Title     A long   title", 9, 9, 9, 9, 9, 9, 9, "A long   title"},
        {"Pattern  5.0 0.025 90.0", 9, 9, 5.0f, 0.025f, 9, 9, 9, "Default Powder Pattern (neutrons)"},
        {"Size_LG  800 900", 9, 9, 9, 9, 800.0f, 9, 9, "Default Powder Pattern (neutrons)"},
        {"Lambda  2.4", 2.4f, 9, 9, 9, 9, 9, 9, "Default Powder Pattern (neutrons)"},
        {"RandomB 0.25", 9, 9, 9, 9, 9, 9, 0.25f, "Default Powder Pattern (neutrons)"},
        // An indented line is read as it stands.
        {"  Lambda 2.4", 2.4f, 9, 9, 9, 9, 9, 9, "Default Powder Pattern (neutrons)"},
    };
    for (const Column_Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Gransim_State s = Scanned({c.line});
        EXPECT_FLOAT_EQ(s.Cond.Lambda, c.lambda);
        EXPECT_FLOAT_EQ(s.Cond.U, c.u);
        EXPECT_FLOAT_EQ(s.Cond.Thmin, c.thmin);
        EXPECT_FLOAT_EQ(s.Cond.Step, c.step);
        EXPECT_FLOAT_EQ(s.Cond.Ls, c.ls);
        EXPECT_FLOAT_EQ(s.Cond.Background, c.background);
        EXPECT_FLOAT_EQ(s.Box_Side, c.box);
        EXPECT_EQ(s.Cond.Title, c.title);
    }
}

// A value that does not read, is missing or is one too many is refused with the file, its
// line, the item and the value as written: no condition takes a default in silence, nor the
// value of the next item.
TEST(GransimJobFile, AValueThatDoesNotReadIsRefusedWithItsLine)
{
    // Items are counted from 1 after the keyword, so "zz" in "UVWX   0.1 0.2 zz" is item 3. A line
    // that is too short quotes its values and names the first one missing; a line that is too long
    // quotes the first one past the end. 2147483648 is one more than a 32-bit int holds, which
    // tells "too large" apart from "not a whole number" for 2.5.
    const std::pair<const char*, const char*> cases[] = {
        {"UVWX   0.1 0.2 zz", "job.kvf, line 1, item 3 (W): \"zz\" is not a number"},
        {"UVWX   0.1 0.2 0.4", "job.kvf, line 1: \"0.1 0.2 0.4\" ends before item 4 (X)"},
        {"Pattern  5.0 0.1", "job.kvf, line 1: \"5.0 0.1\" ends before item 3 (Thmax)"},
        {"Size_LG  bad 900", "job.kvf, line 1, item 1 (Ls): \"bad\" is not a number"},
        {"Lambda NaN", "job.kvf, line 1, item 1 (wavelength): \"NaN\" is not a finite number"},
        {"Lambda 0", "job.kvf, line 1, item 1 (wavelength): \"0\" is outside its range 0.01 to 100"},
        {"Lambda 1.54056 half", "job.kvf, line 1, item 2: \"half\" stands past the 1 values the line holds"},
        {"Backgd ", "job.kvf, line 1: \"\" ends before item 1 (background)"},
        {"RandomB ?", "job.kvf, line 1, item 1 (box side): \"?\" is not a number"},
        {"SupCel 2 2 2147483648 N", "job.kvf, line 1, item 3 (N3): \"2147483648\" is too large for an integer"},
        {"SupCel 2 2 2.5 N", "job.kvf, line 1, item 3 (N3): \"2.5\" is not a whole number"},
    };
    for (const auto& [line, refusal] : cases) {
        SCOPED_TRACE(line);
        Gransim_State s;
        Set_Defaults(s);
        // The whole text is compared, so a changed word, quote or item name in a refusal has to be
        // changed in the table too.
        EXPECT_EQ(Scan_Job_Keywords("job.kvf", std::vector<std::string>{line}, s), refusal);
    }
}

// A keyword is a line's first word, whole: a title's words, and a word that only begins with a
// keyword, name none (the "TITLE ... cell" read as the cell).
TEST(GransimJobFile, AKeywordIsALinesFirstWholeWord)
{
    // The title takes the rest of its line, keywords included, so lambda, U and the background
    // stay at 9. "Lambdas" sets nothing and does not stop the scan either: RandomB on the line
    // after it is still read.
    const Gransim_State s = Scanned({"Title  Lambda 0.5 UVWX 1 1 1 1 Backgd 99", "Lambdas 0.7", "  RandomB 0.25"});
    EXPECT_EQ(s.Cond.Title, "Lambda 0.5 UVWX 1 1 1 1 Backgd 99");
    EXPECT_FLOAT_EQ(s.Cond.Lambda, 9.0f);
    EXPECT_FLOAT_EQ(s.Cond.U, 9.0f);
    EXPECT_FLOAT_EQ(s.Cond.Background, 9.0f);
    EXPECT_FLOAT_EQ(s.Box_Side, 0.25f);
    // The misspelt keyword that the scan passes over is reported by this separate check, which
    // accepts the Title line and gives the number of the second.
    EXPECT_EQ(Unknown_Keyword_Line("job.kvf", std::vector<std::string>{"Title x", "Lambdas 0.7"}),
              "job.kvf, line 2: \"Lambdas 0.7\" names no keyword of a Gransim job");
}

// The conditions end at the first atom; the pattern's name is read after it too.
TEST(GransimJobFile, FlagsAreOnlySetAndTheConditionsEndAtTheFirstAtom)
{
    Gransim_State s = Scanned({"Jobtype   x-rays", "SupCel   2 3 4    Y", "Reflist ", "POWfile ", "Atom Sr Sr 0 0 0 0 1",
                               "Lambda  2.0", "Jobtype neutrons"});
    // The first Jobtype holds: "Jobtype neutrons" stands after the Atom line, where conditions are
    // no longer read.
    EXPECT_EQ(s.Cond.Job, 0);
    EXPECT_TRUE(s.Supercell);
    EXPECT_EQ(std::vector<int>({s.N1, s.N2, s.N3}), std::vector<int>({2, 3, 4}));
    // No line of its own asks for the atom list; the Y that ends the SupCel line sets it.
    EXPECT_TRUE(s.Atom_List);
    EXPECT_TRUE(s.Reflection_List);
    // A POWfile line without a name falls back to Code followed by "_gransim.dat".
    EXPECT_EQ(s.Output_File, "abc_gransim.dat");
    EXPECT_FLOAT_EQ(s.Cond.Lambda, 9.0f);
    // This scan runs on the same state with the flags already up. The N on the SupCel line does
    // not take Atom_List down, and "SupCel bad" leaves the N1 of 1 read from the line before it.
    s.Supercell = s.Atom_List = s.Reflection_List = true;
    Scan_Job_Keywords("job.kvf", std::vector<std::string>{"SupCel   1 1 1    N", "SupCel bad"}, s);
    EXPECT_TRUE(s.Atom_List);
    EXPECT_EQ(s.N1, 1);
    Scan_Job_Keywords("job.kvf", std::vector<std::string>{"Jobtype   Neutrons", "POWfile   out.dat"}, s);
    EXPECT_EQ(s.Cond.Job, 1);
    EXPECT_EQ(s.Output_File, "out.dat");
    // With an atom on the first line, the wavelength after it is ignored while the file name is
    // still taken, even though another atom follows.
    Scan_Job_Keywords("job.kvf", std::vector<std::string>{"Atom O O 0 0 0 0 1", "Lambda  2.0", "POWfile   late.dat", "Atom Ti Ti 0 0 0 0 1"}, s);
    EXPECT_EQ(s.Output_File, "late.dat");
    EXPECT_FLOAT_EQ(s.Cond.Lambda, 9.0f);
}

// Changes the conditions of a template that has been read, writes them as job.kvf, and reads that
// file into a second state for comparison. A keyword added to the writer needs its field set here
// and compared below, or its loss would not show.
TEST(GransimJobFile, EveryKeywordRoundTripsThroughTheWriter)
{
    gransim_test::Session session("gransim_round_trip");
    Gransim_State s = gransim_test::Template_State();
    ASSERT_EQ(s.Status, 0);
    // A reference, not a copy: the assignments below change s itself, which is what the writer
    // gets, and c later serves as the expected values.
    Pattern_Conditions& c = s.Cond;
    c.Title = "A title of my own";
    c.Job = 0;
    c.Lambda = 1.54056f;
    c.U = 0.0123f, c.V = -0.0456f, c.W = 0.0789f, c.X = 0.0012f;
    c.Thmin = 5.0f, c.Step = 0.025f, c.Thmax = 120.5f;
    c.Background = 33.5f;
    c.Ls = 1200.0f, c.Gs = 2500.0f;
    s.Supercell = s.Atom_List = s.Reflection_List = true;
    s.N1 = 2, s.N2 = 3, s.N3 = 4;
    s.Box_Side = 0.125f;
    // The writer names its file after Code, hence job.kvf below.
    s.Code = "job";
    Write_Job_File(s);
    EXPECT_EQ(s.Status, 0);
    const std::vector<std::string> lines = bremtok_test::Lines_Of(Read_File("job.kvf"));
    // Lines are indexed from 0. With 15 lines and the first atom at 12, the three atoms fill 12 to
    // 14; a line added to or taken from the writer's output moves the indices below.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[6], "Pattern       5.0000      0.0250    120.5000");
    EXPECT_EQ(lines[9], "Reflist ");
    EXPECT_EQ(lines[10], "SupCel    2   3   4    Y");
    EXPECT_EQ(lines[12], "Atom Sr        Sr        0.5000        0.5000        0.5000      0.4400      1.0000");

    // The second state starts from the defaults, so the values changed above can reach it only
    // through the file.
    Gransim_State back;
    Set_Defaults(back);
    back.Input_File = "job.kvf";
    Read_Job_File(back);
    ASSERT_EQ(back.Status, 0);
    EXPECT_EQ(back.Cond.Title, c.Title);
    EXPECT_EQ(back.Cond.Job, 0);
    // The Pattern line is written with four decimals, so a value can come back off by half a unit
    // in the last one, 0.00005, which is the tolerance.
    for (const auto& [got, want] : std::vector<std::pair<float, float>>{
             {back.Cond.Lambda, c.Lambda}, {back.Cond.U, c.U}, {back.Cond.V, c.V}, {back.Cond.W, c.W}, {back.Cond.X, c.X},
             {back.Cond.Thmin, c.Thmin}, {back.Cond.Step, c.Step}, {back.Cond.Thmax, c.Thmax},
             {back.Cond.Background, c.Background}, {back.Cond.Ls, c.Ls}, {back.Cond.Gs, c.Gs}, {back.Box_Side, s.Box_Side}})
        EXPECT_NEAR(got, want, 5e-5f);
    EXPECT_TRUE(back.Supercell && back.Atom_List && back.Reflection_List);
    EXPECT_EQ(std::vector<int>({back.N1, back.N2, back.N3}), std::vector<int>({2, 3, 4}));
    ASSERT_EQ(back.Atoms.Num_Atoms, 3);
    EXPECT_EQ(back.Atoms.Atoms[2].Chem_Symbol.trimmed(), "O");
    EXPECT_FLOAT_EQ(back.Atoms.Atoms[2].Occ, 3.0f);
    // Stl_Max has to follow from the Thmax and wavelength just read; a reader that left the value
    // belonging to the defaults would fail here.
    EXPECT_FLOAT_EQ(back.Cond.Stl_Max, Stl_Maximum(120.5f, 1.54056f));
}

// The name chosen in the dialog also provides Code and the output name. Code ends at the first
// dot, not the last: "my.template.kvf" gives "my" and then "my_gransim.dat", while the job file
// keeps the full name.
TEST(GransimJobFile, TemplateTakesItsNamesAndTheDefaults)
{
    gransim_test::Session session("gransim_template");
    const Gransim_State s = gransim_test::Template_State("my.template.kvf");
    EXPECT_EQ(s.Code, "my");
    EXPECT_EQ(s.Output_File, "my_gransim.dat");
    const std::vector<std::string> lines = bremtok_test::Lines_Of(Read_File("my.template.kvf"));
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[4], "Lambda      1.56000");
    EXPECT_EQ(lines[5], "UVWX         0.02000       -0.02000        0.12000        0.00150");
    EXPECT_EQ(lines[9], "POWfile my_gransim.dat");
    EXPECT_EQ(s.Cond.Title, "Powder diffraction pattern calculation for SrTiO3");
    EXPECT_EQ(s.Spg.Multiplicity, 48);
    EXPECT_EQ(s.Atoms.Num_Atoms, 3);
    // A cancelled chooser writes nothing and keeps the names.
    Gransim_State t = s;
    kit::script::Answer(kit::Common_Cancel);
    EXPECT_FALSE(Write_Job_Template(t));
    EXPECT_EQ(t.Code, "my");
}

// The same CIF text is stored under three names, so only the extension can make the results
// differ. x.txt holds a readable structure and is refused all the same.
TEST(GransimJobFile, TheReaderChoosesTheKindByTheExtension)
{
    gransim_test::Session session("gransim_kinds");
    // Called for the file it writes; the state it returns is not used. With abc.cif written below,
    // the bare name "abc" has two candidates.
    gransim_test::Template_State("abc.kvf");
    const std::string cif =
        "data_x\n_cell_length_a 5.0\n_cell_length_b 5.0\n_cell_length_c 5.0\n_cell_angle_alpha 90\n"
        "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\nloop_\n_atom_site_label\n"
        "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nFe1 Fe 0.1 0.2 0.3\n";
    Write_File("abc.cif", cif);
    Write_File("x.CIF", cif);
    Write_File("x.txt", cif);
    struct Case {
        const char* name;
        int status;
        const char* read_as;
        int atoms;
    };
    // The atom count shows which file was read: 1 from the CIF, 3 from the kvf. Plain "abc" is
    // completed to abc.cif although abc.kvf exists too. An empty name gives -1 rather than the 1
    // of a refusal.
    const Case cases[] = {{"abc", 0, "abc.cif", 1},  {"x.CIF", 0, "x.CIF", 1}, {"abc.kvf", 0, "abc.kvf", 3},
                          {"x.txt", 1, "x.txt", 7}, {"nothing", 1, "nothing", 7}, {"", -1, "", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::script::Reset();
        Gransim_State s;
        Set_Defaults(s);
        // Seven atoms occur in neither file, so a count still at 7 proves that a failed read left
        // the structure alone.
        halvane::atoms::Allocate_Atom_List(7, s.Atoms);
        s.Input_File = c.name;
        Read_Job_File(s);
        EXPECT_EQ(s.Status, c.status);
        EXPECT_EQ(s.Input_File, c.read_as);
        EXPECT_EQ(s.Atoms.Num_Atoms, c.atoms);
        if (c.status == 1) {
            EXPECT_EQ(gransim_test::Box_Texts(), std::vector<std::string>({"Extention file unknown!"}));
        }
    }
}

}  // namespace

// A kvf ATOM line that does not read is refused by its line, wherever it stands, and the job
// keeps the structure it had: no atom is dropped in silence.
TEST(GransimJobFile, AnUnreadableAtomLineIsRefusedByItsLine)
{
    gransim_test::Session session("gransim_atom_line");
    const std::string head = "TITLE rutile\nCELL 4.5937 4.5937 2.9587 90 90 90\nSPGR P 42/m n m\n";
    // Here the keyword itself is item 1, unlike in the refusals of the condition lines. In "ATOM O
    // O 0.30479 x 0" the x is the fifth word, so item 5 (y); "ATOM Ti Ti 0 0" has five words and
    // ends before item 6 (z).
    const struct {
        std::string atoms;
        const char* message;
    } cases[] = {
        {"ATOM Ti Ti 0 0\nATOM O O 0.30479 0.30479 0\n", "The file r.kvf cannot be read. Error reading Coordinates of atom:Ti => r.kvf, line 4: \"ATOM Ti Ti 0 0\" ends before item 6 (z)"},
        {"ATOM Ti Ti 0 0 0\nATOM O O 0.30479 x 0\n", "The file r.kvf cannot be read. Error reading parameters of atom:O => r.kvf, line 5, item 5 (y): \"x\" is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        kit::script::Reset();
        Write_File("r.kvf", head + c.atoms);
        Gransim_State s;
        Set_Defaults(s);
        halvane::atoms::Allocate_Atom_List(7, s.Atoms);
        s.Input_File = "r.kvf";
        Read_Job_File(s);
        EXPECT_EQ(s.Status, 1);
        // In the second case the Ti line reads well and only the O line fails, yet the count is
        // still 7: the atoms read before the fault must not reach the state.
        EXPECT_EQ(s.Atoms.Num_Atoms, 7);
        EXPECT_EQ(gransim_test::Box_Texts(), std::vector<std::string>({c.message}));
    }
}
