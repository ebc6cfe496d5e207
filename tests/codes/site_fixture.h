// Reader of the Wyckoff sites of every setting with cctbx's site freedoms (the projector onto
// allowed displacements and a basis of the allowed betas), written by
// scripts/make_site_code_fixtures.py into the engine's fixtures, and the checks on them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/symmetry/orbits.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace codes_fixture {

struct Site {
    std::string letter;
    halvane::math3d::Vec3_SP x{};
    double projector[3][3]{};
    std::vector<std::array<double, 6>> beta_basis;
};

struct Group {
    int number = 0;
    std::string hall;
    std::vector<Site> sites;
};

inline std::vector<Group> Read_Sites()
{
    std::vector<Group> groups;
    // The engine's fixture serves both: its sites are made for the same constraints.
    std::ifstream file(std::string(BREMTOK_SOURCE) + "/tests/engine/fixtures/site_codes.txt");
    EXPECT_TRUE(file.good()) << "missing fixture site_codes.txt (scripts/make_site_code_fixtures.py)";
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag == "G") {
            Group g;
            in >> g.number >> g.hall;
            for (char& c : g.hall)
                if (c == '_') c = ' ';
            groups.push_back(g);
            continue;
        }
        if (groups.empty()) {
            ADD_FAILURE() << "site before its group: " << line;
            continue;
        }
        Site s;
        std::string p, b;
        int n = 0;
        in >> s.letter >> s.x[0] >> s.x[1] >> s.x[2] >> p;
        for (auto& row : s.projector)
            for (double& v : row) in >> v;
        in >> b >> n;
        for (int k = 0; k < n; ++k) {
            std::array<double, 6> v{};
            for (double& c : v) in >> c;
            s.beta_basis.push_back(v);
        }
        EXPECT_FALSE(in.fail()) << line;
        groups.back().sites.push_back(s);
    }
    return groups;
}

inline halvane::symmetry::Space_Group_Type Group_Of(const std::string& hall)
{
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup(hall, g, std::nullopt, std::nullopt, "HAL");
    EXPECT_FALSE(halvane::symmetry::Symmetry_Error) << hall;
    return g;
}

// Rank of the rows by elimination with partial pivoting.
inline int Rank(std::vector<std::vector<double>> a)
{
    int rank = 0;
    if (a.empty()) return 0;
    const std::size_t cols = a[0].size();
    for (std::size_t c = 0; c < cols && rank < static_cast<int>(a.size()); ++c) {
        std::size_t best = static_cast<std::size_t>(rank);
        for (std::size_t r = best; r < a.size(); ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[best][c])) best = r;
        if (std::fabs(a[best][c]) < 1e-6) continue;
        std::swap(a[best], a[static_cast<std::size_t>(rank)]);
        for (std::size_t r = 0; r < a.size(); ++r) {
            if (r == static_cast<std::size_t>(rank)) continue;
            const double f = a[r][c] / a[static_cast<std::size_t>(rank)][c];
            for (std::size_t k = 0; k < cols; ++k) a[r][k] -= f * a[static_cast<std::size_t>(rank)][k];
        }
        ++rank;
    }
    return rank;
}

// One vector per distinct code: the multipliers at the components that carry it.
template <std::size_t N>
std::vector<std::vector<double>> Freedoms(const std::array<int, N>& codes, const std::array<float, N>& mult)
{
    std::vector<int> seen;
    std::vector<std::vector<double>> rows;
    for (std::size_t k = 0; k < N; ++k) {
        if (codes[k] == 0) continue;
        std::size_t at = 0;
        while (at < seen.size() && seen[at] != codes[k]) ++at;
        if (at == seen.size()) {
            seen.push_back(codes[k]);
            rows.emplace_back(N, 0.0);
        }
        rows[at][k] = mult[k];
    }
    return rows;
}

// The stabiliser's operators of x (1-based).
inline std::vector<int> Stabiliser(const halvane::math3d::Vec3_SP& x, const halvane::symmetry::Space_Group_Type& g)
{
    std::vector<int> ops(g.Ops.size());
    std::vector<halvane::math3d::Vec3_SP> tr(g.Ops.size());
    int n = 0;
    halvane::symmetry::Get_Site_Stabilizer(x, g, n, ops, tr);
    ops.resize(static_cast<std::size_t>(n));
    return ops;
}

// check(group, site, space group) gives "" for a site it accepts, else what it found; every
// site of the fixture must be there and accepted.
template <class Check>
void Expect_Every_Site(Check check)
{
    int sites = 0, misses = 0;
    for (const Group& grp : Read_Sites()) {
        const auto g = Group_Of(grp.hall);
        for (const Site& s : grp.sites) {
            ++sites;
            const std::string found = check(grp, s, g);
            if (found.empty()) continue;
            ++misses;
            ADD_FAILURE() << grp.number << " " << grp.hall << " " << s.letter << " (" << s.x[0] << "," << s.x[1]
                          << "," << s.x[2] << "): " << found;
        }
    }
    EXPECT_EQ(sites, 3467) << "the fixture's sites (truncated or made anew?)";
    EXPECT_EQ(misses, 0) << " of " << sites;
}

template <std::size_t N, class T>
std::string Listed(const char* name, const std::array<T, N>& v)
{
    std::ostringstream o;
    o << name;
    for (const T& e : v) o << " " << e;
    return o.str();
}

}  // namespace codes_fixture
