// Modegen's code and input lines read whole: a code of any length names its own file (once cut
// at 40 characters, a longer one read another file beside it), a last line without a line end
// is read when whole and refused when cut, and refusals name the file and the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/damaged_input.h"
#include "common/process.h"
#include "common/work_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string Nio = "TITLE NiO, Ni 4a\nSPGR F m -3 m\nKVEC 0.5 0.5 0.5 L\nBASIR AXIAL\nATOM Ni Ni 0 0 0\n";

bremtok_test::Process_Result Run_Modegen(const std::string& code)
{
    bremtok_test::Process_Options o;
    o.directory = fs::current_path().string();
    return bremtok_test::Run_Process({BREMTOK_MODEGEN, code}, o);
}

TEST(ModegenNamesAndLines, ACodeBeyondFortyCharactersNamesItsOwnFile)
{
    bremtok_test::Work_Dir dir("modegen_long_code");
    const std::string forty(40, 'a');
    // The file a code cut at 40 characters would read: another structure, which must stay unread.
    bremtok_test::Write_File(forty + ".smb", "SPGR P 1\nKVEC 0 0 0 GM\nATOM X X 0.1 0.2 0.3\n");
    bremtok_test::Write_File(forty + "bbbb.smb", Nio);
    const auto r = Run_Modegen(forty + "bbbb");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string mdg = bremtok_test::Read_File(forty + "bbbb.mdg");
    EXPECT_NE(mdg.find(" => Title:NiO, Ni 4a"), std::string::npos);
    EXPECT_EQ(mdg.find("ATOM X"), std::string::npos);
    EXPECT_TRUE(fs::exists(forty + "bbbb.brk"));
    EXPECT_FALSE(fs::exists(forty + ".mdg"));
}

TEST(ModegenNamesAndLines, AnAbsolutePathIsACode)
{
    bremtok_test::Work_Dir dir("modegen_absolute_code_with_a_long_directory_name");
    fs::create_directories("a_directory_whose_name_alone_passes_forty_characters");
    const fs::path code = fs::absolute("a_directory_whose_name_alone_passes_forty_characters/nio");
    bremtok_test::Write_File(code.string() + ".smb", Nio);
    const auto r = Run_Modegen(code.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(bremtok_test::Read_File(code.string() + ".brk").find("BASR"), std::string::npos);
}

TEST(ModegenNamesAndLines, AWholeLastLineWithoutItsLineEndIsReadWithAWarning)
{
    bremtok_test::Work_Dir dir("modegen_unended");
    bremtok_test::Write_File("nio.smb", Nio.substr(0, Nio.size() - 1));
    const auto r = Run_Modegen("nio");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(" => nio.smb, line 5 has no line end: read as written"), std::string::npos) << r.out;
    EXPECT_NE(bremtok_test::Read_File("nio.mdg").find(" => nio.smb, line 5 has no line end"), std::string::npos);
}

TEST(ModegenNamesAndLines, ALastLineCutInItsValuesIsRefusedAsCut)
{
    bremtok_test::Work_Dir dir("modegen_cut");
    bremtok_test::Write_File("nio.mdg", "good listing\n");
    bremtok_test::Write_File("nio.brk", "good blocks\n");
    bremtok_test::Write_File("nio.smb", Nio.substr(0, Nio.size() - 3));
    const auto r = Run_Modegen("nio");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(" => An ATOM line needs a label, a word and three coordinates within 1000: nio.smb, line 5: \"Ni Ni 0 0\" "
                         "ends before item 5 (z)\n => The file nio.smb ends inside its line 5, \"ATOM Ni Ni 0 0\", which has no line "
                         "end: the file was cut\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(bremtok_test::Read_File("nio.brk"), "good blocks\n");
}

// The refusal of a KVEC line names the file, the line, the item and the word.
TEST(ModegenNamesAndLines, AKvecComponentRefusedByFileLineAndItem)
{
    bremtok_test::Work_Dir dir("modegen_kvec_nan");
    bremtok_test::Write_File("nio.smb", "TITLE NiO\nSPGR F m -3 m\nKVEC 0.5 NaN 0.5 L\nATOM Ni Ni 0 0 0\n");
    const auto r = Run_Modegen("nio");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(" => A KVEC line needs three components within 1000: nio.smb, line 3, item 2 (k_y): \"NaN\" is not a finite number\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
