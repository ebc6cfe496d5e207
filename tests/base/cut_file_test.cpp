// A file cut inside its last line: the unit and the whole-file reads say the last line had no
// line end, and a last line of data is refused as cut while a blank, comment or closing line is whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "halvane/base/keywords.h"
#include "halvane/base/units.h"

namespace io = halvane::io;

namespace {

// Each call replaces the named file in the test's own directory and returns its path, so one name
// can serve a whole loop of cases.
std::string Written(const std::string& name, const std::string& text)
{
    const std::string dir = bremtok_test::Temp_Dir() + "/cut_file_test";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name;
    // Binary mode keeps "\r\n" and a lone "\r" as given. The unnamed stream dies at the end of the
    // statement, so the file is flushed and closed before its path is used.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(CutFile, TheReadsSayWhetherTheLastLineHadItsLineEnd)
{
    struct Case {
        std::string text;
        bool unended;
    };
    // A lone "\r" does not count as a line end, and an empty file has no last line that could lack
    // one.
    for (const Case& c : std::vector<Case>{{"a 1\nb 2\n", false}, {"a 1\nb 2", true}, {"a 1\r\nb 2\r\n", false},
                                           {"a 1\nb 2\r", true}, {"", false}}) {
        SCOPED_TRACE(c.text);
        const std::string f = Written("reads.txt", c.text);
        std::vector<std::string> lines;
        // Starts at the opposite of the expected answer, so a read that never sets the flag fails.
        bool unended = !c.unended;
        halvane::strings::Read_All_File_Lines(f, 10, lines, &unended);
        EXPECT_EQ(unended, c.unended);
        ASSERT_EQ(io::Open_Unit(31, f, {io::Open_Status::Old, io::Open_Action::Read}), 0);
        std::string r;
        while (io::Read_Record(31, r) == 0) {}
        // Asked after the reads have run to the end of the file and before the unit is closed.
        EXPECT_EQ(io::Last_Record_Unended(31), c.unended);
        io::Close_Unit(31);
    }
}

TEST(CutFile, OnlyALastLineOfDataWithoutItsLineEndIsCut)
{
    struct Case {
        std::string last;
        bool cut;
    };
    // Closing words match in either case and after blanks, and may carry arguments as in "HKLF 4",
    // but only as whole words: "ENDING 2" is data.
    for (const Case& c : std::vector<Case>{{"O1 2 0.30479 0.30479 0.0 10", true}, {"  91.9", true}, {"END", false},
                                           {"  end", false}, {"HKLF 4", false}, {"! the last comment", false},
                                           {"#END", false}, {"    ", false}, {"ENDING 2", true}}) {
        SCOPED_TRACE(c.last);
        const std::vector<std::string> lines = {"TITL t", c.last};
        EXPECT_EQ(io::Ends_Cut(lines, true, {"END", "HKLF"}), c.cut);
        EXPECT_FALSE(io::Ends_Cut(lines, false, {"END", "HKLF"}));
    }
}

TEST(CutFile, TheRefusalNamesTheFileTheLineAndItsText)
{
    const std::vector<std::string> lines = {"TITL t", "O1 2 0.30479 0.30479 0.0 10   "};
    const std::string cut = "The file r.ins ends inside its line 2, \"O1 2 0.30479 0.30479 0.0 10\", which has no line end: "
                            "the file was cut";
    EXPECT_EQ(io::Cut_File_Refusal("r.ins", lines, true, ""), cut);
    // A refusal that does not name the cut line gives way; one that does stands.
    EXPECT_EQ(io::Cut_File_Refusal("r.ins", lines, true, "Error reading atoms"), cut);
    EXPECT_EQ(io::Cut_File_Refusal("r.ins", lines, true, "Line 12: no atom"), cut);
    EXPECT_EQ(io::Cut_File_Refusal("r.ins", lines, true, " => Line 2 of the SHX file: atom O1 is cut"),
              " => Line 2 of the SHX file: atom O1 is cut");
    // With the last line ended, the given refusal comes back unchanged, even when empty.
    EXPECT_EQ(io::Cut_File_Refusal("r.ins", lines, false, "Error reading atoms"), "Error reading atoms");
    EXPECT_EQ(io::Cut_File_Refusal("r.ins", lines, false, ""), "");
}

}  // namespace
