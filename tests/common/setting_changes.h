// Test helper: the setting pairs of set_changes.txt (scripts/make_setting_fixtures.py), read
// by the setting-change and similar-group tests.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"

namespace bremtok_test {

// One pair: the group (Hall symbol), the basis the new setting is written in ("IT" or
// "rows"), the change of basis and origin as written, and cctbx's group in the new setting.
struct Setting_Change_Case {
    std::string hall, convention;
    std::string matrix_text, origin_text;  // the fields as written, for messages
    halvane::math3d::Mat3_SP matrix{};
    halvane::math3d::Vec3_SP origin{};
    std::string lattice;  // "Z" where cctbx names no lattice
    int num_centring = 0, multiplicity = 0;
    std::set<Key> ops;

    std::string What() const { return hall + " | " + matrix_text + " | " + origin_text; }
};

inline const std::vector<Setting_Change_Case>& Setting_Changes()
{
    static const std::vector<Setting_Change_Case> all = [] {
        std::vector<Setting_Change_Case> out;
        const std::vector<std::string> lines = Fixture_Lines("set_changes.txt");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i][0] != 'S') {
                ADD_FAILURE() << "set_changes.txt: unexpected line " << lines[i];
                continue;
            }
            const std::vector<std::string> f = Split(lines[i].substr(2), '|');
            if (f.size() != 5) {
                ADD_FAILURE() << "set_changes.txt: bad line " << lines[i];
                continue;
            }
            Setting_Change_Case c;
            c.hall = halvane::text::Trimmed(halvane::text::Adjust_Left(f[0]));
            c.convention = halvane::text::Trimmed(halvane::text::Adjust_Left(f[1]));
            c.matrix_text = f[2];
            c.origin_text = f[3];
            std::istringstream ms(f[2]), os(f[3]), rs(f[4]);
            std::string w;
            for (auto& row : c.matrix)
                for (float& e : row) e = (ms >> w) ? Rational(w) : 0.0f;
            for (float& e : c.origin) e = (os >> w) ? Rational(w) : 0.0f;
            rs >> c.lattice >> c.num_centring >> c.multiplicity;
            EXPECT_FALSE(ms.fail() || os.fail() || rs.fail()) << "set_changes.txt: bad line " << lines[i];
            for (int k = 0; k < c.multiplicity && i + 1 < lines.size() && lines[i + 1][0] == 'O'; ++k)
                c.ops.insert(Read_Key(lines[++i].substr(2)));
            EXPECT_EQ(c.ops.size(), static_cast<std::size_t>(c.multiplicity)) << "set_changes.txt: " << c.What();
            out.push_back(std::move(c));
        }
        return out;
    }();
    return Expect_Cases(all, 729, "set_changes.txt");
}

}  // namespace bremtok_test
