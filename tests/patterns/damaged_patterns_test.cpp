// Pattern files damaged from one good fixture each: every value of every data line given NaN,
// Inf, +-1e308, 2147483648, a word or nothing, and the file cut in the middle of each data line.
// Each is refused with the line, the point and the value as written; the good file reads whole.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/patterns/pattern_readers.h"
#include "halvane/patterns/powder_numors.h"
#include "patterns/numor_test_files.h"
#include "patterns/pattern_test_files.h"

namespace {

namespace pt = halvane::patterns;
namespace io = halvane::io;
using bremtok_test::Read_Text;
using bremtok_test::Work_Dir;

constexpr auto Message = bremtok_test::Pattern_Message;

const std::vector<std::string> Damage = {"NaN", "Inf", "1e308", "-1e308", "2147483648", "x"};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The file cut in the middle of each of its lines: the copies, line by line (0-based).
std::vector<std::string> Cut_In_Each_Line(const std::string& good)
{
    std::vector<std::string> cuts;
    std::size_t start = 0;
    for (const std::string& line : Lines(good)) {
        cuts.push_back(good.substr(0, start + line.size() / 2));
        start += line.size() + 1;
    }
    return cuts;
}

// The words joined by one blank, word k given value (left out when empty).
std::string With_Word(std::vector<std::string> words, std::size_t k, const std::string& value)
{
    words.at(k) = value;
    std::string out;
    for (const std::string& w : words)
        if (!w.empty()) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Columns first..first+width-1 of line replaced by value, right-justified, or by the value
// itself when it is wider (the line grows).
std::string Replaced(const std::string& line, std::size_t first, std::size_t width, const std::string& value)
{
    const std::string field = value.size() < width ? std::string(width - value.size(), ' ') + value : value;
    return line.substr(0, first) + field + (first + width < line.size() ? line.substr(first + width) : "");
}

// The 25 counts 1000 + 37 i of the fixed-column fixtures, ten a line after head, each point's
// columns written by field.
std::string Ten_A_Line(std::string head, const std::function<std::string(int)>& field)
{
    for (int line = 0; line < 3; ++line) {
        for (int k = 0; k < (line < 2 ? 10 : 5); ++k) head += field(1000 + 37 * (10 * line + k));
        head += "\n";
    }
    return head;
}

// The fixture read whole: its 25 points, the last its count.
pt::Diffraction_Pattern_Type Expect_Read_Whole(const std::string& text, const char* mode)
{
    const auto p = Read_Text("good.dat", text, mode);
    EXPECT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Num_Points, 25);
    if (p.Num_Points == 25) {
        EXPECT_EQ(p.Y[24], 1000.0f + 37.0f * 24.0f);
    }
    return p;
}

// A (counter, count) pair of 8 columns: counter 1, the count in six.
std::string Counter_Pair(int count)
{
    const std::string c = std::to_string(count);
    return " 1" + std::string(6 - c.size(), ' ') + c;
}

// A GSAS bank at constant wavelength: 25 points, ten (counter, count) pairs of 8 columns a line.
std::string Gsas_Bank() { return Ten_A_Line("Damage table bank\nBANK 1 25 3 CONST 1000 5 0 0 STD\n", Counter_Pair); }

TEST(DamagedGsasBank, TheGoodBankReadsWhole)
{
    Work_Dir dir("damaged_gsas_good");
    EXPECT_FLOAT_EQ(Expect_Read_Whole(Gsas_Bank(), "GSAS").X[24], 10.0f + 24 * 0.05f);
}

// Every point of the data lines from first_data on, lines_after lines of text after them
// (points_a_line a line, width columns each, the value in value_width columns from value_from; records_a_point
// lines, as counts and deviations, give ten points) damaged, left out or blank: refused with its
// line, its point and the value as written.
void Expect_Damaged_Points_Refused(const std::string& text, const char* mode, std::size_t first_data, std::size_t width,
                                   std::size_t value_from, std::size_t value_width, std::size_t lines_after = 0,
                                   std::size_t records_a_point = 1, std::size_t points_a_line = 10,
                                   const std::vector<std::string>& damage = Damage)
{
    const auto good = Lines(text);
    for (std::size_t l = first_data; l + lines_after < good.size(); ++l) {
        for (std::size_t k = 0; k * width < good[l].size(); ++k) {
            for (const std::string& value : damage) {
                auto lines = good;
                lines[l] = Replaced(good[l], width * k + value_from, value_width, value);
                SCOPED_TRACE(lines[l]);
                Read_Text("damaged.dat", Joined(lines), mode);
                ASSERT_TRUE(pt::Patterns_Error);
                const std::string m = Message();
                EXPECT_NE(m.find("line " + std::to_string(l + 1)), std::string::npos) << m;
                // A value that does not close its point's columns stands before the rest of them.
                if (value.size() <= value_width && value_from + value_width == width) {
                    EXPECT_NE(m.find(value + "\" is not a finite number!"), std::string::npos) << m;
                } else if (value.size() <= value_width) {
                    EXPECT_NE(m.find(": \"" + value + " "), std::string::npos) << m;
                    EXPECT_NE(m.find("\" is not a finite number!"), std::string::npos) << m;
                }
            }
            // A value left out: the line one value short.
            auto lines = good;
            lines[l] = good[l].substr(0, width * k) + good[l].substr(width * k + width);
            Read_Text("short.dat", Joined(lines), mode);
            ASSERT_TRUE(pt::Patterns_Error) << lines[l];
            EXPECT_NE(Message().find("line " + std::to_string(l + 1)), std::string::npos) << Message();
            // Its columns blank.
            lines[l] = Replaced(good[l], width * k, width, "");
            Read_Text("blank.dat", Joined(lines), mode);
            ASSERT_TRUE(pt::Patterns_Error) << lines[l];
            EXPECT_EQ(Message(), " Error in Intensity file, line " + std::to_string(l + 1) + ", point " +
                                     std::to_string(points_a_line * ((l - first_data) / records_a_point) + k + 1) +
                                     ": the line ends before its value!");
        }
    }
}

TEST(DamagedGsasBank, EachCountDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_gsas_counts");
    Expect_Damaged_Points_Refused(Gsas_Bank(), "GSAS", 2, 8, 2, 6);
}

TEST(DamagedGsasBank, EachNumberOfTheBankRecordDamagedIsRefusedWithItsValue)
{
    Work_Dir dir("damaged_gsas_bank_record");
    auto lines = Lines(Gsas_Bank());
    const std::vector<std::string> words = {"BANK", "1", "25", "3", "CONST", "1000", "5", "0", "0", "STD"};
    const std::vector<std::string> names = {"", "", "NCHAN", "NREC", "", "BCOEF1", "BCOEF2", "BCOEF3", "BCOEF4"};
    for (std::size_t k = 2; k < names.size(); ++k) {
        if (names[k].empty()) continue;
        for (std::string value : Damage) {
            // 2147483648 is a finite coefficient of the single range.
            if (value == "2147483648" && k >= 5) continue;
            for (const bool left_out : {false, true}) {
                const std::string record = With_Word(words, k, left_out ? "" : value);
                lines[1] = record;
                SCOPED_TRACE(record);
                Read_Text("bank.gsa", Joined(lines), "GSAS");
                ASSERT_TRUE(pt::Patterns_Error);
                if (!left_out) {
                    EXPECT_NE(Message().find("(line 2, " + names[k] + " \"" + value + "\")"), std::string::npos) << Message();
                }
            }
        }
    }
}

// The file cut in the middle of each line but the last lines_after (text): refused, and from line
// first_data on with that line.
void Expect_Cuts_Refused(const std::string& text, const char* mode, std::size_t first_data, std::size_t lines_after = 0)
{
    const auto cuts = Cut_In_Each_Line(text);
    for (std::size_t l = 0; l + lines_after < cuts.size(); ++l) {
        Read_Text("cut.dat", cuts[l], mode);
        ASSERT_TRUE(pt::Patterns_Error) << cuts[l];
        if (l >= first_data) {
            EXPECT_NE(Message().find("line " + std::to_string(l + 1)), std::string::npos) << Message();
        }
    }
}

TEST(DamagedGsasBank, TheFileCutInTheMiddleOfEachDataLineIsRefused)
{
    Work_Dir dir("damaged_gsas_cut");
    Expect_Cuts_Refused(Gsas_Bank(), "GSAS", 2);
}

// An XYDATA file: five keyword records, then twelve points of angle, count and deviation.
std::string Xys_File()
{
    std::string text = "XYDATA\nTITLE damage table\nTEMP 295.5\nINTER 1 1 0 0\nLegend_X 2theta\nLegend_Y counts\n";
    for (int i = 0; i < 12; ++i)
        text += std::to_string(10 + i) + ".475   " + std::to_string(1000 + 37 * i) + ".0   " + std::to_string(30 + i) + ".5\n";
    return text;
}

// Line with its word k replaced by value (nothing: the word left out), three blanks between.
std::string With_Word(const std::string& line, std::size_t k, const std::string& value)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    words.at(k) = value;
    std::string out;
    for (const std::string& w : words)
        if (!w.empty()) out += (out.empty() ? "" : "   ") + w;
    return out;
}

TEST(DamagedXysFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_xys_good");
    const auto p = Read_Text("good.xys", Xys_File(), "XYSIGMA");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 12);
    EXPECT_EQ(p.T_Sample, 295.5f);
    EXPECT_EQ(p.Y[11], 1407.0f);
}

TEST(DamagedXysFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_xys_values");
    const auto good = Lines(Xys_File());
    for (std::size_t l = 6; l < good.size(); ++l) {
        for (std::size_t k = 0; k < 3; ++k) {
            for (const std::string& value : Damage) {
                // A count of 2147483648 is a finite number of the single range: data.
                if (value == "2147483648") continue;
                auto lines = good;
                lines[l] = With_Word(good[l], k, value);
                SCOPED_TRACE(lines[l]);
                Read_Text("damaged.xys", Joined(lines), "XYSIGMA");
                ASSERT_TRUE(pt::Patterns_Error);
                const std::string m = Message();
                EXPECT_NE(m.find("line " + std::to_string(l + 1) + ":"), std::string::npos) << m;
                EXPECT_NE(m.find('"' + value + '"'), std::string::npos) << m;
            }
            auto lines = good;
            lines[l] = With_Word(good[l], k, "");
            Read_Text("short.xys", Joined(lines), "XYSIGMA");
            ASSERT_TRUE(pt::Patterns_Error) << lines[l];
            // A short first data line is met as the wider second one, named with it.
            if (l == 6)
                EXPECT_EQ(Message(), " Error in Intensity file, line 8 holds 3 values where line 7, the first data line, holds 2: \"" +
                                         lines[7] + "\"!");
            else
                EXPECT_EQ(Message(), " Error in Intensity file, line " + std::to_string(l + 1) +
                                         " holds 2 of the 3 values of a data line: \"" + lines[l] + "\"!");
        }
    }
    // A line holding only its angle, in a file of two columns; one holding more values than the
    // first data line, named with it.
    Read_Text("angle.xys", "10.0 100\n10.1 110\n10.2\n10.3 130\n", "XYSIGMA");
    EXPECT_EQ(Message(), " Error in Intensity file, line 3 holds 1 of the 2 values of a data line: \"10.2\"!");
    Read_Text("wide.xys", "10.0 100 10\n10.1 110 10\n10.2 120 11 4 5\n10.3 130 11\n", "XYSIGMA");
    EXPECT_EQ(Message(), " Error in Intensity file, line 3 holds 5 values where line 1, the first data line, holds 3: "
                         "\"10.2 120 11 4 5\"!");
}

TEST(DamagedXysFile, ATemperatureThatIsNoNumberIsRefused)
{
    Work_Dir dir("damaged_xys_temp");
    auto lines = Lines(Xys_File());
    for (const std::string& value : Damage) {
        lines[2] = "TEMP " + value;
        Read_Text("temp.xys", Joined(lines), "XYSIGMA");
        if (value == "2147483648") {
            EXPECT_FALSE(pt::Patterns_Error) << Message();
            continue;
        }
        EXPECT_EQ(Message(), " Error in Intensity file, line 3: TEMP \"" + value + "\" is not a number!");
    }
}

TEST(DamagedXysFile, AnInterRecordThatDoesNotReadIsRefused)
{
    Work_Dir dir("damaged_xys_inter");
    auto lines = Lines(Xys_File());
    const std::vector<std::string> words = {"INTER", "1", "1", "0", "0"};
    for (std::size_t k = 1; k < words.size(); ++k)
        for (const std::string& value : Damage) {
            // 2147483648 is a finite multiplier or step; only the mode is a whole number.
            if (value == "2147483648" && k != 3) continue;
            for (const bool left_out : {false, true}) {
                const std::string record = With_Word(words, k, left_out ? "" : value);
                lines[3] = record;
                SCOPED_TRACE(record);
                Read_Text("inter.xys", Joined(lines), "XYSIGMA");
                EXPECT_EQ(Message(), " Error in Intensity file, line 4: \"" + record +
                                         "\" does not give the INTER multipliers of x and y, the mode and the step!");
            }
        }
}

TEST(DamagedXysFile, TheFileCutInTheMiddleOfEachDataLineIsRefused)
{
    Work_Dir dir("damaged_xys_cut");
    const auto cuts = Cut_In_Each_Line(Xys_File());
    for (std::size_t l = 6; l < cuts.size(); ++l) {
        const std::string& cut = cuts[l];
        Read_Text("cut.xys", cut, "XYSIGMA");
        ASSERT_TRUE(pt::Patterns_Error) << cut;
        // The first data line cut leaves one point.
        if (l == 6) continue;
        EXPECT_NE(Message().find("line " + std::to_string(l + 1) + " holds"), std::string::npos) << Message();
    }
}

}  // namespace

namespace {

// An R7M numor: its header reals (F1: wavelength, temperatures), eight header integers and the
// monitor, time and twelve counts of its frame.
std::string R7M_Fixture()
{
    std::vector<int> frame = {1000, 1000, 10000};
    for (int j = 1; j <= 12; ++j) frame.push_back(100 + 7 * j);
    return bremtok_test::R_Block(5) + bremtok_test::A_Block(bremtok_test::A1_Text("R7M")) +
           bremtok_test::A_Block("R7M title") + bremtok_test::S_Block() + bremtok_test::F_Block(bremtok_test::Ramp(50, 0.5, 0.5)) +
           bremtok_test::I_Block(bremtok_test::Int_Ramp(8)) + bremtok_test::I_Block(frame);
}

std::string Numor_Message() { return std::string(pt::Numor_Error_Message.trimmed()); }

bool Read_Numor(const std::string& text)
{
    bremtok_test::Write_File("numor", text);
    pt::Powder_Numor_Type n;
    pt::Read_Powder_Numor("numor", "R7M", n);
    return !pt::Numor_Error;
}

// The value lines of the numor's F and I blocks (0-based) with the width of their fields.
std::vector<std::pair<std::size_t, std::size_t>> Value_Lines(const std::vector<std::string>& lines)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const char c = lines[i].empty() ? ' ' : lines[i][0];
        if ((c != 'F' && c != 'I') || lines[i] != std::string(80, c)) continue;
        int n = 0, text = 0;
        std::istringstream(lines[i + 1]) >> n >> text;
        const std::size_t per_line = c == 'F' ? 5 : 10;
        const std::size_t first = i + 2 + static_cast<std::size_t>(text);
        for (std::size_t k = 0; k < (static_cast<std::size_t>(n) + per_line - 1) / per_line; ++k)
            found.emplace_back(first + k, 80 / per_line);
    }
    return found;
}

TEST(DamagedNumor, TheGoodNumorReadsWhole) { EXPECT_TRUE(Read_Numor(R7M_Fixture())) << Numor_Message(); }

TEST(DamagedNumor, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_numor_values");
    const auto good = Lines(R7M_Fixture());
    const auto values = Value_Lines(good);
    ASSERT_EQ(values.size(), 10u + 1u + 2u);
    for (const auto& [l, width] : values) {
        for (std::size_t k = 0; k * width < good[l].size(); ++k) {
            for (const std::string& value : Damage) {
                // 2147483648 is a finite real of the single range.
                if (value == "2147483648" && width == 16) continue;
                auto lines = good;
                lines[l] = Replaced(good[l], k * width, width, value);
                SCOPED_TRACE(lines[l]);
                ASSERT_FALSE(Read_Numor(Joined(lines)));
                const std::string m = Numor_Message();
                EXPECT_EQ(m.rfind(" Unreadable numbers at line " + std::to_string(l + 1) + " of the numor: \"", 0), 0u) << m;
                if (value.size() <= width) {
                    EXPECT_NE(m.find('"' + value + "\" is not a finite number"), std::string::npos) << m;
                }
            }
        }
    }
}

TEST(DamagedNumor, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_numor_cut");
    const std::string good = R7M_Fixture();
    const auto cuts = Cut_In_Each_Line(good);
    for (std::size_t l = 0; l < cuts.size(); ++l) EXPECT_FALSE(Read_Numor(cuts[l])) << "cut in line " << l + 1;
    // The last count (184) cut to its first digit.
    EXPECT_FALSE(Read_Numor(good.substr(0, good.size() - 3)));
    EXPECT_NE(Numor_Message().find(" ends within the value \"1\""), std::string::npos) << Numor_Message();
}

}  // namespace

namespace {

// A free-format file: its range, then twelve counts six a line.
const std::string Free_File = "10 0.5 15.5 damage table\n1000 1037 1074 1111 1148 1185\n1222 1259 1296 1333 1370 1407\n";

TEST(DamagedFreeFormatFile, EachCountDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_free_counts");
    const auto good = Lines(Free_File);
    const auto whole = Read_Text("good.dat", Free_File, std::nullopt);
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(whole.Num_Points, 12);
    for (std::size_t l = 1; l < good.size(); ++l) {
        std::istringstream in(good[l]);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        for (std::size_t k = 0; k < words.size(); ++k) {
            for (const std::string& value : Damage) {
                // A count of 2147483648 is a finite number of the single range.
                if (value == "2147483648") continue;
                std::vector<std::string> w = words;
                w[k] = value;
                std::string line;
                for (const std::string& x : w) line += (line.empty() ? "" : " ") + x;
                auto lines = good;
                lines[l] = line;
                SCOPED_TRACE(line);
                Read_Text("damaged.dat", Joined(lines), std::nullopt);
                EXPECT_EQ(Message(), " Error in Intensity file, Number of intensities values is wrong!! (line " + std::to_string(l + 1) +
                                         ": \"" + value + "\" is not a finite number)");
            }
            // The count left out.
            std::vector<std::string> w = words;
            w.erase(w.begin() + static_cast<std::ptrdiff_t>(k));
            std::string line;
            for (const std::string& x : w) line += (line.empty() ? "" : " ") + x;
            auto lines = good;
            lines[l] = line;
            Read_Text("short.dat", Joined(lines), std::nullopt);
            EXPECT_EQ(Message(), " Error in Intensity file, Number of intensities values is wrong!! (the data end at line 3 after 11 "
                                 "of the 12 points of its range)");
        }
    }
    // The range damaged: no pattern.
    for (std::size_t k = 0; k < 3; ++k)
        for (const std::string& value : Damage) {
            std::istringstream in(good[0]);
            std::vector<std::string> w;
            for (std::string x; in >> x;) w.push_back(x);
            w[k] = value;
            std::string line;
            for (const std::string& x : w) line += (line.empty() ? "" : " ") + x;
            auto lines = good;
            lines[0] = line;
            Read_Text("range.dat", Joined(lines), std::nullopt);
            EXPECT_TRUE(pt::Patterns_Error) << line;
        }
}

TEST(DamagedFreeFormatFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_free_cut");
    for (const std::string& cut : Cut_In_Each_Line(Free_File)) {
        Read_Text("cut.dat", cut, std::nullopt);
        EXPECT_TRUE(pt::Patterns_Error) << cut;
    }
}

}  // namespace

namespace {

// A DMC file: title, second line, range of 25 points, then the counts ten a line in 8 columns.
std::string Dmc_File()
{
    return Ten_A_Line("damage table\nsecond line\n10.0 0.1 12.4\n",
                      [](int count) { return io::Format("(f8.1)", {static_cast<float>(count)}); });
}

TEST(DamagedDmcFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_dmc_good");
    EXPECT_FLOAT_EQ(Expect_Read_Whole(Dmc_File(), "DMC").X[24], 12.4f);
}

TEST(DamagedDmcFile, EachCountDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_dmc_counts");
    Expect_Damaged_Points_Refused(Dmc_File(), "DMC", 3, 8, 0, 8);
}

TEST(DamagedDmcFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_dmc_cut");
    Expect_Cuts_Refused(Dmc_File(), "DMC", 3);
}

// An R7M pattern: three title lines, monitor, start, step and temperatures, the point count, 25
// (counter, count) pairs of 10 columns ten a line, and the closing line.
std::string R7M_File()
{
    const std::string head = "R7M damage\ntitle one\ntitle two\n" +
                             io::Format("(f13.0,10x,f8.3,45x,4f9.3)", {123456.0f, 10.0f, 0.2f, 300.0f, 0.0f, 295.5f}) + "\n  25\n";
    return Ten_A_Line(head, [](int count) { return " 1" + io::Format("(f8.0)", {static_cast<float>(count)}); }) +
           "   end of counts\n";
}

TEST(DamagedR7MFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_r7m_good");
    EXPECT_FLOAT_EQ(Expect_Read_Whole(R7M_File(), "R7M").X[24], 10.0f + 24 * 0.2f);
}

TEST(DamagedR7MFile, EachCountDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_r7m_counts");
    Expect_Damaged_Points_Refused(R7M_File(), "R7M", 5, 10, 2, 8, 1);
}

TEST(DamagedR7MFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_r7m_cut");
    Expect_Cuts_Refused(R7M_File(), "R7M", 5, 1);
}

// A W4K pattern: title, step, start, monitors, three records of ten (counter, count) pairs of 8
// columns (the last record closes the counts and gives no point) and the end record.
std::string W4K_File()
{
    std::string text = "W4K damage\n" + std::string(16, ' ') + "   0.050\n  10.000\n    1000       0\n";
    for (int line = 0; line < 3; ++line) {
        for (int k = 0; k < 10; ++k) text += " 1" + io::Format("(f6.0)", {1000.0f + 37.0f * static_cast<float>(10 * line + k)});
        text += "\n";
    }
    return text + " 0 -1000\n";
}

TEST(DamagedW4KFile, EachCountDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_w4k_counts");
    const auto p = Read_Text("good.w4k", W4K_File(), "W4K");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 20);
    EXPECT_EQ(p.Y[19], 1000.0f + 37.0f * 19.0f);
    Expect_Damaged_Points_Refused(W4K_File(), "W4K", 4, 8, 2, 6, 1);
}

// An NLS file: title, range of 30 points, then pairs of records of ten counts and ten deviations
// (the last ten points are not read).
std::string Nls_File()
{
    std::string text = "! NLS damage table\n10.0 0.1 12.9\n";
    for (int pair = 0; pair < 2; ++pair)
        for (const bool deviations : {false, true}) {
            for (int k = 0; k < 10; ++k) {
                const float count = 1000.0f + 37.0f * static_cast<float>(10 * pair + k);
                text += io::Format("(f8.1)", {deviations ? std::sqrt(count) : count});
            }
            text += "\n";
        }
    return text;
}

TEST(DamagedNlsFile, EachValueDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_nls_values");
    const auto p = Read_Text("good.nls", Nls_File(), "NLS");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    EXPECT_EQ(p.Y[19], 1000.0f + 37.0f * 19.0f);
    Expect_Damaged_Points_Refused(Nls_File(), "NLS", 2, 8, 0, 8, 0, 2);
    Expect_Cuts_Refused(Nls_File(), "NLS", 2);
}

}  // namespace

namespace {

// A time-variable file: title, three lines, the range of 12 points, then five (time, count)
// points a line of 6 and 10 columns; the counts 1000 + 37 i, each counted for 10 s.
std::string Time_Variable_File()
{
    std::string text = "time damage table\nskip\nskip\nskip\n" + io::Format("(3f10.3)", {10.0f, 0.5f, 15.5f}) + "\n";
    for (int i = 0; i < 12; ++i) {
        text += io::Format("(f6.0,f10.0)", {10.0f, 1000.0f + 37.0f * static_cast<float>(i)});
        if (i % 5 == 4 || i == 11) text += "\n";
    }
    return text;
}

TEST(DamagedTimeVariableFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_time_good");
    const auto p = Read_Text("good.dat", Time_Variable_File(), "TIMEVARIABLE");
    ASSERT_FALSE(pt::Patterns_Error) << Message();
    ASSERT_EQ(p.Num_Points, 12);
    EXPECT_EQ(p.Y[11], 1407.0f);
    EXPECT_FLOAT_EQ(p.X[11], 15.5f);
}

TEST(DamagedTimeVariableFile, EachTimeAndCountDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_time_points");
    Expect_Damaged_Points_Refused(Time_Variable_File(), "TIMEVARIABLE", 5, 16, 0, 6, 0, 1, 5);
    // A count of 2147483648 fills its ten columns as a finite real of the single range.
    std::vector<std::string> counts = Damage;
    std::erase(counts, "2147483648");
    Expect_Damaged_Points_Refused(Time_Variable_File(), "TIMEVARIABLE", 5, 16, 6, 10, 0, 1, 5, counts);
}

TEST(DamagedTimeVariableFile, EachNumberOfTheRangeDamagedIsRefusedWithItsValue)
{
    Work_Dir dir("damaged_time_range");
    auto lines = Lines(Time_Variable_File());
    const std::vector<std::string> words = {"10.000", "0.500", "15.500"};
    for (std::size_t k = 0; k < words.size(); ++k)
        for (const std::string& value : Damage) {
            // 2147483648 is a finite real of the single range (as the end, more points than the file holds).
            if (value == "2147483648") continue;
            for (const bool left_out : {false, true}) {
                lines[4] = With_Word(words, k, left_out ? "" : value);
                SCOPED_TRACE(lines[4]);
                Read_Text("range.dat", Joined(lines), "TIMEVARIABLE");
                ASSERT_TRUE(pt::Patterns_Error);
                EXPECT_EQ(Message().rfind(" Error in Intensity file, line 5: \"" + (left_out ? lines[4] : value) + "\"", 0), 0u) << Message();
            }
        }
}

TEST(DamagedTimeVariableFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_time_cut");
    Expect_Cuts_Refused(Time_Variable_File(), "TIMEVARIABLE", 4);
}

}  // namespace

namespace {

// An old W4K file: the range over two lines, free format, then the 25 counts of the fixed-column
// fixtures, ten (counter, count) pairs of 8 columns a line.
std::string Old_W4K_File()
{
    return Ten_A_Line("10.0 0.05\n11.2\n", Counter_Pair);
}

TEST(DamagedOldW4KFile, TheGoodFileReadsWhole)
{
    Work_Dir dir("damaged_old_w4k_good");
    EXPECT_FLOAT_EQ(Expect_Read_Whole(Old_W4K_File(), "PREW4K").X[24], 11.2f);
}

TEST(DamagedOldW4KFile, EachCountDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_old_w4k_counts");
    Expect_Damaged_Points_Refused(Old_W4K_File(), "PREW4K", 2, 8, 2, 6);
}

TEST(DamagedOldW4KFile, EachNumberOfTheRangeDamagedIsRefusedWithItsLineAndValue)
{
    Work_Dir dir("damaged_old_w4k_range");
    const auto good = Lines(Old_W4K_File());
    for (std::size_t l = 0; l < 2; ++l) {
        std::istringstream in(good[l]);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        for (std::size_t k = 0; k < words.size(); ++k)
            for (const std::string& value : Damage) {
                // 2147483648 is a finite real of the single range.
                if (value == "2147483648") continue;
                auto lines = good;
                lines[l] = With_Word(words, k, value);
                SCOPED_TRACE(lines[l]);
                Read_Text("range.dat", Joined(lines), "PREW4K");
                EXPECT_EQ(Message(), " Error in Intensity file, line " + std::to_string(l + 1) + ": \"" + value +
                                         "\" of the range is not a finite number!");
            }
    }
}

TEST(DamagedOldW4KFile, TheFileCutInTheMiddleOfEachLineIsRefused)
{
    Work_Dir dir("damaged_old_w4k_cut");
    Expect_Cuts_Refused(Old_W4K_File(), "PREW4K", 2);
}

}  // namespace
