// Test helper: the reference structures of the structure-factor fixture (cctbx direct sums,
// numpy Mott-Bethe) as atom lists, space groups and reflection lists.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "common/space_groups.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/reflection_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok_test::sf {

// The members stand in the order of fields 4 to 7 of a refl line, because Models() fills them by
// position; reordering them would mix up the values without a compile error. They stay in double
// precision.
struct Reference {
    double stl = 0, f = 0, phase = 0, f2_powder = 0;
};

// Two pairs of lists run in parallel: fp and fpp with atoms.Atoms, and expected with
// reflections.Ref. Entry i of one belongs to entry i of the other, so they must grow together.
struct Model {
    std::string name, hall, symbol, radiation;
    float lambda = 0;  // 0: none
    halvane::atoms::Atom_List_Type atoms;
    std::vector<float> fp, fpp;  // per atom, as handed to cctbx
    halvane::reflections::Reflection_List_Type reflections;
    std::vector<Reference> expected;
    // The group is built anew on each call, from symbol and not from hall.
    halvane::symmetry::Space_Group_Type group() const { return Group(symbol); }
    // The set-up's radiation code.
    std::string mode() const { return radiation == "neutron" ? "NUC" : radiation == "electron" ? "ELE" : "XRA"; }
};

inline std::vector<Model> Models()
{
    // A structure line opens a new model and the lines after it fill out.back(). The fixture must
    // therefore begin with a structure line, as back() on an empty vector is undefined.
    std::vector<Model> out;
    for (const std::string& line : Fixture_Lines("structure_factors.txt")) {
        const std::vector<std::string> w = Words(line);
        if (w[0] == "structure") {
            out.emplace_back();
            out.back().name = w[1];
        } else if (w[0] == "hall") {
            // The rest of the line is taken whole, since a Hall symbol contains blanks that
            // splitting into words would lose; 5 is the length of the keyword and one blank.
            out.back().hall = line.substr(5);
        } else if (w[0] == "symbol") {
            out.back().symbol = line.substr(7);
        } else if (w[0] == "radiation") {
            out.back().radiation = w[1];
            out.back().lambda = std::stof(w[2]);
        } else if (w[0] == "atom") {
            // An atom line has 16 words: after the label and symbol come three coordinates, Biso,
            // occupancy, six U values and the dispersion pair at 14 and 15.
            halvane::atoms::Atom_Type a;
            a.Label = w[1];
            a.Chem_Symbol = w[2];
            a.Sfac_Symbol = w[2];
            for (int c = 0; c < 3; ++c) a.X[c] = std::stof(w[3 + c]);
            a.Biso = std::stof(w[6]);
            a.Occ = std::stof(w[7]);
            bool aniso = false;
            for (int b = 0; b < 6; ++b) {
                a.U[b] = std::stof(w[8 + b]);
                aniso = aniso || a.U[b] != 0.0f;
            }
            // One U value other than 0 makes the atom anisotropic; with six zeros the default kind
            // stays and Biso applies.
            if (aniso) a.Thermal_Kind = "aniso";
            out.back().fp.push_back(std::stof(w[14]));
            out.back().fpp.push_back(std::stof(w[15]));
            out.back().atoms.Atoms.push_back(a);
            out.back().atoms.Num_Atoms = static_cast<int>(out.back().atoms.Atoms.size());
        } else if (w[0] == "refl") {
            halvane::reflections::Reflection_Type r;
            r.Hkl = {std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3])};
            r.Stl = std::stof(w[4]);
            // No multiplicity is read from the line, so it is set to 1.
            r.Mult = 1;
            out.back().reflections.Ref.push_back(r);
            out.back().reflections.Nref = static_cast<int>(out.back().reflections.Ref.size());
            out.back().expected.push_back({std::stod(w[4]), std::stod(w[5]), std::stod(w[6]), std::stod(w[7])});
        }
    }
    return out;
}

// One atom of occupancy 1 and the list of some atoms.
inline halvane::atoms::Atom_Type Atom(const char* label, const char* chem, const char* sfac,
                                      halvane::math3d::Vec3_SP x = {}, float biso = 0.0f)
{
    halvane::atoms::Atom_Type a;
    a.Label = label;
    a.Chem_Symbol = chem;
    a.Sfac_Symbol = sfac;
    a.X = x;
    a.Occ = 1.0f;
    a.Biso = biso;
    return a;
}

inline halvane::atoms::Atom_List_Type List(std::vector<halvane::atoms::Atom_Type> atoms)
{
    halvane::atoms::Atom_List_Type l;
    // The size has to be read before the move empties the vector.
    l.Num_Atoms = static_cast<int>(atoms.size());
    l.Atoms = std::move(atoms);
    return l;
}

// The largest reference modulus of a model.
inline double Max_F(const Model& m)
{
    // A model without reflections gives 0, so a caller that divides by the result needs at least
    // one.
    double top = 0;
    for (const Reference& r : m.expected) top = std::max(top, r.f);
    return top;
}

// Phase difference folded into [0, 180].
inline double Phase_Gap(double a, double b)
{
    // Phases 350 and 10 differ by 340, which folds to 20; fmod first removes whole turns.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

}  // namespace bremtok_test::sf
