// Pullscan's option parser on a table of command lines, the kept fields of an instruction
// file, the rebuilt command line of the process and the gathering of "&" lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "tools/pullscan/pullscan_settings.h"

namespace {

using namespace bremtok::pullscan;
using bremtok_test::Console_Capture;

// What one call of the parser leaves behind, apart from the shared settings: its error flag and
// the text it printed.
struct Parsed {
    int error = 0;
    std::string console;
};

// Parses one line with the console captured. The fields go to the settings shared by the process,
// so what one call sets can still be there in the next.
Parsed Parse(const std::string& line)
{
    // The capture has to start before the parser runs, and its text is copied into the result
    // before it goes out of scope.
    Console_Capture cap;
    Parsed p;
    Parse_Arguments(line, p.error);
    p.console = cap.text();
    return p;
}

struct Refusal {
    std::string line;
    std::string message;  // empty: refused without a message
};

TEST(PullscanOptions, RefusedLines)
{
    bremtok_test::Work_Dir dir("pullscan_refusals");
    // A directory with the name of a calibration file, for the case where the path exists but is
    // no file.
    std::filesystem::create_directory("folder.cal");
    // A valid start that lacks just the numors. The blank at its end keeps the option appended to
    // it apart.
    const std::string base = " -ins r7m -dir . ";
    // Most lines hold one mistake, so the message tells which check refused them. Near pairs mark
    // the borders: a step of 0 is not positive while -0 reads as a zero step to skip by, detector
    // 129 lies one past 128 and cell 6401 one past 6400.
    const std::vector<Refusal> cases = {
        {"no dashes here", "Not valid arguments on the command line"},
        {"-ins r7m -num 1 2", "Directory Data for Numors for Windows System have to be written!"},
        {"-num 1 2 -dir .", "Instrument name was not provided!"},
        {base, "No numors were written!"},
        {base + "-num 1 2 3 4 5", "The number of blocks for Numors are wrong!"},
        {base + "-num 1 2 3 4 5 6 7 8 9 10 11 12", "No numors were written!"},
        {base + "-num 0 5", "Numors numbers are not valid!"},
        {base + "-num 1 5 0", "The step for Numors must be positive!"},
        {base + "-num 1 5 -0", "The step for Numors must not be zero!"},
        {base + "-num", ""},
        // A negative value reads as an option of its own: named, before the option it was meant for.
        {base + "-num 1 -zer -2", "The number \"-2\" follows no option that takes it"},
        {base + "-num 1 -xmin -5", "The number \"-5\" follows no option that takes it"},
        {base + "-num 1 -nor", "A value for Monitor normalization should be given!"},
        {base + "-num 1 -fmt 1 2", "Code not valid for Output Format!"},
        {base + "-num 1 -yc 2014", ""},
        {base + "-num 1 -dex 3", ""},
        {base + "-num 1 -dex 3 129", "Detector numbers must lie between 1 and 128!"},
        {base + "-num 1 -cex 6401", "Cell numbers must lie between 1 and 6400!"},
        {base + "-num 1 -cod \"\"", "The Codefile is empty!"},
        {base + "-num 1 -lab K", "At the moment the only option is -label T"},
        {base + "-num 1 -det", "Need the number of detector!"},
        {base + "-num 1 -per", "The instruction -per needs a value for percentage of contributing vertical cells for H6W!"},
        {base + "-num 1 -add X 3", "The correct format for 'add' is: -add T dT  or -add N n"},
        {base + "-num 1 -add T", "The correct format for 'add' is: -add T dT "},
        {base + "-num 1 -add N", "The correct format for 'add' is: -add N n "},
        {base + "-num 1 -fil run", " Command line: -fil run"},
        {base + "-num 1 -cal nothing.cal", "  The calibration file is not found in nothing.cal"},
        {base + "-num 1 -cal folder.cal", "folder.cal is a directory, not a file"},
        {"-ins r7m -num 1 -dir no_such_dir", "  The Directory no_such_dir/  doesn't exist!"},
        {"-ins -num 1 -dir .", "The instrument name is empty!"},
    };
    for (const auto& c : cases) {
        const Parsed p = Parse(c.line);
        EXPECT_EQ(p.error, 1) << c.line;
        // A refusal without a message must still set the error, and must print no error line at
        // all. Where a message is expected, blanks at its end are cut before the search.
        if (c.message.empty())
            EXPECT_EQ(p.console.find("Message Error"), std::string::npos) << c.line << "\n" << p.console;
        else
            EXPECT_NE(p.console.find(" => Message Error: " + c.message.substr(0, c.message.find_last_not_of(' ') + 1)),
                      std::string::npos)
                << c.line << "\n" << p.console;
    }
    // With -ins, -dir and -num this line holds 53 options, more than the parser accepts.
    std::string many = base + "-num 1";
    for (int i = 0; i < 50; ++i) many += " -ver";
    EXPECT_EQ(Parse(many).error, 1);
    // The cells 1 to 101 are all valid by themselves, so it is their number that is refused.
    std::string numbers = base + "-num 1 -cex";
    for (int i = 1; i <= 101; ++i) numbers += " " + std::to_string(i);
    EXPECT_NE(Parse(numbers).console.find("More than 100 numbers given to the option -cex"), std::string::npos);
}

// Parses several lines in a row without a reset between them, so that it also shows which fields
// survive from line to line. The order of the lines is part of the test.
TEST(PullscanOptions, AcceptedLinesSetTheirFields)
{
    bremtok_test::Work_Dir dir("pullscan_accepted");
    // Both names contain a dash, which must not be taken for the start of an option.
    std::filesystem::create_directories("data-1/x-files");
    // Other tests in the same process may have changed the shared settings.
    Reset_All_Settings();
    // Returns a copy, so s keeps the state after its own line even when the next one is parsed.
    auto ok = [](const std::string& line) {
        const Parsed p = Parse(line);
        EXPECT_EQ(p.error, 0) << line << "\n" << p.console;
        return Settings();
    };
    // Option names are read in either case, the instrument is cut to four characters and a third
    // number of -10 means leaving out multiples of 10.
    auto s = ok("-num 1000 1100 -10 -INS r7mxyz -dir \"data-1/x-files\"");
    EXPECT_EQ(s.blocks[0], (std::array<int, 2>{1000, 1100}));
    EXPECT_TRUE(s.skip);
    EXPECT_EQ(s.skip_modulus, 10);
    EXPECT_EQ(s.instrument, "r7mx");
    EXPECT_TRUE(s.powder);
    EXPECT_EQ(s.directory, "data-1/x-files/");
    // Without -cod the instrument name, already cut, becomes the start of the file names.
    EXPECT_EQ(s.code, "r7mx");
    EXPECT_EQ(s.format, 1);

    // The doubled backslash is one character: a trailing backslash is turned into a slash.
    s = ok("-ins r7m -num 1 -dir .\\");
    EXPECT_EQ(s.directory, "./");
    s = ok("-ins j7 -num 200 100 -dir . -add N 0 -fmt 7 -yc 2014 5 -lab tk -det 5 -cod \"my code\"");
    EXPECT_FALSE(s.powder);
    // A range given backwards is put in order.
    EXPECT_EQ(s.blocks[0], (std::array<int, 2>{100, 200}));
    // The block size 0 asked for is raised to 1.
    EXPECT_EQ(s.add_block, 1);
    EXPECT_TRUE(s.add && s.format_given && s.temperature_label && s.year_cycle);
    EXPECT_EQ(s.format, 7);
    EXPECT_EQ(s.detector, 5);
    EXPECT_EQ(s.code, "my code");

    // Six numbers are three blocks, the last given backwards. The temperature width 0.001 is
    // raised to 0.01, and the year 1972 switches off the year and cycle that the line before had
    // set.
    s = ok("-ins v24 -num 1 5 7 9 20 10 -dir . -add T 0.001 -yc 1972 2 -tor 60 -xmax 80.5 -dex 1 128");
    EXPECT_EQ(s.n_blocks, 3);
    EXPECT_EQ(s.blocks[2], (std::array<int, 2>{10, 20}));
    EXPECT_FLOAT_EQ(s.delta_t, 0.01f);
    EXPECT_FALSE(s.year_cycle);
    // The value given to -tor is kept with a minus sign, which marks it off from a monitor
    // normalisation.
    EXPECT_FLOAT_EQ(s.signed_normalisation, -60.0f);
    // Detector n is kept at index n - 1, so 1 and 128 are the two ends of the array.
    EXPECT_TRUE(s.excluded_detectors[0] && s.excluded_detectors[127]);

    // Kept from the line before: block size, maximum and excluded detectors; reset: the rest.
    s = ok("-ins w4k -num 1 9 2 -dir . -dex 4 5");
    // A positive third number is a step, where -10 above was a multiple to leave out.
    EXPECT_EQ(s.step, 2);
    EXPECT_EQ(s.add_block, 1);
    EXPECT_FALSE(s.add);
    EXPECT_FLOAT_EQ(s.x_max, 80.5f);
    // Detector 1 comes from the line before and detector 5 from this one: -dex adds to the list.
    EXPECT_TRUE(s.excluded_detectors[0] && s.excluded_detectors[4]);
    EXPECT_FLOAT_EQ(s.normalisation, -1.0f);
    EXPECT_EQ(s.code, "w4k");
}

TEST(PullscanOptions, UBFileRowsAndWavelength)
{
    bremtok_test::Work_Dir dir("pullscan_ub");
    Reset_All_Settings();
    // The name used when -mat is given without one: three rows of the matrix, then the wavelength.
    bremtok_test::Write_File("ubfrom.raf", "0.2 0 0\n0 0.2 0\n0 0 0.2\n1.5\n");
    Parsed p = Parse("-ins j7 -num 1 -dir . -mat");
    EXPECT_EQ(p.error, 0) << p.console;
    EXPECT_TRUE(Settings().ub_read && Settings().wavelength_read);
    EXPECT_FLOAT_EQ(Settings().ub[1][1], 0.2f);
    EXPECT_FLOAT_EQ(Settings().ub_wavelength, 1.5f);

    // A UB file that is there but does not read refuses the line: its matrix would be taken for
    // the numors' own.
    bremtok_test::Write_File("bad.raf", "0.2 0 x\n");
    p = Parse("-ins j7 -num 1 -dir . -mat bad.raf");
    EXPECT_EQ(p.error, 1);
    EXPECT_NE(p.console.find("Error reading the UB-matrix!"), std::string::npos);
    EXPECT_NE(p.console.find("bad.raf, line 1, item 3 (UB): \"x\" is not a number"), std::string::npos) << p.console;
    // The matrix read well by the first line must not pass for the result of the failed one.
    EXPECT_FALSE(Settings().ub_read);
    // The second row is one number short. The reader must name that row and not fill it up from
    // the third.
    bremtok_test::Write_File("short.raf", "0.2 0 0\n0 0.2\n0 0 0.2\n");
    p = Parse("-ins j7 -num 1 -dir . -mat short.raf");
    EXPECT_NE(p.console.find("short.raf, line 2: \"0 0.2\" ends before item 3 (UB)"), std::string::npos) << p.console;
    p = Parse("-ins j7 -num 1 -dir . -mat none.raf");
    EXPECT_NE(p.console.find("The UB-matrix file does not exist!"), std::string::npos);
}

TEST(PullscanOptions, CommandLineOfTheProcess)
{
    // An argument with a blank gets its quotes back, as the shell took them off and the parser
    // splits at blanks.
    EXPECT_EQ(Command_Line_Of({"-ins", "r7m", "-dir", "a b", "-num", "1"}), "-ins r7m -dir \"a b\" -num 1");
    // Everything from the redirection sign on is dropped, and the blank before it stays.
    EXPECT_EQ(Command_Line_Of({"-ins", "r7m", ">", "out"}), "-ins r7m ");
    std::string name;
    // The directory name contains the text of the option and -fil2 starts with it, yet neither
    // counts: the whole argument has to match.
    EXPECT_FALSE(Instruction_File_Of({"-dir", "x-files", "-fil2"}, name));
    EXPECT_TRUE(Instruction_File_Of({"-dir", ".", "-FIL", " run_m73"}, name));
    EXPECT_EQ(name, "run_m73");
}

// Next gives 0 for an instruction, 1 for a line that ends a group and -1 at the end of the file.
TEST(PullscanOptions, InstructionLinesGathered)
{
    bremtok_test::Work_Dir dir("pullscan_gather");
    bremtok_test::Write_File("run", "  -ins r7m &\n-num 1 2&\n -dir .\n\n-ins w4k -num 3 -dir .\n# end\n");
    Instruction_Reader r;
    ASSERT_EQ(r.Open("run"), "");
    std::string line;
    EXPECT_EQ(r.Next(line), 0);
    // The parts are joined by one blank, whether or not a blank stood before the &.
    EXPECT_EQ(line, "-ins r7m -num 1 2 -dir .");
    EXPECT_EQ(r.Where(), "run, line 1 to 3");
    EXPECT_EQ(r.Next(line), 1);  // the blank line ends the instructions
    EXPECT_EQ(r.processed, 2);
    // Reading can go on after an ending line, and the next instruction is found below it.
    EXPECT_EQ(r.Next(line), 0);
    EXPECT_EQ(line, "-ins w4k -num 3 -dir .");
    EXPECT_EQ(r.Next(line), 1);
    EXPECT_EQ(r.Next(line), -1);
    // A file of no text is refused before any line is taken, naming it.
    bremtok_test::Write_File("bin", std::string("-ins r7m\n\x01\n", 11));
    Instruction_Reader b;
    // Open returns its error as text, so the empty string above meant success. The length 11
    // counts the nine bytes of the first line, the control byte and the last line end.
    EXPECT_EQ(b.Open("bin"), "The file bin is not a text file (line 2 holds the byte 0x01, of no text)");
}

TEST(PullscanOptions, UsageHasItsLines)
{
    Console_Capture cap;
    Write_Usage();
    const std::string out = cap.text();
    // Fixes the number of line ends, so a usage line added or removed has to be matched here.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 71);
    EXPECT_NE(out.find("\n  -ins   instrument_name     : Instrument name (R7M, W4K,...)\n"), std::string::npos);
    EXPECT_NE(out.find("\n  pullscan  -fil run_m73\n"), std::string::npos);
}

}  // namespace
