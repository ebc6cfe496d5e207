// Command-file lines into job fields, and the exact message of every refused line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "fourier/console/command_file.h"
#include "fourier/console/fourier_job.h"

namespace fr = bremtok::fourier;

namespace {

// Feeds command lines to the reader and checks the job fields they set or the message they are
// refused with. Read resets one static job, runs the lines through it and returns a reference, so
// the next call overwrites what an earlier reference shows. Two tables drive most of the checks,
// one of accepted lines with a check function and one of refused lines with their message. The
// last test works on real files in a work directory, because a file command opens its file while
// the line is being read.
fr::Fourier_Job& Read(const std::vector<std::string>& lines)
{
    static fr::Fourier_Job job;
    fr::Init_Fourier_Job(job);
    // The name is there for the messages, which quote it; the lines come from the vector and no
    // such file is read.
    job.Input_File = "t.inp";
    fr::Read_Command_Lines(job, lines);
    return job;
}

// Blanks that pad the stored label are cut so it compares with plain text. The index counts from 0
// and is not checked, so test the number of atoms first.
std::string Label(const fr::Fourier_Job& job, int i) { return std::string(halvane::text::Trimmed(job.Atoms.Atoms[i].Label)); }

struct Field_Case {
    const char* name;
    std::vector<std::string> lines;
    // Returns void, which lets a check use ASSERT; a failure there ends that check and the loop
    // goes on with the next case.
    std::function<void(const fr::Fourier_Job&)> check;
};

TEST(Fourier_Command_Lines, FillTheJob)
{
    // Keywords work in full or cut to four letters, as in "Fourier patterson" and "four patt". The
    // kinds are numbered 1 by default, 2 for fcalc, 3 for difference, 4 and 5 for the two
    // Patterson maps and 6 for user.
    const std::vector<Field_Case> cases{
        {"title keeps its case", {"title My Structure"}, [](const auto& j) { EXPECT_EQ(j.Title, "My Structure"); }},
        {"empty title", {"titl"}, [](const auto& j) { EXPECT_EQ(j.Title, " !****  Fourier Maps Calculations Program ****!"); }},
        {"difference", {"Fourier difference"}, [](const auto& j) { EXPECT_EQ(j.Fourier_Kind, 3); }},
        {"fcalc", {"Fourier fcalc"}, [](const auto& j) { EXPECT_EQ(j.Fourier_Kind, 2); }},
        {"patterson fcsq", {"Fourier patterson fcsq"}, [](const auto& j) { EXPECT_EQ(j.Fourier_Kind, 5); }},
        {"patterson fosq", {"four patt fosq"}, [](const auto& j) { EXPECT_EQ(j.Fourier_Kind, 4); }},
        {"user", {"four user"}, [](const auto& j) { EXPECT_EQ(j.Fourier_Kind, 6); }},
        {"sflist msf", {"four fobs sflist msf"}, [](const auto& j) {
             EXPECT_TRUE(j.SF_List);
             EXPECT_TRUE(j.MSF_Mode);
             // The import flag belongs to the mem option, so these two options must leave it
             // alone.
             EXPECT_FALSE(j.Density_Import);
         }},
        {"options stay set", {"four fobs msf", "four diff"}, [](const auto& j) {
             EXPECT_TRUE(j.MSF_Mode);
             // The later line replaces the kind but not the options: 1 becomes 3 while msf stays
             // on.
             EXPECT_EQ(j.Fourier_Kind, 3);
         }},
        {"atom", {"atom O1 0.1 0.2 0.3"}, [](const auto& j) {
             // Fatal, because the next lines index the first atom.
             ASSERT_EQ(j.Atoms.Num_Atoms, 1);
             EXPECT_EQ(Label(j, 0), "O1");
             EXPECT_FLOAT_EQ(j.Atoms.Atoms[0].X[2], 0.3f);
             EXPECT_EQ(j.Given[fr::Given_Atom], 1);
         }},
        // A label is held whole: two cut alike would be one atom.
        {"atom label whole, occupancy", {"atom Oxygen1 0.1 0.2 0.3 0.5"}, [](const auto& j) {
             EXPECT_EQ(Label(j, 0), "Oxygen1");
             EXPECT_FLOAT_EQ(j.Atoms.Atoms[0].Occ, 0.5f);
         }},
        {"occupancy from site multiplicity", {"spgr F m -3 m", "atom Fe 0 0 0", "atom O 0.25 0.25 0.25"},
         [](const auto& j) {
             // 4a: 4 images of 192 operators; 8c: 8 of 192.
             EXPECT_FLOAT_EQ(j.Atoms.Atoms[0].Occ, 4.0f / 192.0f);
             // With no occupancy on the line it is the number of distinct images over the number
             // of operators. The site at 0.25 0.25 0.25 is kept by 24 of the 192 operators, which
             // leaves 192 / 24 = 8 images and 8 / 192, about 0.0417.
             EXPECT_FLOAT_EQ(j.Atoms.Atoms[1].Occ, 8.0f / 192.0f);
         }},
        {"sran ordered", {"refl sran 0.6 0.1"}, [](const auto& j) {
             // The limits may come in either order; the smaller one becomes S_Min.
             EXPECT_FLOAT_EQ(j.S_Min, 0.1f);
             EXPECT_FLOAT_EQ(j.S_Max, 0.6f);
         }},
        {"sigma alone sets no limit", {"refl sigm 3"}, [](const auto& j) {
             EXPECT_FLOAT_EQ(j.Sigma_Cut, 3.0f);
             // The flags tell a limit that was given from one that was not, so a sigma cut must
             // not raise them.
             EXPECT_FALSE(j.S_Min_Set);
             EXPECT_FALSE(j.S_Max_Set);
         }},
        {"form", {"form h k l fo fc phase"}, [](const auto& j) {
             // The slots stand for fixed quantities and hold the column each is found in, 0 when
             // absent. The phase is the sixth word, so slot 7 holds 6, and slot 6, for sigma,
             // stays 0.
             EXPECT_EQ(j.Column_Order, (std::array<int, 9>{1, 2, 3, 4, 5, 0, 6, 0, 0}));
         }},
        {"form of a b sigma", {"form h k l si a b"}, [](const auto& j) {
             // Sigma is the fourth word and goes to slot 6; a and b, fifth and sixth, fill slots 8
             // and 9. Fo, fc and phase are absent and stay 0.
             EXPECT_EQ(j.Column_Order, (std::array<int, 9>{1, 2, 3, 0, 0, 4, 0, 5, 6}));
         }},
        {"bin named", {"file bin map"}, [](const auto& j) {
             // The ending is added because the name has no point; "Map.v2" below has one and stays
             // as written.
             EXPECT_EQ(j.Binary_File, "map.bin");
             EXPECT_EQ(j.Given[fr::Given_File_Bin], 1);
         }},
        {"bin with a point", {"file bin Map.v2"}, [](const auto& j) { EXPECT_EQ(j.Binary_File, "Map.v2"); }},
        {"bin named with blanks", {"file bin  my map.bin  "}, [](const auto& j) { EXPECT_EQ(j.Binary_File, "my map.bin"); }},
        {"bin quoted", {"file bin \"my map\""}, [](const auto& j) { EXPECT_EQ(j.Binary_File, "my map.bin"); }},
        {"list dist", {"list dist 3.0 1.2 60"}, [](const auto& j) {
             // The first two distances are put in ascending order, 3.0 and 1.2 becoming 1.2 and
             // 3.0, while the third number keeps its place.
             EXPECT_EQ(j.List_Dist, (std::array<float, 3>{1.2f, 3.0f, 60.0f}));
             EXPECT_EQ(j.List_Mode, 2);
         }},
        {"list both", {"list atom", "list dist"}, [](const auto& j) {
             // The modes add up: dist alone gives 2, and atom with dist gives 3. A bare "list
             // dist" keeps the default distances.
             EXPECT_EQ(j.List_Mode, 3);
             EXPECT_EQ(j.List_Dist, (std::array<float, 3>{1.0f, 2.5f, 0.0f}));
         }},
        {"matrix of nine", {"tran matr 1 0 0 0 1 0 0 0 1"}, [](const auto& j) {
             EXPECT_EQ(j.Transform_Matrix[1][1], 1.0f);
             EXPECT_EQ(j.Transform_Matrix[0][1], 0.0f);
         }},
        {"matrix row by row", {"tran matr 1 0 0", "  0 2 0", "0 0 3"}, [](const auto& j) {
             // Three numbers on the command line are the first row, and the next two lines are
             // then taken as rows, not as commands.
             EXPECT_EQ(j.Transform_Matrix[1][1], 2.0f);
             EXPECT_EQ(j.Transform_Matrix[2][2], 3.0f);
         }},
        {"matrix on three lines", {"tran matr", "4 0 0", "0 5 0", "0 0 6", "scan 2"}, [](const auto& j) {
             EXPECT_EQ(j.Transform_Matrix[0][0], 4.0f);
             // With no numbers on the command line the next three lines are the rows. The peak
             // count shows that exactly three were taken and "scan 2" was read as a command again.
             EXPECT_EQ(j.N_Peaks, 2);
         }},
        {"spgr", {"spgr p 21/c"}, [](const auto& j) {
             // The short symbol without the unique axis spelled out must still lead to group 14.
             EXPECT_EQ(j.SpG.Spg_Number, 14);
             EXPECT_EQ(j.Given[fr::Given_Spgr], 1);
         }},
        // Hall symbols reach 16 characters: a cut at 12 would read I 4bw 2bw -1, another group.
        {"long Hall symbol", {"spgr I 4bw 2bw -1bw"}, [](const auto& j) {
             EXPECT_EQ(j.SpG.Spg_Number, 141);
             EXPECT_EQ(j.SpG.Multiplicity, 32);
         }},
        {"scan", {"scan 10"}, [](const auto& j) { EXPECT_EQ(j.N_Peaks, 10); }},
        {"grid", {"grid 30 40 50"}, [](const auto& j) { EXPECT_EQ(j.Grid, (std::array<int, 3>{30, 40, 50})); }},
        {"f000 and scale", {"f000 120 0.5"}, [](const auto& j) {
             EXPECT_FLOAT_EQ(j.F000, 120.0f);
             EXPECT_FLOAT_EQ(j.Scale, 0.5f);
         }},
        {"comments, blank lines, end", {"! four diff", "", "   ", "end", "four diff"}, [](const auto& j) {
             // The kind keeps its default of 1: the first "four diff" is a comment and the second
             // stands after "end", where reading has stopped.
             EXPECT_EQ(j.Fourier_Kind, 1);
             EXPECT_FALSE(j.Run_Error);
         }},
    };
    for (const Field_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference points to the shared static job, so the check must run before the next
        // turn calls Read.
        const fr::Fourier_Job& job = Read(c.lines);
        // Not fatal, so the field check still runs and shows how far the line got.
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        c.check(job);
    }
}

TEST(Fourier_Command_Lines, AtomBeyondTheLimitIsAnInformationLine)
{
    // One line more than the list can hold. The lines are identical, and the count below shows
    // that equal atoms are still stored separately.
    std::vector<std::string> lines(fr::Max_Atoms + 1, "atom C1 0.1 0.2 0.3");
    const fr::Fourier_Job& job = Read(lines);
    // Running over the limit drops the extra atom and leaves a message, but it is no error and the
    // run may go on.
    EXPECT_FALSE(job.Run_Error);
    EXPECT_EQ(job.Atoms.Num_Atoms, fr::Max_Atoms);
    EXPECT_EQ(job.Last_Message, "You have exceeded the maximum number of atoms, skipping...");
}

struct Message_Case {
    std::vector<std::string> lines;
    std::string message;  // the whole message: the words, then the refusal or the line refused
};

// The words of a refusal of the whole line, which the line follows as written.
std::string Of_Line(const std::string& words, const std::vector<std::string>& lines, std::size_t line = 0)
{
    // Line numbers count from 1, and 0 stands for the last line, which in these cases is the one
    // refused. The list must not be empty, since lines[line - 1] is read.
    if (line == 0) line = lines.size();
    return words + " (line " + std::to_string(line) + " of t.inp: " + lines[line - 1] + ")";
}

TEST(Fourier_Command_Lines, RefusedLinesGiveTheirMessage)
{
    // Messages come in two forms. A bad value is named by line, item and expected name, where
    // items count from 1 after the keyword: in an atom line the label is item 1, so a missing z is
    // item 4. A line refused as a whole is quoted by Of_Line. The names starting with no_such and
    // missing_density must not exist in the directory the test runs from.
    const std::vector<Message_Case> cases{
        {{"cell 10 10 10 90 90"}, "Cell Parameters in Input File: t.inp, line 1: \"10 10 10 90 90\" ends before item 6 (gamma)"},
        {{"cell 10 -10 10 90 90 90"},
         "Cell Parameters in Input File: t.inp, line 1, item 2 (b): \"-10\" is outside its range above 0, at most 10000 A"},
        {{"cell 10 10 10 90 90 NaN"}, "Cell Parameters in Input File: t.inp, line 1, item 6 (gamma): \"NaN\" is not a finite number"},
        {{"f000 1 2 3"}, "F000 Parameters in Input File: t.inp, line 1, item 3: \"3\" stands past the 2 values the line holds"},
        {{"atom 12 0.1 0.2 0.3"}, "Name of the atom not found: t.inp, line 1, item 1 (label): \"12\" is a number, not the name of an atom"},
        {{"atom O1 0.1 0.2"}, "Coordinates of the atom are wrong: t.inp, line 1: \"O1 0.1 0.2\" ends before item 4 (z)"},
        {{"atom O1 0.1 .2.0 0.3"}, "Coordinates of the atom are wrong: t.inp, line 1, item 3 (y): \".2.0\" is not a number"},
        {{"atom Oxygen12345 0 0 0"},
         "Name of the atom not found: t.inp, line 1, item 1 (label): \"Oxygen12345\" is longer than the 10 characters of a label"},
        {{"four patt fc"}, Of_Line("Patterson type wrong", {"four patt fc"})},
        {{"four xyz"}, Of_Line("Fourier Synthesis Type Wrong", {"four xyz"})},
        {{"four fobs memory"},
         "Fourier Synthesis Type Wrong: t.inp, line 1, item 2 (option): \"memory\" is none of msf, sflist, mem"},
        {{"four fobs mem missing_density.file"},
         Of_Line("File with Maximum Entropy Density doesn't exist!", {"four fobs mem missing_density.file"})},
        {{"tran matr 1 0"}, Of_Line("In U transformation matrix: 2 elements, not 9, 3 or none", {"tran matr 1 0"})},
        {{"tran matr 1 0 0", "0 1"}, "Invalid format for transformation U matrix: t.inp, line 2: \"0 1\" ends before item 3 (m23)"},
        {{"tran matr 1 0 0", "0 1 0"}, Of_Line("Reading the Matrix...", {"tran matr 1 0 0", "0 1 0"})},
        {{"refl sran 0.1"}, "You must write the values for (Smax-Smin) range: t.inp, line 1: \"0.1\" ends before item 2 (Smax)"},
        {{"refl smax"}, "Write the value for Smax: t.inp, line 1: \"\" ends before item 1 (Smax)"},
        {{"refl smin 1 2"}, "Write the value for Smin: t.inp, line 1, item 2: \"2\" stands past the 1 values the line holds"},
        {{"refl sigm"}, "Write the value for Sigma: t.inp, line 1: \"\" ends before item 1 (sigma)"},
        {{"refl dmin 2"}, Of_Line("In reflections limits", {"refl dmin 2"})},
        {{"grid 16 16"}, "In Grid values: t.inp, line 1: \"16 16\" ends before item 3 (nz)"},
        {{"grid 16 half 16"}, "In Grid values: t.inp, line 1, item 2 (ny): \"half\" is not a number"},
        {{"grid 2000000 16 16"}, "Grid too large: t.inp, line 1, item 1 (nx): \"2000000\" is past the 1048576 points of an axis"},
        {{"form"}, Of_Line("You are using an incorrect format for reading data...", {"form"})},
        {{"form hkl fo"}, Of_Line("In the format instructions", {"form hkl fo"})},
        {{"file fou no_such.fou"},
         Of_Line("Opening the HKL - F's Data File: no_such.fou (The file no_such.fou does not exist)", {"file fou no_such.fou"})},
        {{"atom O1 0 0 0", "file atom x.atm"}, Of_Line("Atom command incompatible with atoms file", {"atom O1 0 0 0", "file atom x.atm"})},
        {{"file atom no_such.atm"},
         Of_Line("Opening the ATM Data File: no_such.atm (The file no_such.atm does not exist)", {"file atom no_such.atm"})},
        {{"file pks x"}, Of_Line("In File command...", {"file pks x"})},
        {{"scan"}, "You need indicate the number of peaks to found...: t.inp, line 1: \"\" ends before item 1 (peaks)"},
        {{"scan 2.5"}, "You need indicate the number of peaks to found...: t.inp, line 1, item 1 (peaks): \"2.5\" is not a whole number"},
        {{"list dist 2"}, "In List Dist values: t.inp, line 1: \"2\" ends before item 2 (dmax)"},
        {{"list peaks"}, Of_Line("In List command...", {"list peaks"})},
        {{"xyzw 1 2"}, Of_Line("Unknown command name: xyzw", {"xyzw 1 2"})},
        // A command is the line's first word: "cell8" is no cell line with its first length.
        {{"cell8.48 5.398 6.958 90 90 90"},
         "Cell Parameters in Input File: t.inp, line 1: \"5.398 6.958 90 90 90\" ends before item 6 (gamma)"},
        {{"spgr X 99"}, ""},
        // The group builder refuses this one without a message of its own.
        {{"spgr F 4d 2 3 -15.0000"}, Of_Line("Space group symbol not recognised: F 4D 2 3 -15.0000", {"spgr F 4d 2 3 -15.0000"})},
    };
    for (const Message_Case& c : cases) {
        // The last line names the case, since earlier ones merely prepare for it.
        SCOPED_TRACE(c.lines.back());
        const fr::Fourier_Job& job = Read(c.lines);
        EXPECT_TRUE(job.Run_Error);
        // An empty expected message means the wording is left open: the line must be refused with
        // some text, whatever it says.
        if (!c.message.empty()) EXPECT_EQ(job.Last_Message, c.message);
        else EXPECT_FALSE(job.Last_Message.empty());
    }
}

// A title's text is never read for numbers or commands.
TEST(Fourier_Command_Lines, ATitleIsNeverScanned)
{
    // The title holds words that a command would refuse, such as NaN, "half" for a number, and
    // 1e39, which is beyond the range of a float. The grid line after it shows that reading goes
    // on normally.
    const fr::Fourier_Job& job = Read({"title cell 1e39 NaN grid half", "grid 16 16 16"});
    EXPECT_FALSE(job.Run_Error) << job.Last_Message;
    EXPECT_EQ(job.Title, "cell 1e39 NaN grid half");
    EXPECT_EQ(job.Grid, (std::array<int, 3>{16, 16, 16}));
}

TEST(Fourier_Command_Lines, FirstErrorEndsTheReading)
{
    // "scan" without a count is refused. Had reading gone on, the second line would have set the
    // kind to 3; it stays at 1.
    const fr::Fourier_Job& job = Read({"scan", "four diff"});
    EXPECT_EQ(job.Fourier_Kind, 1);
}

TEST(Fourier_Command_Lines, DataFilesOpenAtTheirLine)
{
    // Must stand before the files are written, because their names are relative and belong in this
    // directory.
    bremtok_test::Work_Dir dir("fourier_command_files");
    bremtok_test::Write_File("Data.fou", "1 0 0 1 1 0\n");
    bremtok_test::Write_File("model.atm", "Fe 0 0 0\n");
    bremtok_test::Write_File("Dens.Raw", "x\n");
    // A name of 150 characters, as the front end writes one: read whole, not cut at column 80.
    const std::string long_name(146, 'n');
    bremtok_test::Write_File(long_name + ".fou", "1 0 0 1 1 0\n");
    {
        // The blocks keep the references apart in name only; they all refer to the one job inside
        // Read, so a block finishes its checks before the next begins.
        const fr::Fourier_Job& job = Read({"file fou Data.fou", "file atom model.atm"});
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        // The state combines both commands: "file fou" alone gives 1, as the last block shows, and
        // with "file atom" it is 3.
        EXPECT_EQ(job.File_State, 3);
        EXPECT_TRUE(job.Reflection_Open);
        EXPECT_TRUE(job.Atom_Open);
        // The file's single line is already in memory once the command has been read.
        EXPECT_EQ(job.Reflection_Lines.size(), 1u);
    }
    {
        // The order is turned round here, and "file atom" has no name.
        const fr::Fourier_Job& job = Read({"file atom", "file fou " + long_name + ".fou"});
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        EXPECT_EQ(job.File_State, 3);
        // The command counts in the state although no atom file was opened, so the two must be
        // tested separately.
        EXPECT_FALSE(job.Atom_Open);
        EXPECT_EQ(job.Reflection_File, long_name + ".fou");
    }
    {
        // A name with blanks, as the rest of the line or in quotes.
        bremtok_test::Write_File("my data.fou", "1 0 0 1 1 0\n");
        // The name is the rest of the line; quotes and trailing blanks are not part of it, and the
        // keyword may be in capitals.
        for (const char* line : {"file fou my data.fou", "file fou \"my data.fou\"", "FILE fou \"my data.fou\" "}) {
            const fr::Fourier_Job& job = Read({line});
            EXPECT_FALSE(job.Run_Error) << line << ": " << job.Last_Message;
            EXPECT_EQ(job.Reflection_File, "my data.fou") << line;
        }
    }
    {
        // The density file keeps the case it was written in.
        const fr::Fourier_Job& job = Read({"four fobs mem Dens.Raw"});
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        // Set by mem, and the file must exist at this point: a missing one is refused at its line.
        EXPECT_TRUE(job.Density_Import);
        EXPECT_EQ(job.Density_File, "Dens.Raw");
    }
    {
        // The default reflection file is the job's.
        static fr::Fourier_Job job;
        // Done by hand instead of through Read, which would reset the job after the default name
        // was set and lose it.
        fr::Init_Fourier_Job(job);
        job.Reflection_File = "Data.fou";
        fr::Read_Command_Lines(job, std::vector<std::string>{"file fou"});
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        // Just the reflection file was asked for, so the state is 1.
        EXPECT_EQ(job.File_State, 1);
    }
}

}  // namespace
