// A text file held as lines, and the error pair of the structure-file module.
#include "halvane/structure/file_lines.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/work_dir.h"

using namespace halvane::structure_files;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

TEST(FileToLineList, HoldsEveryLineAsAtLeast256CharactersNeverCut)
{
    Work_Dir dir("structure_file_lines");
    // The first line ends in a carriage return and a line feed, and neither may remain in the
    // stored line. The last is longer than the padding width.
    Write_File("three.txt", "CELL 5 5 5 90 90 90\r\nSPGR P 1\n" + std::string(300, 'x') + "\n");
    File_Lines_Type f;
    // Old content in the list must be replaced, not appended to.
    f.Num_Lines = 7;
    f.Lines.assign(7, "old");
    Clear_Structure_File_Error();
    File_To_Line_List("three.txt", f);
    EXPECT_FALSE(Structure_File_Error);
    ASSERT_EQ(f.Num_Lines, 3);
    ASSERT_EQ(f.Lines.size(), 3u);
    EXPECT_EQ(f.Lines[0], halvane::text::Pad("CELL 5 5 5 90 90 90", 256));
    EXPECT_EQ(f.Lines[1], halvane::text::Pad("SPGR P 1", 256));
    EXPECT_EQ(f.Lines[2], std::string(300, 'x'));
}

TEST(FileToLineList, LinesPastAColumnAndTheirRefusal)
{
    const std::vector<std::string> lines = {halvane::text::Pad("  short", 300), "   " + std::string(10, 'y'), "z"};
    // Leading and trailing blanks do not count: the padded line has 300 characters, but its text
    // "short" has five, so it runs past column 4 and not past 5.
    EXPECT_FALSE(Runs_Past(lines[0], 5));
    EXPECT_TRUE(Runs_Past(lines[0], 4));
    EXPECT_TRUE(Runs_Past(lines[1], 9));
    EXPECT_FALSE(Runs_Past(lines[1], 10));
    EXPECT_FALSE(Runs_Past(std::string(20, ' '), 0));
    EXPECT_EQ(Whole_Line("ab", 4), "ab  ");
    // The width is a minimum; longer text comes back whole.
    EXPECT_EQ(Whole_Line("abcdef", 4), "abcdef");
    EXPECT_EQ(Line_Too_Long(7, "job.kvf ", 140), " => Line 7 of job.kvf holds more than 140 characters: it is not read cut");
    // An empty file name leaves out the "of" part of the message.
    EXPECT_EQ(Line_Too_Long(7, "", 120), " => Line 7 holds more than 120 characters: it is not read cut");
}

// A file that gives no line says why: empty, missing, a directory, or failing on read.
TEST(FileToLineList, EmptyMissingAndUnreadableFilesSayWhy)
{
    Work_Dir dir("structure_file_lines_empty");
    Write_File("empty.txt", "");
    std::filesystem::create_directory("folder.txt");
    // On Linux this file opens, but reading it from offset 0 fails, because nothing is mapped at
    // address 0. That gives an error on read rather than on open.
    std::filesystem::create_symlink("/proc/self/mem", "unreadable.txt");
    const std::pair<const char*, const char*> cases[] = {
        {"empty.txt", "The file empty.txt contains nothing"},
        {"missing.txt", "The file missing.txt does not exist"},
        {"folder.txt", "folder.txt is a directory, not a file"},
        {"unreadable.txt", "The file unreadable.txt cannot be read (Input/output error)"},
    };
    for (const auto& [name, message] : cases) {
        File_Lines_Type f;
        // The list starts with a line in it, to show that a failed read empties it.
        f.Num_Lines = 1;
        f.Lines.assign(1, "x");
        Clear_Structure_File_Error();
        File_To_Line_List(name, f);
        EXPECT_TRUE(Structure_File_Error);
        // The message text has a fixed length, so the expected text is padded with blanks to the
        // same size.
        EXPECT_EQ(Structure_File_Message.str(), halvane::text::Pad(message, Structure_File_Message.value.size()));
        EXPECT_EQ(f.Num_Lines, 0);
        EXPECT_TRUE(f.Lines.empty());
    }
    Clear_Structure_File_Error();
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_TRUE(Structure_File_Message.blank());
}
