// Fuzz target: fix, vary and EQUAL on molecules and molecular crystals over outside text.
// Input: the lines of a file, read as the instruction lines of one molecule (C1 on an inversion
// centre of P-1, fractional, and the same molecule in Cartesian coordinates), then each line
// after its first word as an EQUAL line on a molecular crystal (free atoms and two molecules,
// every field coded) and its first five characters as the arguments of one crystal
// instruction. Checks: every number 1..Param_Count carried and none higher, the vectors never
// overrun, the records keep their sizes, texts their lengths.
//
// Damage table: none, no program of the suite reads the instruction lines of molecules (the library's readers wait for one)
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/codes_fuzz.h"
#include "fuzz/fuzz_input.h"
#include "halvane/base/words.h"
#include "halvane/codes/code_removal.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/equal_relations.h"
#include "halvane/codes/molecule_codes.h"
#include "halvane/codes/molecule_instructions.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/structure/molecule_type.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace hc = halvane::codes;
namespace hm = halvane::molecules;
using bremtok_fuzz::After_First_Word;
using bremtok_fuzz::Check;
using bremtok_fuzz::Check_Dense;

namespace {

constexpr int Capacity = 60;  // below what the crystal's fields can use: the limit is met

halvane::symmetry::Space_Group_Type Group(const char* hall)
{
    halvane::symmetry::Space_Group_Type s;
    halvane::symmetry::Set_SpaceGroup(hall, s, std::nullopt, std::nullopt, "HAL");
    return s;
}

const halvane::symmetry::Space_Group_Type& P_1bar()
{
    static const halvane::symmetry::Space_Group_Type g = Group("-P 1");
    return g;
}


hm::Molecule_Type Molecule(const char* kind)
{
    hm::Molecule_Type m;
    hm::Allocate_Molecule(m, 3);
    m.Coord_Kind = kind;
    const char* labels[] = {"C1", "C2", "O3"};
    const halvane::math3d::Vec3_SP x[] = {{0.5f, 0.0f, 0.0f}, {0.1f, 0.2f, 0.3f}, {0.0f, 0.5f, 0.25f}};
    for (std::size_t a = 0; a < 3; ++a) {
        m.Atom_Label[a] = labels[a];
        m.Coords[a] = x[a];
        m.Occ[a] = 1.0f;
        m.Biso[a] = 0.5f;
    }
    return m;
}

void Molecule_Codes(hm::Molecule_Type& m, std::vector<int>& c)
{
    for (const auto& v : m.Coords_Codes) c.insert(c.end(), v.begin(), v.end());
    c.insert(c.end(), m.Centre_Codes.begin(), m.Centre_Codes.end());
    c.insert(c.end(), m.Orient_Codes.begin(), m.Orient_Codes.end());
    c.insert(c.end(), m.T_Codes.begin(), m.T_Codes.end());
    c.insert(c.end(), m.L_Codes.begin(), m.L_Codes.end());
    for (const auto& row : m.S_Codes) c.insert(c.end(), row.begin(), row.end());
    c.insert(c.end(), m.Biso_Code.begin(), m.Biso_Code.end());
    c.insert(c.end(), m.Occ_Code.begin(), m.Occ_Code.end());
}

std::vector<int> Crystal_Codes(hm::Molecular_Crystal_Type& cr)
{
    std::vector<int> c;
    for (const auto& a : cr.Free_Atoms) {
        c.insert(c.end(), a.X_Codes.begin(), a.X_Codes.end());
        c.push_back(a.Biso_Code);
        c.push_back(a.Occ_Code);
        c.insert(c.end(), a.U_Codes.begin(), a.U_Codes.end());
    }
    for (auto& m : cr.Molecules) Molecule_Codes(m, c);
    return c;
}


// Free O1 (on the threefold axis of P 2 3) and O2, two molecules C1, C2, O1 (the first
// fractional with C1 on a twofold axis, the second Cartesian); every field coded but the betas.
hm::Molecular_Crystal_Type Crystal()
{
    static const halvane::symmetry::Space_Group_Type p23 = Group("P 2 2 3");
    hm::Molecular_Crystal_Type c;
    c.Group = p23;
    for (const char* l : {"O1", "O2"}) {
        halvane::atoms::Atom_Type a;
        a.Label = l;
        a.X = {0.2f, 0.2f, 0.2f};
        a.Occ = 1.0f;
        a.U = {0.01f, 0.01f, 0.01f, 0.0f, 0.0f, 0.0f};
        c.Free_Atoms.push_back(a);
    }
    c.Free_Atoms[1].X = {0.1f, 0.3f, 0.4f};
    c.N_Free = 2;
    for (const char* kind : {"F", "C"}) {
        hm::Molecule_Type m = Molecule(kind);
        m.Atom_Label[2] = "O1";
        m.Coords[0] = {0.5f, 0.5f, 0.1f};
        c.Molecules.push_back(m);
    }
    c.N_Mol = 2;
    for (int atom = 1; atom <= 8; ++atom) hc::Set_Molecular_Crystal_Codes(5, "var", atom, 0, 0, 1, 0.1f, 0, c, 0);
    hc::Clear_Codes_Error();
    return c;
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const halvane::structure_files::File_Lines_Type file = bremtok_fuzz::Instruction_File(input);

    for (const char* kind : {"F", "C"}) {
        bremtok_fuzz::Fresh_Code_Tables(Capacity);
        hm::Molecule_Type m = Molecule(kind);
        // Line by line, so that the checks hold after every one; then the whole range at once.
        for (int i = 0; i <= file.Num_Lines; ++i) {
            hc::Read_Molecule_Refinement_Codes(file, i == 0 ? 1 : i, i == 0 ? file.Num_Lines : i, m, P_1bar());
            std::vector<int> codes;
            Molecule_Codes(m, codes);
            Check_Dense(codes);
            Check(m.N_Atoms == 3 && m.Atom_Label.size() == 3 && m.Coords_Codes.size() == 3, "the molecule changed its size");
        }
    }

    bremtok_fuzz::Fresh_Code_Tables(Capacity);
    hm::Molecular_Crystal_Type c = Crystal();
    Check_Dense(Crystal_Codes(c));
    for (const std::string& l : file.Lines) {
        hc::Read_Equal_Molecular_Crystal(After_First_Word(l), c);
        Check_Dense(Crystal_Codes(c));
        const auto arg = [&l](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(l[i])); };
        hc::Set_Molecular_Crystal_Codes(arg(0) % 11 - 1, arg(1) % 2 ? "var" : "fix", arg(2) % 11 - 1, arg(3) % 24 - 1,
                                        0, 1, 0.1f, 0, c, arg(4) % 5 - 2);
        Check_Dense(Crystal_Codes(c));
        Check(c.Free_Atoms.size() == 2 && c.Molecules.size() == 2 && c.Molecules[1].Coords_Codes.size() == 3,
              "the crystal changed its size");
    }
    return 0;
}
