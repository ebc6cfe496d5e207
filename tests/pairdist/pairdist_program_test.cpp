// Pairdist as a process in a temporary directory: codes and file names, the second word, the
// prompt, and refused jobs with their messages and exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;

namespace {

const std::string Cu_Job = "PATTERN_1 1\nJOBTYPE X\nPDFGETFILE cu.gr\nPDF_RANGE 1 0.01 20\nPHASE_1 1\nTITLE copper\n"
                           "Cell 3.615 3.615 3.615 90 90 90\nSpgr F m -3 m\nAtom Cu1 Cu 0 0 0 0.5 1.0\n";

// The observed G(r) of a refinement run: r G columns over the job's range.
std::string Cu_Data()
{
    std::string s = "# r G\n";
    // r runs from 1.0 (k = 0) to 20.0 (k = 38) in steps of 0.5, and G cycles through -2, -1, 0, 1,
    // 2. G has to vary: plain_flat_g below shows a constant column being refused in the ascii
    // format.
    for (int k = 0; k <= 38; ++k) s += std::to_string(1.0 + 0.5 * k) + " " + std::to_string(k % 5 - 2) + "\n";
    return s;
}

// Lists one level only, subdirectories included by name. Directory iteration has no fixed order,
// so the names are sorted to compare with a literal list, which must itself be in sorted order.
std::vector<std::string> Names_In(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A refused job leaves no listing: it would take the place of the last good run's.
struct Program_Case {
    // Doubles as the name of the case's directory, so it must be a valid path component and must
    // not contain "_pdf.out", which the search for stray listings looks for in whole paths.
    const char* name;
    // The words after the program name; the program itself is put in front when the case runs.
    std::vector<std::string> args;
    std::string input;
    std::vector<std::pair<std::string, std::string>> files;  // written before the run
    int status;                                              // 0, or 1 for a refused run
    // Each part is looked for on its own in the standard output, so neither their order nor the
    // text between them is checked.
    std::vector<std::string> console;                        // parts of the console output
    std::vector<std::string> listings;                       // listings the run must leave; none: no listing
};

TEST(PairdistProgram, RunsAndRefusalsAsAProcess)
{
    // The formula Cu4.000 follows from the job: an F lattice has 4 points per cell and the one
    // atom sits at the origin with occupancy 1. A listing drops only the last extension (a.b.kvf
    // gives a.b_pdf.out) and also a final _new (cu_new gives cu_pdf.out). An empty answer at the
    // prompt is no refusal: status 0, but no listing even though cu.kvf is there. In the species
    // case CuO names two species while the atom list holds one.
    const std::vector<Program_Case> cases = {
        {"code", {"cu"}, "", {{"cu.kvf", Cu_Job}}, 0,
         {"------ PROGRAM: Pairdist  ------", " => Number of phases   found in file cu.kvf : 1",
          " => The calculated formula is: Cu4.000", " => Pairdist Finished! \n\n => Press <enter> to finish \n"},
         {"cu_pdf.out"}},
        {"file_name", {"cu.kvf"}, "", {{"cu.kvf", Cu_Job}}, 0, {" => Initial information taken from 'cu.kvf' file"},
         {"cu_pdf.out"}},
        {"dotted_code", {"a.b.kvf"}, "", {{"a.b.kvf", Cu_Job}}, 0, {"taken from 'a.b.kvf' file"}, {"a.b_pdf.out"}},
        {"dotted_directory", {"run.s/cu"}, "", {{"run.s/cu.kvf", Cu_Job}}, 0, {"taken from 'run.s/cu.kvf' file"},
         {"run.s/cu_pdf.out"}},
        {"new_code", {"cu_new"}, "", {{"cu_new.kvf", Cu_Job}}, 0, {"taken from 'cu_new.kvf' file"}, {"cu_pdf.out"}},
        {"calcnew", {"cu", "calcnew"}, "", {{"cu.kvf", Cu_Job}}, 0, {" => Pairdist Finished! "}, {"cu_pdf.out"}},
        // A code is taken whole: one of 145 characters was cut and its job not found.
        {"long_code", {std::string(145, 'c')}, "", {{std::string(145, 'c') + ".kvf", Cu_Job}}, 0, {" => Pairdist Finished! "},
         {std::string(145, 'c') + "_pdf.out"}},
        {"prompt", {}, "cu\n", {{"cu.kvf", Cu_Job}}, 0, {" => Code of the file xx.kvf (give xx): ", " => Pairdist Finished! "},
         {"cu_pdf.out"}},
        {"prompt_empty", {}, "", {{"cu.kvf", Cu_Job}}, 0, {" => Code of the file xx.kvf (give xx): "}, {}},
        {"missing", {"nothere"}, "", {}, 1,
         {"\n =>  File: nothere.kvf doesn't exist!\n => Pairdist aborted! \n\n => Press <enter> to finish \n"}, {}},
        {"three_words", {"cu", "calc", "x"}, "", {{"cu.kvf", Cu_Job}}, 1,
         {" => You need 0, 1 (kvf file) or 2 (kvf file and 'calc' keyword) variables\n => Program terminated! "}, {}},
        {"wrong_keyword", {"cu", "fit"}, "", {{"cu.kvf", Cu_Job}}, 1,
         {" => ERROR! the keyword is wrong. Try again.\n => Program terminated! "}, {}},
        {"no_atoms", {"bad"}, "", {{"bad.kvf", "PHASE_1 1\nCell 4 4 4 90 90 90\nSpgr P m -3 m\n"}}, 1,
         {" => No atoms in the structure of phase 1\n", " => Error reading the KVF file!\n => Pairdist aborted! "}, {}},
        {"species", {"bad"}, "", {{"bad.kvf", "PHASE_1 1\nCHEM_FORM CuO\n" + Cu_Job.substr(Cu_Job.find("Cell"))}}, 1,
         {"Error: There is a discrepancy in the number of different chemical species.\n       I've found  2",
          " => Error reading the KVF file!"},
         {}},
        {"sphsize", {"bad"}, "", {{"bad.kvf", Cu_Job + "SPHSIZE 4\n"}}, 1,
         {" => The instruction SPHSIZE should be given as: SPHSIZE  n  D: bad.kvf, line 10: \"4\" ends before item 2 (diameter)\n",
          " => Error reading the KVF file!\n => Pairdist aborted! "},
         {}},
    };
    for (const Program_Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "pairdist_program" / c.name;
        // A listing left by an earlier run of the tests could satisfy the existence check or break
        // the check for no listing. Removing a directory that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Names are relative to the case's directory. For dotted_directory nothing here creates
        // run.s, so Write_File has to make missing parents.
        for (const auto& [name, text] : c.files) bremtok_test::Write_File(dir / name, text);
        // PDFGETFILE in the job names cu.gr without a directory. The data lies in the working
        // directory even for dotted_directory, whose job is in run.s. A case may bring its own
        // cu.gr, which is then kept.
        if (!fs::exists(dir / "cu.gr")) bremtok_test::Write_File(dir / "cu.gr", Cu_Data());
        std::vector<std::string> argv = {BREMTOK_PAIRDIST};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        bremtok_test::Process_Options o;
        // The program's relative names, such as cu.kvf, resolve here, so cases cannot see each
        // other's files.
        o.directory = dir.string();
        o.input = c.input;
        const bremtok_test::Process_Result r = bremtok_test::Run_Process(argv, o);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        for (const std::string& part : c.console) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
        for (const std::string& l : c.listings) {
            // A fatal check, since reading a missing listing would make no sense. It ends the
            // whole test, so the cases after this one are not run.
            ASSERT_TRUE(fs::exists(dir / l)) << l;
            EXPECT_NE(bremtok_test::Read_File(dir / l).find("------ PROGRAM: Pairdist  ------"), std::string::npos);
        }
        // No listing before the code is known and its job file found, nor of a run that stopped.
        if (c.listings.empty()) {
            // The search is recursive because a listing goes beside its job, which may lie in a
            // subdirectory such as run.s.
            for (const auto& e : fs::recursive_directory_iterator(dir))
                EXPECT_EQ(e.path().string().find("_pdf.out"), std::string::npos) << e.path();
        }
    }
}

// The listing replaces the one before it whole, and only the listing is left beside the job.
TEST(PairdistProgram, ListingReplacesTheOldOneWhole)
{
    // Shares its parent with the cases of the test above, so no case there may be called
    // "replace".
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "pairdist_program" / "replace";
    fs::remove_all(dir);
    fs::create_directories(dir);
    bremtok_test::Write_File(dir / "cu.kvf", Cu_Job);
    bremtok_test::Write_File(dir / "cu.gr", Cu_Data());
    // Must be written before the run. If the program appended to the file, this text would survive
    // and the find below would see it.
    bremtok_test::Write_File(dir / "cu_pdf.out", "an old listing\n");
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_PAIRDIST, "cu"}, o);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string listing = bremtok_test::Read_File(dir / "cu_pdf.out");
    EXPECT_EQ(listing.find("an old listing"), std::string::npos);
    EXPECT_NE(listing.find(" => Concentration of the phase 'copper' is  1.00"), std::string::npos);
    EXPECT_NE(listing.find(" => Pairdist Finished! "), std::string::npos);
    // Nothing to refine: one calculation compared with the data.
    EXPECT_EQ(Names_In(dir), (std::vector<std::string>{"cu.gr", "cu.kvf", "cu.prf", "cu_pairs.lst", "cu_pdf.out"}));
}

// A refused observed file stops the run with its message and leaves no output file of the run,
// its listing neither.
TEST(PairdistProgram, RefusedObservedFileStopsTheRun)
{
    // Holds no status, as every case here must end with 1.
    struct Refusal {
        const char* name;
        std::string format, data;
        std::vector<std::string> console;
    };
    // Forty points from r = 1.0 to 4.9, each with a third column of 0. In the xysigma format that
    // column is the standard deviation, so the first point is already refused.
    std::string ramp;
    for (int k = 0; k < 40; ++k) ramp += std::to_string(1.0 + 0.1 * k) + " 1.5 0\n";
    // The points at 30 and 31 lie beyond the job's upper limit of 20, so none is kept.
    // plain_flat_g gives no deviations and a constant G, and stops at its first r with the same
    // message as explicit zero deviations. The format word is accepted in upper or lower case.
    const std::vector<Refusal> cases = {
        {"xysigma_short", "XYSIGMA", "20.0 49 0.5\n20.02 39 0.1\n20.04 31 0.3\n",
         {" => Reading the data G(r) (XYSIGMA) file cu.gr", " => Numer of lines read in the file 'cu.gr' :     3"}},
        {"pdfgui_out_of_range", "pdfgui", "#### start data\n30 1\n31 2\n",
         {" => Reading the data G(r) (PDF_GUI format) file cu.gr", " => No observed point kept from the file 'cu.gr'"}},
        {"plain_flat_g", "ascii", "1 0.5\n2 0.5\n3 0.5\n",
         {" => Reading the data G(r) (ascii format) file cu.gr", " => Standard deviation not positive at r =    1.00000"}},
        {"xysigma_zero_sigma", "xysigma", ramp, {" => Standard deviation not positive at r =    1.00000"}},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "pairdist_program_refused" / c.name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string job = Cu_Job;
        // The line goes between PDFGETFILE and PDF_RANGE. Should PDF_RANGE vanish from Cu_Job,
        // find would return npos and insert would throw std::out_of_range.
        job.insert(job.find("PDF_RANGE"), "PDFFORMAT " + c.format + "\n");
        bremtok_test::Write_File(dir / "cu.kvf", job);
        bremtok_test::Write_File(dir / "cu.gr", c.data);
        bremtok_test::Process_Options o;
        o.directory = dir.string();
        const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_PAIRDIST, "cu"}, o);
        EXPECT_EQ(r.status, 1) << r.out;
        std::vector<std::string> parts = c.console;
        // Common to all the cases: the closing message must follow whatever reason was printed for
        // the refusal.
        parts.push_back(" => Error reading the PDF experimental data file: cu.gr\n => Pairdist aborted! ");
        for (const std::string& part : parts) EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
        // An exact list, so a listing, a .prf or a pairs file left behind would fail, as would a
        // temporary file.
        EXPECT_EQ(Names_In(dir), (std::vector<std::string>{"cu.gr", "cu.kvf"}));
    }
}

}  // namespace
