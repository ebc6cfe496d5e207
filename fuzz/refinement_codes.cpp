// Fuzz target: the refinement-code instruction readers over outside text. Input: the lines of
// a file, read as fix, vary, EQUAL, AFIX, DFIX and TFIX lines on the atoms of PbSO4 in Pnma
// (restraint lists sized from the same lines, two records at once as well), then the text of
// each line after its first word as an EQUAL line on a molecule and on domain populations;
// then the lines on magnetic atoms and domains and on a molecular crystal.
// Checks: every number 1..Param_Count carried and none higher, the vectors and restraint lists
// never overrun, restraint atoms in the list, texts of their declared lengths.
//
// Damage table: the refinement-code instructions (fix, vary, EQUAL, AFIX, DFIX, TFIX)
//   table: optimiser_cost_lines
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/codes_fuzz.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/magnetic_crystal_codes_fuzz.h"
#include "halvane/base/words.h"
#include "halvane/codes/atom_instructions.h"
#include "halvane/codes/code_removal.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/equal_relations.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace hc = halvane::codes;
using bremtok_fuzz::After_First_Word;
using bremtok_fuzz::Check;
using bremtok_fuzz::Check_Dense;

namespace {

constexpr int Capacity = 40;  // below the 55 the five atoms can use: the limit is met

const halvane::symmetry::Space_Group_Type& Pnma()
{
    static const halvane::symmetry::Space_Group_Type g = [] {
        halvane::symmetry::Space_Group_Type s;
        halvane::symmetry::Set_SpaceGroup("-P 2ac 2n", s, std::nullopt, std::nullopt, "HAL");
        return s;
    }();
    return g;
}

halvane::atoms::Atom_List_Type Atoms()
{
    struct Site {
        const char* label;
        float x, y, z;
    };
    const Site sites[] = {{"Pb", 0.1882f, 0.25f, 0.167f}, {"S", 0.063f, 0.25f, 0.686f}, {"O1", -0.095f, 0.25f, 0.6f},
                          {"O2", 0.181f, 0.25f, 0.543f}, {"O3", 0.085f, 0.026f, 0.806f}};
    halvane::atoms::Atom_List_Type l;
    for (const Site& s : sites) {
        halvane::atoms::Atom_Type a;
        a.Label = s.label;
        a.X = {s.x, s.y, s.z};
        a.Occ = 1.0f;
        a.Biso = 0.5f;
        a.U = {0.01f, 0.02f, 0.03f, 0.0f, 0.0f, 0.0f};
        l.Atoms.push_back(a);
    }
    l.Num_Atoms = static_cast<int>(l.Atoms.size());
    return l;
}



std::vector<int> Atom_Codes(const halvane::atoms::Atom_List_Type& l)
{
    std::vector<int> c;
    for (const auto& a : l.Atoms) {
        c.insert(c.end(), a.X_Codes.begin(), a.X_Codes.end());
        c.push_back(a.Biso_Code);
        c.push_back(a.Occ_Code);
        c.insert(c.end(), a.U_Codes.begin(), a.U_Codes.end());
    }
    return c;
}

template <class R>
void Check_List(const halvane::arrays::Array<R, 1>& list, int count, std::size_t n_atoms)
{
    Check(count >= 0 && count <= list.size(), "a restraint count beyond its list");
    for (int k = 1; k <= count; ++k)
        for (int a : list(k).Atom_Index) Check(a >= 1 && a <= static_cast<int>(n_atoms), "a restraint atom outside the list");
}


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    const halvane::structure_files::File_Lines_Type file = bremtok_fuzz::Instruction_File(input);

    // Two records: the lines counted per record and together.
    const std::vector<halvane::structure_files::File_Lines_Type> blocks = {file, file};
    std::vector<int> nd(2), na(2), nt(2);
    hc::Allocate_Restraints_Lines(blocks, nd, na, nt);
    Check(nd[0] == nd[1] && na[0] == na[1] && nt[0] == nt[1], "two equal records counted differently");

    bremtok_fuzz::Fresh_Code_Tables(Capacity);
    hc::Allocate_Restraints_File(file);
    halvane::atoms::Atom_List_Type atoms = Atoms();
    // Line by line, so that the checks hold after every one; then the whole range at once.
    for (int i = 1; i <= file.Num_Lines; ++i) {
        hc::Read_Atom_Refinement_Codes(file, i, i, atoms, Pnma());
        Check_Dense(Atom_Codes(atoms));
        Check(atoms.Atoms.size() == 5 && atoms.Num_Atoms == 5, "the atom list changed its size");
    }
    hc::Read_Atom_Refinement_Codes(file, 1, file.Num_Lines, atoms, Pnma());
    Check_Dense(Atom_Codes(atoms));
    Check_List(hc::Distance_Restraints, hc::Distance_Restraint_Count, 5);
    Check_List(hc::Angle_Restraints, hc::Angle_Restraint_Count, 5);
    Check_List(hc::Torsion_Restraints, hc::Torsion_Restraint_Count, 5);

    // EQUAL on a molecule whose every field is coded, then on six domain populations; each
    // renumbers only its own record, so each has tables of its own.
    bremtok_fuzz::Fresh_Code_Tables(Capacity);
    halvane::molecules::Molecule_Type m;
    halvane::molecules::Allocate_Molecule(m, 2);
    m.Atom_Label[0] = "C1";
    m.Atom_Label[1] = "O2";
    int k = 0;
    for (auto& v : m.Coords_Codes)
        for (auto& c : v) c = ++k;
    for (auto& c : m.Centre_Codes) c = ++k;
    for (auto& c : m.Orient_Codes) c = ++k;
    m.Biso_Code = {++k, ++k};
    m.Occ_Code = {++k, ++k};
    m.T_Codes[0] = ++k;
    m.S_Codes[1][2] = ++k;
    for (int n = 1; n <= k; ++n) hc::Register_Parameter(0.0f, "P_", "", 0, 0, 0, 0, 0);
    for (const std::string& l : file.Lines) {
        hc::Read_Molecule_Equal(After_First_Word(l), m);
        std::vector<int> codes;
        for (const auto& v : m.Coords_Codes) codes.insert(codes.end(), v.begin(), v.end());
        codes.insert(codes.end(), m.Centre_Codes.begin(), m.Centre_Codes.end());
        codes.insert(codes.end(), m.Orient_Codes.begin(), m.Orient_Codes.end());
        codes.insert(codes.end(), m.T_Codes.begin(), m.T_Codes.end());
        codes.insert(codes.end(), m.L_Codes.begin(), m.L_Codes.end());
        for (const auto& row : m.S_Codes) codes.insert(codes.end(), row.begin(), row.end());
        codes.insert(codes.end(), m.Biso_Code.begin(), m.Biso_Code.end());
        codes.insert(codes.end(), m.Occ_Code.begin(), m.Occ_Code.end());
        Check_Dense(codes);
        Check(m.Atom_Label.size() == 2 && m.Coords_Codes.size() == 2, "the molecule changed its size");
    }

    bremtok_fuzz::Fresh_Code_Tables(Capacity);
    halvane::magnetic::Magnetic_Domain_Type domains;
    domains.Num_Domains = 3;
    domains.Chirality = true;
    auto& pops = domains;
    const char* labels[3][2] = {{"magd1", "magd1c"}, {"magd2", "magd2c"}, {"magd3", "magd3c"}};
    k = 0;
    for (int d = 0; d < 3; ++d)
        for (int c = 0; c < 2; ++c) {
            domains.Dom_Label[d][c] = labels[d][c];
            pops.Pop_Codes[d][c] = ++k;
            pops.Pop_Mult[d][c] = 1.0f;
            hc::Register_Parameter(0.0f, "Pop_", "", 0, 0, 0, 0, 0);
        }
    for (const std::string& l : file.Lines) {
        hc::Read_Domain_Equal(After_First_Word(l), domains);
        std::vector<int> codes;
        for (const auto& d : pops.Pop_Codes) codes.insert(codes.end(), d.begin(), d.end());
        Check_Dense(codes);
    }
    bremtok_fuzz::Fuzz_Magnetic_And_Crystal_Lines(file, Capacity);
    return 0;
}
