// A numor damaged from one good fixture: every value of every data line given NaN, Inf, +-1e308,
// 2147483648 or a word, and the file cut in the middle of each line. Each is refused with the
// line and the value as written; the good file reads whole.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/patterns/powder_numors.h"
#include "patterns/numor_test_files.h"

namespace {

namespace pt = halvane::patterns;
namespace io = halvane::io;
using bremtok_test::Work_Dir;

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
// Columns first..first+width-1 of line replaced by value, right-justified, or by the value
// itself when it is wider (the line grows).
std::string Replaced(const std::string& line, std::size_t first, std::size_t width, const std::string& value)
{
    const std::string field = value.size() < width ? std::string(width - value.size(), ' ') + value : value;
    return line.substr(0, first) + field + (first + width < line.size() ? line.substr(first + width) : "");
}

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
