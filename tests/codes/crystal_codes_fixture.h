// Helpers of the molecular-crystal tests of the refinement codes: molecules made in place, the
// codes of a crystal as text, and the check that its numbering stays dense.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "code_tables_fixture.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/molecule_type.h"

namespace crystal_codes_test {

namespace hc = halvane::codes;
namespace molecules = halvane::molecules;
namespace math3d = halvane::math3d;

// Builds molecules from short rows of label and position, and reads the refinement codes of a
// whole crystal back as text. Crystal_Codes_Text and Crystal_Dense_Fault visit the same fields:
// eleven for a free atom, five for an atom in a molecule, then the centre and orientation of each
// molecule. The first gives a string to compare with an expected one; the second holds the codes
// against the global hc::Param_Count, so it must run while the tables still belong to that
// crystal.
struct Mol_Atom {
    std::string label;
    math3d::Vec3_SP x{};
};

inline molecules::Molecule_Type Molecule_Of(const std::vector<Mol_Atom>& atoms, const char* kind = "F")
{
    molecules::Molecule_Type m;
    // Comes before the loop, which writes the per-atom arrays by index.
    molecules::Allocate_Molecule(m, static_cast<int>(atoms.size()));
    m.Coord_Kind = kind;
    for (std::size_t a = 0; a < atoms.size(); ++a) {
        m.Atom_Label[a] = atoms[a].label;
        m.Coords[a] = atoms[a].x;
        m.Occ[a] = 1.0f;
        m.Biso[a] = 0.4f;
    }
    m.Centre = {0.1f, 0.2f, 0.3f};
    m.Orient = {10.0f, 20.0f, 30.0f};
    return m;
}

// "O2:Occ=1 M2.C1:X=1*-1 M1:Xc=2 ...": every coded field of a crystal, multipliers other than 1.
inline std::string Crystal_Codes_Text(const molecules::Molecular_Crystal_Type& c)
{
    std::ostringstream o;
    auto put = [&o](const std::string& who, const char* what, int code, float mult) {
        if (code == 0) return;
        // Puts a space before each entry but the first, whichever loop wrote the one before.
        if (o.tellp() > 0) o << ' ';
        o << who << ':' << what << '=' << code;
        if (mult != 1.0f) o << '*' << mult;
    };
    for (const auto& a : c.Free_Atoms)
        for (int f = 0; f < 11; ++f) {
            const auto [code, mult] = codes_tables_test::Field_Of(a, f);
            put(std::string(a.Label.trimmed()), codes_tables_test::Field_Names[f], code, mult);
        }
    const char* xyz[] = {"X", "Y", "Z"};
    const char* ang[] = {"Th", "Ph", "Ch"};
    for (std::size_t m = 0; m < c.Molecules.size(); ++m) {
        const auto& mol = c.Molecules[m];
        // The molecule number, from 1, keeps equal labels apart: M1.C1 and M2.C1.
        const std::string mm = "M" + std::to_string(m + 1);
        for (std::size_t a = 0; a < mol.Atom_Label.size(); ++a) {
            const std::string who = mm + "." + std::string(mol.Atom_Label[a].trimmed());
            for (int i = 0; i < 3; ++i) put(who, xyz[i], mol.Coords_Codes[a][i], mol.Coords_Mult[a][i]);
            put(who, "Occ", mol.Occ_Code[a], mol.Occ_Mult[a]);
            put(who, "B", mol.Biso_Code[a], mol.Biso_Mult[a]);
        }
        // The joined name, such as "Xc", is a temporary that lives until put returns, so its
        // c_str() holds for the call.
        for (int i = 0; i < 3; ++i) put(mm, (std::string(xyz[i]) + "c").c_str(), mol.Centre_Codes[i], mol.Centre_Mult[i]);
        for (int i = 0; i < 3; ++i) put(mm, ang[i], mol.Orient_Codes[i], mol.Orient_Mult[i]);
    }
    return o.str();
}

// "" when every number 1..hc::Param_Count is carried in the crystal and none is outside.
inline std::string Crystal_Dense_Fault(const molecules::Molecular_Crystal_Type& c)
{
    // One entry more than the count, so a code is its own index; entry 0 stays unused.
    std::vector<int> carried(static_cast<std::size_t>(hc::Param_Count) + 1);
    std::ostringstream o;
    auto see = [&](int code) {
        // A code out of range is reported and not counted, which keeps the index within carried.
        if (code < 0 || code > hc::Param_Count) o << code << " beyond " << hc::Param_Count << "; ";
        else if (code > 0) ++carried[static_cast<std::size_t>(code)];
    };
    for (const auto& a : c.Free_Atoms)
        for (int f = 0; f < 11; ++f) see(codes_tables_test::Field_Of(a, f).first);
    for (const auto& m : c.Molecules) {
        for (std::size_t a = 0; a < m.Atom_Label.size(); ++a) {
            for (int i = 0; i < 3; ++i) see(m.Coords_Codes[a][i]);
            see(m.Occ_Code[a]);
            see(m.Biso_Code[a]);
        }
        for (int i = 0; i < 3; ++i) {
            see(m.Centre_Codes[i]);
            see(m.Orient_Codes[i]);
        }
    }
    // Several fields may share a number, so only a zero count is a gap: codes 1, 1 and 3 with a
    // count of 3 give "nothing carries 2; ".
    for (int k = 1; k <= hc::Param_Count; ++k)
        if (carried[static_cast<std::size_t>(k)] == 0) o << "nothing carries " << k << "; ";
    return o.str();
}

}  // namespace crystal_codes_test
