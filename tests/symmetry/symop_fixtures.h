// Test helpers for the symbol tables: exact symmetry operators (integer rotation, translation
// in 24ths), an x,y,z text reader, group closure and the readers of the fixture files.
#pragma once

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"

namespace symtest {

inline constexpr int Den = 24;  // every translation of the tables is a multiple of 1/24

struct Op {
    std::array<int, 9> r{};  // rows of the rotation in fractional coordinates
    std::array<int, 3> t{};  // translation in 24ths, reduced to 0..23
    auto operator<=>(const Op&) const = default;
};

inline int Mod(int a, int m) { return ((a % m) + m) % m; }

inline Op Identity() { return Op{{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}; }

// a after b: x -> a(b(x)).
inline Op Compose(const Op& a, const Op& b)
{
    Op c;
    for (int i = 0; i < 3; ++i) {
        int t = a.t[i];
        for (int j = 0; j < 3; ++j) {
            int s = 0;
            for (int k = 0; k < 3; ++k) s += a.r[3 * i + k] * b.r[3 * k + j];
            c.r[3 * i + j] = s;
            t += a.r[3 * i + j] * b.t[j];
        }
        c.t[i] = Mod(t, Den);
    }
    return c;
}

// Reads "x+1/2,-y,z-x" style operator texts; nullopt for anything else.
inline std::optional<Op> Parse_Xyz(std::string_view s)
{
    Op op;
    op.r.fill(0);
    int row = 0;
    std::size_t i = 0;
    while (row < 3) {
        bool any = false;
        int t = 0;
        while (i < s.size() && s[i] != ',') {
            int sign = 1;
            if (s[i] == '+' || s[i] == '-') { sign = s[i] == '-' ? -1 : 1; ++i; }
            if (i >= s.size()) return std::nullopt;
            const char c = s[i];
            if (c == 'x' || c == 'y' || c == 'z') {
                op.r[3 * row + (c - 'x')] += sign;
                ++i;
            } else if (c >= '0' && c <= '9') {
                int num = 0, den = 1;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') num = 10 * num + (s[i++] - '0');
                if (i < s.size() && s[i] == '/') {
                    ++i;
                    den = 0;
                    while (i < s.size() && s[i] >= '0' && s[i] <= '9') den = 10 * den + (s[i++] - '0');
                }
                if (den == 0 || (num * Den) % den != 0) return std::nullopt;
                t += sign * num * Den / den;
            } else {
                return std::nullopt;
            }
            any = true;
        }
        if (!any) return std::nullopt;
        op.t[row] = Mod(t, Den);
        ++row;
        if (row < 3) {
            if (i >= s.size() || s[i] != ',') return std::nullopt;
            ++i;
        }
    }
    if (i != s.size()) return std::nullopt;
    return op;
}

// The closure of the generators with the identity, translations modulo 1.
inline std::set<Op> Close(const std::vector<Op>& gens, std::size_t limit = 1000)
{
    std::set<Op> group{Identity()};
    std::vector<Op> todo{Identity()};
    while (!todo.empty() && group.size() <= limit) {
        const Op a = todo.back();
        todo.pop_back();
        for (const Op& g : gens) {
            const Op c = Compose(a, g);
            if (group.insert(c).second) todo.push_back(c);
        }
    }
    return group;
}

// An operator as the fixtures write it: nine rotation entries (rows), then three 24ths.
inline Op Read_Op(std::istringstream& in)
{
    Op op;
    for (int& v : op.r) in >> v;
    for (int& v : op.t) in >> v;
    EXPECT_FALSE(in.fail()) << "bad fixture operator";
    return op;
}

inline Op Read_Op(const std::string& text)
{
    std::istringstream in(text);
    return Read_Op(in);
}

// A group as the fixture stores it: centring vectors and one operator per coset.
struct Group_Fixture {
    std::vector<std::array<int, 3>> centring;
    std::vector<Op> cosets;
    std::vector<Op> All() const
    {
        std::vector<Op> out;
        for (const Op& o : cosets)
            for (const auto& c : centring) {
                Op p = o;
                for (int i = 0; i < 3; ++i) p.t[i] = Mod(p.t[i] + c[i], Den);
                out.push_back(p);
            }
        return out;
    }
};

// hall_operators.txt: Hall symbol -> group, all 553 symbols.
inline std::map<std::string, Group_Fixture> Read_Hall_Operators()
{
    std::map<std::string, Group_Fixture> out;
    Group_Fixture* cur = nullptr;
    for (const std::string& line : bremtok_test::Fixture_Lines("hall_operators.txt")) {
        if (line[0] == 'H') {
            cur = &out[line.substr(2)];
            continue;
        }
        if (!cur) {
            ADD_FAILURE() << "hall_operators.txt: line before the first symbol: " << line;
            continue;
        }
        std::istringstream in(line.substr(2));
        if (line[0] == 'C') {
            std::array<int, 3> c{};
            in >> c[0] >> c[1] >> c[2];
            cur->centring.push_back(c);
        } else if (line[0] == 'O') {
            cur->cosets.push_back(Read_Op(in));
        } else {
            ADD_FAILURE() << "hall_operators.txt: unknown line " << line;
        }
    }
    return bremtok_test::Expect_Cases(out, 553, "hall_operators.txt");
}

// standard_operators.txt: IT number -> every operator of the standard setting, all 230.
inline std::map<int, std::set<Op>> Read_Standard_Operators()
{
    std::map<int, std::set<Op>> out;
    int cur = 0;
    for (const std::string& line : bremtok_test::Fixture_Lines("standard_operators.txt")) {
        std::istringstream in(line.substr(2));
        if (line[0] == 'G') {
            in >> cur;
            out[cur];
        } else if (line[0] == 'O' && cur != 0) {
            out[cur].insert(Read_Op(in));
        } else {
            ADD_FAILURE() << "standard_operators.txt: unexpected line " << line;
        }
    }
    return bremtok_test::Expect_Cases(out, 230, "standard_operators.txt");
}

// setting_rows.txt: one vector of '|'-separated fields per row, all 612.
inline std::vector<std::vector<std::string>> Read_Setting_Rows()
{
    std::vector<std::vector<std::string>> out;
    for (const std::string& line : bremtok_test::Fixture_Lines("setting_rows.txt", 612))
        out.push_back(bremtok_test::Split(line, '|'));
    return out;
}

}  // namespace symtest
