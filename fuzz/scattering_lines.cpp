// Fuzz target: the B_, DELT_ and XCOEFF_ lines of an input file, read into a species table and
// applied over the species of a fixed atom list. Input: the lines.
//
// Damage table: none, no program of the suite reads these lines: Read_Additional_Scattering_Factors is the library's interface only
#include <cmath>
#include <complex>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/annealing/structure_factors/hkl_structure_factor.h"
#include "halvane/annealing/structure_factors/scattering_types.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/symmetry/set_spacegroup.h"

namespace sf = halvane::sfac;

// A refused input ends after the checks on the emptied table and its message. An accepted one goes
// on into a species table for three fixed atoms and one structure-factor calculation, so the
// values read are also used, not just stored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::structure_files::File_Lines_Type file;
    // Cutting comes before padding, so each line is handed over as 256 characters: one of 300
    // loses its last 44, one of 10 gains 246 blanks.
    for (auto l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size)))
        file.Lines.push_back(halvane::text::Pad(l.substr(0, std::min<std::size_t>(l.size(), 256)), 256));
    file.Num_Lines = static_cast<int>(file.Lines.size());
    sf::Species_Scattering_Type extra;
    bool ok = false;
    // Starts blank, so a refusal that writes no text is caught below, and at a fixed length that
    // the reader must keep.
    std::string message(150, ' ');
    sf::Read_Additional_Scattering_Factors(file, extra, ok, message);
    bremtok_fuzz::Check(message.size() == 150, "the message lost its declared length");
    // A negative count would wrap to a huge value here, so the range check on Num_Species has to
    // come before n is compared with the array sizes or bounds the loop.
    const auto n = static_cast<std::size_t>(extra.Num_Species);
    if (!ok) {
        bremtok_fuzz::Check(extra.Num_Species == 0 && extra.Symbol.empty(), "a refused file left species behind");
        bremtok_fuzz::Check(!halvane::text::Is_Blank(message), "a refusal without a message");
        return 0;
    }
    bremtok_fuzz::Check(extra.Num_Species >= 0 && extra.Num_Species <= sf::Max_Additional_Species,
                        "more species than the reader keeps");
    bremtok_fuzz::Check(extra.Symbol.size() == n && extra.Br.size() == n && extra.Bi.size() == n && extra.Dfp.size() == n &&
                            extra.Dfpp.size() == n && extra.Xray.size() == n,
                        "the table's arrays disagree with its count");
    for (std::size_t i = 0; i < n; ++i)
        bremtok_fuzz::Check(extra.Symbol[i].trimmed().size() <= 4 && extra.Xray[i].Z == 0,
                            "an entry's symbol is longer than four characters or its Z was set");

    halvane::atoms::Atom_List_Type atoms;
    const char* symbols[] = {"Fe", "O", "Mn"};
    for (const char* s : symbols) {
        halvane::atoms::Atom_Type a;
        a.Label = s;
        a.Chem_Symbol = s;
        a.Sfac_Symbol = s;
        a.Occ = 1.0f;
        a.X = {0.1f, 0.2f, 0.3f};
        atoms.Atoms.push_back(a);
    }
    // Adding to Atoms does not touch this separate count, so it must be changed together with the
    // symbols list.
    atoms.Num_Atoms = 3;
    sf::Species_Scattering_Type table;
    std::string why;
    // Three different symbols must give three species whatever extra holds: its entries may
    // neither add a species nor drop one.
    sf::Set_Scattering_Species(atoms, table, ok, why, 1.54059f, std::nullopt, &extra);
    bremtok_fuzz::Check(ok && table.Num_Species == 3, "the fixed atoms lost a species to the extra lines");
    halvane::symmetry::Space_Group_Type g;
    halvane::symmetry::Set_SpaceGroup("P 21/c", g);
    std::complex<float> fn, fx, fe;
    // The three results are not checked; the call only has to run through with the table built
    // above.
    sf::Calc_Species_Structure_Factors({1.0f, 2.0f, 3.0f}, 0.1f, atoms, g, table, fn, fx, fe);
    return 0;
}
