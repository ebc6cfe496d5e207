// The magnetic CIF reader on one good file damaged field by field (NaN, infinities, +-1e308,
// 2147483648, a word, a number with two points, nothing) and cut in the middle of each line:
// every copy is refused, and the refusal shows the value or the line as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/damage_table.h"
#include "common/fixture_lines.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"

namespace mag = halvane::magnetic;

namespace {

struct Field {
    std::size_t line;  // 1-based line of the fixture
    std::size_t word;  // 1-based blank-separated word of that line
};

using bremtok_test::Words;

struct Result {
    bool refused;
    std::string message;
};

Result Read(const std::vector<std::string>& lines)
{
    halvane::cells::Cell_Type cell;
    mag::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Clear_Magnetic_Error();
    mag::Read_Magnetic_Cif_Lines(lines, "n.mcif", cell, g, atoms);
    return {mag::Mag_Error, std::string(mag::Mag_Error_Message.trimmed())};
}

const std::vector<std::string>& Good()
{
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> all;
        std::ifstream in(bremtok_test::Fixture_Path("written_NiO.mcif"));
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }();
    return lines;
}

// The cell lengths and angles, both atoms' x, y, z, Uiso and occupancy, and the moment.
const std::vector<Field> Fields = {{47, 2},  {48, 2},  {49, 2},  {50, 2},  {51, 2},  {52, 2},  {207, 3}, {207, 4},
                                   {207, 5}, {207, 6}, {207, 7}, {208, 3}, {208, 4}, {208, 5}, {208, 6}, {208, 7},
                                   {215, 2}, {215, 3}, {215, 4}};

TEST(MagneticCifDamageTable, TheGoodFileIsRead)
{
    ASSERT_EQ(Good().size(), 216u);
    const Result r = Read(Good());
    EXPECT_FALSE(r.refused) << r.message;
}

TEST(MagneticCifDamageTable, EveryNumericFieldDamagedIsRefused)
{
    for (const Field& f : Fields)
        for (const std::string v : {"NaN", "Inf", "1e308", "-1e308", "2147483648", "x", ".6.0", "?", ""}) {
            // An unknown displacement ("?") reads as 0, as CIF means it; no other field has one.
            if (v == "?" && f.word == 6 && f.line >= 207 && f.line <= 208) continue;
            SCOPED_TRACE("line " + std::to_string(f.line) + " word " + std::to_string(f.word) + ": " +
                         (v[0] ? v : "nothing"));
            std::vector<std::string> lines = Good();
            std::vector<std::string> w = Words(lines[f.line - 1]);
            ASSERT_GE(w.size(), f.word);
            if (v.empty()) w.erase(w.begin() + static_cast<long>(f.word - 1));
            else w[f.word - 1] = v;
            std::string line;
            for (const std::string& x : w) line += (line.empty() ? "" : " ") + x;
            lines[f.line - 1] = line;
            const Result r = Read(lines);
            EXPECT_TRUE(r.refused) << line;
            EXPECT_TRUE(r.message.find(line.substr(0, 20)) != std::string::npos ||
                        (!v.empty() && r.message.find(v) != std::string::npos))
                << r.message;
        }
}

TEST(MagneticCifDamageTable, AFileCutInTheMiddleOfAnyLineIsRefused)
{
    for (std::size_t k = 0; k < Good().size(); ++k) {
        if (Good()[k].find_first_not_of(' ') == std::string::npos) continue;
        SCOPED_TRACE("cut in line " + std::to_string(k + 1) + ": " + Good()[k]);
        std::vector<std::string> lines(Good().begin(), Good().begin() + static_cast<long>(k));
        lines.push_back(Good()[k].substr(0, Good()[k].size() / 2));
        EXPECT_TRUE(Read(lines).refused);
    }
}

// Read from its file, a copy ending inside the moment line (-2.00000 cut to -2.0, to -2) is
// refused as cut: the lines alone cannot show it.
TEST(MagneticCifDamageTable, AFileEndingInsideItsLastLineIsRefusedAsCut)
{
    const std::string dir = bremtok_test::Temp_Dir() + "/mcif_damage_cut";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/n.mcif";
    std::vector<std::string> good = Good();
    while (good.back().find_first_not_of(' ') == std::string::npos) good.pop_back();
    for (const auto& c : bremtok_test::Cuts_Inside_Line(good, good.size())) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary) << c.text;
        halvane::cells::Cell_Type cell;
        mag::Magnetic_Space_Group_Type g;
        halvane::atoms::Magnetic_Atom_List_Type atoms;
        mag::Clear_Magnetic_Error();
        mag::Read_Magnetic_Cif(file, cell, g, atoms);
        EXPECT_TRUE(mag::Mag_Error);
        EXPECT_NE(std::string(mag::Mag_Error_Message.trimmed()).find("line " + std::to_string(good.size())), std::string::npos)
            << mag::Mag_Error_Message.trimmed();
    }
    // The good file, and the same with a blank last line without its line end, are whole.
    for (const std::string& last : {std::string(), std::string("   ")}) {
        std::ofstream(file, std::ios::binary) << bremtok_test::Joined_Lines(good, good.size()) + last;
        halvane::cells::Cell_Type cell;
        mag::Magnetic_Space_Group_Type g;
        halvane::atoms::Magnetic_Atom_List_Type atoms;
        mag::Clear_Magnetic_Error();
        mag::Read_Magnetic_Cif(file, cell, g, atoms);
        EXPECT_FALSE(mag::Mag_Error) << mag::Mag_Error_Message.trimmed();
    }
}

}  // namespace
