// Line reading of the control file: values, comments, step back, line numbers and errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "halvane/base/findfmt.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
namespace io = halvane::io;

// Opens unit 1 on a control file holding text; the line counter starts at 0.
void Open_Pcr(const std::string& name, const std::string& text)
{
    const std::string path = std::string(std::getenv("BREMTOK_TEST_TMP")) + "/" + name;
    std::ofstream(path) << text;
    io::Close_Unit(Pcr_Unit);
    ASSERT_EQ(io::Open_Unit(Pcr_Unit, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    New_Job_Model();
    halvane::strings::Reset_FindFMT(0);
}

TEST(PcrLines, ValuesCommentsAndStepBack)
{
    Open_Pcr("lines.pcr", "! comment\n\n   3  1.5D-3 NaCl\n# other\nNPATT 2\n  7\n  8\n");
    int n = 0;
    float x = 0;
    std::string word(4, ' ');
    ASSERT_TRUE(Read_Pcr_Values("if4", {n, x, word}));
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(x, 1.5e-3f);
    EXPECT_EQ(word, "NaCl");
    EXPECT_EQ(Pcr_Line_Number(), 3);
    EXPECT_EQ(Job().Error.Line_Number, 3);

    std::string raw;
    ASSERT_TRUE(Read_Pcr_Raw_Non_Comment(raw, false));  // "# other" is not a comment to a raw read
    EXPECT_EQ(raw.substr(0, 7), "# other");
    ASSERT_TRUE(Read_Pcr_Raw_Line(raw, false));
    EXPECT_EQ(raw.size(), Pcr_Line_Length);
    EXPECT_EQ(raw.substr(0, 7), "NPATT 2");
    Step_Back_Pcr_Line();
    EXPECT_EQ(Pcr_Line_Number(), 4);
    ASSERT_TRUE(Read_Pcr_Raw_Line(raw, false));
    EXPECT_EQ(raw.substr(0, 7), "NPATT 2");

    // Where the reader lets a line end after its required items, the others read as 0; an
    // item left out of a line that holds them all is refused naming it, never taken from the
    // next line.
    int a = -1, b = -1;
    ASSERT_TRUE(Read_Pcr_Values("ii", {a, b}, {.required = 1}));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0);
    EXPECT_FALSE(Pcr_Failed());
    EXPECT_FALSE(Read_Pcr_Values("ii", {a, b}, {.names = "First Second"}));
    EXPECT_EQ(a, 8);
    EXPECT_EQ(Pcr_Line_Number(), 7);
    EXPECT_EQ(Job().Error.Read_Error_Code, Pcr_Reader_Error);
    const std::string file(halvane::io::Unit_File_Name(Pcr_Unit));
    EXPECT_EQ(Job().Error.Error_Lines(1).trimmed(), " " + file + ", line 7: \"8\" ends before item 2 (Second)");
}

TEST(PcrLines, ErrorsNameTheLine)
{
    Open_Pcr("bad.pcr", "title\n! c\n 1.5\n");
    std::string raw;
    ASSERT_TRUE(Read_Pcr_Raw_Line(raw, false));
    int n = 0;
    EXPECT_FALSE(Read_Pcr_Values("i", {n}));
    EXPECT_TRUE(Pcr_Failed());
    const Job_Error& e = Job().Error;
    EXPECT_GT(e.Read_Error_Code, 0);
    ASSERT_GE(e.N_Error_Lines, 1);
    bool names_line = false;
    for (int k = 1; k <= e.N_Error_Lines; ++k)
        names_line |= e.Error_Lines(k).trimmed().find("line:") != std::string_view::npos &&
                      e.Error_Lines(k).trimmed().find(" 3") != std::string_view::npos;
    EXPECT_TRUE(names_line);
}

TEST(PcrLines, EndOfFileAndOwnErrors)
{
    Open_Pcr("short.pcr", "only\n");
    std::string raw;
    ASSERT_TRUE(Read_Pcr_Raw_Line(raw, false));
    int n = 0;
    EXPECT_FALSE(Read_Pcr_Values("i", {n}));
    const Job_Error& e = Job().Error;
    EXPECT_EQ(e.Read_Error_Code, -1);
    ASSERT_EQ(e.N_Error_Lines, 1);
    EXPECT_EQ(e.Error_Lines(1).trimmed(), " => Non FATAL End of file !,  logical unit:    1");
    EXPECT_FALSE(Read_Pcr_Raw_Line(raw, false));

    Set_Pcr_Error({" first", " second"});
    EXPECT_EQ(e.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(e.N_Error_Lines, 2);
    EXPECT_EQ(e.Error_Lines(2).trimmed(), " second");
    EXPECT_EQ(e.Error_Lines(2).value.size(), 512u);  // a long file name runs whole
}

TEST(PcrLines, RemarksAndTextValues)
{
    Open_Pcr("remark.pcr", "! c\n\n  Fe1 FE 0.5 # CONN Fe O\nO1 O 1.5\n");
    std::string label(6, ' '), type(4, ' '), remark;
    float x = 0;
    int n = -1;
    ASSERT_TRUE(Read_Pcr_Values_With_Remark("64fi", remark, {label, type, x, n}, {.required = 3}));
    EXPECT_EQ(label, "Fe1   ");
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(n, 0);  // the remark is no item
    EXPECT_EQ(remark, "# CONN Fe O");
    EXPECT_EQ(Pcr_Line_Number(), 3);
    ASSERT_TRUE(Read_Pcr_Values_With_Remark("64f", remark, {label, type, x}));
    EXPECT_EQ(remark, "");
    EXPECT_EQ(Pcr_Line_Number(), 4);

    // A text that does not read leaves no error and no count behind.
    int a = 0, b = 0;
    EXPECT_FALSE(Read_Text_Values(" 3 x", "ii", {a, b}));
    EXPECT_FALSE(Pcr_Failed());
    EXPECT_EQ(Pcr_Line_Number(), 4);
    EXPECT_TRUE(Read_Text_Values(" 3 4", "ii", {a, b}));
    EXPECT_EQ(b, 4);

    EXPECT_FALSE(Read_Pcr_Values_With_Remark("64f", remark, {label, type, x}));
    const Job_Error& e = Job().Error;
    EXPECT_EQ(e.Read_Error_Code, -1);
    ASSERT_EQ(e.N_Error_Lines, 1);
    EXPECT_EQ(e.Error_Lines(1).trimmed(), " => Non FATAL End of file !,  logical unit:    1");
    EXPECT_EQ(Pcr_Line_Number(), 5);
}

}  // namespace
