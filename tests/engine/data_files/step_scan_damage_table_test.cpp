// The step-scan files on one damage table each, from one small good file: every
// number given each value the program cannot hold, and the file cut in the middle of each
// line, is refused with the format error's words, then the file, the line and the value.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/pattern_job.h"
#include "common/work_dir.h"
#include "refinement/engine/data_files/pattern_data.h"

using namespace bremtok::engine;
using bremtok_test::Damage_Field;
using bremtok_test::Damaged_Copy;
using bremtok_test::Dat_Stop_Text;

namespace {

// A line of points in fixed columns: each point's value ends at column `value_end` of its
// `width` columns (a counter number may stand before it).
struct Fixed_Lines {
    std::size_t first, last;  // 1-based lines of the good file
    std::size_t width, value_width;
};

struct Format_Case {
    int ins;
    std::vector<std::string> good;
    std::vector<Damage_Field> fields;  // the numbers read free (the heading's words are text)
    std::optional<Fixed_Lines> fixed;
    int points;  // the good file's
};

std::string Ten_Values(int first, int step, int width)
{
    std::string line;
    for (int k = 0; k < 10; ++k) {
        const std::string v = std::to_string(first + k * step) + ".0";
        line += std::string(static_cast<std::size_t>(width) - v.size(), ' ') + v;
    }
    return line;
}

// Each field of lines first..last of good.
std::vector<Damage_Field> Fields_Of(const std::vector<std::string>& good, std::size_t first, std::size_t last)
{
    std::vector<Damage_Field> fields;
    for (std::size_t l = first; l <= last; ++l)
        for (std::size_t w = 1; w <= bremtok_test::Words(good[l - 1]).size(); ++w) fields.push_back({l, w});
    return fields;
}

std::vector<Format_Case> Cases()
{
    // Two-axis (Ins 5): three heading lines, points, temperatures, sigma flag and monitors, the
    // range, the counts, their sigmas.
    const std::vector<std::string> two_axis = {"D2 test scan", "second line", "third line", "4 295.0 300.0 1 1000.0 1000.0",
                                               "10.0 0.5 11.5", "10 20 30 40", "1.0 2.0 3.0 4.0"};
    // Free format (Ins 0): the range line, the counts.
    const std::vector<std::string> free_format = {"10.0 0.5 11.5", "10 20 30 40"};
    // DMC (Ins 8): title, a second line, the range (20 points), the counts and their sigmas ten
    // to a line in columns of eight.
    const std::vector<std::string> dmc = {"DMC test scan",       "second line",         "10.0 0.5 19.5",
                                          Ten_Values(10, 10, 8), Ten_Values(110, 10, 8), Ten_Values(1, 1, 8),
                                          Ten_Values(11, 1, 8)};
    // W4K (Ins 1): the range (10 points), then pairs of a counter number (two columns) and its
    // count (six).
    std::string pairs;
    for (int k = 0; k < 10; ++k) {
        const std::string v = std::to_string(10 * (k + 1)) + ".0";
        pairs += " 3" + std::string(6 - v.size(), ' ') + v;
    }
    const std::vector<std::string> w4k = {"10.0 0.5 14.5", pairs};
    // Synchrotron (Ins 4): the range (15 points), then blocks of a line of ten counts and a line
    // of their sigmas, eight columns each (the last block's points past the range left out).
    const std::vector<std::string> bnbl = {"10.0 0.5 17.0", Ten_Values(10, 10, 8), Ten_Values(1, 1, 8),
                                           Ten_Values(110, 10, 8).substr(0, 40), Ten_Values(11, 1, 8).substr(0, 40)};
    return {{5, two_axis, Fields_Of(two_axis, 4, 7), std::nullopt, 4},
            {0, free_format, Fields_Of(free_format, 2, 2), std::nullopt, 4},
            {8, dmc, Fields_Of(dmc, 3, 3), Fixed_Lines{4, 7, 8, 8}, 20},
            {1, w4k, Fields_Of(w4k, 1, 1), Fixed_Lines{2, 2, 8, 6}, 10},
            {4, bnbl, Fields_Of(bnbl, 1, 1), Fixed_Lines{2, 3, 8, 8}, 15}};
}

// Each point's value of the fixed lines given each damage value in its columns, right-adjusted
// (a longer one pushes the rest of the line on; a blank one is "nothing").
std::vector<Damaged_Copy> Damaged_Columns(const std::vector<std::string>& good, const Fixed_Lines& f)
{
    std::vector<Damaged_Copy> out;
    for (std::size_t l = f.first; l <= f.last; ++l)
        for (std::size_t k = 0; k < 10; ++k)
            for (const std::string& v : bremtok_test::Damage_Values()) {
                std::vector<std::string> lines = good;
                const std::size_t at = k * f.width + f.width - f.value_width;
                const std::string field =
                    v.size() < f.value_width ? std::string(f.value_width - v.size(), ' ') + v : v;
                lines[l - 1].replace(at, f.value_width, field);
                out.push_back({"line_" + std::to_string(l) + "_point_" + std::to_string(k + 1) + "_" + (v.empty() ? "nothing" : v),
                               bremtok_test::Joined_Lines(lines, lines.size()),
                               v.empty() || v.size() > f.value_width ? std::nullopt : std::optional<std::string>(v)});
            }
    return out;
}

void Expect_Refused(const std::string& out, std::size_t line, const std::optional<std::string>& value)
{
    EXPECT_NE(out.find(" Error on Intensity file, check your instr parameter!\n"), std::string::npos) << out;
    EXPECT_NE(out.find("data.dat, line " + std::to_string(line) + ":"), std::string::npos) << out;
    if (value) {
        EXPECT_NE(out.find(*value), std::string::npos) << out;
    }
}

}  // namespace

TEST(StepScanDamageTables, TheGoodFilesRead)
{
    for (const Format_Case& c : Cases()) {
        bremtok_test::Work_Dir dir("ss_damage_good_" + std::to_string(c.ins));
        bremtok_test::Console_Capture cap;
        Job_Model& m = bremtok_test::File_Pattern_Job("data", ".dat", bremtok_test::Joined_Lines(c.good, c.good.size()), c.ins);
        Read_Pattern_Data(1);
        EXPECT_EQ(m.Patterns.NPTS(1), c.points) << c.ins;
        EXPECT_FLOAT_EQ(m.Points.Y(4, 1), 40.0f) << c.ins;
    }
}

// In free format a left-out number only moves the next line's up: the list then runs out at the
// file's end, which the cut copies hold. The free-format file's range line is found among its
// first lines by reading it, so its own damage is the format's: only its counts are damaged.
TEST(StepScanDamageTables, EveryNumberDamaged)
{
    for (const Format_Case& c : Cases()) {
        bremtok_test::Work_Dir dir("ss_damage_fields_" + std::to_string(c.ins));
        for (const Damaged_Copy& d : bremtok_test::Damaged_Fields(c.good, c.fields, false)) {
            SCOPED_TRACE("Ins " + std::to_string(c.ins) + ": " + d.name);
            const std::size_t line = std::stoul(d.name.substr(5, d.name.find('_', 5) - 5));
            Expect_Refused(Dat_Stop_Text(d.text, c.ins), line, d.value);
        }
        if (!c.fixed) continue;
        for (const Damaged_Copy& d : Damaged_Columns(c.good, *c.fixed)) {
            SCOPED_TRACE("Ins " + std::to_string(c.ins) + ": " + d.name);
            const std::size_t line = std::stoul(d.name.substr(5, d.name.find('_', 5) - 5));
            Expect_Refused(Dat_Stop_Text(d.text, c.ins), line, d.value);
        }
    }
}

TEST(StepScanDamageTables, EveryLineCutInItsMiddle)
{
    for (const Format_Case& c : Cases()) {
        bremtok_test::Work_Dir dir("ss_damage_cut_" + std::to_string(c.ins));
        const std::vector<Damaged_Copy> cuts = bremtok_test::Cut_Copies(c.good);
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            SCOPED_TRACE("Ins " + std::to_string(c.ins) + ": " + cuts[k].name);
            if (c.ins == 0 && k == 0) continue;  // no range line at all: the format's "End of file *.DAT"
            Expect_Refused(Dat_Stop_Text(cuts[k].text, c.ins), k + 1, std::nullopt);
        }
    }
}
