// Test helper: the references of the anatase and magnesite CIFs of tests/structure/fixtures
// (scripts/make_cif_symmetry_fixtures.py, from cctbx): group order, atoms in the cell, each
// site's multiplicity and occupancy factor, shortest distances and anatase's F^2.
#pragma once

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace bremtok_test::cif_symmetry
