// A text file held as lines, and the error pair of the structure-file module.
#include "halvane/structure/file_lines.h"

#include <gtest/gtest.h>

#include "common/work_dir.h"

using namespace halvane::structure_files;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

TEST(FileToLineList, HoldsEveryLineAs256Characters)
{
    Work_Dir dir("structure_file_lines");
    Write_File("three.txt", "CELL 5 5 5 90 90 90\r\nSPGR P 1\n" + std::string(300, 'x') + "\n");
    File_Lines_Type f;
    f.Num_Lines = 7;
    f.Lines.assign(7, "old");
    Clear_Structure_File_Error();
    File_To_Line_List("three.txt", f);
    EXPECT_FALSE(Structure_File_Error);
    ASSERT_EQ(f.Num_Lines, 3);
    ASSERT_EQ(f.Lines.size(), 3u);
    for (const std::string& l : f.Lines) EXPECT_EQ(l.size(), 256u);
    EXPECT_EQ(f.Lines[0], halvane::text::Pad("CELL 5 5 5 90 90 90", 256));
    EXPECT_EQ(f.Lines[2], std::string(256, 'x'));
}

TEST(FileToLineList, EmptyAndMissingFilesContainNothing)
{
    Work_Dir dir("structure_file_lines_empty");
    Write_File("empty.txt", "");
    for (const char* name : {"empty.txt", "missing.txt"}) {
        File_Lines_Type f;
        f.Num_Lines = 1;
        f.Lines.assign(1, "x");
        Clear_Structure_File_Error();
        File_To_Line_List(name, f);
        EXPECT_TRUE(Structure_File_Error);
        EXPECT_EQ(Structure_File_Message.str(), halvane::text::Pad(std::string("The file ") + name + " contains nothing", 150));
        EXPECT_EQ(f.Num_Lines, 0);
        EXPECT_TRUE(f.Lines.empty());
    }
    Clear_Structure_File_Error();
    EXPECT_FALSE(Structure_File_Error);
    EXPECT_TRUE(Structure_File_Message.blank());
}
