// Part of the refinement-code fuzz target: the same lines read as fix, vary and EQUAL lines on
// magnetic atoms (one of two propagation vectors, one of one, one with a count outside 1..12)
// with chiral domain populations, and on a molecular crystal of two free atoms and two
// molecules in P-1. Checks: every number 1..Param_Count carried by a field of the record and
// none higher, the records keep their sizes, no code on a vector an atom does not have.
#pragma once

#include <string>
#include <vector>

#include "fuzz/codes_fuzz.h"
#include "fuzz/fuzz_input.h"
#include "halvane/codes/crystal_instructions.h"
#include "halvane/codes/magnetic_instructions.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/magnetic/magnetic_symmetry_type.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/molecule_type.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace bremtok_fuzz {

// Builds two small fixed records, magnetic atoms with domains and a molecular crystal, and applies
// the input lines to them as refinement instructions. After each call the codes held by the record
// are gathered into one flat list, zeros included, and handed to Check_Dense. Codes stay in the
// record from one line to the next, so later lines act on what earlier ones set. The code tables
// are shared state, which is why they are renewed before each record is used.
inline std::vector<int> Magnetic_Record_Codes(const halvane::atoms::Magnetic_Atom_List_Type& atoms,
                                              const halvane::magnetic::Magnetic_Domain_Type& domains)
{
    std::vector<int> codes;
    for (const auto& a : atoms.Atoms)
        for (int v = 0; v < halvane::atoms::Max_Kvec; ++v) {
            // With one vector only slot 0 is held, so a code other than 0 in slot 1 or later fails
            // the check in put.
            const bool held = v < a.Num_Kvec;
            auto put = [&](int c) {
                Check(held || c == 0, "a code on a vector the atom does not have");
                codes.push_back(c);
            };
            for (int i = 0; i < 3; ++i) {
                put(a.SkR_Codes[v][i]);
                put(a.SkI_Codes[v][i]);
            }
            put(a.Mphas_Code[v]);
            for (int c : a.Coef_BasF_Codes[v]) put(c);
        }
    // Population codes are taken from all domain slots, not just the first Num_Domains, so a
    // number placed beyond the count is still seen.
    for (const auto& d : domains.Pop_Codes) codes.insert(codes.end(), d.begin(), d.end());
    return codes;
}

// Gathers the codes of the free atoms and molecules. A code field added to either type must be
// added here too, or a number carried only by that field would look missing to Check_Dense.
inline std::vector<int> Crystal_Record_Codes(const halvane::molecules::Molecular_Crystal_Type& c)
{
    std::vector<int> codes;
    for (const auto& a : c.Free_Atoms) {
        codes.insert(codes.end(), a.X_Codes.begin(), a.X_Codes.end());
        codes.push_back(a.Biso_Code);
        codes.push_back(a.Occ_Code);
        codes.insert(codes.end(), a.U_Codes.begin(), a.U_Codes.end());
    }
    for (const auto& m : c.Molecules) {
        for (const auto& v : m.Coords_Codes) codes.insert(codes.end(), v.begin(), v.end());
        codes.insert(codes.end(), m.Biso_Code.begin(), m.Biso_Code.end());
        codes.insert(codes.end(), m.Occ_Code.begin(), m.Occ_Code.end());
        codes.insert(codes.end(), m.Centre_Codes.begin(), m.Centre_Codes.end());
        codes.insert(codes.end(), m.Orient_Codes.begin(), m.Orient_Codes.end());
        codes.insert(codes.end(), m.T_Codes.begin(), m.T_Codes.end());
        codes.insert(codes.end(), m.L_Codes.begin(), m.L_Codes.end());
        for (const auto& row : m.S_Codes) codes.insert(codes.end(), row.begin(), row.end());
    }
    return codes;
}

// Runs the lines over both records. The order within each half matters: tables renewed, record
// built, then lines read.
inline void Fuzz_Magnetic_And_Crystal_Lines(const halvane::structure_files::File_Lines_Type& file, int capacity)
{
    namespace hc = halvane::codes;
    Fresh_Code_Tables(capacity);
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    const char* const labels[3] = {"Fe1", "Fe2", "Mn1"};
    // These are the vector counts of Fe1, Fe2 and Mn1 in turn; 13 tries a count that is out of
    // range.
    const int kvec[3] = {2, 1, 13};
    for (int a = 0; a < 3; ++a) {
        halvane::atoms::Magnetic_Atom_Type m;
        m.Label = labels[a];
        m.Num_Kvec = kvec[a];
        for (auto& v : m.SkR) v = {1.0f, 2.0f, 3.0f};
        atoms.Atoms.push_back(m);
    }
    atoms.Num_Atoms = 3;
    halvane::magnetic::Magnetic_Domain_Type domains;
    domains.Num_Domains = 2;
    domains.Chirality = true;
    const char* const dom[4] = {"magdom01", "magdom02", "magdom03", "magdom04"};
    // Labels fill the two chirality columns of one domain before moving to the next: d = 2 gives
    // row 1, column 0, which is magdom03.
    for (int d = 0; d < 4; ++d) domains.Dom_Label[d / 2][d % 2] = dom[d];
    // Line numbers start at 1 and both ends are included, so i, i hands over a single line.
    // Checking after each one ties a broken numbering to the line that caused it.
    for (int i = 1; i <= file.Num_Lines; ++i) {
        hc::Read_Magnetic_Refinement_Codes(file, i, i, atoms, domains);
        Check_Dense(Magnetic_Record_Codes(atoms, domains));
        Check(atoms.Atoms.size() == 3 && domains.Num_Domains == 2, "the magnetic record changed its size");
    }
    // The full range is then read in one call, over atoms and domains that still carry their codes
    // and without renewing the tables, so lines meet parameters that are already numbered. For an
    // empty file the range is 1 to 0.
    hc::Read_Magnetic_Refinement_Codes(file, 1, file.Num_Lines, atoms, domains);
    Check_Dense(Magnetic_Record_Codes(atoms, domains));

    // The numbers given to the magnetic record are not among the crystal's fields, so without new
    // tables the dense check would find them missing.
    Fresh_Code_Tables(capacity);
    halvane::molecules::Molecular_Crystal_Type c;
    halvane::symmetry::Set_SpaceGroup("-P 1", c.Group, std::nullopt, std::nullopt, "HAL");
    halvane::molecules::Allocate_Molecular_Crystal(c, 2, 2);
    c.Free_Atoms[0].Label = "O1";
    c.Free_Atoms[1].Label = "N2";
    for (auto& m : c.Molecules) {
        // The size of 3 matches the three labels and three coordinate triples assigned below; the
        // two lists must stay equal in length to it.
        halvane::molecules::Allocate_Molecule(m, 3);
        m.Coord_Kind = "F";
        m.Atom_Label = {"C1", "C2", "O3"};
        m.Coords = {{0.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}};
    }
    // The crystal gets the lines one at a time only, with no closing pass over the full range.
    for (int i = 1; i <= file.Num_Lines; ++i) {
        hc::Read_Molecule_Refinement_Codes(file, i, i, c);
        Check_Dense(Crystal_Record_Codes(c));
        Check(c.Free_Atoms.size() == 2 && c.Molecules.size() == 2 && c.Molecules[1].Atom_Label.size() == 3,
              "the crystal changed its size");
    }
}

}  // namespace bremtok_fuzz
