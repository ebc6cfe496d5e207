// The result files against golden files laid out independently (scripts/
// make_pairdist_output_fixtures.py): the pairs list with a long pair name, the XYDATA and
// profile files whose G field takes r's last decimals; their names; the VESTA file from the
// VSR_CMD lines; open failures.
#include "pairdist/pdf_output_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"

using namespace bremtok::pairdist;

namespace {

// Called while a test works inside its Work_Dir, so the fixture's path must not depend on the
// current directory.
std::string Golden(const std::string& name) { return bremtok_test::Read_File(bremtok_test::Fixture_Path(name)); }

// Every vector must hold Num_Points values. The first three points share one r, so that the width
// of G varies beside it: 0.5, -1234.5 and 12345.0. Only the last point has observed and calculated
// values that differ, by 0.25.
PDF_Pattern Golden_Pattern()
{
    PDF_Pattern p;
    p.Data_File = "data/ni.gr";
    p.Num_Points = 4;
    p.R = {1.23456f, 1.23456f, 1.23456f, 2.5f};
    p.G_Calc = {0.5f, -1234.5f, 12345.0f, 3.0f};
    p.G_Obs = {0.5f, -1234.5f, 12345.0f, 3.25f};
    p.Sigma = {0.01f, 0.02f, 0.03f, 0.125f};
    return p;
}

// Fills the job that Job() gives access to, which the writers read and the tests share. A test
// that calls this ends with New_PDF_Job() so that nothing carries over to the next one.
void Two_Phase_Job()
{
    New_PDF_Job();
    PDF_Job& job = Job();
    job.Num_Phases = 2;
    job.Phases.resize(2);
    job.Phases[0].Title = "nickel";
    job.Phases[0].Pair_File = "ni_pairs.lst";
    job.Phases[0].Formula = "Ni4O4";
    job.Phases[1].Title = "nickel oxide";
    job.Phases[1].Pair_File = "nio_pairs.lst";
    Pair_Weight_Set w;
    w.Pair_Name = {"Ni1-Ni1", "Oxygen12-Nickel3"};
    // Names, powers and weights go by the same index, and that index also matches Kinds in
    // Golden_Pairs. The second name has 16 characters against 7 for the first, to try the layout
    // with a long one.
    w.Pair_Power = {{28.0f, 28.0f}, {8.0f, 28.0f}};
    // The second weight is the ratio of the power products: 8 * 28 / (28 * 28) = 0.285714.
    w.Pair_Weight = {1.0f, 0.285714f};
    // The filled set stands first because the tests call Write_Pairs_List with 1 and 1 only; the
    // other one stays empty.
    job.Pair_Weights = {{w, Pair_Weight_Set{}}};
}

// The counts are stored apart from the vectors and must agree with their sizes. The kinds have two
// distances and one, so the list is tried with kinds of unequal length.
Pairs_PDF_Type Golden_Pairs()
{
    Pairs_PDF_Type pairs;
    pairs.Num_Kinds = 2;
    pairs.Kinds.resize(2);
    pairs.Kinds[0].Num_Distances = 2;
    pairs.Kinds[0].Distance = {2.489f, 3.52f};
    pairs.Kinds[0].Fwhm = {0.1234f, 0.15f};
    pairs.Kinds[0].Mult = {12, 6};
    pairs.Kinds[1].Num_Distances = 1;
    pairs.Kinds[1].Distance = {1.95f};
    pairs.Kinds[1].Fwhm = {0.2f};
    pairs.Kinds[1].Mult = {4};
    return pairs;
}

TEST(PairdistOutputFiles, GoldenFilesByteForByte)
{
    // Has to come before any write: the names below are relative, and the directory listing at the
    // end expects only this test's files.
    bremtok_test::Work_Dir dir("pairdist_output_golden");
    Two_Phase_Job();
    const PDF_Pattern p = Golden_Pattern();
    // An older, longer file of the same name is replaced whole.
    bremtok_test::Write_File("ni_pairs.lst", std::string(5000, 'x'));
    // Without a file name the list goes to the Pair_File of the phase. Phases count from 1 here,
    // so 1 means Phases[0] and ni_pairs.lst.
    Write_Pairs_List(1, 1, Golden_Pairs());
    EXPECT_EQ(bremtok_test::Read_File("ni_pairs.lst"), Golden("golden_pairs.lst"));
    // A given name wins over Pair_File, and its trailing blanks are dropped.
    Write_Pairs_List(1, 1, Golden_Pairs(), "other.lst  ");
    EXPECT_EQ(bremtok_test::Read_File("other.lst"), Golden("golden_pairs.lst"));
    Write_Calculated_PDF(&p, "ni_cmp_gr.dat");
    EXPECT_EQ(bremtok_test::Read_File("ni_cmp_gr.dat"), Golden("golden_gr.dat"));
    Write_PDF_Profile(p, "run1");
    EXPECT_EQ(bremtok_test::Read_File("run1.prf"), Golden("golden.prf"));
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Also shows that no temporary file stays behind and that the "data" directory of Data_File
    // was not created.
    EXPECT_EQ(names, (std::vector<std::string>{"ni_cmp_gr.dat", "ni_pairs.lst", "other.lst", "run1.prf"}));
    New_PDF_Job();
}

TEST(PairdistOutputFiles, NamesOfTheFiles)
{
    PDF_Pattern p;
    // Only the last extension is replaced, the directory is kept, a name without extension just
    // gets the ending, and trailing blanks go first.
    for (const auto& [data, expected] : std::vector<std::pair<std::string, std::string>>{
             {"data/ni.gr", "data/ni_gr.dat"}, {"nifile", "nifile_gr.dat"}, {"a.b.gr  ", "a.b_gr.dat"}}) {
        p.Data_File = data;
        EXPECT_EQ(Calculated_PDF_Name(p), expected) << data;
    }
    // The ending is added only if ".prf" occurs nowhere in the name, which is why a.prf.old stays
    // as it is.
    for (const auto& [name, expected] : std::vector<std::pair<std::string, std::string>>{
             {"run1", "run1.prf"}, {"run1.prf", "run1.prf"}, {"a.prf.old", "a.prf.old"}, {"cu_NP03  ", "cu_NP03.prf"}})
        EXPECT_EQ(Profile_File_Name(name), expected) << name;
    // Without a pattern nothing is written.
    bremtok_test::Work_Dir dir("pairdist_output_none");
    // The default file name derives from the pattern, so the null check must come before it.
    Write_Calculated_PDF(nullptr);
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST(PairdistOutputFiles, OpenFailuresStop)
{
    bremtok_test::Work_Dir dir("pairdist_output_open");
    Two_Phase_Job();
    const PDF_Pattern p = Golden_Pattern();
    struct Failure {
        // A plain function pointer, so the lambdas below cannot capture; each one gets the pattern
        // as its argument or does without it.
        void (*write)(const PDF_Pattern&);
        std::string message;
    };
    const std::vector<Failure> cases = {
        {[](const PDF_Pattern&) { Write_Pairs_List(1, 1, Golden_Pairs(), "no/dir/x.lst"); },
         " => Error opening the file: no/dir/x.lst ... Check if the file is already opened in another process!"},
        {[](const PDF_Pattern& q) { Write_Calculated_PDF(&q, "no/dir/x_gr.dat"); },
         " => Error opening the file: no/dir/x_gr.dat\n"},
        {[](const PDF_Pattern& q) { Write_PDF_Profile(q, "no/dir/run1"); }, " => Error opening the file: no/dir/run1.prf\n"},
        {[](const PDF_Pattern&) { Write_PDF_VESTA_File("no/dir/cu"); }, " => Error opening the file: no/dir/cu.vesta\n"},
    };
    for (const Failure& c : cases) {
        // A new capture for each case, made before the write, so a message from an earlier case
        // cannot satisfy the check.
        bremtok_test::Console_Capture console;
        EXPECT_THROW(c.write(p), halvane::program::Program_Stop);
        EXPECT_NE(console.text().find(c.message), std::string::npos) << console.text();
    }
    // The writers must not create the missing directories "no/dir" on their way to failing.
    EXPECT_TRUE(std::filesystem::is_empty("."));
    New_PDF_Job();
}

// The VESTA file of phase 1 from the job's command lines.
TEST(PairdistOutputFiles, VestaFileFromCommandLines)
{
    const std::string head = "#VESTA_FORMAT_VERSION 3.1.9\n \n \nCRYSTAL\nTITLE\n  copper\n \nIMPORT_STRUCTURE\ncu_fit.cif\n \n \nBOUND\n";
    // Ends just before the POLYS value, which each case appends: 1 if its POLY lines apply to a
    // connection, otherwise 0.
    const std::string style = "  0 0 0 0\n \nSTYLE\nMODEL   2  1  0\nSURFS   0  1  1\nSECTS  96  0\nPOLYS  ";
    const std::string fixed = "\n  0   0   0   0  0\nSBOND\n";
    // The box when no BOX line is given, -0.1 to 1.1 along each axis. Files are compared whole, so
    // its uneven spacing and final blank count.
    const std::string default_box = "    -0.1      1.1      -0.1      1.1      -0.1     1.1 ";
    struct Vesta_Case {
        const char* name;
        std::vector<std::string> commands;
        std::string file;
    };
    // In a connection row the third number after the two distances is 1 if a POLY line names
    // either species: POLY O marks both Cu-O and O-O. The first BOX line wins, keywords match in
    // any case, and the text after the keyword is copied with its leading blank.
    const std::vector<Vesta_Case> cases = {
        {"no_commands", {}, head + default_box + fixed + style + "0\n"},
        {"conn", {"CONN Fe O 0.0 2.3"}, head + default_box + fixed + "  1  Fe  O   0.0 2.3  0  1  0  0  1\n" + style + "0\n"},
        {"conn_poly", {"CONN Fe O 0.0 2.3", "POLY Fe"},
         head + default_box + fixed + "  1  Fe  O   0.0 2.3  0  1  1  0  1\n" + style + "1\n"},
        {"box_lower_case", {"box 0 1 0 1 0 1", "BOX 2 3 2 3 2 3"}, head + " 0 1 0 1 0 1" + fixed + style + "0\n"},
        // One line with both words is a connection only; long species are cut to two letters.
        {"conn_and_poly_line", {"CONN Oxy Fe 0 2 POLY Fe"},
         head + default_box + fixed + "  1  Ox  Fe   0 2 POLY Fe  0  1  0  0  1\n" + style + "0\n"},
        {"long_species", {"conn Fexx O 0 2", "poly Fexx"},
         head + default_box + fixed + "  1  Fe  O   0 2  0  1  1  0  1\n" + style + "1\n"},
        // Phase 1 has one atom; every connection is kept.
        {"more_than_atoms", {"CONN Cu Cu 0 2.6", "CONN Cu O 0 2", "CONN O O 0 3", "POLY O", "POLY Cu"},
         head + default_box + fixed + "  1  Cu  Cu   0 2.6  0  1  1  0  1\n  2  Cu  O   0 2  0  1  1  0  1\n"
                                      "  3  O   O   0 3  0  1  1  0  1\n" + style + "1\n"},
    };
    bremtok_test::Work_Dir dir("pairdist_output_vesta");
    for (const Vesta_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The job outlives each pass of the loop, so it is made anew to keep out the commands of
        // the case before.
        New_PDF_Job();
        PDF_Job& job = Job();
        job.Phases.resize(1);
        job.Phases[0].Title = "copper";
        job.Asym_Atoms.resize(1);
        job.Asym_Atoms[0].Num_Atoms = 1;
        job.Num_Vsr_Commands = static_cast<int>(c.commands.size());
        job.Vsr_Commands.clear();
        // Commands are held as fixed fields of 80 characters. The expected rows show that this
        // padding must not reach the file.
        for (const auto& command : c.commands) job.Vsr_Commands.push_back(halvane::text::Pad(command, 80));
        Write_PDF_VESTA_File("cu_fit  ");
        // Each case writes the same name, and box_lower_case is shorter than conn_poly before it,
        // so leftovers of a longer file would show.
        EXPECT_EQ(bremtok_test::Read_File("cu_fit.vesta"), c.file);
    }
    New_PDF_Job();
}

}  // namespace
