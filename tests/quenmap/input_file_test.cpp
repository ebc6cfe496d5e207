// Quenmap's command file: the writer's lines byte for byte for a table of models, the same lines
// read by fourier's own reader into the same job, and Quenmap's reader over a table of lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "fourier/console/command_file.h"
#include "fourier/console/fourier_job.h"
#include "fourier/gui/input_file.h"
#include "fourier/gui/map_model.h"
#include "halvane/base/fixed_text.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace fr = bremtok::fourier;
using Vec3 = decltype(halvane::cells::Cell_Type{}.Cell_Lengths);

// Text shorter than n gets trailing blanks and longer text is cut to n. The expected lines rely on
// the padding, because the writer fills a title to 80 columns and a space group symbol to 20 and
// the comparison counts trailing blanks.
std::string Pad(std::string s, std::size_t n)
{
    s.resize(n, ' ');
    return s;
}

// Appends one atom to the model's list. An occ of 0 stands for an atom without occupancy, whose
// line the writer ends after z.
void Add_Atom(q::Map_Model& m, const char* label, float x, float y, float z, float occ)
{
    halvane::atoms::Atom_Type a;
    // Runs before the assignments, so the values set below are the ones that stay and the
    // remaining fields hold what Init_Atom gives them.
    halvane::atoms::Init_Atom(a);
    a.Label = label;
    a.X = {x, y, z};
    a.Occ = occ;
    m.Atoms.Atoms.push_back(a);
    // The count is a field of its own beside the vector, so it has to follow each push_back; the
    // tests read Num_Atoms before they index the atoms.
    m.Atoms.Num_Atoms = static_cast<int>(m.Atoms.Atoms.size());
}

void Set_Cell(q::Map_Model& m, float a, float b, float c, float al, float be, float ga)
{
    m.Cell.Cell_Lengths = {a, b, c};
    m.Cell.Cell_Angles = {al, be, ga};
}

// Two atoms (the second without occupancy), every optional line.
q::Map_Model Full_Model()
{
    // Scale, Atom_File and Binary_File are left at their defaults. The writer then gives 1.0000 as
    // the second number of F000, lists the atoms one by one and puts out a File bin line without a
    // name.
    q::Map_Model m;
    m.Title = "Fe oxide";
    Set_Cell(m, 8.394f, 8.394f, 8.394f, 90.0f, 90.0f, 90.0f);
    m.Spg_Symbol = "F D -3 M";
    Add_Atom(m, "Fe1", 0.1f, 0.2f, 0.3f, 0.5f);
    Add_Atom(m, "O1", 0.0f, 0.0f, 0.5f, 0.0f);
    m.Fourier_Kind = 3;
    m.Grid = {64, 64, 64};
    m.F000 = 12.5f;
    m.S_Min = 0.05f;
    m.S_Max = 0.6f;
    m.Sigma_Cut = 3.0f;
    // The index is the quantity, in the order h k l fo fc sig ph a b, and the value is its place
    // on the Form line, with 0 for absent. Here sig is 0 and ph is 6, which is written as "h k l
    // fo fc ph".
    m.Column_Order = {1, 2, 3, 4, 5, 0, 6, 0, 0};
    // Mode 3 is both lists at once, atoms and distances; mode 2 is distances only.
    m.List_Mode = 3;
    m.List_Dist = {1.0f, 2.5f, 3.0f};
    m.N_Peaks = 10;
    m.Reflection_File = "Fe3O4.fou";
    return m;
}

TEST(Quenmap_Input_File, WritesTheRecordTableByteForByte)
{
    // Column_Order is not set in this model, and the line expected for it is the full "Form h k l
    // fo fc phase", with the last word spelled out where a chosen order gives "ph".
    q::Map_Model atom_file;
    atom_file.Title = std::string(q::Default_Title);
    // One zero among the three numbers is enough for the writer to leave out the Grid line.
    atom_file.Grid = {64, 64, 0};
    // Kind 6 goes out as "aabb"; the reader table further down also takes the word "user" for it.
    atom_file.Fourier_Kind = 6;
    // The case is written with the folder /jobs/x, so this name comes out as X.atm, and the
    // reflection file, one folder deeper, as data/X.fou.
    atom_file.Atom_File = "/jobs/x/X.atm";
    atom_file.Reflection_File = "/jobs/x/data/X.fou";
    atom_file.Binary_File = "/jobs/x/out map.bin";  // a name with a blank goes in quotes
    Add_Atom(atom_file, "Fe1", 0.1f, 0.2f, 0.3f, 0.5f);  // the file wins over the list

    // A model without atoms, grid or peaks: those sections and lines are missing from the expected
    // text altogether, while F000 is written even at zero.
    q::Map_Model odd;
    odd.Title = "t";
    Set_Cell(odd, 5.0f, 6.0f, 7.0f, 90.0f, 100.5f, 90.0f);
    odd.Spg_Symbol = "-P 2YBC";
    odd.Fourier_Kind = 4;
    // The Form line is built by position: position 1 gives h and then k, position 2 gives a, and
    // 10 is never reached, so the result is "h k a".
    odd.Column_Order = {1, 1, 0, 0, 0, 0, 0, 2, 10};  // two at 1, b beyond 9
    odd.List_Mode = 2;
    odd.List_Dist = {0.5f, 3.25f, 3.25f};
    odd.Reflection_File = "r.fou";
    odd.Sigma_Cut = 0.00005f;  // within 0.0001 of zero: no line

    // One model with the complete text expected for it. dir is the folder that file names are made
    // relative to; when it is empty they are written as they stand.
    struct Writer_Case {
        const char* name;
        q::Map_Model model;
        std::string dir;
        std::vector<std::string> lines;
    };
    const std::vector<Writer_Case> cases = {
        {"atoms and every optional line", Full_Model(), "",
         {" !---- Title ----!", " Title  " + Pad("Fe oxide", 80), " ", " !---- Cell Parameters ----!",
          " Cell   8.3940  8.3940  8.3940   90.00   90.00   90.00", " ", " !---- Space Group ----!",
          " Spgr " + Pad("F D -3 M", 20), " ", " !---- Atoms list ----!", " Atom  Fe1   0.1000  0.2000  0.3000   0.500",
          " Atom  O1    0.0000  0.0000  0.5000", " ", " !---- Fourier Calculations ----!", " Fourier difference",
          " Grid   64  64  64", " F000    12.5000    1.0000", " Reflec Srange     0.0500    0.6000",
          " Reflec Sigma     3.0000", " ", " !---- Files Information ----!", " File fou Fe3O4.fou", " File bin ",
          " Form h k l fo fc ph", " ", " !---- Additional List ----!", " List atom", " List dist   1.000  2.500  3.000", " ",
          " !---- Search Peaks ----!", " Scan     10", " ", " !---- End of Directives ----!", " End "}},
        {"an atom file, names relative to the job", atom_file, "/jobs/x",
         {" !---- Title ----!", " Title  " + Pad(std::string(q::Default_Title), 80), " ", " !---- Cell Parameters ----!",
          " Cell   0.0000  0.0000  0.0000    0.00    0.00    0.00", " ", " !---- Space Group ----!", " Spgr " + Pad("", 20), " ",
          " !---- Atoms file ----!", " File atom X.atm", " ", " !---- Fourier Calculations ----!",
          " Fourier aabb", " F000     0.0000    1.0000", " ", " !---- Files Information ----!", " File fou data/X.fou",
          " File bin \"out map.bin\"", " Form h k l fo fc phase", " ", " !---- End of Directives ----!", " End "}},
        {"shared and unknown column positions, distances only", odd, "",
         {" !---- Title ----!", " Title  " + Pad("t", 80), " ", " !---- Cell Parameters ----!",
          " Cell   5.0000  6.0000  7.0000   90.00  100.50   90.00", " ", " !---- Space Group ----!", " Spgr " + Pad("-P 2YBC", 20),
          " ", " !---- Fourier Calculations ----!", " Fourier patterson fosq", " F000     0.0000    1.0000", " ",
          " !---- Files Information ----!", " File fou r.fou", " File bin ", " Form h k a", " ", " !---- Additional List ----!",
          " List dist   0.500  3.250  3.250", " ", " !---- End of Directives ----!", " End "}},
    };
    for (const Writer_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole vectors are compared, so an extra line, a missing separator or a different number
        // of trailing blanks fails the case.
        EXPECT_EQ(q::Command_File_Lines(c.model, c.dir), c.lines);
    }
}

// What Quenmap wrote is the job fourier reads: cell, group, atoms, kind, grid, limits,
// columns and files.
TEST(Quenmap_Input_File, FourierReadsTheSameJobFromWhatIsWritten)
{
    bremtok_test::Work_Dir dir("quenmap_input_roundtrip");
    // The job names its files relative to the current folder, so the test moves into its work
    // folder for the reading and keeps the old one to return to.
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    // The copy gets a name with a blank, so the round trip also covers how such names are written
    // and read.
    fs::copy_file(fs::path(BREMTOK_FOURIER_FIXTURES) / "fd-3m.fou", "Fe3O4 data.fou");
    q::Map_Model m = Full_Model();
    m.Reflection_File = "Fe3O4 data.fou";
    m.Binary_File = "my map.bin";
    fr::Fourier_Job job;
    fr::Init_Fourier_Job(job);
    fr::Read_Command_Lines(job, q::Command_File_Lines(m));
    // Goes back before the first check, because a failing ASSERT leaves the function at once and
    // the tests after it would run in the wrong folder.
    fs::current_path(old);
    ASSERT_FALSE(job.Run_Error) << job.Last_Message;
    EXPECT_EQ(job.Cell.Cell_Lengths, m.Cell.Cell_Lengths);
    EXPECT_EQ(job.Cell.Cell_Angles, m.Cell.Cell_Angles);
    // The model holds "F D -3 M"; fourier's job carries the symbol with its own capitals, so the
    // expected text is not the one written.
    EXPECT_EQ(job.SpG.HM_Symbol.trimmed(), "F d -3 m");
    ASSERT_EQ(job.Atoms.Num_Atoms, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(job.Atoms.Atoms[i].Label.trimmed(), m.Atoms.Atoms[i].Label.trimmed());
        // Exact equality holds because these coordinates have no more than four decimals, so the
        // text 0.1000 reads back as the same float as 0.1f.
        EXPECT_EQ(job.Atoms.Atoms[i].X, m.Atoms.Atoms[i].X);
    }
    // Only Fe1 is compared, since O1 was written without an occupancy.
    EXPECT_FLOAT_EQ(job.Atoms.Atoms[0].Occ, 0.5f);
    EXPECT_EQ(job.Fourier_Kind, m.Fourier_Kind);
    EXPECT_EQ(job.Grid, m.Grid);
    EXPECT_FLOAT_EQ(job.F000, m.F000);
    EXPECT_FLOAT_EQ(job.Scale, m.Scale);
    EXPECT_FLOAT_EQ(job.S_Min, m.S_Min);
    EXPECT_FLOAT_EQ(job.S_Max, m.S_Max);
    EXPECT_FLOAT_EQ(job.Sigma_Cut, m.Sigma_Cut);
    EXPECT_EQ(job.Column_Order, m.Column_Order);
    EXPECT_EQ(job.List_Mode, m.List_Mode);
    EXPECT_EQ(job.List_Dist, m.List_Dist);
    EXPECT_EQ(job.N_Peaks, m.N_Peaks);
    EXPECT_EQ(job.Reflection_File, "Fe3O4 data.fou");
    EXPECT_EQ(job.Binary_File, "my map.bin");
    EXPECT_TRUE(job.Reflection_Open);
    EXPECT_EQ(job.Given[fr::Given_File_Bin], 1);
}

// One table row: the lines fed to the reader, whether Error_Flag must be set afterwards, and a
// check on the model. The check runs after an error too, which is how the rows show what was kept
// up to the failing line.
struct Reader_Case {
    const char* name;
    std::vector<std::string> lines;
    bool error;
    std::function<void(const q::Map_Model&)> check;
};

TEST(Quenmap_Input_File, ReadsCommandLinesIntoTheModel)
{
    std::vector<std::string> many_atoms;
    // The remainder keeps a label to three characters at most, C0 to C99, below the limit of four
    // that would stop the reading. Labels repeat, and the reader takes the duplicates.
    for (int i = 1; i <= 801; ++i) many_atoms.push_back("atom C" + std::to_string(i % 100) + " 0.1 0.2 0.3");
    // "file fou " is 9 characters, so with 111 more the line reaches exactly 120 and the word
    // "tail" added in its case lies wholly beyond that.
    const std::string long_name(111, 'N');
    const std::vector<Reader_Case> cases = {
        {"title keeps its case", {"title My Structure"}, false, [](const auto& m) { EXPECT_EQ(m.Title, "My Structure"); }},
        {"title without text", {"TITL"}, false,
         [](const auto& m) { EXPECT_EQ(m.Title, " !****  Fourier Maps Calculations Program ****!"); }},
        {"keywords in any case, comments and blanks skipped", {"! a comment", "", "   CELL 5 6 7 90 91 92", "Grid 8 8 4"}, false,
         [](const auto& m) {
             EXPECT_EQ(m.Cell.Cell_Lengths, (Vec3{5, 6, 7}));
             EXPECT_EQ(m.Cell.Cell_Angles, (Vec3{90, 91, 92}));
             EXPECT_EQ(m.Grid, (std::array<int, 3>{8, 8, 4}));
         }},
        // A value left out is refused, never taken from the next word.
        {"a cell of five numbers stops", {"cell 5 6 7 90 91"}, true,
         [](const auto& m) { EXPECT_EQ(m.Cell.Cell_Angles[2], 0.0f); }},
        {"a cell holding a word stops", {"cell 5 6 7 90 half 92"}, true, [](const auto&) {}},
        {"space group as written", {"spgr P n m a"}, false, [](const auto& m) { EXPECT_EQ(m.Spg_Symbol, "P n m a"); }},
        // A symbol or a label is taken whole or refused, never cut.
        {"a symbol past 20 characters stops", {"spgr -P 2ybc 123456789abcdefgh"}, true,
         [](const auto& m) { EXPECT_EQ(m.Spg_Symbol, ""); }},
        {"f000 with scale; three numbers stop", {"f000 12 0.5", "f000 1 2 3"}, true,
         [](const auto& m) {
             // The second line fails on its third number and leaves the values of the first in
             // place.
             EXPECT_FLOAT_EQ(m.F000, 12.0f);
             EXPECT_FLOAT_EQ(m.Scale, 0.5f);
         }},
        {"patt alone keeps the kind", {"four diff", "four patt"}, false, [](const auto& m) { EXPECT_EQ(m.Fourier_Kind, 3); }},
        {"user is kind 6", {"Fourier user"}, false, [](const auto& m) { EXPECT_EQ(m.Fourier_Kind, 6); }},
        {"patterson of fc squared", {"fourier patterson fcsq"}, false, [](const auto& m) { EXPECT_EQ(m.Fourier_Kind, 5); }},
        {"a label past four characters stops", {"atom Fe1abc 0.1 0.2 0.3 0.5"}, true,
         [](const auto& m) { EXPECT_EQ(m.Atoms.Num_Atoms, 0); }},
        {"atoms keep their labels' case", {"atom Fe1a 0.1 0.2 0.3 0.5", "atom O2 0 0 0.5"}, false,
         [](const auto& m) {
             ASSERT_EQ(m.Atoms.Num_Atoms, 2);
             EXPECT_EQ(m.Atoms.Atoms[0].Label.trimmed(), "Fe1a");
             // The chemical symbol is taken from the label: Fe1a gives Fe, without the digit and
             // what follows it.
             EXPECT_EQ(m.Atoms.Atoms[0].Chem_Symbol.trimmed(), "Fe");
             EXPECT_FLOAT_EQ(m.Atoms.Atoms[0].Occ, 0.5f);
             EXPECT_EQ(m.Atoms.Atoms[1].X, (Vec3{0.0f, 0.0f, 0.5f}));
             EXPECT_FLOAT_EQ(m.Atoms.Atoms[1].Occ, 0.0f);
         }},
        {"801 atoms keep the first 800", many_atoms, false, [](const auto& m) { EXPECT_EQ(m.Atoms.Num_Atoms, 800); }},
        {"a numeric label stops", {"cell 5 5 5 90 90 90", "atom 12 0 0 0", "grid 8 8 8"}, true,
         [](const auto& m) {
             // Reading ends at the failing atom line: the cell before it is kept, and the grid
             // after it is never read, so it shows the reset value and not the 64s of Full_Model.
             EXPECT_FLOAT_EQ(m.Cell.Cell_Lengths[0], 5.0f);
             EXPECT_EQ(m.Grid, (std::array<int, 3>{0, 0, 0}));
         }},
        {"an atom of two numbers stops", {"atom Fe 0 0"}, true, [](const auto& m) { EXPECT_EQ(m.Atoms.Num_Atoms, 0); }},
        {"a grid of two numbers stops, what came before kept", {"scan 4", "grid 64 64", "scan 5"}, true,
         [](const auto& m) { EXPECT_EQ(m.N_Peaks, 4); }},
        {"a transformation block is read and dropped", {"tran matr 1 0 0", "0 1 0", "0 0 1", "scan 3"}, false,
         [](const auto& m) { EXPECT_EQ(m.N_Peaks, 3); }},
        {"a transformation row of two numbers stops", {"tran matr", "1 0 0", "0 1", "0 0 1"}, true, [](const auto&) {}},
        {"a transformation cut short by the end of the file", {"tran matr 1 0 0", "0 1 0"}, true, [](const auto&) {}},
        {"sin(theta)/lambda range in either order and sigma", {"refl sran 0.6 0.1", "reflec sigma 2"}, false,
         [](const auto& m) {
             EXPECT_FLOAT_EQ(m.S_Min, 0.1f);
             EXPECT_FLOAT_EQ(m.S_Max, 0.6f);
             EXPECT_FLOAT_EQ(m.Sigma_Cut, 2.0f);
         }},
        {"smax without its number stops", {"refl smax"}, true, [](const auto&) {}},
        {"an unknown refl word changes nothing", {"refl what 3"}, false, [](const auto& m) { EXPECT_FLOAT_EQ(m.S_Max, 0.0f); }},
        {"form sets positions by word", {"form fo h k l x sig ph"}, false,
         [](const auto& m) { EXPECT_EQ(m.Column_Order, (std::array<int, 9>{2, 3, 4, 1, 0, 6, 7, 0, 0})); }},
        {"form without words stops", {"form"}, true, [](const auto&) {}},
        {"files keep their case", {"file fou Data.FOU", "file atom Model.atm", "file bin Out"}, false,
         [](const auto& m) {
             EXPECT_EQ(m.Reflection_File, "Data.FOU");
             EXPECT_EQ(m.Atom_File, "Model.atm");
             // A name given without an extension gets .bin.
             EXPECT_EQ(m.Binary_File, "Out.bin");
             EXPECT_TRUE(m.Binary_Output);
         }},
        {"names with blanks, whole or quoted", {"file fou my data.fou ", "file atom \"my model.atm\"", "file bin \"my map\""}, false,
         [](const auto& m) {
             EXPECT_EQ(m.Reflection_File, "my data.fou");
             EXPECT_EQ(m.Atom_File, "my model.atm");
             EXPECT_EQ(m.Binary_File, "my map.bin");
         }},
        {"file bin without a name", {"file bin"}, false,
         [](const auto& m) {
             // The flag and the name are separate: the line alone asks for binary output, and the
             // name may stay empty.
             EXPECT_TRUE(m.Binary_Output);
             EXPECT_EQ(m.Binary_File, "");
         }},
        // Quenmap writes its file names whole, and fourier reads the lines whole.
        {"lines longer than 120 characters read whole", {"file fou " + long_name + "tail"}, false,
         [&](const auto& m) { EXPECT_EQ(m.Reflection_File, long_name + "tail"); }},
        {"list dist of two numbers sets the third", {"list dist 3 1", "list atom"}, false,
         [](const auto& m) {
             // The two numbers are put in ascending order and the larger is repeated as the third,
             // so 3 1 becomes 1 3 3. The atom line then adds to the distance mode, turning 2 into
             // 3.
             EXPECT_EQ(m.List_Mode, 3);
             EXPECT_EQ(m.List_Dist, (std::array<float, 3>{1, 3, 3}));
         }},
        {"list dist of one number stops", {"list dist 3"}, true, [](const auto& m) { EXPECT_EQ(m.List_Mode, 2); }},
        {"scan of two numbers stops", {"scan 1 2"}, true, [](const auto&) {}},
        {"end ends the reading", {"scan 2", "end", "scan 9"}, false, [](const auto& m) { EXPECT_EQ(m.N_Peaks, 2); }},
        {"unknown keywords are skipped", {"what ever", "scan 2"}, false, [](const auto& m) { EXPECT_EQ(m.N_Peaks, 2); }},
    };
    for (const Reader_Case& c : cases) {
        SCOPED_TRACE(c.name);
        q::Map_Model m = Full_Model();  // the fields of an earlier file are reset, atoms too
        // Title is the one field checked here to survive the reset. Without a title line the
        // reader must leave it alone, even when it stops at an error.
        m.Title = "kept";
        q::Read_Command_Lines(c.lines, m);
        EXPECT_EQ(m.Error_Flag, c.error);
        c.check(m);
        // The two title cases replace the title themselves. Wrapping the literal in std::string
        // makes this a comparison of text and not of pointers.
        if (c.name == std::string("title keeps its case") || c.name == std::string("title without text")) continue;
        EXPECT_EQ(m.Title, "kept");
    }
    // A single scan line sets none of the fields checked below, so what they hold comes from the
    // reset alone.
    q::Map_Model m = Full_Model();
    q::Read_Command_Lines(std::vector<std::string>{"scan 1"}, m);
    EXPECT_EQ(m.Atoms.Num_Atoms, 0);
    EXPECT_EQ(m.Reflection_File, "");
    EXPECT_EQ(m.Column_Order, (std::array<int, 9>{}));
    // The kind goes back to 1, unlike the column positions, which go back to 0.
    EXPECT_EQ(m.Fourier_Kind, 1);
}

// The writer's lines read back by Quenmap's reader give the model again.
TEST(Quenmap_Input_File, ReadsBackWhatItWrites)
{
    const q::Map_Model written = Full_Model();
    q::Map_Model m;
    q::Read_Command_Lines(q::Command_File_Lines(written), m);
    EXPECT_FALSE(m.Error_Flag);
    // Equal only because the reader drops the blanks that fill the title to 80 columns; the
    // symbol's filling to 20 goes the same way.
    EXPECT_EQ(m.Title, written.Title);
    // Quenmap keeps the user's own spelling here, where fourier's job changes the capitals.
    EXPECT_EQ(m.Spg_Symbol, written.Spg_Symbol);
    EXPECT_EQ(m.Cell.Cell_Lengths, written.Cell.Cell_Lengths);
    ASSERT_EQ(m.Atoms.Num_Atoms, 2);
    EXPECT_EQ(m.Atoms.Atoms[1].Label.trimmed(), "O1");
    EXPECT_EQ(m.Fourier_Kind, written.Fourier_Kind);
    EXPECT_EQ(m.Grid, written.Grid);
    EXPECT_EQ(m.Column_Order, written.Column_Order);
    EXPECT_EQ(m.List_Mode, written.List_Mode);
    EXPECT_EQ(m.List_Dist, written.List_Dist);
    EXPECT_EQ(m.N_Peaks, written.N_Peaks);
    EXPECT_EQ(m.Reflection_File, written.Reflection_File);
    // Full_Model names no binary file, so this rests on the bare File bin line that the writer
    // puts out.
    EXPECT_TRUE(m.Binary_Output);
}

}  // namespace
