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

fr::Fourier_Job& Read(const std::vector<std::string>& lines)
{
    static fr::Fourier_Job job;
    fr::Init_Fourier_Job(job);
    fr::Read_Command_Lines(job, lines);
    return job;
}

std::string Label(const fr::Fourier_Job& job, int i) { return std::string(halvane::text::Trimmed(job.Atoms.Atoms[i].Label)); }

struct Field_Case {
    const char* name;
    std::vector<std::string> lines;
    std::function<void(const fr::Fourier_Job&)> check;
};

TEST(Fourier_Command_Lines, FillTheJob)
{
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
             EXPECT_FALSE(j.Density_Import);
         }},
        {"options stay set", {"four fobs msf", "four diff"}, [](const auto& j) {
             EXPECT_TRUE(j.MSF_Mode);
             EXPECT_EQ(j.Fourier_Kind, 3);
         }},
        {"atom", {"atom O1 0.1 0.2 0.3"}, [](const auto& j) {
             ASSERT_EQ(j.Atoms.Num_Atoms, 1);
             EXPECT_EQ(Label(j, 0), "O1");
             EXPECT_FLOAT_EQ(j.Atoms.Atoms[0].X[2], 0.3f);
             EXPECT_EQ(j.Given[fr::Given_Atom], 1);
         }},
        {"atom label cut, occupancy", {"atom Oxygen1 0.1 0.2 0.3 0.5"}, [](const auto& j) {
             EXPECT_EQ(Label(j, 0), "Oxyg");
             EXPECT_FLOAT_EQ(j.Atoms.Atoms[0].Occ, 0.5f);
         }},
        {"occupancy from site multiplicity", {"spgr F m -3 m", "atom Fe 0 0 0", "atom O 0.25 0.25 0.25"},
         [](const auto& j) {
             // 4a: 4 images of 192 operators; 8c: 8 of 192.
             EXPECT_FLOAT_EQ(j.Atoms.Atoms[0].Occ, 4.0f / 192.0f);
             EXPECT_FLOAT_EQ(j.Atoms.Atoms[1].Occ, 8.0f / 192.0f);
         }},
        {"sran ordered", {"refl sran 0.6 0.1"}, [](const auto& j) {
             EXPECT_FLOAT_EQ(j.S_Min, 0.1f);
             EXPECT_FLOAT_EQ(j.S_Max, 0.6f);
         }},
        {"sigma alone sets no limit", {"refl sigm 3"}, [](const auto& j) {
             EXPECT_FLOAT_EQ(j.Sigma_Cut, 3.0f);
             EXPECT_FALSE(j.S_Min_Set);
             EXPECT_FALSE(j.S_Max_Set);
         }},
        {"form", {"form h k l fo fc phase"}, [](const auto& j) {
             EXPECT_EQ(j.Column_Order, (std::array<int, 9>{1, 2, 3, 4, 5, 0, 6, 0, 0}));
         }},
        {"form of a b sigma", {"form h k l si a b"}, [](const auto& j) {
             EXPECT_EQ(j.Column_Order, (std::array<int, 9>{1, 2, 3, 0, 0, 4, 0, 5, 6}));
         }},
        {"bin named", {"file bin map"}, [](const auto& j) {
             EXPECT_EQ(j.Binary_File, "map.bin");
             EXPECT_EQ(j.Given[fr::Given_File_Bin], 1);
         }},
        {"bin with a point", {"file bin Map.v2"}, [](const auto& j) { EXPECT_EQ(j.Binary_File, "Map.v2"); }},
        {"bin named with blanks", {"file bin  my map.bin  "}, [](const auto& j) { EXPECT_EQ(j.Binary_File, "my map.bin"); }},
        {"bin quoted", {"file bin \"my map\""}, [](const auto& j) { EXPECT_EQ(j.Binary_File, "my map.bin"); }},
        {"list dist", {"list dist 3.0 1.2 60"}, [](const auto& j) {
             EXPECT_EQ(j.List_Dist, (std::array<float, 3>{1.2f, 3.0f, 60.0f}));
             EXPECT_EQ(j.List_Mode, 2);
         }},
        {"list both", {"list atom", "list dist"}, [](const auto& j) {
             EXPECT_EQ(j.List_Mode, 3);
             EXPECT_EQ(j.List_Dist, (std::array<float, 3>{1.0f, 2.5f, 0.0f}));
         }},
        {"matrix of nine", {"tran matr 1 0 0 0 1 0 0 0 1"}, [](const auto& j) {
             EXPECT_EQ(j.Transform_Matrix[1][1], 1.0f);
             EXPECT_EQ(j.Transform_Matrix[0][1], 0.0f);
         }},
        {"matrix row by row", {"tran matr 1 0 0", "  0 2 0", "0 0 3"}, [](const auto& j) {
             EXPECT_EQ(j.Transform_Matrix[1][1], 2.0f);
             EXPECT_EQ(j.Transform_Matrix[2][2], 3.0f);
         }},
        {"matrix on three lines", {"tran matr", "4 0 0", "0 5 0", "0 0 6", "scan 2"}, [](const auto& j) {
             EXPECT_EQ(j.Transform_Matrix[0][0], 4.0f);
             EXPECT_EQ(j.N_Peaks, 2);
         }},
        {"spgr", {"spgr p 21/c"}, [](const auto& j) {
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
             EXPECT_EQ(j.Fourier_Kind, 1);
             EXPECT_FALSE(j.Run_Error);
         }},
    };
    for (const Field_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fr::Fourier_Job& job = Read(c.lines);
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        c.check(job);
    }
}

TEST(Fourier_Command_Lines, AtomBeyondTheLimitIsAnInformationLine)
{
    std::vector<std::string> lines(fr::Max_Atoms + 1, "atom C1 0.1 0.2 0.3");
    const fr::Fourier_Job& job = Read(lines);
    EXPECT_FALSE(job.Run_Error);
    EXPECT_EQ(job.Atoms.Num_Atoms, fr::Max_Atoms);
    EXPECT_EQ(job.Last_Message, "You have exceeded the maximum number of atoms, skipping...");
}

struct Message_Case {
    std::vector<std::string> lines;
    const char* message;  // the words, which the line refused follows
    std::size_t line = 0;  // that line, when not the last (1-based)
};

TEST(Fourier_Command_Lines, RefusedLinesGiveTheirMessage)
{
    const std::vector<Message_Case> cases{
        {{"cell 10 10 10 90 90"}, "Cell Parameters in Input File"},
        {{"cell 10 -10 10 90 90 90"}, " Bad cell parameters"},
        {{"f000 1 2 3"}, "F000 Parameters in Input File"},
        {{"atom 12 0.1 0.2 0.3"}, "Name of the atom not found"},
        {{"atom O1 0.1 0.2"}, "Coordinates of the atom are wrong"},
        {{"four patt fc"}, "Patterson type wrong"},
        {{"four xyz"}, "Fourier Synthesis Type Wrong"},
        {{"four fobs mem missing_density.file"}, "File with Maximum Entropy Density doesn't exist!"},
        {{"tran matr 1 0"}, "In U transformation matrix"},
        {{"tran matr 1 0 0", "0 1"}, "Invalid format for transformation U matrix", 1},
        {{"tran matr 1 0 0", "0 1 0"}, "Reading the Matrix...", 1},
        {{"refl sran 0.1"}, "You must write the values for (Smax-Smin) range"},
        {{"refl smax"}, "Write the value for Smax"},
        {{"refl smin 1 2"}, "Write the value for Smin"},
        {{"refl sigm"}, "Write the value for Sigma"},
        {{"refl dmin 2"}, "In reflections limits"},
        {{"grid 16 16"}, "In Grid values"},
        {{"grid 2000000 16 16"}, "Grid too large"},
        {{"form"}, "You are using an incorrect format for reading data..."},
        {{"form hkl fo"}, "In the format instructions"},
        {{"file fou no_such.fou"}, "Opening the HKL - F's Data File: no_such.fou (The file no_such.fou does not exist)"},
        {{"atom O1 0 0 0", "file atom x.atm"}, "Atom command incompatible with atoms file"},
        {{"file atom no_such.atm"}, "Opening the ATM Data File: no_such.atm (The file no_such.atm does not exist)"},
        {{"file pks x"}, "In File command..."},
        {{"scan"}, "You need indicate the number of peaks to found..."},
        {{"list dist 2"}, "In List Dist values"},
        {{"list peaks"}, "In List command..."},
        {{"xyzw 1 2"}, "Unknown command name: xyzw"},
        {{"spgr X 99"}, ""},
        // The group builder refuses this one without a message of its own.
        {{"spgr F 4d 2 3 -15.0000"}, "Space group symbol not recognised: F 4D 2 3 -15.0000"},
    };
    for (const Message_Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        const fr::Fourier_Job& job = Read(c.lines);
        EXPECT_TRUE(job.Run_Error);
        if (*c.message) {
            const std::size_t line = c.line ? c.line : c.lines.size();
            EXPECT_EQ(job.Last_Message,
                      std::string(c.message) + " (line " + std::to_string(line) + ": " + c.lines[line - 1] + ")");
        } else {
            EXPECT_FALSE(job.Last_Message.empty());
        }
    }
}

TEST(Fourier_Command_Lines, FirstErrorEndsTheReading)
{
    const fr::Fourier_Job& job = Read({"scan", "four diff"});
    EXPECT_EQ(job.Fourier_Kind, 1);
}

TEST(Fourier_Command_Lines, DataFilesOpenAtTheirLine)
{
    bremtok_test::Work_Dir dir("fourier_command_files");
    bremtok_test::Write_File("Data.fou", "1 0 0 1 1 0\n");
    bremtok_test::Write_File("model.atm", "Fe 0 0 0\n");
    bremtok_test::Write_File("Dens.Raw", "x\n");
    // A name of 150 characters, as the front end writes one: read whole, not cut at column 80.
    const std::string long_name(146, 'n');
    bremtok_test::Write_File(long_name + ".fou", "1 0 0 1 1 0\n");
    {
        const fr::Fourier_Job& job = Read({"file fou Data.fou", "file atom model.atm"});
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        EXPECT_EQ(job.File_State, 3);
        EXPECT_TRUE(job.Reflection_Open);
        EXPECT_TRUE(job.Atom_Open);
        EXPECT_EQ(job.Reflection_Lines.size(), 1u);
    }
    {
        const fr::Fourier_Job& job = Read({"file atom", "file fou " + long_name + ".fou"});
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        EXPECT_EQ(job.File_State, 3);
        EXPECT_FALSE(job.Atom_Open);
        EXPECT_EQ(job.Reflection_File, long_name + ".fou");
    }
    {
        // A name with blanks, as the rest of the line or in quotes.
        bremtok_test::Write_File("my data.fou", "1 0 0 1 1 0\n");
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
        EXPECT_TRUE(job.Density_Import);
        EXPECT_EQ(job.Density_File, "Dens.Raw");
    }
    {
        // The default reflection file is the job's.
        static fr::Fourier_Job job;
        fr::Init_Fourier_Job(job);
        job.Reflection_File = "Data.fou";
        fr::Read_Command_Lines(job, std::vector<std::string>{"file fou"});
        EXPECT_FALSE(job.Run_Error) << job.Last_Message;
        EXPECT_EQ(job.File_State, 1);
    }
}

}  // namespace
