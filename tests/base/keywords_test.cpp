// Keyword search in line arrays, and text files counted and read into them.
#include "halvane/base/strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "halvane/base/units.h"
#include "common/capture.h"

using namespace halvane::strings;
using halvane::text::Pad;

namespace {

constexpr std::size_t L = 40;

std::vector<std::string> Lines(std::initializer_list<const char*> texts, std::size_t len = L)
{
    std::vector<std::string> v;
    for (const char* t : texts) v.push_back(Pad(t, len));
    return v;
}

std::string Stored(const std::string& m) { return Pad(m, 150); }

// Writes a text file through the suite's units; each record ends as given (CR LF when asked).
std::string Write_File(const std::string& name, const std::vector<std::string>& records, bool crlf = false)
{
    const std::string path = bremtok_test::Temp_Dir() + "/" + name;
    int u = 0;
    Get_Free_Unit(u);
    EXPECT_EQ(halvane::io::Open_Unit(u, path, {halvane::io::Open_Status::Replace, halvane::io::Open_Action::Write}), 0);
    for (const std::string& r : records) halvane::io::Write_Record(u, crlf ? r + "\r" : r);
    halvane::io::Close_Unit(u);
    return path;
}

}  // namespace

TEST(FindKey, CommentLineSkippedAndNumbersRead)
{
    const auto lines = Lines({"! CELL 1 2 3", "  Cell 5.1 5.2 5.3 90 90 90"});
    int i = 1, n = 0;
    std::array<float, 8> v{};
    std::array<int, 8> iv{};
    std::string rest(30, '?');
    Clear_String_Error();
    Find_Key_Values(lines, i, 2, "cell", v, iv, n, std::nullopt, &rest);
    EXPECT_EQ(i, 2);
    ASSERT_EQ(n, 6);
    const float want[] = {5.1f, 5.2f, 5.3f, 90.0f, 90.0f, 90.0f};
    for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(v[k], want[k]);
    EXPECT_EQ(iv[0], 5);
    EXPECT_EQ(rest, Pad("5.1 5.2 5.3 90 90 90", 30));
    EXPECT_FALSE(String_Error);

    i = 1;
    std::string text(30, '?');
    Find_Key_Text(lines, i, 2, "CELL", text);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(text, Pad("5.1 5.2 5.3 90 90 90", 30));
}

TEST(FindKey, WhereTheKeywordMatches)
{
    struct Case { std::vector<std::string> lines; std::string key; int found; std::string rest; };
    const Case cases[] = {
        {Lines({"XSPGR P 1"}), "spgr", 0, ""},                     // inside a longer word: none
        {Lines({"CELLS 1", "cell 2"}), "cell", 2, "2"},             // whole: CELLS is no CELL
        {Lines({"TITLE an excellent cell 5 5 5", "CELL 4 4 4"}), "cell", 2, "4 4 4"},  // a title is never scanned
        {Lines({"title Fe2O3 at 10K"}), "10k", 0, ""},
        {Lines({"Bond angle 3"}), "bond angle", 1, "3"},           // a keyword of two words: the line's first two
        {Lines({"cell"}, 4), "cell ", 1, ""},                       // blanks around the keyword aside
        {Lines({"cell 5 6", "cell  7"}), "cell  ", 1, "5 6"},
        {Lines({"cellx 5", "cell 6", "cell  7"}), "  cell", 2, "6"},
        {Lines({"cell\t5 6"}), "cell", 1, "5 6"},                   // a tab ends the word too
        {Lines({"   ", "!cell 1", "x", "Wave 1.54  "}), "WAVE", 4, "1.54"},
        {Lines({"abc"}), "abcd", 0, ""},
    };
    for (const Case& c : cases) {
        int i = 1;
        std::string rest(12, '?');
        Find_Key_Text(c.lines, i, 99, c.key, rest);
        EXPECT_EQ(i, c.found == 0 ? 1 : c.found) << c.key;
        EXPECT_EQ(rest, Pad(c.rest, 12)) << c.key;
    }
}

TEST(FindKey, CommentCharacter)
{
    // A keyword after a comment mark is no line's first word, whatever the comment character.
    const auto lines = Lines({"  # scale 1", "%scale 3", "scale 2"});
    struct Case { std::optional<std::string_view> comment; int found; std::string rest; };
    const Case cases[] = {
        {std::nullopt, 3, "2"},
        {"#", 3, "2"},
        {"#!", 3, "2"},
        {"%", 3, "2"},
        {"", 3, "2"},
    };
    for (const Case& c : cases) {
        int i = 1;
        std::string rest(6, ' ');
        Find_Key_Text(lines, i, 3, "scale", rest, c.comment);
        EXPECT_EQ(i, c.found);
        EXPECT_EQ(rest, Pad(c.rest, 6));
    }
    // The comment character passes over a line that begins with it, whatever its first word.
    const auto marked = Lines({"!#scale 1", "#scale 4"});
    for (const auto& [comment, found] : {std::pair<std::optional<std::string_view>, int>{std::nullopt, 2}, {"#", 1}}) {
        int i = 1;
        std::string rest(6, ' ');
        Find_Key_Text(marked, i, 2, "#scale", rest, comment);
        EXPECT_EQ(i, found);
        EXPECT_EQ(rest, Pad(found == 2 ? "4" : "", 6));
    }
}

TEST(FindKey, RangeOfTheSearch)
{
    const auto lines = Lines({"a 1", "b 2", "a 3"});
    struct Case { int i, n; int i_after; std::string rest; };
    const Case cases[] = {
        {1, 3, 1, "1"},
        {2, 3, 3, "3"},    // the search starts at i
        {2, 2, 2, ""},     // and ends at n
        {4, 9, 4, ""},     // i beyond the array
        {3, 2, 3, ""},     // i beyond n
        {1, 99, 1, "1"},   // n beyond the array: the array's end
    };
    for (const Case& c : cases) {
        int i = c.i;
        std::string rest(4, '?');
        Clear_String_Error();
        Find_Key_Text(lines, i, c.n, "a", rest);
        EXPECT_EQ(i, c.i_after) << c.i << ' ' << c.n;
        EXPECT_EQ(rest, Pad(c.rest, 4)) << c.i << ' ' << c.n;
        EXPECT_FALSE(String_Error);
    }
    int i = 0;
    std::string rest(4, '?');
    Find_Key_Text(lines, i, 3, "a", rest);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(rest, "    ");
    EXPECT_EQ(String_Error_Message.trimmed(), "Start line below 1 in Find_Key_Text");
}

TEST(FindKey, ValuesFailureKeepsTheLineIndex)
{
    const auto lines = Lines({"Cell 1 2 X 4"});
    int i = 1, n = -1;
    std::array<float, 4> v{9, 9, 9, 9};
    std::array<int, 4> iv{9, 9, 9, 9};
    std::string rest(12, '?');
    Find_Key_Values(lines, i, 1, "cell", v, iv, n, std::nullopt, &rest);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(v, (std::array<float, 4>{1, 2, 0, 0}));
    EXPECT_TRUE(String_Error);
    EXPECT_EQ(String_Error_Message.str(), Stored("The variable cannot be computed as a number in GETNUM "));
    EXPECT_EQ(rest, Pad("1 2 x 4", 12));   // lower case

    // Not found: counts and arrays zeroed, the optional rest untouched, the pair as it was.
    std::string untouched(5, '?');
    Find_Key_Values(lines, i, 1, "spgr", v, iv, n, std::nullopt, &untouched);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(v, (std::array<float, 4>{}));
    EXPECT_EQ(untouched, "?????");
    EXPECT_TRUE(String_Error);

    // Too many numbers for the arrays.
    const auto many = Lines({"  x  0   ", "list 1 2 3 4 5 6"});
    i = 1;
    Find_Key_Values(many, i, 2, "list", v, iv, n);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(String_Error_Message.trimmed(), "Dimension of array exceeded in GETNUM");
}

TEST(FindKey, TextValues)
{
    const auto lines = Lines({"Wave 1.5406 1.5444 0.5", "Title Fe3O4 room T", "Scale  "});
    std::vector<float> v(3, 9.0f);
    std::vector<int> iv(3, 9);
    int n = -1;
    std::string rest(20, '?');

    int i = 1;
    Find_Key_Text_Values(lines, i, 3, "wave", rest, v, iv, &n);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(n, 3);
    EXPECT_FLOAT_EQ(v[1], 1.5444f);
    EXPECT_EQ(rest, Pad("1.5406 1.5444 0.5", 20));
    EXPECT_FALSE(String_Error);

    // A failing GETNUM still moves i; the rest keeps its case.
    i = 1;
    Find_Key_Text_Values(lines, i, 3, "title", rest, v, iv, &n);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(rest, Pad("Fe3O4 room T", 20));
    EXPECT_TRUE(String_Error);
    EXPECT_EQ(v, (std::vector<float>(3, 0.0f)));

    // A blank rest reads nothing and leaves the pair alone.
    Clear_String_Error();
    i = 1;
    Find_Key_Text_Values(lines, i, 3, "scale", rest, v, iv, &n);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(rest, std::string(20, ' '));
    EXPECT_FALSE(String_Error);

    // Without the number arguments only the text is given; the arrays are left alone.
    std::vector<float> keep(3, 4.0f);
    n = -1;
    i = 1;
    Find_Key_Text_Values(lines, i, 3, "wave", rest, keep, std::nullopt, &n);
    EXPECT_EQ(keep, (std::vector<float>(3, 4.0f)));
    EXPECT_EQ(n, -1);
    EXPECT_EQ(rest, Pad("1.5406 1.5444 0.5", 20));

    // Not found: blank rest, zeroed numbers, i unchanged.
    i = 2;
    Find_Key_Text_Values(lines, i, 3, "wave", rest, v, iv, &n);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(rest, std::string(20, ' '));
}

TEST(FindKey, ValuesWithSigma)
{
    const auto lines = Lines({"Occ", "occ 0.512(3) 1 # free", "Occ 2(", "Biso 0.5(1) 0.6(2) 0.7(3)"});
    std::array<float, 2> v{}, s{};
    int n = -1;

    int i = 2;
    Find_Key_Values_Sigma(lines, i, 4, "OCC", v, s, n);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(n, 2);
    EXPECT_FLOAT_EQ(v[0], 0.512f);
    EXPECT_FLOAT_EQ(s[0], 0.003f);
    EXPECT_FLOAT_EQ(v[1], 1.0f);
    EXPECT_FALSE(String_Error);

    struct Case { int i; std::string key; int n; std::string error; };
    const Case fails[] = {
        {1, "occ", 0, "Blank line"},
        {3, "occ", 0, "Wrong format using Standard values"},
        {1, "biso", 2, "Dimension of array exceeded in Get_Values_With_Sigma"},
    };
    for (const Case& c : fails) {
        i = c.i;
        Find_Key_Values_Sigma(lines, i, 4, c.key, v, s, n);
        EXPECT_EQ(i, c.i) << c.key;
        EXPECT_EQ(n, c.n) << c.key;
        EXPECT_EQ(String_Error_Message.str(), Stored(c.error)) << c.key;
    }
}

TEST(FindKey, SuccessiveSearchesWalkTheArray)
{
    const auto lines = Lines({"atom Fe 0 0 0", "! atom O", "ATOM O 0.25 0.25 0.25", "end"});
    std::vector<std::string> found;
    int i = 1;
    for (;;) {
        const int before = i;
        std::string rest(20, ' ');
        Find_Key_Text(lines, i, 4, "atom", rest, "#");
        if (rest == std::string(20, ' ') && i == before) break;
        found.push_back(std::string(halvane::text::Trimmed(rest)));
        i = i + 1;
    }
    EXPECT_EQ(found, (std::vector<std::string>{"Fe 0 0 0", "O 0.25 0.25 0.25"}));
}

TEST(FileLines, Count)
{
    const std::string path = Write_File("count.txt", {"first line", "second", "  third ", "  End of data", "after"}, true);
    const std::string longline(300, 'x');
    const std::string path2 = Write_File("count_long.txt", {longline, "end"});
    const std::string empty = Write_File("count_empty.txt", {});
    const std::string x256(256, 'x'), x257(257, 'x');
    struct Case { std::string file; std::optional<std::string_view> start; int count; };
    const Case cases[] = {
        {path, "end", 3},
        {path, "END   ", 3},
        {path, std::nullopt, 5},
        {path, "   ", 0},            // a blank start matches every line
        {path, "second", 1},
        {path, "  third", 5},        // the start text is not left-adjusted
        {path, "nothing", 5},
        {path2, x257, 2},   // longer than a 256-character line: never matches
        {path2, x256, 0},
        {empty, std::nullopt, 0},
        {empty, "  ", 0},
        {bremtok_test::Temp_Dir() + "/no_such_file.txt", std::nullopt, 0},
    };
    int before = 0, after = 0;
    Get_Free_Unit(before);
    for (const Case& c : cases) {
        int n = -1;
        Clear_String_Error();
        Count_File_Lines(c.file + "   ", n, c.start);
        EXPECT_EQ(n, c.count) << c.file << " / " << c.start.value_or("(none)");
        EXPECT_FALSE(String_Error);
    }
    Get_Free_Unit(after);
    EXPECT_EQ(after, before);   // every file closed again
}

TEST(FileLines, ReadAndSearch)
{
    const std::string path = Write_File("read.txt", {"! sample file", "  Cell 5.1 5.2 5.3 90 90 90", "Spgr P 1 21/c 1"}, true);
    int n = 0;
    Count_File_Lines(path, n);
    ASSERT_EQ(n, 3);
    std::vector<std::string> lines(n, std::string(20, '?'));
    Read_File_Lines(path, n, lines);
    EXPECT_FALSE(String_Error);
    EXPECT_EQ(lines, (std::vector<std::string>{Pad("! sample file", 20), "  Cell 5.1 5.2 5.3 9", Pad("Spgr P 1 21/c 1", 20)}));

    int i = 1;
    std::string rest(20, ' ');
    Find_Key_Text(lines, i, n, "spgr", rest);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(rest, Pad("P 1 21/c 1", 20));
}

TEST(FileLines, ReadFailures)
{
    const std::string missing = bremtok_test::Temp_Dir() + "/missing.txt";
    std::vector<std::string> lines(3, std::string(8, '?'));
    Read_File_Lines(missing + "  ", 3, lines);
    EXPECT_TRUE(String_Error);
    EXPECT_EQ(String_Error_Message.str(), Stored("The file " + missing + " does not exist "));
    EXPECT_EQ(lines[0], "????????");

    const std::string path = Write_File("two.txt", {"one", "two"});
    Read_File_Lines(path, 3, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"one     ", "two     ", "????????"}));
    EXPECT_EQ(String_Error_Message.str(), Stored("The file " + path + " holds fewer lines than asked for "));

    std::vector<std::string> one(1, std::string(8, '?'));
    Read_File_Lines(path, 2, one);
    EXPECT_EQ(one[0], "one     ");
    EXPECT_EQ(String_Error_Message.str(), Stored("Dimension of lines array exceeded in Read_File_Lines"));

    Read_File_Lines(path, 0, one);
    EXPECT_FALSE(String_Error);

    // A file that fails on read gives no line, and the pair says why; so does a count of its lines.
    const std::string failing = bremtok_test::Temp_Dir() + "/failing.txt";
    std::filesystem::remove(failing);
    std::filesystem::create_symlink("/proc/self/mem", failing);
    std::vector<std::string> all{"old"};
    Clear_String_Error();
    Read_All_File_Lines(failing, 8, all);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(String_Error_Message.str(), Stored("The file " + failing + " cannot be read (Input/output error)"));
    int count = 7;
    Clear_String_Error();
    Count_File_Lines(failing, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(String_Error);
}

TEST(FileLines, EveryLineOfTheFileAsItsRecords)
{
    // Line ends LF and CR LF mixed, an empty line, a second CR kept, a NUL byte, a last line
    // without its end; the caller's strings take the lines.
    const std::string path = bremtok_test::Temp_Dir() + "/bytes.txt";
    {
        std::ofstream f(path, std::ios::binary);
        f << "first\r\n\nthird is long\ncr\r\r\nnul" << '\0' << "x\nlast\r";
    }
    std::vector<std::string> lines{"old", "old"};
    Clear_String_Error();
    Read_All_File_Lines(path, 8, lines);
    EXPECT_FALSE(String_Error);
    EXPECT_EQ(lines, (std::vector<std::string>{"first   ", "        ", "third is", "cr\r     ", std::string("nul\0x   ", 8),
                                               "last    "}));
    Read_All_File_Lines_Whole(path, 8, lines);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "third is long");

    { std::ofstream empty(path, std::ios::binary | std::ios::trunc); }
    Read_All_File_Lines(path, 8, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(String_Error);

    // A missing file and a folder give no line and no word; a named pipe, which is no regular
    // file, gives none and cannot be opened.
    lines = {"old"};
    Read_All_File_Lines(bremtok_test::Temp_Dir() + "/none.txt", 8, lines);
    EXPECT_TRUE(lines.empty());
    lines = {"old"};
    Read_All_File_Lines(bremtok_test::Temp_Dir(), 8, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(String_Error);
    const std::string pipe = bremtok_test::Temp_Dir() + "/pipe.txt";
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    lines = {"old"};
    Read_All_File_Lines(pipe, 8, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(String_Error_Message.str(), Stored("The file " + pipe + " cannot be opened "));
    std::filesystem::remove(pipe);
}
