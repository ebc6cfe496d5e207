// Test helper: the CIF files of groups drawn about two origins and of the table's extra origins
// (tests/structure/fixtures/origin_choices, made by scripts/make_origin_choice_fixtures.py), what
// cctbx says of each, their operator lines deleted or damaged one at a time, and groups compared
// with cctbx's operators modulo whole cells.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/work_dir.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok_test {

struct Origin_Choice_Site {
    std::string label;
    int mult = 0;
    double occ = 0;
};

struct Origin_Choice_File {
    std::string name;    // the file is name + ".cif"
    std::string symbol;  // of an extra origin: the symbol cctbx reads for its group
    int number = 0, order = 0;
    std::vector<std::array<double, 12>> ops;  // rotation by rows, then the translation in [0,1)
    std::vector<Origin_Choice_Site> sites;
    std::vector<std::vector<double>> moved;   // of an extra origin: the sites' x y z after each change of origin
};

inline std::string Origin_Choice_Folder()
{
    return std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/origin_choices/";
}

// The files of the fixture of one kind: "FILE" those of two origins (48), "EXTRA" those of extra
// origins (6), "SHIFTED" the one about another origin.
inline std::vector<Origin_Choice_File> Origin_Choice_Files(const std::string& kind)
{
    std::vector<Origin_Choice_File> files;
    bool taken = false;
    for (const std::string& line : Lines_Of(Read_File(Origin_Choice_Folder() + "origin_choices.txt"))) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "FILE" || tag == "EXTRA" || tag == "SHIFTED") {
            taken = tag == kind;
            if (!taken) continue;
            files.emplace_back();
            in >> files.back().name >> files.back().number >> files.back().order >> files.back().symbol;
            for (char& c : files.back().symbol)
                if (c == '_') c = ' ';
        } else if (!taken) {
            continue;
        } else if (tag == "OP") {
            std::array<double, 12> op{};
            for (double& v : op) in >> v;
            files.back().ops.push_back(op);
        } else if (tag == "SITE") {
            Origin_Choice_Site s;
            in >> s.label >> s.mult >> s.occ;
            files.back().sites.push_back(s);
        } else if (tag == "MOVED") {
            std::vector<double> x;
            for (double v; in >> v;) x.push_back(v);
            files.back().moved.push_back(x);
        }
    }
    EXPECT_EQ(files.size(), kind == "FILE" ? 48u : kind == "EXTRA" ? 6u : 1u) << "origin_choices.txt: made anew by its script?";
    return files;
}

// The positions (from 0) of a CIF text's operator lines: those of its operator loop.
inline std::vector<std::size_t> Operator_Lines(const std::vector<std::string>& lines)
{
    std::vector<std::size_t> at;
    std::size_t k = 0;
    while (k < lines.size() && lines[k] != "_symmetry_equiv_pos_as_xyz") ++k;
    for (++k; k < lines.size() && lines[k] != "loop_"; ++k) at.push_back(k);
    return at;
}

// The text without line k.
inline std::string Without_Line(std::vector<std::string> lines, std::size_t k)
{
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(k));
    return Joined(lines);
}

// The text with operator line k damaged in one of two ways: its operator "garbage" (form 0), or
// its last denominator "NaN"; the damaged operator's text in damaged_op.
inline std::string With_Damaged_Line(std::vector<std::string> lines, std::size_t k, int form, std::string& damaged_op)
{
    std::string& l = lines[k];
    const std::string id = l.substr(0, l.find(' '));
    if (form == 0) {
        damaged_op = "garbage";
    } else {
        damaged_op = l.substr(l.find(' ') + 1);
        const std::size_t slash = damaged_op.rfind('/');
        damaged_op = slash == std::string::npos ? damaged_op + "/NaN" : damaged_op.substr(0, slash + 1) + "NaN" +
                                                                            damaged_op.substr(slash + 2);
    }
    l = id + " " + damaged_op;
    return Joined(lines);
}

// The operator among the group's, modulo whole cells.
inline bool Holds_Operator(const halvane::symmetry::Space_Group_Type& spg, const std::array<double, 12>& op)
{
    const auto whole = [](double d) { return std::fabs(d - std::round(d)) < 1e-4; };
    for (const auto& o : spg.Ops) {
        bool same = true;
        for (int i = 0; i < 3 && same; ++i) {
            for (int j = 0; j < 3; ++j) same = same && o.Rot[i][j] == static_cast<int>(op[3 * i + j]);
            same = same && whole(o.Tr[i] - op[9 + i]);
        }
        if (same) return true;
    }
    return false;
}

// The group is the one of the operators: as many, each of them held.
inline void Expect_Group(const halvane::symmetry::Space_Group_Type& spg, const std::vector<std::array<double, 12>>& ops)
{
    ASSERT_EQ(spg.Multiplicity, static_cast<int>(ops.size())) << spg.HM_Symbol.str();
    for (const auto& op : ops) EXPECT_TRUE(Holds_Operator(spg, op)) << spg.HM_Symbol.str();
}

}  // namespace bremtok_test
