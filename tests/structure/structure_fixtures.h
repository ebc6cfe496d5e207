// Test helper of the geometry tests: cells, atoms and groups built with checked error pairs,
// and the reader of the neighbour images written by scripts/make_geometry_fixtures.py.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace structure_fixture {

using halvane::math3d::Vec3_SP;

// p holds the three lengths and then the three angles. The deviations are zero unless given. A
// refused cell marks the running test as failed but is still returned, so the test goes on with
// it.
inline halvane::cells::Cell_Type Cell(const std::array<float, 6>& p, const std::string& frame = "C",
                                      const Vec3_SP& lengths_std = {}, const Vec3_SP& angles_std = {})
{
    halvane::cells::Cell_Type c;
    halvane::cells::Set_Crystal_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]}, c, frame, lengths_std, angles_std);
    EXPECT_FALSE(halvane::cells::Cell_Error);
    return c;
}

inline halvane::atoms::Atom_Type Atom(const std::string& label, const Vec3_SP& x, const Vec3_SP& x_std = {})
{
    halvane::atoms::Atom_Type a;
    a.Label = label;
    a.X = x;
    a.X_Std = x_std;
    return a;
}

inline halvane::atoms::Atom_List_Type Atoms(std::vector<halvane::atoms::Atom_Type> atoms)
{
    halvane::atoms::Atom_List_Type l;
    // The count is taken before the move; in the other order it would be read from a vector
    // already emptied.
    l.Num_Atoms = static_cast<int>(atoms.size());
    l.Atoms = std::move(atoms);
    return l;
}

// One neighbour image as cctbx's pair search gives it.
struct Pair {
    int i = 0, k = 0;
    double d = 0;
    std::array<double, 3> x{};
};

struct Structure {
    std::string name, hall;
    std::array<float, 6> cell{};
    float dmax = 0;
    halvane::atoms::Atom_List_Type atoms;
    std::vector<Pair> pairs;
};

// Reads keyword lines into one structure at a time. STRUCTURE starts a clean one, the other
// keywords fill it, and only END puts it in the result, so a structure without its END line is
// dropped. The expected count is handed to Expect_Cases together with the result.
inline std::vector<Structure> Read_Structures(std::size_t expected)
{
    std::vector<Structure> out;
    Structure s;
    std::vector<halvane::atoms::Atom_Type> atoms;
    for (const std::string& line : bremtok_test::Fixture_Lines("neighbour_pairs.txt")) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "STRUCTURE") {
            s = Structure{};
            atoms.clear();
            in >> s.name;
        } else if (key == "HALL") {
            // A Hall symbol contains blanks, so the rest of the line is taken whole: "HALL -P
            // 2ybc" gives "-P 2ybc".
            std::getline(in >> std::ws, s.hall);
        } else if (key == "CELL") {
            for (float& v : s.cell) in >> v;
        } else if (key == "DMAX") {
            in >> s.dmax;
        } else if (key == "ATOM") {
            std::string label;
            Vec3_SP x{};
            in >> label >> x[0] >> x[1] >> x[2];
            atoms.push_back(Atom(label, x));
        } else if (key == "PAIR") {
            Pair p;
            in >> p.i >> p.k >> p.d >> p.x[0] >> p.x[1] >> p.x[2];
            s.pairs.push_back(p);
        } else if (key == "END") {
            // Atoms are gathered in a plain vector and get their count only here, once the last
            // one is known.
            s.atoms = Atoms(atoms);
            out.push_back(s);
        }
        // A missing or unreadable number sets the fail state, while merely reaching the end of the
        // line after the last value does not.
        EXPECT_FALSE(in.fail()) << line;
    }
    return bremtok_test::Expect_Cases(out, expected, "neighbour_pairs.txt");
}

// One case of geometry_sigmas.txt: a cell with its deviations, four points with theirs, and
// the references (see scripts/make_geometry_fixtures.py).
struct Sigma_Case {
    std::string system;
    std::array<float, 6> cell{};
    Vec3_SP cell_lengths_std{}, cell_angles_std{};
    std::array<Vec3_SP, 4> x{}, s{};
    // These have no initial values; Sigma_Cases() fills all eleven before it stores a case.
    double d12, sd12, d32, sd32, d13, sd13, angle, sangle, torsion, stor_a, stor_c;
};

inline std::vector<Sigma_Case> Sigma_Cases()
{
    std::vector<Sigma_Case> cases;
    for (const std::string& line : bremtok_test::Fixture_Lines("geometry_sigmas.txt", 280)) {
        const std::vector<std::string> w = bremtok_test::Words(line);
        // 48 words are the name, 6 cell values, 6 cell deviations, 12 coordinates, 12 coordinate
        // deviations and 11 references. The check also keeps next() within w. A bad line fails the
        // test, but the rest are still read.
        if (w.size() != 48) {
            ADD_FAILURE() << "bad line: " << line;
            continue;
        }
        Sigma_Case c;
        c.system = w[0];
        std::size_t p = 1;
        // Each call takes the following word, so the loops below must stay in the column order of
        // the file. p starts at 1 because word 0 is the name.
        auto next = [&] { return std::stod(w[p++]); };
        for (float& v : c.cell) v = static_cast<float>(next());
        for (float& v : c.cell_lengths_std) v = static_cast<float>(next());
        for (float& v : c.cell_angles_std) v = static_cast<float>(next());
        for (auto& x : c.x)
            for (float& v : x) v = static_cast<float>(next());
        for (auto& s : c.s)
            for (float& v : s) v = static_cast<float>(next());
        // The order of this list is the order of the last eleven columns; a new reference needs a
        // field, a place here and a larger word count above.
        for (double* r : {&c.d12, &c.sd12, &c.d32, &c.sd32, &c.d13, &c.sd13, &c.angle, &c.sangle, &c.torsion,
                          &c.stor_a, &c.stor_c})
            *r = next();
        cases.push_back(c);
    }
    return cases;
}

}  // namespace structure_fixture
