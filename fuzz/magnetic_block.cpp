// Fuzz target: the mag_structure ... end_mag block reader over outside lines, with and without
// the Shubnikov group, the domains and a cell; a block read is checked whole and listed.
//
// Damage table: none, the library's mag_structure block reader, which no program of the suite calls
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/magnetic/magnetic_block_reader.h"
#include "halvane/magnetic/magnetic_model_listing.h"
#include "halvane/magnetic/magnetic_state.h"

namespace mag = halvane::magnetic;
using bremtok_fuzz::Check;

// Cuts the input into fixed-width lines and has the block reader parse them twice: first without a
// Shubnikov group, domains or cell, then with all three. Each pass starts from new records, so a
// block refused in one pass does not stop the other. A refusal must bring a message; an accepted
// block has its counts compared with its lists before the listing writer walks over them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    halvane::structure_files::File_Lines_Type file;
    for (auto l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        // A longer line loses its tail and a shorter one is filled with blanks, so each record is
        // exactly 256 characters: a 300-character line keeps its first 256.
        std::string s(l.substr(0, 256));
        s.resize(256, ' ');
        file.Lines.push_back(s);
    }
    file.Num_Lines = static_cast<int>(file.Lines.size());
    halvane::cells::Cell_Type cell;
    halvane::cells::Set_Crystal_Cell({5.0f, 6.0f, 7.0f}, {90.0f, 100.0f, 90.0f}, cell);
    for (int variant = 0; variant < 2; ++variant) {
        mag::Magnetic_Symmetry_Type ms;
        halvane::atoms::Magnetic_Atom_List_Type atoms;
        mag::Shubnikov_Group_Type shub;
        mag::Magnetic_Domain_Type dom;
        int n_ini = 0, n_end = 0;
        if (variant == 0) mag::Read_Magnetic_Structure(file, n_ini, n_end, ms, atoms);
        else mag::Read_Magnetic_Structure(file, n_ini, n_end, ms, atoms, &shub, &dom, &cell);
        Check(!mag::Mag_Error || !mag::Mag_Error_Message.trimmed().empty(), "an error without a message");
        Check(n_ini >= 0 && n_end >= 0 && n_ini <= file.Num_Lines && n_end <= file.Num_Lines, "block lines outside the file");
        // The checks below and the listing apply to an accepted block, so a refused one goes
        // straight to the next variant.
        if (mag::Mag_Error) continue;
        Check(ms.Num_Reduced_Ops >= 0 && static_cast<std::size_t>(ms.Num_Reduced_Ops) <= ms.Ops.size(), "operators beyond their list");
        Check(ms.Ops.size() == ms.Op_Symbols.size() && ms.Ops.size() == ms.Basis_Functions.size(), "operator lists of different sizes");
        Check(ms.Num_MOps_Per_Op == 0 || ms.MOps.size() == ms.Ops.size(), "magnetic operators not beside the operators");
        Check(atoms.Num_Atoms == static_cast<int>(atoms.Atoms.size()), "an atom list of another size");
        // The group is passed to the reader in variant 1 alone; in variant 0 it is still as
        // constructed and says nothing about the block.
        Check(variant == 0 || shub.Time_Reversal.size() == static_cast<std::size_t>(shub.Space_Group.Multiplicity),
              "time reversals not one per operator");
        (void)bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit, [&](int u) {
            mag::Write_Magnetic_Model_Info(u, ms, atoms, variant ? &dom : nullptr, variant ? &cell : nullptr);
        });
    }
    return 0;
}
