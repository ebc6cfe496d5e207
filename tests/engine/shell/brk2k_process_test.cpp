// The brk2k program run as a process: command-line forms, prompts, log file and the stop path.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/process.h"
#include "common/work_dir.h"

using bremtok_test::Process_Options;
using bremtok_test::Process_Result;
using bremtok_test::Read_File;
using bremtok_test::Run_Process;
using bremtok_test::Write_File;
namespace fs = std::filesystem;

namespace {

// The shipped NaCl control file: a complete single-phase job.
std::string Example_Control_File() { return Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.pcr"); }

// The shipped NaCl pattern, for the data file a run reads: a job on it ends normally (a flat
// pattern makes the matrix singular, and a failed refinement ends with status 1).
std::string Example_Pattern() { return Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat"); }

// A fresh directory with the example control file as xx.pcr and a pattern under every data-file
// name the tests give.
fs::path Fresh_Dir(const std::string& name)
{
    const fs::path dir = bremtok_test::Fresh_Dir("brk2k", name);
    Write_File(dir / "xx.pcr", Example_Control_File());
    for (const char* data : {"xx.dat", "yy.dat", "yy.uxd", "yy.longe", "my data.dat"}) Write_File(dir / data, Example_Pattern());
    return dir;
}

Process_Result Run_Brk2k(const fs::path& dir, std::vector<std::string> words, const std::string& input = "")
{
    words.insert(words.begin(), BREMTOK_BRK2K);
    Process_Options o;
    o.directory = dir.string();
    o.input = input;
    o.env["BREMTOK"] = std::nullopt;
    return Run_Process(words, o);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

const std::string Banner_Top = " =>         ** PROGRAM Bremtok.2k (Version 5.90 - Dec2016) **\n";

}  // namespace

TEST(Brk2kProcess, CodeAndDataFileWords)
{
    struct Case { std::vector<std::string> words; std::string data_line; };
    const Case cases[] = {
        // Without an extension the data file is the first one the opener finds: xx.dat, yy.dat.
        {{"xx"}, " =>             - xx.dat\n"},
        {{"xx.pcr"}, " =>             - xx.dat\n"},
        {{"xx", "yy.uxd"}, " =>             - yy.uxd\n"},
        {{"xx", "yy"}, " =>             - yy.dat\n"},
        {{"xx", "yy.longext"}, " =>             - yy.longe\n"},
    };
    for (const Case& c : cases) {
        const fs::path dir = Fresh_Dir("words");
        const Process_Result r = Run_Brk2k(dir, c.words);
        EXPECT_EQ(r.status, 0) << c.words[0] << r.out << r.err;
        EXPECT_TRUE(Has(r.out, Banner_Top));
        EXPECT_TRUE(Has(r.out, " => Data Files :\n" + c.data_line + " => PCR  File  : xx\n => END\n")) << r.out;
        EXPECT_EQ(Count(r.out, " => START Date:"), 1);
        EXPECT_FALSE(Has(r.out, "continue"));  // a command line runs once, without asking
        EXPECT_TRUE(Has(Read_File(dir / "xx.out"), " => PCR file code: xx\n"));
        EXPECT_TRUE(Has(Read_File(dir / "xx.sum"), " => Run finished at:     Date: "));
    }
}

TEST(Brk2kProcess, ListingHeader)
{
    const fs::path dir = Fresh_Dir("listing");
    ASSERT_EQ(Run_Brk2k(dir, {"xx"}).status, 0);
    const std::string out = Read_File(dir / "xx.out");
    const std::string head = "\n\n        **********************************************************\n"
                             "        ** PROGRAM Bremtok.2k (Version 5.90 - Dec2016) **\n"
                             "        **********************************************************\n"
                             "                       M U L T I -- P A T T E R N                 \n"
                             "            Rietveld, Profile Matching & Integrated Intensity     \n"
                             "                 Refinement of X-ray and/or Neutron Data\n\n\n    Date: ";
    EXPECT_EQ(out.substr(0, head.size()), head);
    EXPECT_TRUE(Has(out, "              CPU Time:"));
    EXPECT_TRUE(Has(out, " minutes\n\n => Run finished at:"));
}

TEST(Brk2kProcess, FinalPrompt)
{
    const fs::path dir = Fresh_Dir("lprompt");
    const Process_Result r = Run_Brk2k(dir, {"xx", "yy", "lprompt"});  // no input: end of input is Enter
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Has(r.out, "  ==> Please press <Enter> to finish ...  \n => END\n")) << r.out;
    EXPECT_FALSE(fs::exists(dir / "lprompt.log"));
}

TEST(Brk2kProcess, LogFile)
{
    struct Case { std::string word, log; };
    for (const Case& c : {Case{"run", "run.log"}, Case{"run.log", "run.log.log"}}) {
        const fs::path dir = Fresh_Dir("log");
        const Process_Result r = Run_Brk2k(dir, {"xx", "yy", c.word});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(Has(r.out, Banner_Top + " =>         **********"));
        EXPECT_TRUE(Has(r.out, " =>                        PCR file: xx.pcr\n"
                               " =>                        DAT file: yy.dat\n"
                               " =>     Bremtok log-output in file: " + c.log + "\n")) << r.out;
        EXPECT_FALSE(Has(r.out, "START"));
        const std::string log = Read_File(dir / c.log);
        EXPECT_EQ(log.substr(0, Banner_Top.size() + 71), " =>         " + std::string(58, '*') + "\n" + Banner_Top);
        EXPECT_TRUE(Has(log, " => START Date:"));
        EXPECT_TRUE(Has(log, " =>             - yy.dat\n => PCR  File  : xx\n => END\n")) << log;
    }
}

TEST(Brk2kProcess, LogFileThatCannotBeCreated)
{
    const fs::path dir = Fresh_Dir("log_bad");
    const Process_Result r = Run_Brk2k(dir, {"xx", "yy", "nodir/run"});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Has(r.err, "nodir/run.log")) << r.err;
}

TEST(Brk2kProcess, WordWithBlanks)
{
    // Either word with blanks, or both; a data file with blanks after a code without any is
    // still the data file, and lprompt after it still the prompt.
    struct Case {
        std::vector<std::string> words;
        std::string files, listing;
    };
    const Case cases[] = {
        {{"my dir/xx", "my data.dat"}, " =>             - my data.dat\n => PCR  File  : my dir/xx\n", "my dir/xx.out"},
        {{"xx", "my data.dat"}, " =>             - my data.dat\n => PCR  File  : xx\n", "xx.out"},
        {{"xx", "my data.dat", "lprompt"}, " =>             - my data.dat\n => PCR  File  : xx\n", "xx.out"},
        {{"my dir/xx", "yy.dat"}, " =>             - yy.dat\n => PCR  File  : my dir/xx\n", "my dir/xx.out"},
    };
    for (const Case& c : cases) {
        const fs::path dir = Fresh_Dir("blanks");
        Write_File(dir / "my dir" / "xx.pcr", Example_Control_File());
        const Process_Result r = Run_Brk2k(dir, c.words);
        EXPECT_EQ(r.status, 0) << c.words[1] << r.out;
        EXPECT_TRUE(Has(r.out, c.files)) << r.out;
        EXPECT_TRUE(fs::exists(dir / c.listing)) << c.listing;
        EXPECT_EQ(Has(r.out, "Please press <Enter>"), c.words.size() == 3) << r.out;
    }
}

// Each argument is a name whole, quotes and all: in a folder holding my"nacl.pcr and xx.pcr,
// brk2k 'my"xx' refines my"xx and leaves xx.pcr as it was (the arguments once joined into one
// line whose quotes were parsed again refined and rewrote xx.pcr). A word too long for the
// file-name fields is refused, not cut to another file's name.
TEST(Brk2kProcess, ArgumentsAreNamesWhole)
{
    struct Case {
        std::vector<std::string> words;
        std::string code, data;
    };
    const Case cases[] = {
        {{"my\"xx"}, "my\"xx", "my\"xx.dat"},
        {{"xx\"", "\"yy"}, "xx\"", "\"yy.dat"},
        {{"'xx'"}, "'xx'", "'xx'.dat"},
        {{"seq", "my\"xx", "yy\"", "1", "1", "nnnnnn"}, "my\"xx", "yy\"1.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.code);
        const fs::path dir = Fresh_Dir("quotes");
        Write_File(dir / (c.code + ".pcr"), Example_Control_File());
        Write_File(dir / c.data, Example_Pattern());
        const std::string before = Read_File(dir / "xx.pcr");
        const Process_Result r = Run_Brk2k(dir, c.words);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(Read_File(dir / "xx.pcr"), before);
        EXPECT_FALSE(fs::exists(dir / "xx.sum"));
        EXPECT_TRUE(fs::exists(dir / (c.code + ".sum")) || fs::exists(dir / (c.code + ".log"))) << r.out;
    }
    const fs::path dir = Fresh_Dir("long");
    const std::string name(600, 'x');
    const Process_Result r = Run_Brk2k(dir, {name});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.out + r.err, "is longer than the 512 characters a file name may have")) << r.out << r.err;
    EXPECT_FALSE(fs::exists(dir / "xx.sum"));
}

TEST(Brk2kProcess, PromptLoop)
{
    // Each new code is followed by the answer to the data-file prompt (empty: the code's name).
    struct Case { std::string input; int jobs; int banners; };
    const Case cases[] = {
        {"xx\n\n", 1, 1},             // empty answer at the continue prompt (end of input)
        {"xx\n\n\n", 1, 1},
        {"xx\n\ns\nS\nn\n", 3, 1},    // same job again, twice
        {"xx\n\na\nxx\n\nq\n", 2, 2},   // another problem: banner and code prompt again
    };
    for (const Case& c : cases) {
        const fs::path dir = Fresh_Dir("prompt");
        const Process_Result r = Run_Brk2k(dir, {}, c.input);
        EXPECT_EQ(r.status, 0) << c.input;
        EXPECT_EQ(Count(r.out, " => START Date:"), c.jobs) << c.input;
        EXPECT_EQ(Count(r.out, Banner_Top), c.banners) << c.input;
        EXPECT_EQ(Count(r.out, " => Do you want to continue (<cr>=N)? \n         (s:same, a:another problem): "), c.jobs);
        EXPECT_TRUE(Has(r.out, "  ==> Give the code of the files (xx for xx.pcr): "));
        EXPECT_TRUE(r.out.ends_with(" => END\n")) << r.out;
    }
}

TEST(Brk2kProcess, NoCodeGiven)
{
    for (const std::string input : {"", "\n", "   \n"}) {
        const fs::path dir = Fresh_Dir("nocode");
        const Process_Result r = Run_Brk2k(dir, {}, input);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(r.out.ends_with("  ==> Give the code of the files (xx for xx.pcr): " +
                                    std::string(input.empty() ? "\n" : "") + " =>   No input file has been provided!\n"))
            << r.out;
    }
}

// The lines of a text that begin with a prefix.
std::vector<std::string> Lines_With(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// A directory holding the example control file under code and a pattern under each data name.
fs::path Sequential_Dir(const std::string& code, const std::vector<std::string>& data)
{
    const fs::path dir = fs::path(bremtok_test::Temp_Dir()) / "brk2k" / ("seq" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write_File(dir / (code + ".pcr"), Example_Control_File());
    const std::string pattern = Read_File(fs::path(BREMTOK_EXAMPLES) / "nacl" / "nacl.dat");
    for (const std::string& d : data) Write_File(dir / d, pattern);
    return dir;
}

// The summary column of a job: the data file from column 6, ": Chi2 = " at column 60 and the
// chi-square in twelve columns of general notation.
void Expect_Summary_Line(const std::string& line, const std::string& name)
{
    ASSERT_EQ(line.size(), 80u) << line;
    std::string head = "      ## Bremtok processing " + name;
    head.resize(59, ' ');
    EXPECT_EQ(line.substr(0, 68), head + ": Chi2 = ") << line;
    const std::string field = line.substr(68);
    EXPECT_NE(field.find_first_of("0123456789"), std::string::npos) << field;
    EXPECT_GT(std::stod(field), 0.0) << field;
}

TEST(Brk2kProcess, SequentialModeOverNumberedFiles)
{
    // Names with blanks and shell characters: they are names, never commands.
    const std::string code = "run one;$(touch x)";
    const std::string base = "d a&t|";
    const fs::path dir = Sequential_Dir(code, {base + "001.dat", base + "002.dat", base + "004.dat"});
    const Process_Result r = Run_Brk2k(dir, {"seq", code, base, "1", "4", "y", "n", "n", "n", "n", "n"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The zero-padded width found for the first number, number 3 skipped without a message.
    const std::vector<std::string> summary = Lines_With(r.out, "      ## Bremtok processing ");
    ASSERT_EQ(summary.size(), 3u) << r.out;
    Expect_Summary_Line(summary[0], base + "001.dat");
    Expect_Summary_Line(summary[1], base + "002.dat");
    Expect_Summary_Line(summary[2], base + "004.dat");
    EXPECT_TRUE(Has(r.out, "\n\n    \n => Number of processed files:     3\n => Normal end...Details in " + code +
                               ".log file\n"))
        << r.out;
    EXPECT_FALSE(Has(r.out, "Press <Enter>"));
    // The job's listing and summary removed, the profile kept under each data file's name.
    EXPECT_FALSE(fs::exists(dir / (code + ".out")));
    EXPECT_FALSE(fs::exists(dir / (code + ".sum")));
    EXPECT_FALSE(fs::exists(dir / "x"));
    ASSERT_TRUE(fs::exists(dir / (code + ".prf")));
    for (const char* n : {"001", "002", "004"}) EXPECT_TRUE(fs::exists(dir / (base + n + ".prf"))) << n;
    EXPECT_FALSE(fs::exists(dir / (base + "1_1.hkl")));
    // The log: banner, the series and a dashed line after each job, the program's end.
    const std::string log = Read_File(dir / (code + ".log"));
    EXPECT_TRUE(Has(log, "\n\n        **********************************************************\n"
                         "        ** PROGRAM Bremtok.2k (Version 5.90 - Dec2016) **\n"))
        << log.substr(0, 400);
    EXPECT_TRUE(Has(log, "\n                       L O G   F I L E\n\n\n => Analysis of data files of code: " + base +
                             "\n    between  numbers    1 and    4\n => The code of the starting *.pcr file is:" + code +
                             "\n"));
    EXPECT_EQ(Count(log, "\n" + std::string(80, '-') + "\n"), 3);
    EXPECT_TRUE(Has(log, " => END"));
}

TEST(Brk2kProcess, SequentialModeOrderCountsAndEnds)
{
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> files;
        std::vector<std::string> names;  // data files of the summary lines, in order
        std::string tail;
        int status;
    };
    const Case cases[] = {
        // Everything asked on the console: the code, the data code (Enter: the code), the numbers
        // and the four copy questions.
        {{},
         {"xx1.dat"},
         {"xx1.dat"},
         " => Number of processed files:     1\n => Normal end...Details in xx.log file\n"
         " => Press <Enter> to close this session ....\n",
         0},
        // Downwards, numbers in their own digits, a count to start from and no final prompt.
        {{"cyc", "xx", "yy", "3", "1", "nnnnnn", "5"},
         {"yy1.dat", "yy2.dat", "yy3.dat"},
         {"yy3.dat", "yy2.dat", "yy1.dat"},
         " => Number of processed files:     8\n => Normal end...Details in xx.log file\n",
         0},
        // An extension of its own (cut to six characters from the first point).
        {{"seq", "xx", "yy.run.dat", "2", "2", "nnnnnn"},
         {"yy2.run.d"},
         {"yy2.run.d"},
         " => Number of processed files:     1\n => Normal end...Details in xx.log file\n",
         0},
        // Files of the first number exist, the others are missing: a count of 1 and the final prompt.
        {{"seq", "xx", "yy", "1", "2"},
         {"yy1.dat"},
         {"yy1.dat"},
         " => Number of processed files:     1\n => Normal end...Details in xx.log file\n"
         " => Press <Enter> to close this session ....\n",
         0},
        // No naming finds the first file.
        {{"seq", "xx", "zz", "1", "2"},
         {},
         {},
         " => Abnormal end... Illegal format of names of data files! \n => Press <Enter> to close this session ....\n",
         0},
        // The numbers are missing.
        {{"seq", "xx", "yy"}, {}, {}, "  ==> Error in command line! cmd_line=\n", 1},
    };
    for (const Case& c : cases) {
        const fs::path dir = Sequential_Dir("xx", c.files);
        const std::string what = c.words.empty() ? "prompts" : c.words[2];
        const Process_Result r = Run_Brk2k(dir, c.words, c.words.empty() ? "seq\nxx\n\n1\n1\nn\nn\nn\nn\n" : "");
        EXPECT_EQ(r.status, c.status) << what << r.out << r.err;
        const std::vector<std::string> summary = Lines_With(r.out, "      ## Bremtok processing ");
        ASSERT_EQ(summary.size(), c.names.size()) << r.out;
        for (std::size_t k = 0; k < summary.size(); ++k) Expect_Summary_Line(summary[k], c.names[k]);
        EXPECT_TRUE(r.out.size() >= c.tail.size() && r.out.compare(r.out.size() - c.tail.size(), c.tail.size(), c.tail) == 0)
            << what << "\n" << r.out;
    }
}

TEST(Brk2kProcess, StopPath)
{
    struct Case { const char* what; std::string pcr; std::string dim; std::vector<std::string> lines; };
    const Case cases[] = {
        {"missing control file", "", "", {" => Error opening file: nofile.pcr Unit: 1 (No such file or directory)\n"}},
        {"empty control file", "\x01", "",
         {" =>  Error reading the PCR file:\n =>   Error reading the *.PCR at the first line\n"
          " => Control file: xx.pcr\n =>  Program interrupted\n"}},
        {"control file cut inside the atoms", Example_Control_File().substr(0, Example_Control_File().find("Cl ")), "",
         {" =>  Error reading the PCR file:\n => Non FATAL End of file !,  logical unit:    1\n"
          " => The control file ends at line 35: the next line was to give the items \"64fffffiiii\" (i integer, f real)\n"
          " => Control file: xx.pcr\n =>  Program interrupted\n"}},
        {"control file cut before the space group", Example_Control_File().substr(0, Example_Control_File().find("F m -3 m")),
         "", {" =>  Error reading the PCR file:\n =>   Error reading the space group symbol of phase  1\n"
              " => Non FATAL End of file !,  logical unit:    1\n => The control file ends at line 31: more lines were expected\n"
              " => Control file: xx.pcr\n =>  Program interrupted\n"}},
        {"a real for the number of phases",
         "Title\n!Job Npr Nph\n   0   7 1.5   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n", "",
         {" => Please check your input file at line:      3 !\n =>  Program interrupted\n"}},
        // Before RJAC: names 20 x 50000, eleven vectors of 4 x 50000 bytes, VALX and SVALX of 4 x 50001.
        {"allocation failure", Example_Control_File(), "MaxPOINT = 100 !\nMaxREFLX = 100 !\nMaxPARAM = 50000 !\nMaxOVERL = 10 !\n",
         {" => Error allocating RJAC\n =>     Already allocated memory:  101326924 bytes\n"
          " =>     Deallocation of memory and stop proceeds\n"}},
    };
    for (const Case& c : cases) {
        const fs::path dir = Fresh_Dir("stop");
        fs::remove(dir / "xx.pcr");
        std::string code = "nofile";
        if (!c.pcr.empty()) {
            Write_File(dir / "xx.pcr", c.pcr == "\x01" ? "" : c.pcr);
            code = "xx";
        }
        if (!c.dim.empty()) Write_File(dir / "bremtok.dim", c.dim);
        const Process_Result r = Run_Brk2k(dir, {code});
        EXPECT_EQ(r.status, 1) << c.what;
        for (const std::string& l : c.lines) EXPECT_TRUE(r.out.ends_with(l)) << c.what << "\n" << r.out;
        EXPECT_FALSE(Has(r.out, " => END")) << c.what;
    }
}

TEST(Brk2kProcess, RefinedControlFileSaveAndItsFailure)
{
    // A simulation (Job 2) that asks for the .new file (Pcr 2): the control file is never touched.
    std::string pcr = Example_Control_File();
    const std::size_t job = pcr.find("\n   0   7   1");
    const std::size_t flags = pcr.find("\n   0   0   1   0   1");
    ASSERT_NE(job, std::string::npos);
    ASSERT_NE(flags, std::string::npos);
    pcr.replace(job, 5, "\n   2");
    pcr.replace(flags + 17, 4, "   2");
    {
        const fs::path dir = Fresh_Dir("save");
        Write_File(dir / "xx.pcr", pcr);
        const Process_Result r = Run_Brk2k(dir, {"xx"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(Read_File(dir / "xx.pcr"), pcr);
        EXPECT_TRUE(Has(Read_File(dir / "xx.new"), "NaCl, rock salt"));
    }
    const fs::path dir = Fresh_Dir("save_fails");
    Write_File(dir / "xx.pcr", pcr);
    fs::create_directories(dir / "xx.new");  // no file can be written under that name
    const Process_Result r = Run_Brk2k(dir, {"xx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.ends_with(" => The refined control file was not written: Error writing file: xx.new (Is a directory; the file is left as it was)\n"))
        << r.out;
    EXPECT_EQ(Read_File(dir / "xx.pcr"), pcr);
    EXPECT_TRUE(Has(Read_File(dir / "xx.out"), " => The refined parameters have not been saved\n"));
    EXPECT_TRUE(Has(Read_File(dir / "xx.sum"), " => The refined parameters have not been saved\n"));
}

// A run on a disk that fills (a limit on the size of its files, SIGXFSZ at its default as
// ulimit -f leaves it) ends in error with no temporary left. The summary, committed whole, is the
// last good run's when its own writes failed, else the new run's, whole; the listing, written as
// it goes, is cut, and the console says after which line.
TEST(Brk2kProcess, AFullDiskKeepsTheSummaryWholeAndSaysWhereTheListingIsCut)
{
    const std::regex cut(R"(Error writing file: xx\.out \(File too large; cut after line (\d+)\))");
    for (const rlim_t limit : {4096, 8192}) {
        SCOPED_TRACE(limit);
        const fs::path dir = Fresh_Dir("full_disk_" + std::to_string(limit));
        ASSERT_EQ(Run_Brk2k(dir, {"xx"}).status, 0);
        const std::string good_summary = Read_File(dir / "xx.sum");
        ASSERT_GT(good_summary.size(), 4096u);
        ASSERT_LT(good_summary.size(), 8192u);

        Process_Options o;
        o.directory = dir.string();
        o.env["BREMTOK"] = std::nullopt;
        o.file_size_limit = limit;
        const Process_Result r = Run_Process({BREMTOK_BRK2K, "xx"}, o);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, cut)) << r.out;
        const std::string listing = Read_File(dir / "xx.out");
        EXPECT_EQ(listing.size(), limit);
        EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), std::stol(m[1]));
        const std::string summary = Read_File(dir / "xx.sum");
        if (limit < good_summary.size()) {
            EXPECT_TRUE(Has(r.out, "Error writing file: xx.sum (File too large; the file is left as it was)")) << r.out;
            EXPECT_EQ(summary, good_summary);
        } else {
            EXPECT_FALSE(Has(r.out, "xx.sum")) << r.out;
            EXPECT_TRUE(Has(summary, "** PROGRAM Bremtok.2k")) << summary;
            EXPECT_TRUE(Has(summary, " => Run finished at:")) << summary;
        }
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    }
}
