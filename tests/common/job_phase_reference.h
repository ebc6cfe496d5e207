// Test helper: a phase of the engine's job model against a reference read from a fixture (an
// outside library's reading of a structure file): the operators of its group as a set, and
// each atom's label, type, coordinates, occupancy, Biso, N_t and betas.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <istream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

// Rotation (row after row), then translation in 1/1000 of the cell reduced into [0, 1).
using Job_Operator = std::array<long, 12>;

inline long Translation_Thousandths(double t) { return std::lround(1000.0 * (t - std::floor(t + 1e-4))) % 1000; }

// An operator as fixture lines write it after their tag: nine rotation integers, then three
// translations.
inline Job_Operator Read_Job_Operator(std::istream& in)
{
    Job_Operator op{};
    for (int k = 0; k < 9; ++k) in >> op[static_cast<std::size_t>(k)];
    for (int k = 9; k < 12; ++k) {
        double t = 0;
        in >> t;
        op[static_cast<std::size_t>(k)] = Translation_Thousandths(t);
    }
    return op;
}

inline std::set<Job_Operator> Job_Phase_Operators(const bremtok::engine::Job_Model& m, int ph)
{
    std::set<Job_Operator> ops;
    const auto& g = m.Phases.Spg(ph);
    for (int i = 0; i < g.Multiplicity && i < static_cast<int>(g.Ops.size()); ++i) {
        const auto& o = g.Ops[static_cast<std::size_t>(i)];
        Job_Operator op{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) op[static_cast<std::size_t>(3 * r + c)] = o.Rot[r][c];
            op[static_cast<std::size_t>(9 + r)] = Translation_Thousandths(o.Tr[r]);
        }
        ops.insert(op);
    }
    return ops;
}

struct Job_Atom_Reference {
    std::string label, element;  // a blank element is not checked; an ion's type is checked by its element
    std::array<double, 3> x{};
    double occ = 0, biso = 0;
    int nt = 0;
    std::array<double, 6> beta{};
};

// The atom in slot s of the model against the reference, to the digits a control file keeps.
inline void Expect_Job_Atom(const bremtok::engine::Job_Model& m, int s, const Job_Atom_Reference& a)
{
    SCOPED_TRACE(a.label);
    EXPECT_EQ(m.Atoms.Atom(s).trimmed(), a.label);
    if (!a.element.empty()) {
        // A type keeps the file's ion as the scattering tables write it: Cu+1, O-2.
        const std::string type(m.Atoms.Typ(s).trimmed());
        EXPECT_EQ(type.substr(0, type.find_first_of("+-")), a.element);
    }
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.Atoms.Atom_Par(s, c + 1), a.x[static_cast<std::size_t>(c)], 1e-5);
    EXPECT_NEAR(m.Atoms.Atom_Par(s, 5), a.occ, 1e-5);
    EXPECT_NEAR(m.Atoms.Atom_Par(s, 4), a.biso, 1e-4 * std::max(1.0, a.biso));
    EXPECT_EQ(m.Atoms.N_t(s), a.nt);
    // The file holds betas with five decimals (f9.5).
    for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(m.Atoms.Atom_Par(s, 13 + c), a.beta[static_cast<std::size_t>(c)], 5.01e-6) << "beta " << c + 1;
}

// The lines every reference fixture shares: FILE starts a phase, then its CELL, OP and ATOM lines.
// False for any other tag, which the caller reads.
template <typename Phase>
bool Read_Job_Phase_Line(std::vector<Phase>& v, const std::string& tag, std::istream& s)
{
    if (tag == "FILE") {
        v.emplace_back();
        s >> v.back().file;
        return true;
    }
    if (v.empty()) return false;
    if (tag == "CELL") {
        for (double& c : v.back().cell) s >> c;
    } else if (tag == "OP") {
        v.back().ops.insert(Read_Job_Operator(s));
    } else if (tag == "ATOM") {
        typename decltype(v.back().atoms)::value_type a;
        s >> a.label >> a.element >> a.x[0] >> a.x[1] >> a.x[2] >> a.occ >> a.biso >> a.nt;
        for (double& b : a.beta) s >> b;
        v.back().atoms.push_back(a);
    } else {
        return false;
    }
    return true;
}

}  // namespace bremtok_test
