// Data and instrument directories, numor paths in a data tree, compressed numors expanded
// without a shell, the cycle walk, and the line layout of frame numors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "common/work_dir.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"
#include "halvane/patterns/numor_directories.h"
#include "halvane/patterns/numor_paths.h"
#include "halvane/patterns/numor_records.h"

namespace {

namespace pt = halvane::patterns;
namespace fs = std::filesystem;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

std::string Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

// A fixed environment and clock for the test's lifetime.
struct Numor_Setting {
    explicit Numor_Setting(std::map<std::string, std::string> env, int year = 2025)
    {
        // The function holds its own copy of the map, which is needed because it is called long
        // after the constructor has returned. A name not in the map counts as unset, so variables
        // of the real environment cannot affect a test.
        pt::Set_Numor_Environment([env](std::string_view name) -> std::optional<std::string> {
            const auto it = env.find(std::string(name));
            if (it == env.end()) return std::nullopt;
            return it->second;
        });
        halvane::sysutil::Set_Clock([year] { return halvane::sysutil::Date_Time{year, 6, 1}; });
        // A lookup would otherwise go on using the tree that an earlier test had set. The blank
        // command lets the search test see the default being filled in.
        pt::Data_Tree_Dir_OK = false;
        pt::Decompress_Command = "";
    }
    // These settings are global. The destructor clears them even when an ASSERT leaves the test
    // early.
    ~Numor_Setting()
    {
        pt::Set_Numor_Environment({});
        halvane::sysutil::Set_Clock({});
        pt::Network_Data_Tree.clear();
        pt::Data_Tree_Dir_OK = false;
    }
};

bool Have(const char* program)
{
    // The exit status is 0 when the shell finds the program; its output is thrown away.
    return std::system((std::string("command -v ") + program + " > /dev/null 2>&1").c_str()) == 0;
}

TEST(NumorDirectories, SettersAndTheirMessages)
{
    Work_Dir dir("numor_dirs");
    const std::string here = dir.path().string();
    fs::create_directories(here + "/083/W4K");
    fs::create_directories(here + "/data/W4K");
    // A closing slash is added when it is missing and not doubled when it is there; both spellings
    // give the same directory.
    pt::Set_Data_Directory(here + "/");
    EXPECT_EQ(pt::Data_Tree_Dir.trimmed(), here + "/");
    EXPECT_TRUE(pt::Data_Tree_Dir_OK);
    pt::Set_Data_Directory(here);
    EXPECT_EQ(pt::Data_Tree_Dir.trimmed(), here + "/");
    // A blank name is accepted: the directory stays blank, counts as usable and raises no error.
    pt::Set_Data_Directory("   ");
    EXPECT_TRUE(pt::Data_Tree_Dir.blank() && pt::Data_Tree_Dir_OK && !pt::Numor_Error);
    pt::Set_Data_Directory(here + "/none");
    EXPECT_EQ(Message(), "The NRF directory: '" + here + "/none/' doesn't exist");
    EXPECT_FALSE(pt::Data_Tree_Dir_OK);

    // The failed call has left the data tree unusable, so it is set again before directories are
    // built on it.
    pt::Set_Data_Directory(here);
    // The directory code is the last two digits of the year followed by the cycle: 2008 and 3 give
    // 083. Without a cycle the data directory is taken instead.
    pt::Set_Instrm_Directory(std::nullopt, "W4K", 2008, 3);
    EXPECT_EQ(pt::Instrument_Dir.trimmed(), here + "/083/W4K/");
    pt::Set_Instrm_Directory(std::nullopt, "W4K", 2008, std::nullopt);
    EXPECT_EQ(pt::Instrument_Dir.trimmed(), here + "/data/W4K/");
    pt::Set_Instrm_Directory(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(Message(), "A working directory or an instrument name must be at least provided.");
    pt::Set_Instrm_Directory(std::string_view(" "), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(Message(), "Provided working directory string is empty");
    // A failed call must also blank the directory, so that the W4K path set earlier is not used by
    // mistake.
    pt::Set_Instrm_Directory(std::string_view("nowhere"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(Message(), "The INSTRM directory: 'nowhere/' doesn't exist");
    EXPECT_TRUE(pt::Instrument_Dir.blank());
    pt::Set_Geometry_Directory(std::string_view("nowhere"));
    EXPECT_EQ(Message(), "The INSTRM Geometry directory doesn't exist, current directory assumed");
    pt::Set_Geometry_Directory(std::nullopt);
    EXPECT_TRUE(pt::Geometry_Dir_OK);
}

TEST(NumorDirectories, EnvironmentOrder)
{
    Work_Dir dir("numor_env");
    const std::string here = dir.path().string();
    {
        Numor_Setting s({{"TMP", here}});
        pt::Find_Temp_Directory();
        EXPECT_EQ(pt::Temp_Dir.trimmed(), here + "/");
        EXPECT_TRUE(pt::Temp_Dir_OK);
    }
    {
        // TMPDIR wins over TEMP although its directory does not exist. The search does not move on
        // to the next variable: it keeps the path and reports it as not usable.
        Numor_Setting s({{"TMPDIR", here + "/a"}, {"TEMP", here}});
        pt::Find_Temp_Directory();
        EXPECT_EQ(pt::Temp_Dir.trimmed(), here + "/a/");
        EXPECT_FALSE(pt::Temp_Dir_OK);
    }
    {
        Numor_Setting s({});
        pt::Find_Temp_Directory();
        EXPECT_EQ(pt::Temp_Dir.trimmed(), "/tmp/");
        // NRFDATA is not set in this environment, so the tree comes from the network default.
        pt::Network_Data_Tree = here;
        pt::Find_Data_Tree();
        EXPECT_EQ(pt::Data_Tree_Dir.trimmed(), here + "/");
        EXPECT_TRUE(pt::Data_Tree_Dir_OK);
    }
}

TEST(NumorPaths, SearchOrderAndNames)
{
    Work_Dir dir("numor_paths");
    const std::string here = dir.path().string();
    fs::create_directories(here + "/tmp");
    Numor_Setting s({{"NRFDATA", here + "/tree"}, {"TMPDIR", here + "/tmp"}});
    fs::create_directories(here + "/tree");
    std::string path, tree;
    // Not found: both blank, the command defaulted all the same.
    pt::Get_Numor_Path(5, "R7M", path, 2015, 2, &tree);
    EXPECT_TRUE(path.empty() && tree.empty());
    EXPECT_EQ(pt::Decompress_Command.trimmed(), "7z e -y -so");

    struct Case {
        std::string file;
        int numor;
        std::string instrument;
    };
    // Every lookup asks for year 2015, cycle 2, so 152 is the direct guess. The data directories
    // follow, and then the walk through the cycles reaches 251 and even 737. Instrument
    // directories are in lower case, and r7m, m73 and j7 have a subdirectory numbered by the
    // second digit of the six-digit name: 123456 lies in m73_2, 000005 in r7m_0.
    for (const Case& c : {Case{"152/r7m/r7m_0/000005", 5, "R7M"}, Case{"data/r7m/r7m_0/000005", 5, "R7M"},
                          Case{"data-1/w4k/000005", 5, "W4K"}, Case{"251/m73/m73_2/123456", 123456, "M73"},
                          Case{"737/j7/j7_0/000007", 7, "j7"}}) {
        Write_File(here + "/tree/" + c.file, "numor\n");
        pt::Get_Numor_Path(c.numor, c.instrument, path, 2015, 2, &tree);
        EXPECT_EQ(path, here + "/tree/" + c.file);
        EXPECT_EQ(tree, path);
        // The file is removed so that the next case can be answered by its own file alone.
        fs::remove(here + "/tree/" + c.file);
    }
    // Year 72 is never tried; only a year: the year-cycle guess is skipped.
    Write_File(here + "/tree/727/w4k/000001", "x\n");
    pt::Get_Numor_Path(1, "W4K", path, 2072, std::nullopt, &tree);
    EXPECT_TRUE(path.empty());
    // Refused: separators, "..", numors without a six-digit name.
    for (const char* bad : {"../x", "a/b", "a\\b", ".."}) {
        pt::Get_Numor_Path(1, bad, path);
        EXPECT_TRUE(path.empty());
        EXPECT_TRUE(pt::Numor_Error) << bad;
    }
    // The largest number with six digits is 999999, so this one is refused before any search.
    pt::Get_Numor_Path(1000000, "W4K", path);
    EXPECT_EQ(Message(), " Numor 1000000 has no six-digit name");
    EXPECT_TRUE(path.empty());
}

TEST(NumorPaths, CycleWalk)
{
    Numor_Setting s({}, 2025);
    std::string code;
    pt::Next_Year_Cycle(code, true);
    EXPECT_EQ(code, "257");
    // Each call steps one cycle back: 257, 256 and so on to 251, and the seventh call moves to the
    // year before, 247.
    for (int i = 0; i < 7; ++i) pt::Next_Year_Cycle(code);
    EXPECT_EQ(code, "247");
    // An explicit false is not the same as leaving the argument out: the code stays where it is.
    pt::Next_Year_Cycle(code, false);
    EXPECT_EQ(code, "247");
    // Years run backwards through the century. From 247 it takes 25 * 7 = 175 steps to 997 and 6
    // more to 991, which makes 181. Another 182 steps cover the years 98 to 73, and the call after
    // 731 returns an empty code to end the walk.
    for (int i = 0; i < 7 * 26 - 1; ++i) pt::Next_Year_Cycle(code);
    EXPECT_EQ(code, "991");
    for (int i = 0; i < 7 * 26; ++i) pt::Next_Year_Cycle(code);
    EXPECT_EQ(code, "731");
    pt::Next_Year_Cycle(code);
    EXPECT_EQ(code, "");
}

TEST(NumorPaths, CompressedNumorExpandedWithoutShell)
{
    if (!Have("compress") || !Have("7z")) GTEST_SKIP() << "compress and 7z are needed";
    Work_Dir dir("numor_compressed");
    const std::string here = dir.path().string();
    fs::create_directories(here + "/tmp");
    Numor_Setting s({{"NRFDATA", here + "/tree"}, {"TMPDIR", here + "/tmp"}});
    // The second digit of 412345 is 1, which gives m73_1. The year 8 passed below is read as 08,
    // so the code is 083.
    const std::string numor_dir = here + "/tree/083/m73/m73_1";
    std::string original;
    for (int i = 0; i < 200; ++i) original += "RRRRRRRRRR line " + std::to_string(i) + "\n";
    Write_File(numor_dir + "/412345", original);
    // compress replaces the file by one ending in .Z, so the lookup cannot find a plain numor
    // here.
    ASSERT_EQ(std::system(("compress -f '" + numor_dir + "/412345'").c_str()), 0);
    ASSERT_TRUE(fs::exists(numor_dir + "/412345.Z"));
    std::string path, tree;
    pt::Get_Numor_Path(412345, "M73", path, 8, 3, &tree);
    // For a compressed numor the two results differ: path is the expanded copy in the temporary
    // directory, tree the .Z file it came from.
    EXPECT_EQ(path, here + "/tmp/412345");
    EXPECT_EQ(tree, numor_dir + "/412345.Z");
    EXPECT_EQ(Read_File(path), original);
    // The mask leaves the permission bits alone; the copy may be read and written by its owner and
    // by nobody else.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A link planted where the copy goes is not followed.
    fs::remove(path);
    Write_File(here + "/victim", "keep\n");
    fs::create_symlink(here + "/victim", path);
    // The name of the copy is already taken by a link, so the call must give up with an empty path
    // and leave the file behind the link as it was.
    pt::Get_Numor_Path(412345, "M73", path, 8, 3, &tree);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(Read_File(here + "/victim"), "keep\n");
    // This removes the link itself, not its target, and frees the name for the next step.
    fs::remove(here + "/tmp/412345");

    // A failing decompressor: no path, no copy left.
    pt::Set_Decompress_Command("false");
    pt::Get_Numor_Path(412345, "M73", path, 8, 3, &tree);
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(fs::exists(here + "/tmp/412345"));

    // Shell text in the instrument name and the command reaches no shell.
    const std::string hostile_dir = here + "/tree/083/a b;touc/";
    Write_File(hostile_dir + "000001", "x\n");
    ASSERT_EQ(std::system(("compress -f '" + hostile_dir + "000001'").c_str()), 0);
    pt::Set_Decompress_Command("7z e -y -so");
    pt::Get_Numor_Path(1, "a b;touch pwned", path, 8, 3, &tree);
    EXPECT_EQ(Read_File(path), "x\n");
    // Whether this call finds a path is left open; what counts is that the text after the
    // semicolon is not run as a second command.
    pt::Set_Decompress_Command("7z e -y -so ;touch pwned2");
    pt::Get_Numor_Path(1, "a b;touch pwned", path, 8, 3, &tree);
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));
    EXPECT_FALSE(fs::exists(here + "/tmp/pwned"));
}

TEST(NumorPaths, CompressedOnlyWhenTheNameEndsInDotZ)
{
    const std::pair<const char*, bool> cases[] = {
        {"000123.Z", true},         {"d/000123.Z  ", true},      {"exp.Zn2/000123", false}, {"exp.Z/000123", false},
        {"000123.Zold", false},     {"000123.z", false},         {".Z", true},              {"", false},
    };
    for (const auto& [path, compressed] : cases) EXPECT_EQ(pt::Is_Compressed_Numor_Name(path), compressed) << path;
}

TEST(NumorPaths, FrameLayout)
{
    Work_Dir dir("numor_frames");
    std::string file;
    for (int i = 0; i < 30; ++i) file += "header\n";
    // A frame begins at its line of S and has 1029 lines after it, 1030 together; the 30 lines
    // before the first such line are the header.
    for (int f = 0; f < 3; ++f) {
        file += "SSSSSSSSSS\n";
        for (int i = 0; i < 1029; ++i) file += "values\n";
    }
    Write_File("frames", file);
    int header = 0, frame = 0;
    pt::Get_Numor_Frame_Layout("frames", header, frame);
    EXPECT_FALSE(pt::Numor_Error) << Message();
    EXPECT_EQ(header, 30);
    EXPECT_EQ(frame, 1030);
    // The file is still connected to a unit after the call. The second call therefore meets a file
    // that is already open and must give the same answer.
    const int unit = halvane::io::Unit_Of_File("frames");
    EXPECT_GT(unit, 0);
    pt::Get_Numor_Frame_Layout("frames", header, frame);
    EXPECT_EQ(frame, 1030);
    halvane::io::Close_Unit(unit);

    // The marker on the first line leaves no header; in the next file nothing follows the marker,
    // which leaves no frame.
    Write_File("no_header", "SSSSSSSSSS\nx\n");
    pt::Get_Numor_Frame_Layout("no_header", header, frame);
    EXPECT_EQ(Message(), " no_header has no header.");
    Write_File("no_frame", "h\nSSSSSSSSSS\n");
    pt::Get_Numor_Frame_Layout("no_frame", header, frame);
    EXPECT_EQ(Message(), " no_frame has no frame.");
    pt::Get_Numor_Frame_Layout("missing", header, frame);
    EXPECT_EQ(Message(), " The file missing does not exist.");
    // Calls that ended in an error may have left units open as well, so all are closed before the
    // directory goes out of use.
    halvane::io::Close_All_Units();
}

}  // namespace
