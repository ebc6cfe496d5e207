// The special Wyckoff positions of every setting of the table, those the Wyckoff table lists and
// those carried from their reference setting, against cctbx's (wyckoff_settings.txt): the count,
// and per letter the multiplicity and the place of the representative on cctbx's position; and
// the letters of the 530 settings, decided position by position with spglib
// (wyckoff_letters.txt), the same whether the setting is reached by its Hall or its HM symbol.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/fixture_lines.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_table.h"
#include "halvane/symmetry/symmetry_state.h"

namespace {

namespace sym = halvane::symmetry;
namespace symtab = halvane::symtab;

struct Position_Reference {
    char letter = ' ';
    int multiplicity = 0;
    std::array<double, 12> special{};  // cctbx's projection onto the position, rotation row by row
};

struct Setting_Reference {
    int row = 0;
    std::vector<Position_Reference> positions;
};

std::vector<Setting_Reference> References()
{
    std::vector<Setting_Reference> refs;
    for (const std::string& line : bremtok_test::Fixture_Lines("wyckoff_settings.txt")) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "S") {
            refs.emplace_back();
            in >> refs.back().row;
        } else if (tag == "P") {
            Position_Reference p;
            in >> p.letter >> p.multiplicity;
            for (double& v : p.special) in >> v;
            refs.back().positions.push_back(p);
        }
    }
    return refs;
}

// A Wyckoff text ("x,-x+1/2,1/4", "2x/3,x/3,z") read at the parameters u: the point it names.
std::optional<std::array<double, 3>> Point_Of(const std::string& text, const std::array<double, 3>& u)
{
    std::array<double, 3> p{};
    std::size_t field = 0, k = 0;
    while (k < text.size()) {
        if (text[k] == ',') {
            if (++field == 3) return std::nullopt;
            ++k;
            continue;
        }
        double sign = 1.0;
        if (text[k] == '+' || text[k] == '-') sign = text[k++] == '-' ? -1.0 : 1.0;
        double number = 1.0;
        bool digits = false;
        if (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
            number = 0.0;
            digits = true;
            while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) number = 10 * number + (text[k++] - '0');
        }
        int letter = -1;
        if (k < text.size() && (text[k] == 'x' || text[k] == 'y' || text[k] == 'z')) letter = text[k++] - 'x';
        if (k < text.size() && text[k] == '/') {
            ++k;
            double d = 0.0;
            while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) d = 10 * d + (text[k++] - '0');
            if (d == 0.0) return std::nullopt;
            number /= d;
        }
        if (letter < 0 && !digits) return std::nullopt;
        p[field] += sign * number * (letter >= 0 ? u[static_cast<std::size_t>(letter)] : 1.0);
    }
    if (field != 2) return std::nullopt;
    return p;
}

// Whether some image of the point under the group, moved by a lattice vector, is where cctbx's
// projection leaves it: the point lies on cctbx's position.
bool On_Position(const sym::Space_Group_Type& spg, const std::array<double, 3>& p, const std::array<double, 12>& s)
{
    for (const auto& op : spg.Ops) {
        std::array<double, 3> q{};
        for (std::size_t i = 0; i < 3; ++i) {
            q[i] = op.Tr[i];
            for (std::size_t j = 0; j < 3; ++j) q[i] += op.Rot[i][j] * p[j];
            q[i] -= std::floor(q[i]);
        }
        for (int a = -1; a <= 1; ++a)
            for (int b = -1; b <= 1; ++b)
                for (int c = -1; c <= 1; ++c) {
                    const std::array<double, 3> x{q[0] + a, q[1] + b, q[2] + c};
                    bool fixed = true;
                    for (std::size_t i = 0; i < 3 && fixed; ++i) {
                        double y = s[9 + i];
                        for (std::size_t j = 0; j < 3; ++j) y += s[3 * i + j] * x[j];
                        fixed = std::fabs(y - x[i]) < 1e-4;
                    }
                    if (fixed) return true;
                }
    }
    return false;
}

// Settings whose letters spglib and the rows written out as International Tables prints them
// give otherwise than cctbx (P n -3 m: i and j; the origin choices 1 below, where cctbx's
// change of basis lands on another position of the same symmetry); their positions are
// cctbx's all the same.
const std::set<std::string> Lettered_As_Printed = {"I 41/A M D:1", "P N -3 M:1", "P N -3 M",   "P N 3 M",
                                                   "P 42/N N M:1", "P 42/N M C:1", "P 42/N C M:1", "P N -3:1",
                                                   "P N 3:1"};

TEST(WyckoffSettings, EverySettingHasCctbxsPositions)
{
    const std::vector<Setting_Reference> refs = References();
    ASSERT_EQ(refs.size(), symtab::Num_SpaceGroup_Rows);
    const std::array<double, 3> u{0.1371, 0.2713, 0.3917};
    for (const Setting_Reference& ref : refs) {
        const auto& row = symtab::Compiled_SpaceGroup_Rows()[static_cast<std::size_t>(ref.row - 1)];
        SCOPED_TRACE(std::string(row.HM_Symbol.trimmed()) + " (" + std::string(row.Hall_Symbol.trimmed()) + ")");
        sym::Space_Group_Type spg;
        sym::Set_SpaceGroup(row.Hall_Symbol.str(), spg, std::nullopt, std::nullopt, "HAL");
        ASSERT_FALSE(sym::Symmetry_Error);
        ASSERT_EQ(spg.Wyckoff.Num_Orbits, static_cast<int>(ref.positions.size()));
        const bool by_letter = !Lettered_As_Printed.contains(std::string(row.HM_Symbol.trimmed()));
        std::vector<bool> matched(ref.positions.size(), false);
        for (std::size_t k = 0; k < ref.positions.size(); ++k) {
            const auto& orbit = spg.Wyckoff.Orbits[k];
            SCOPED_TRACE(std::string(1, static_cast<char>('a' + k)) + " " + orbit.Positions[0].str());
            const auto point = Point_Of(std::string(orbit.Positions[0].trimmed()), u);
            ASSERT_TRUE(point.has_value());
            // The position of the same letter, or in the rows lettered as printed any one of cctbx's.
            bool found = false;
            for (std::size_t c = 0; c < ref.positions.size() && !found; ++c) {
                if ((by_letter && c != k) || matched[c]) continue;
                const Position_Reference& p = ref.positions[c];
                if (orbit.Multp == p.multiplicity && On_Position(spg, *point, p.special)) found = matched[c] = true;
            }
            EXPECT_TRUE(found);
        }
    }
}

struct Lettered_Setting {
    int row = 0;
    int hall_number = 0;
    std::vector<Position_Reference> positions;  // letter: the answer
    std::vector<std::pair<char, char>> outside;  // cctbx's and spglib's letters of each position
};

std::vector<Lettered_Setting> Letterings()
{
    std::vector<Lettered_Setting> settings;
    for (const std::string& line : bremtok_test::Fixture_Lines("wyckoff_letters.txt")) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "S") {
            settings.emplace_back();
            in >> settings.back().row >> settings.back().hall_number;
        } else if (tag == "P") {
            Position_Reference p;
            char cctbx = ' ', spglib = ' ';
            in >> p.letter >> cctbx >> spglib >> p.multiplicity;
            for (double& v : p.special) in >> v;
            settings.back().positions.push_back(p);
            settings.back().outside.emplace_back(cctbx, spglib);
        }
    }
    return settings;
}

TEST(WyckoffSettings, EveryRouteToASettingGivesItsOneLettering)
{
    const std::vector<Lettered_Setting> settings = Letterings();
    ASSERT_EQ(settings.size(), 530u);
    // Every answer is a library's letter, never one of our own.
    for (const Lettered_Setting& ref : settings)
        for (std::size_t k = 0; k < ref.positions.size(); ++k)
            EXPECT_TRUE(ref.positions[k].letter == ref.outside[k].first || ref.positions[k].letter == ref.outside[k].second)
                << "hall number " << ref.hall_number << ": " << ref.positions[k].letter;
    const std::array<double, 3> u{0.1371, 0.2713, 0.3917};
    for (const Lettered_Setting& ref : settings) {
        const auto& row = symtab::Compiled_SpaceGroup_Rows()[static_cast<std::size_t>(ref.row - 1)];
        SCOPED_TRACE(std::string(row.HM_Symbol.trimmed()) + " (hall number " + std::to_string(ref.hall_number) + ")");
        sym::Space_Group_Type by_hall, by_symbol;
        sym::Set_SpaceGroup(row.Hall_Symbol.str(), by_hall, std::nullopt, std::nullopt, "HAL");
        ASSERT_FALSE(sym::Symmetry_Error);
        sym::Set_SpaceGroup(row.HM_Symbol.trimmed(), by_symbol);
        ASSERT_FALSE(sym::Symmetry_Error);
        ASSERT_EQ(by_hall.Wyckoff.Num_Orbits, static_cast<int>(ref.positions.size()));
        ASSERT_EQ(by_symbol.Wyckoff.Num_Orbits, by_hall.Wyckoff.Num_Orbits);
        for (std::size_t k = 0; k < ref.positions.size(); ++k) {
            const auto& orbit = by_hall.Wyckoff.Orbits[k];
            const char letter = static_cast<char>('a' + k);
            SCOPED_TRACE(std::string(1, letter) + " " + orbit.Positions[0].str());
            EXPECT_EQ(by_symbol.Wyckoff.Orbits[k].Positions[0].str(), orbit.Positions[0].str());
            const auto point = Point_Of(std::string(orbit.Positions[0].trimmed()), u);
            ASSERT_TRUE(point.has_value());
            const auto named = std::find_if(ref.positions.begin(), ref.positions.end(), [&](const Position_Reference& p) {
                return p.multiplicity == orbit.Multp && On_Position(by_hall, *point, p.special);
            });
            ASSERT_NE(named, ref.positions.end());
            EXPECT_EQ(named->letter, letter);
        }
    }
}

}  // namespace
