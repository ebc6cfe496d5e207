// Fuzz target: the SHX readers over outside text: the structure reader, and the item readers
// called in turn with one first-line variable as an importer does. Input: the lines of an
// instruction file.
//
// Damage table: the SHX structure reader (Get_Shx_Structure, through Read_Structure_File)
//   run: Phasemill s.buf
//   fixture: shx
//   damage: r.ins
//   outputs: s.pcr
#include <array>
#include <string>
#include <vector>

#include "fuzz/structure_fuzz.h"
#include "halvane/structure/shx_reader.h"

namespace sf = halvane::structure_files;
using bremtok_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = bremtok_fuzz::Structure_Lines(bremtok_fuzz::As_Text(data, size));
    const int n = static_cast<int>(lines.size());

    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    sf::Get_Shx_Structure(lines, n, cell, spg, atoms);
    bremtok_fuzz::Check_Atoms(atoms);
    bremtok_fuzz::Check_Message();
    // Residual peaks are never atoms.
    for (const auto& a : atoms.Atoms) {
        const std::string_view label = a.Label.trimmed();
        const bool peak = label.size() >= 2 && (label[0] == 'Q' || label[0] == 'q') &&
                          label.find_first_not_of("0123456789", 1) == std::string_view::npos;
        Check(!peak, "a residual peak was read as an atom");
    }

    int first = 1;
    const auto check_first = [&] { Check(first >= 1 && first <= n + 1, "an SHX item reader moved first outside the lines"); };
    std::string title(60, ' ');
    sf::Get_Shx_Title(lines, first, n, title);
    Check(title.size() == 60, "the SHX title changed its length");
    check_first();
    std::array<float, 6> c{}, s{};
    float wave = 0;
    int z = 0, latt = 0;
    sf::Get_Shx_Cell(lines, first, n, c, &s, &wave, &z);
    check_first();
    sf::Get_Shx_Latt(lines, first, n, latt);
    check_first();
    std::vector<std::string> symm(4, std::string(40, ' '));
    int n_symm = -1;
    sf::Get_Shx_Symm(lines, first, n, n_symm, symm);
    Check(n_symm >= 0 && n_symm <= 5, "Get_Shx_Symm counted past its array's mark");
    for (const std::string& t : symm) Check(t.size() == 40, "an SYMM text changed its length");
    check_first();
    std::vector<std::string> names(4, "  ");
    std::vector<float> unit(4);
    int n_sfac = -1;
    sf::Get_Shx_Content(lines, first, n, n_sfac, names, unit);
    Check(n_sfac >= 0 && n_sfac <= 5, "Get_Shx_Content counted past its array's mark");
    for (const std::string& t : names) Check(t.size() == 2, "an SFAC name changed its length");
    check_first();
    std::array<float, 5> fvar{};
    int n_fvar = -1;
    sf::Get_Shx_Fvar(lines, first, n, n_fvar, fvar);
    Check(n_fvar >= 1 && n_fvar <= 6, "Get_Shx_Fvar counted past its array's mark");
    check_first();
    sf::Get_Shx_Atoms(lines, first, n, n_fvar, fvar, names, cell, atoms);
    bremtok_fuzz::Check_Atoms(atoms);
    return 0;
}
