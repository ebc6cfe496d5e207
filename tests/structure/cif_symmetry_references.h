// Test helper: the references of the anatase and magnesite CIFs of tests/structure/fixtures
// (scripts/make_cif_symmetry_fixtures.py, from cctbx): group order, atoms in the cell, each
// site's multiplicity and occupancy factor, shortest distances and anatase's F^2.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "halvane/crystal/cell_atoms.h"

namespace bremtok_test::cif_symmetry {

inline std::string Fixture(const std::string& name) { return std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/" + name; }

struct Site {
    int mult = 0;
    double occupancy = 0;  // multiplicity / group order
};

struct Reference {
    int order = 0, atoms_in_cell = 0;
    std::map<std::string, Site> sites;
    std::map<std::pair<std::string, std::string>, double> distances;  // element pairs, sorted
    std::vector<std::pair<std::array<int, 3>, double>> f2;
};

// The references by structure name ("anatase", "magnesite"); empty when the file is missing.
inline std::map<std::string, Reference> References()
{
    std::map<std::string, Reference> out;
    std::ifstream in(Fixture("cif_symmetry_references.txt"));
    Reference* r = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "FILE") {
            std::string name;
            w >> name;
            r = &out[name];
            w >> r->order >> r->atoms_in_cell;
        } else if (r && key == "SITE") {
            std::string label;
            Site s;
            w >> label >> s.mult >> s.occupancy;
            r->sites[label] = s;
        } else if (r && key == "DIST") {
            std::string a, b;
            double d = 0;
            w >> a >> b >> d;
            r->distances[{a, b}] = d;
        } else if (r && key == "F2") {
            std::array<int, 3> h{};
            double v = 0;
            w >> h[0] >> h[1] >> h[2] >> v;
            r->f2.emplace_back(h, v);
        }
    }
    return out;
}

// The shortest distance of each pair of elements, over the atoms of the cell and the lattice
// translations -3..3.
inline std::map<std::pair<std::string, std::string>, double> Shortest_Distances(
    const halvane::cells::Cell_Type& cell, const halvane::symmetry::Space_Group_Type& spg,
    const halvane::atoms::Atom_List_Type& atoms)
{
    halvane::atoms::Atom_List_Type all;
    halvane::atoms::Expand_Atom_List_To_Cell(spg, atoms, all, true);
    std::map<std::pair<std::string, std::string>, double> best;
    const auto& m = cell.Cr_Orth_cel;
    for (const auto& p : all.Atoms)
        for (const auto& q : all.Atoms) {
            std::string a(p.Chem_Symbol.trimmed()), b(q.Chem_Symbol.trimmed());
            if (b < a) std::swap(a, b);
            double& d = best.try_emplace({a, b}, 1e9).first->second;
            for (int i = -3; i <= 3; ++i)
                for (int j = -3; j <= 3; ++j)
                    for (int k = -3; k <= 3; ++k) {
                        const double f[3] = {q.X[0] - p.X[0] + i, q.X[1] - p.X[1] + j, q.X[2] - p.X[2] + k};
                        double r2 = 0;
                        for (int r = 0; r < 3; ++r) {
                            const double c = m[r][0] * f[0] + m[r][1] * f[1] + m[r][2] * f[2];
                            r2 += c * c;
                        }
                        if (r2 > 1e-8) d = std::min(d, std::sqrt(r2));
                    }
        }
    return best;
}

}  // namespace bremtok_test::cif_symmetry
