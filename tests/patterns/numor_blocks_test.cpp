// Numor records and the block layout of numor files: counting, locating and unpacking blocks.
#include <gtest/gtest.h>

#include "halvane/patterns/numor_blocks.h"
#include "halvane/patterns/numor_records.h"
#include "patterns/numor_test_files.h"

namespace {

namespace pt = halvane::patterns;
using namespace bremtok_test;

// Splits a text into lines padded to 80 columns, so that fixed-column fields can be cut from short
// lines too. A line feed at the end adds no empty line: "lead\n" gives end 4 and start 5, the size
// of the text, and the loop stops after one line.
std::vector<std::string> Lines80(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then becomes size + 1
        // and the loop ends.
        if (end == std::string::npos) end = text.size();
        lines.push_back(halvane::text::Pad(text.substr(start, end - start), 80));
        start = end + 1;
    }
    return lines;
}

// Only the padding at the end is taken off: the expected texts below keep their leading blank,
// which is part of the message.
std::string Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

TEST(NumorRecords, InitialisersAllocateOnlyWithFrames)
{
    pt::Powder_Numor_Type n;
    // Without a number of frames the sizes are recorded but no array is allocated, so a caller has
    // to check allocated() before using Counts.
    pt::Init_Powder_Numor(n, 4, 640, std::nullopt);
    EXPECT_EQ(n.N_Pixels, 640);
    EXPECT_EQ(n.N_Angles, 4);
    EXPECT_FALSE(n.Counts.allocated());
    EXPECT_FALSE(n.Frame_Values.allocated());

    // The arguments are angles, pixels and frames: Counts becomes 25 by 10 and Frame_Values 3 by
    // 10, with extents numbered from 1.
    pt::Init_Powder_Numor(n, 3, 25, 10);
    ASSERT_TRUE(n.Counts.allocated());
    EXPECT_EQ(n.Counts.extent(1), 25);
    EXPECT_EQ(n.Counts.extent(2), 10);
    EXPECT_EQ(n.Frame_Values.extent(1), 3);
    EXPECT_EQ(n.Frame_Values.extent(2), 10);
    for (float c : n.Counts) EXPECT_EQ(c, 0.0f);

    // The texts are filled first so that the blanks checked below must come from the initialiser
    // and not from a new record.
    n.Title = "x";
    n.Header = "y";
    n.Scan_Type = "2theta";
    // Called on a record already in use, the initialiser also releases the arrays of the call
    // before.
    pt::Init_Powder_Numor(n);
    EXPECT_FALSE(n.Counts.allocated());
    EXPECT_TRUE(n.Title.blank() && n.Header.blank() && n.Scan_Type.blank() && n.Instrument.blank());
}

TEST(NumorRecords, AllocatorsGiveDefaultRecords)
{
    std::vector<pt::Powder_Numor_Type> v(2);
    // The vector starts with two records, so asking for none must empty it, not leave it as it
    // was.
    pt::Allocate_Powder_Numors(0, 0, 0, 0, v);
    EXPECT_TRUE(v.empty());
    pt::Allocate_Powder_Numors(3, 0, 0, 0, v);
    ASSERT_EQ(v.size(), 3u);
    for (const auto& n : v) EXPECT_TRUE(n.N_Pixels == 0 && n.N_Frames == 0 && !n.Counts.allocated());
    std::vector<pt::SXTAL_Numor_Type> s;
    pt::Allocate_SXTAL_Numors(2, 16, 4, 3, s);
    ASSERT_EQ(s.size(), 2u);
    // The checks use the last record, which shows that the allocation reaches beyond the first
    // one.
    EXPECT_EQ(s[1].Counts.extent(1), 16);
    EXPECT_EQ(s[1].Frame_Values.extent(1), 4);
    EXPECT_EQ(pt::Numor_Name(12345), "012345");
}

TEST(NumorBlocks, CountingAndLocating)
{
    // No marker at all: no counts, no table.
    auto plain = Lines80("rrrrrrrrrr\nplain\n");
    pt::Count_Numor_Blocks(plain, static_cast<int>(plain.size()));
    // The ten letters are in lower case, so the line is ordinary text; a marker needs capitals.
    EXPECT_EQ(pt::Block_Counts, (std::array<int, 7>{}));
    // Locating follows counting because the table is built from the counts; with all seven at zero
    // none is allocated.
    pt::Locate_Numor_Blocks(plain, static_cast<int>(plain.size()));
    EXPECT_FALSE(pt::Block_Lines.allocated());

    // Two R blocks with an F block between, a marker followed by other text.
    auto lines = Lines80("lead\n" + R_Block(5) + F_Block({1.0}) + "RRRRRRRRRRanything\n" + Counts_Line({6, 0}));
    pt::Count_Numor_Blocks(lines, static_cast<int>(lines.size()));
    // Slot 0 counts the R blocks and slot 3 the F blocks. The marker with "anything" behind it
    // still counts, so R comes to 2.
    EXPECT_EQ(pt::Block_Counts, (std::array<int, 7>{2, 0, 0, 1, 0, 0, 0}));
    pt::Locate_Numor_Blocks(lines, static_cast<int>(lines.size()));
    EXPECT_EQ(pt::Block_First_Line(pt::Block_R, 1), 2);
    EXPECT_EQ(pt::Block_Last_Line(pt::Block_R, 1), 4);
    EXPECT_EQ(pt::Block_First_Line(pt::Block_F, 1), 5);
    EXPECT_EQ(pt::Block_Last_Line(pt::Block_F, 1), 8);
    EXPECT_EQ(pt::Block_First_Line(pt::Block_R, 2), 9);
    EXPECT_EQ(pt::Block_Last_Line(pt::Block_R, 2), 10);
    EXPECT_EQ(pt::Block_First_Line(pt::Block_R, 3), 0);
    EXPECT_EQ(pt::Block_First_Line(pt::Block_I, 1), 0);
}

TEST(NumorBlocks, ValueBlocksFillTheirRemainders)
{
    // One block to build and read back: its marker letter, the number of values and the data lines
    // these should fill.
    struct Case {
        char letter;
        int n;
        int data_lines;
    };
    for (const Case c : {Case{'F', 12, 3}, Case{'I', 10, 1}, Case{'J', 17, 3}}) {
        SCOPED_TRACE(c.letter);
        const std::string block = c.letter == 'F' ? F_Block(Ramp(c.n, 1.5, 0.25)) : Int_Block(c.letter, Int_Ramp(c.n, -3, 7));
        auto lines = Lines80(block);
        // The 2 stands for the marker and the counts line; an F block has one text line more, so
        // 12 reals give 2 + 1 + 3 = 6 lines.
        EXPECT_EQ(static_cast<int>(lines.size()), 2 + (c.letter == 'F' ? 1 : 0) + c.data_lines);
        const int last = static_cast<int>(lines.size());
        if (c.letter == 'F') {
            pt::Read_F_Type_Block(lines, 1, last);
            // Fatal, since the loop below indexes as many values as the block should hold.
            ASSERT_EQ(pt::N_Block_Reals, c.n);
            for (int i = 0; i < c.n; ++i) EXPECT_FLOAT_EQ(pt::Block_Reals[static_cast<std::size_t>(i)], 1.5f + 0.25f * i);
            EXPECT_EQ(pt::N_Block_Text, 1);
        } else {
            c.letter == 'I' ? pt::Read_I_Type_Block(lines, 1, last) : pt::Read_J_Type_Block(lines, 1, last);
            ASSERT_EQ(pt::N_Block_Ints, c.n);
            for (int i = 0; i < c.n; ++i) EXPECT_EQ(pt::Block_Ints[static_cast<std::size_t>(i)], -3 + 7 * i);
        }
        EXPECT_FALSE(pt::Numor_Error) << Message();
    }
}

TEST(NumorBlocks, FixedColumnFields)
{
    pt::Numor_Text().name = "n.num";  // the file the refusals name
    // Implied decimals and touching fields; counts line with blanks.
    auto lines = Lines80(Marker('F') + "       6       0\n" + "       123456789-1.000000000E+01           123.5" +
                         "             0.0             2.5\n" + "               7\n");
    pt::Read_F_Type_Block(lines, 1, static_cast<int>(lines.size()));
    ASSERT_FALSE(pt::Numor_Error) << Message();
    ASSERT_EQ(pt::N_Block_Reals, 6);
    // A field without a decimal point has its last eight digits taken as decimals: 123456789 is
    // read as 1.23456789. It fills its 16 columns to the edge, so the next number follows with no
    // blank and only the column position parts them.
    EXPECT_FLOAT_EQ(pt::Block_Reals[0], 1.23456789f);
    EXPECT_FLOAT_EQ(pt::Block_Reals[1], -10.0f);
    EXPECT_FLOAT_EQ(pt::Block_Reals[2], 123.5f);
    EXPECT_FLOAT_EQ(pt::Block_Reals[3], 0.0f);
    EXPECT_FLOAT_EQ(pt::Block_Reals[4], 2.5f);
    // The sixth value stands on a second data line, as five fields of 16 columns fill the 80. The
    // same rule turns a lone 7 into 7e-8.
    EXPECT_FLOAT_EQ(pt::Block_Reals[5], 7e-8f);
    // A blank field is a value left out: refused, never read as 0.
    lines = Lines80(Marker('F') + "       2       0\n" + "           123.5                \n");
    pt::Read_F_Type_Block(lines, 1, static_cast<int>(lines.size()));
    // Nothing follows the blank second field, so the line is said to end before item 2. In the
    // next case a third value stands behind the gap, and the message names the blank columns
    // instead.
    EXPECT_EQ(Message(), " Unreadable numbers at line 3 of the numor\n => n.num, line 3: \"123.5\" ends before item 2");
    lines = Lines80(Marker('F') + "       3       0\n" + "           123.5                             2.5\n");
    pt::Read_F_Type_Block(lines, 1, static_cast<int>(lines.size()));
    EXPECT_EQ(Message(), " Unreadable numbers at line 3 of the numor\n => n.num, line 3, item 2: its columns 17-32 are blank");
    // Blanks inside a field make two words of one value: refused, never read as 123.5.
    lines = Lines80(Marker('F') + "       2       0\n" + "  1 2 3.5                    2.5\n");
    pt::Read_F_Type_Block(lines, 1, static_cast<int>(lines.size()));
    EXPECT_EQ(Message(), " Unreadable numbers at line 3 of the numor\n => n.num, line 3, item 1: \"1 2 3.5\" holds two values in the "
                         "columns 1-16 of one (the columns do not fit)");

    // Counts line of the block's six values, the fifth 0: a block without text lines.
    auto counts = Lines80(Marker('S') + "       5       0       0       0       0       0\n");
    // Starting from -1 shows that the reader really writes its results: left untouched, the last
    // four would add up to -4 and not 0.
    int a = -1, b = -1, c = -1, d = -1, e = -1;
    pt::Read_S_Type_Block(counts, 1, 2, a, b, c, d, e);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b + c + d + e, 0);
}

TEST(NumorBlocks, MoreOrFewerDataLinesThanCounted)
{
    pt::Numor_Text().name = "n.num";  // the file the refusals name
    // Three values counted, two full lines given: nothing stored past the three.
    auto more = Lines80(Marker('I') + Counts_Line({3, 0}) + Counts_Line(Int_Ramp(10)) + Counts_Line(Int_Ramp(10, 50)));
    pt::Read_I_Type_Block(more, 1, static_cast<int>(more.size()));
    // The vector is sized by the counts line, not by the 20 values present, so the surplus is
    // dropped without an error.
    ASSERT_EQ(pt::Block_Ints.size(), 3u);
    EXPECT_EQ(pt::Block_Ints, (std::vector<int>{1, 2, 3}));
    // Twelve counted, one line: the block ends before its count, which is an error, not zeros.
    auto fewer = Lines80(Marker('I') + Counts_Line({12, 0}) + Counts_Line(Int_Ramp(10)));
    pt::Read_I_Type_Block(fewer, 1, static_cast<int>(fewer.size()));
    EXPECT_TRUE(pt::Numor_Error);
    EXPECT_EQ(Message(), " The numor ends within a block of 12 values: 10 of them are in the file\n => n.num, line 4: the block "
                         "ends before this line, before its value 11");
    // A data line cut before its last field: the fields it lacks are no zeros.
    auto cut = Lines80(Marker('I') + Counts_Line({10, 0}) + Counts_Line(Int_Ramp(10)).substr(0, 37) + "\n");
    // Integer fields are 8 columns wide: 37 columns hold four whole fields and five blanks of the
    // fifth, so item 5 is the first one missing.
    pt::Read_I_Type_Block(cut, 1, static_cast<int>(cut.size()));
    EXPECT_TRUE(pt::Numor_Error);
    EXPECT_EQ(Message(), " Unreadable numbers at line 3 of the numor\n => n.num, line 3: \"1       2       3       4\" ends before "
                         "item 5");
}

TEST(NumorBlocks, TextBlocksAndTheirFailures)
{
    pt::Numor_Text().name = "n.num";  // the file the refusals name
    const std::string chars(80, 'x');
    auto a = Lines80(A_Block(chars));
    int nchars = 0;
    std::string text(80, ' ');
    pt::Read_A_Type_Block(a, 1, static_cast<int>(a.size()), nchars, text);
    EXPECT_EQ(nchars, 80);
    EXPECT_EQ(text, chars);

    // Two character lines joined with line feeds into a longer text.
    auto two = Lines80(A_Block(std::string(80, 'a') + "bb"));
    std::string long_text(200, ' ');
    // The 82 characters make a full line of 80 and a second one, "bb", padded to 80.
    pt::Read_A_Type_Block(two, 1, static_cast<int>(two.size()), nchars, long_text);
    EXPECT_EQ(long_text.substr(0, 84), std::string(80, 'a') + "\nbb" + std::string(1, ' '));
    EXPECT_EQ(long_text[161], '\n');

    // A faulty block and the whole message expected for it; the first letter of the block also
    // selects the reader in the switch below.
    struct Case {
        std::string block;
        std::string message;
    };
    // The F case has to stay last: the check after the loop expects the one value counted by that
    // block. The R message begins with two blanks and the others with one, and the comparison is
    // exact.
    const std::vector<Case> cases = {
        {Marker('R') + Counts_Line({5, 3, 0}) + "one\n",
         "  Impossible to read a line for this block!\n => n.num, line 2: the counts line gives 3 text lines, the block holds 1"},
        {Marker('A') + Counts_Line({5, 2}) + "one\n",
         " Impossible to read a line for this block!\n => n.num, line 2: the counts line gives 2 text lines, the block holds 1"},
        {Marker('S') + Counts_Line({0, 0, 0, 0, 4, 0}),
         " Impossible to read a line for this block!\n => n.num, line 2: the counts line gives 4 text lines, the block holds 0"},
        {Marker('I') + Counts_Line({1}), " A bad Block F-Type has been found"},
        {Marker('F') + Counts_Line({1, 0}) + "  abc\n", " Unreadable numbers at line 3 of the numor\n => n.num, line 3, item 1: \"abc\" is not a number"},
    };
    for (const auto& c : cases) {
        auto lines = Lines80(c.block);
        const int last = static_cast<int>(lines.size());
        int x = 0, y = 0;
        std::string t(80, ' ');
        switch (c.block[0]) {
        case 'R': pt::Read_R_Type_Block(lines, 1, last, x, y); break;
        case 'A': pt::Read_A_Type_Block(lines, 1, last, x, t); break;
        // x and y are passed more than once because only the error matters here; their values are
        // not looked at.
        case 'S': pt::Read_S_Type_Block(lines, 1, last, x, y, x, y, x); break;
        default: pt::Read_F_Type_Block(lines, 1, last);
        }
        EXPECT_TRUE(pt::Numor_Error) << c.message;
        EXPECT_EQ(Message(), c.message);
    }
    // A failed marker check leaves the F state empty.
    EXPECT_EQ(pt::N_Block_Reals, 1);  // the unreadable block had counted its one value
    auto bad = Lines80(Marker('I') + Counts_Line({1}));
    // The block before left a count of 1, so the zeros below show that the reader clears the
    // shared F state even when it then rejects the marker.
    pt::Read_F_Type_Block(bad, 1, 2);
    EXPECT_EQ(pt::N_Block_Reals, 0);
    EXPECT_TRUE(pt::Block_Reals.empty());
}

TEST(NumorBlocks, VBlockTextAndMissingBlocks)
{
    auto v = Lines80(Marker('V') + "counts\nfirst\nsecond\n");
    // A V block gives no number of text lines: the line after the marker is skipped, though it is
    // no number here, and the rest up to the last line is text, 4 - 2 = 2 lines.
    pt::Read_V_Type_Block(v, 1, 4);
    ASSERT_EQ(pt::N_Block_Text, 2);
    EXPECT_EQ(halvane::text::Trimmed(pt::Block_Text[0]), "first");
    // A block the table does not hold: empty state and the message, never a read past the table.
    pt::Count_Numor_Blocks(v, 4);
    pt::Locate_Numor_Blocks(v, 4);
    // The text holds a single V block, so asking for the second F block must return false as well
    // as set the message.
    EXPECT_FALSE(pt::Read_Numor_Block(v, pt::Block_F, 2));
    EXPECT_EQ(Message(), " Block F2 not found in the numor");
    EXPECT_EQ(pt::Block_First_Line(pt::Block_V, 9), 0);
}

}  // namespace
