// The fourier program as a process in a temporary directory: names, files written, listing
// lines and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"

namespace fs = std::filesystem;

namespace {

// The smallest good job of these tests. It has neither "scan" nor "file bin", so a run writes the
// listing, .pdb, .pgrid and .vts, but no peaks or binary map. The long name test inserts a line
// before "end", so that word must not occur earlier in the text.
const char* const Job_Commands =
    "title Test Job\ncell 10 10 10 90 90 90\nspgr P -1\natom Fe1 0 0 0\nfour fobs\nfile fou\nend\n";
const char* const Reflections = "1 0 0 10.0 10.0 0.0\n0 1 1 5.0 5.0 180.0\n";

struct Program_Run {
    bremtok_test::Process_Result result;
};

// Runs the program with dir as its working directory, so relative names in words are resolved
// there and not in the folder of the test. The input becomes its standard input, which matters
// only when no words are given and the program prompts.
Program_Run Run_In(const fs::path& dir, const std::vector<std::string>& words, const std::string& input = "")
{
    std::vector<std::string> argv{BREMTOK_FOURIER};
    argv.insert(argv.end(), words.begin(), words.end());
    bremtok_test::Process_Options o;
    o.directory = dir.string();
    o.input = input;
    return {bremtok_test::Run_Process(argv, o)};
}

// Gives paths relative to dir, such as "run/job.fout", and regular files only, so an empty folder
// leaves no trace. They are sorted because a directory iterator promises no order; expected lists
// must be written in the same order.
std::vector<std::string> Files_Under(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), dir).string());
    std::sort(names.begin(), names.end());
    return names;
}

// Compares whole lines, leading blanks included, so a changed indent or any text after the message
// fails the check.
bool Has_Line(const std::string& text, const std::string& line)
{
    for (const std::string& l : bremtok_test::Lines_Of(text))
        if (l == line) return true;
    return false;
}

class Fourier_Program : public ::testing::Test {
protected:
    bremtok_test::Work_Dir dir{"fourier_program_" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

TEST_F(Fourier_Program, NamesFollowTheCommandFile)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
        const char* command_file;
        const char* reflection_file;
        // The files the run must add, sorted as Files_Under returns them and relative to the
        // folder of the case.
        std::vector<std::string> written;
    };
    // The base name ends at its first point: a.b.inp is read as named, but its reflections are
    // a.fou and its exports a.pdb and so on. A listing name gets ".fout" only when it has no
    // point.
    const std::vector<Case> cases{
        {"job", {"job"}, "job.inp", "job.fou", {"job.fout", "job.pdb", "job.pgrid", "job.vts"}},
        {"listing without a point", {"job.inp", "out"}, "job.inp", "job.fou", {"job.pdb", "job.pgrid", "job.vts", "out.fout"}},
        {"listing with a point", {"job.inp", "out.txt"}, "job.inp", "job.fou", {"job.pdb", "job.pgrid", "job.vts", "out.txt"}},
        {"two points", {"a.b.inp"}, "a.b.inp", "a.fou", {"a.fout", "a.pdb", "a.pgrid", "a.vts"}},
        // The point of "../" is not the base name's: the names stay in the command file's folder.
        {"directory with points", {"../run/job.inp"}, "run/job.inp", "run/job.fou",
         {"run/job.fout", "run/job.pdb", "run/job.pgrid", "run/job.vts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, as several of them use the same job.inp and would
        // otherwise find each other's exports.
        const fs::path top = fs::current_path() / c.name;
        fs::create_directories(top / "here");
        fs::create_directories((top / c.command_file).parent_path());
        bremtok_test::Write_File(top / c.command_file, Job_Commands);
        bremtok_test::Write_File(top / c.reflection_file, Reflections);
        // True for the command file in run/ alone. That run starts in the sibling folder "here",
        // so that "../run/job.inp" leads to the file.
        const bool up = std::string(c.command_file).rfind("run/", 0) == 0;
        const Program_Run r = Run_In(up ? top / "here" : top, c.words);
        EXPECT_EQ(r.result.status, 0) << r.result.out;
        // With the two inputs taken out, the rest must equal the list exactly: a stray extra file
        // fails the case just as a missing one does.
        std::vector<std::string> names;
        for (const std::string& n : Files_Under(top))
            if (n != c.command_file && n != c.reflection_file) names.push_back(n);
        EXPECT_EQ(names, c.written);
    }
}

TEST_F(Fourier_Program, ListingOfAGoodRun)
{
    bremtok_test::Write_File("job.inp", Job_Commands);
    bremtok_test::Write_File("job.fou", Reflections);
    const Program_Run r = Run_In(fs::current_path(), {"job"});
    ASSERT_EQ(r.result.status, 0);
    const std::string listing = bremtok_test::Read_File("job.fout");
    const auto lines = bremtok_test::Lines_Of(listing);
    // The checks below index the first lines and count back from the end, so a shorter listing has
    // to stop the test here.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], " !***************************************************************************!");
    EXPECT_EQ(lines[1], " !****  FOURIER MAPS CALCULATION PROGRAM (Version: Linux)                ****!");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lines[i].size(), 78u) << i;
    EXPECT_EQ(lines[2].substr(57), "Release:  04.06 ****!");
    // Only the labels and their columns are compared, since the date and time differ from run to
    // run.
    EXPECT_EQ(lines[5].substr(0, 14), " !****  Date: ");
    EXPECT_EQ(lines[5].substr(57, 6), "Time: ");
    EXPECT_TRUE(Has_Line(listing, "       Fourier Program finished OK"));
    // The listing body sets the short title that the end banner frames.
    EXPECT_EQ(lines.end()[-3], " !****  " + std::string("Test Job") + std::string(55, ' ') + "  ****!");
    for (const char* title : {" !----     Files Information", " !----     Cell parameters Information",
                              " !----     Space Group Information", " !----     FFT Information",
                              " !----     Atoms Information"})
        EXPECT_TRUE(Has_Line(listing, title)) << title;
    // The step is a fraction of the cell edge: 1 / 64 = 0.015625, printed as 0.016.
    EXPECT_TRUE(Has_Line(listing, "       Grid Dimensions:    Nx =   64   Dx =  0.016"));
    // The job has no scan command, so the listing must not have this section; PeaksAndBinaryMap
    // covers the opposite case.
    EXPECT_FALSE(Has_Line(listing, " !----     Scan Peaks Information"));
    // The time itself varies, so only the layout is tested: a label of 17 characters, a number 8
    // wide and " secs", 30 in all. The length is compared first, which keeps substr(25) from
    // throwing on a short line.
    bool cpu = false;
    for (const std::string& l : lines)
        if (l.rfind("       Cpu Time: ", 0) == 0) cpu = l.size() == 17 + 8 + 5 && l.substr(25) == " secs";
    EXPECT_TRUE(cpu);
    // The grid of a 10 A cell: 40 points, 64 after rounding; 64^3 values in the binary grid.
    EXPECT_EQ(fs::file_size("job.pgrid"), 152u + 4u * 64u * 64u * 64u);
}

TEST_F(Fourier_Program, ErrorsEndInErrorWithoutExports)
{
    {
        SCOPED_TRACE("no reflection file named");
        bremtok_test::Write_File("bad.inp", "cell 10 10 10 90 90 90\nspgr P 1\nfour fobs\n");
        const Program_Run r = Run_In(fs::current_path(), {"bad"});
        EXPECT_NE(r.result.status, 0);
        const std::string listing = bremtok_test::Read_File("bad.fout");
        EXPECT_TRUE(Has_Line(listing, " => Message Error: You must provide a Reflections File: no file fou line in bad.inp"));
        EXPECT_TRUE(Has_Line(listing, "       Fourier Program finished in Error"));
        // One banner opens the listing and one closes it, so a count of 2 shows that a failed run
        // still writes its end.
        int banners = 0;
        for (const std::string& l : bremtok_test::Lines_Of(listing))
            if (l.find("FOURIER MAPS CALCULATION PROGRAM") != std::string::npos) ++banners;
        EXPECT_EQ(banners, 2);
        EXPECT_FALSE(fs::exists("bad.vts"));
        EXPECT_FALSE(fs::exists("bad.pgrid"));
    }
    {
        SCOPED_TRACE("command error");
        bremtok_test::Write_File("cmd.inp", "xyzw\n");
        const Program_Run r = Run_In(fs::current_path(), {"cmd"});
        EXPECT_NE(r.result.status, 0);
        EXPECT_TRUE(Has_Line(bremtok_test::Read_File("cmd.fout"), " => Message Error: Unknown command name: xyzw (line 1 of cmd.inp: xyzw)"));
    }
    {
        SCOPED_TRACE("grid too large");
        bremtok_test::Write_File("big.inp", "cell 10 10 10 90 90 90\nspgr P 1\nfour fobs\ngrid 4000000 8 8\nfile fou\n");
        bremtok_test::Write_File("big.fou", Reflections);
        const Program_Run r = Run_In(fs::current_path(), {"big"});
        EXPECT_NE(r.result.status, 0);
        EXPECT_TRUE(Has_Line(bremtok_test::Read_File("big.fout"), " => Message Error: Grid too large: big.inp, line 4, item 1 (nx): \"4000000\" is past the 1048576 points of an axis"));
    }
    {
        SCOPED_TRACE("missing command file");
        const Program_Run r = Run_In(fs::current_path(), {"none"});
        EXPECT_NE(r.result.status, 0);
        // The reason is looked for on the console, because without a command file no listing is
        // made, as the check on none.fout confirms.
        EXPECT_TRUE(Has_Line(r.result.out, "Input Control File does not exist: The file none.inp does not exist"));
        EXPECT_FALSE(fs::exists("none.vts"));
        EXPECT_FALSE(fs::exists("none.fout"));
    }
    {
        SCOPED_TRACE("three words");
        const Program_Run r = Run_In(fs::current_path(), {"a", "b", "c"});
        EXPECT_NE(r.result.status, 0);
        EXPECT_TRUE(Has_Line(r.result.out, "Wrong arguments in command line"));
    }
    {
        SCOPED_TRACE("listing named as the command file");
        bremtok_test::Write_File("self.inp", Job_Commands);
        // The second word has a point and is used as it stands, so the listing would be written
        // over the commands. The file must still hold its text after the refusal.
        const Program_Run r = Run_In(fs::current_path(), {"self.inp", "self.inp"});
        EXPECT_NE(r.result.status, 0);
        EXPECT_TRUE(Has_Line(r.result.out, "Opening the Output File: self.inp (it is the command file)")) << r.result.out;
        EXPECT_EQ(bremtok_test::Read_File("self.inp"), Job_Commands);
    }
    {
        SCOPED_TRACE("listing named as the reflection file");
        bremtok_test::Write_File("data.inp", Job_Commands);
        bremtok_test::Write_File("data.fou", Reflections);
        // The base name of data.inp makes data.fou the reflection file, the very name given for
        // the listing. Its contents are compared to show that the run ended before writing to it.
        const Program_Run r = Run_In(fs::current_path(), {"data.inp", "data.fou"});
        EXPECT_NE(r.result.status, 0);
        EXPECT_EQ(bremtok_test::Read_File("data.fou"), Reflections);
        EXPECT_TRUE(Has_Line(r.result.out, "The listing data.fou is a data file of the job"));
    }
}

TEST_F(Fourier_Program, PromptsWithoutWords)
{
    bremtok_test::Write_File("p.inp", Job_Commands);
    bremtok_test::Write_File("p.fou", Reflections);
    {
        // The two lines answer the two prompts. "p" stands for p.inp, and "list" gains ".fout" as
        // it does on the command line, although the prompt shows (.out).
        const Program_Run r = Run_In(fs::current_path(), {}, "p\nlist\n");
        EXPECT_EQ(r.result.status, 0) << r.result.out;
        EXPECT_NE(r.result.out.find(" Input Data File (.inp): "), std::string::npos);
        EXPECT_NE(r.result.out.find(" Output Data File (.out): "), std::string::npos);
        EXPECT_TRUE(fs::exists("list.fout"));
    }
    {
        // An empty answer ends the run in error, without a message.
        const Program_Run r = Run_In(fs::current_path(), {}, "p\n\n");
        // The files of the job are the good ones from above, so the empty second answer is the
        // only thing that can fail this run.
        EXPECT_NE(r.result.status, 0);
    }
}

TEST_F(Fourier_Program, PeaksAndBinaryMap)
{
    // "file bin" asks for job.bin and "scan 2" for the peak search, whose result goes to the
    // listing and to job.pks.
    bremtok_test::Write_File("job.inp", "title Peaks\ncell 10 10 10 90 90 90\nspgr P -1\natom Fe1 0 0 0\n"
                                        "four fobs\nfile fou\nfile bin\nscan 2\nend\n");
    // Cosines along the three axes: one maximum at the origin and one minimum at the centre.
    bremtok_test::Write_File("job.fou", "1 0 0 10.0 10.0 0.0\n0 1 0 10.0 10.0 0.0\n0 0 1 10.0 10.0 0.0\n"
                                        "1 1 1 5.0 5.0 180.0\n0 2 1 4.0 4.0 0.0\n");
    const Program_Run r = Run_In(fs::current_path(), {"job"});
    ASSERT_EQ(r.result.status, 0) << r.result.out;
    const std::string listing = bremtok_test::Read_File("job.fout");
    EXPECT_TRUE(Has_Line(listing, " !----     Scan Peaks Information"));
    EXPECT_TRUE(Has_Line(listing, "       Number of Peaks =     2"));
    // The peak's values follow its label on the same line, so Has_Line cannot be used; the leading
    // line break ties the label to the start of a line instead.
    EXPECT_NE(listing.find("\n       Pk_2"), std::string::npos);
    EXPECT_EQ(bremtok_test::Lines_Of(bremtok_test::Read_File("job.pks"))[0], "       Number of Peaks =     2");
    const std::string bin = bremtok_test::Read_File("job.bin");
    // The title and release take 85 bytes and the 64^3 densities 1048576 more, so the file must be
    // larger than 1048661. The check also keeps the substr calls below within the string.
    ASSERT_GT(bin.size(), 85u + 4u * 64u * 64u * 64u);
    // The title is held in a field of 80 characters filled with blanks: 5 for "Peaks" and 75 after
    // it. The release follows at once.
    EXPECT_EQ(bin.substr(0, 80), "Peaks" + std::string(75, ' '));
    EXPECT_EQ(bin.substr(80, 5), "04.06");
}

TEST_F(Fourier_Program, FullDiskListingEndsInError)
{
    // On Linux each write to this device fails with "no space left", which gives a full disk
    // without filling one. Where it does not exist the test is skipped.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    bremtok_test::Write_File("job.inp", Job_Commands);
    bremtok_test::Write_File("job.fou", Reflections);
    // A listing name without a point gains ".fout", so the device is reached through a link.
    fs::create_symlink("/dev/full", "full.out");
    const Program_Run r = Run_In(fs::current_path(), {"job.inp", "full.out"});
    EXPECT_NE(r.result.status, 0);
    // The listing has to be written through the link. These two checks fail if the run puts a
    // regular file in the place of the link or the device, or removes either.
    EXPECT_TRUE(fs::is_symlink("full.out"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

}  // namespace

namespace {

// The binary map keeps each file name in a field of 150 characters: a command file deeper than
// that is named in it cut, and the run says so on the console and in the listing.
TEST(Fourier_Program_Names, ANameLongerThanTheMapsFieldIsSaidToBeCut)
{
    // A plain TEST has no fixture, so it makes its own folder. Its suite needs a name other than
    // Fourier_Program, since gtest does not let TEST and TEST_F share one.
    bremtok_test::Work_Dir dir("fourier_program_long_name");
    // 160 characters pass the field of 150 by themselves, however short the path of the working
    // folder is, and still fit the 255 bytes that common file systems allow for one name.
    const fs::path deep = fs::current_path() / std::string(160, 'd');
    fs::create_directories(deep);
    bremtok_test::Write_File(deep / "job.inp", std::string(Job_Commands).replace(std::string(Job_Commands).find("end"), 3,
                                                                                    "file bin\nend"));
    bremtok_test::Write_File(deep / "job.fou", Reflections);
    const Program_Run r = Run_In(fs::current_path(), {(deep / "job.inp").string()});
    // A cut name is a note and not an error: the run ends with status 0 and the map is written.
    EXPECT_EQ(r.result.status, 0) << r.result.out;
    EXPECT_TRUE(fs::exists(deep / "job.bin"));
    const std::string note = " => The file name " + (deep / "job.inp").string() +
                             " is longer than the 150 characters of the binary map: the map holds it cut";
    EXPECT_TRUE(Has_Line(r.result.out, note)) << r.result.out;
    EXPECT_TRUE(Has_Line(bremtok_test::Read_File(deep / "job.fout"), note));
}

}  // namespace
