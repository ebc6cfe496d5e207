// Fuzz target: the molecule-block readers over outside text: every block of the lines in
// memory, up to ten blocks from a unit, a free-atom block from a unit, and the listing of each
// molecule read. Input: the lines of a file.
//
// Damage table: the molecule-block readers, reached through Bodygen's input
//   table: bodygen_input
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/structure/molecule_listings.h"
#include "halvane/structure/molecule_readers.h"

namespace mol = halvane::molecules;
using bremtok_fuzz::Check;

namespace {

void Check_Molecule(const mol::Molecule_Type& m)
{
    const std::size_t n = m.N_Atoms > 0 ? static_cast<std::size_t>(m.N_Atoms) : 0;
    Check(m.N_Atoms >= 0 && m.N_Atoms <= mol::Max_Block_Atoms, "a molecule count outside its limits");
    for (std::size_t s : {m.Atom_Label.size(), m.Atom_Symbol.size(), m.Coords.size(), m.Coords_Mult.size(),
                          m.Coords_Codes.size(), m.Biso.size(), m.Biso_Mult.size(), m.Biso_Code.size(), m.Occ.size(),
                          m.Occ_Mult.size(), m.Occ_Code.size(), m.Connect.size()})
        Check(s == n, "a per-atom array does not match the molecule's count");
    Check(m.Name.str().size() == 80 && m.Coord_Kind.str().size() == 1 && m.TLS_Kind.str().size() == 3,
          "a molecule text lost its declared length");
    Check(mol::Err_Molecule_Mess.str().size() == 150, "the molecule message lost its length");
    if (!mol::Err_Molecule) {
        for (std::size_t k = 0; k < n; ++k)
            for (int r : m.Connect[k])
                Check(m.Coord_Kind.str() != "Z" || (r >= 0 && r <= static_cast<int>(k)),
                      "a Z-matrix reference outside the atoms before it");
    }
    // A failed block may be sized for atoms it never read: only whole molecules are listed.
    if (!mol::Err_Molecule)
        bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit + 1, [&](int u) { mol::Write_Molecule_Info(m, u); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    std::vector<std::string> lines;
    for (std::string_view l : bremtok_fuzz::Lines(input)) lines.emplace_back(l);
    const int end = static_cast<int>(lines.size());

    int start = 1;
    for (int block = 0; block < 10 && start <= end; ++block) {
        mol::Molecule_Type m;
        const int before = start;
        mol::Read_Molecule_Lines(lines, start, end, m);
        Check(start >= before && start <= end + 1, "the line cursor left its range");
        Check_Molecule(m);
        if (mol::Err_Molecule) break;
        ++start;
    }

    {
        bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, input);
        for (int block = 0; block < 10; ++block) {
            mol::Molecule_Type m;
            mol::Read_Molecule_File(unit.unit(), m);
            Check_Molecule(m);
            if (mol::Err_Molecule) break;
        }
    }

    {
        bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, input);
        std::vector<halvane::atoms::Atom_Type> atoms(4);
        int n = 0;
        mol::Read_Free_Atoms(unit.unit(), atoms, n);
        Check(atoms.size() == 4, "the free-atom list changed its size");
        Check(mol::Err_Molecule || n <= 4, "more free atoms read than the list holds");
        for (const auto& a : atoms)
            Check(a.Label.str().size() == 20 && a.Chem_Symbol.str().size() == 2, "an atom text lost its declared length");
        bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit + 1,
                                    [&](int u) { mol::Write_Free_Atoms(atoms, n, u); });
    }
    return 0;
}
