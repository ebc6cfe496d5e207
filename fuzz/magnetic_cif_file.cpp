// Fuzz entry of the magnetic CIF reader on raw bytes: the input is the file itself, read from
// disk (line ends, a carriage return, a NUL or no final line end as they come).
//
// Damage table: the magnetic CIF reader on a file's bytes (Read_Magnetic_Cif)
//   table: magnetic_cif
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace mag = halvane::magnetic;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".mcif") + ".mcif";
    halvane::cells::Cell_Type cell;
    mag::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Read_Magnetic_Cif(name, cell, g, atoms);
    bremtok_fuzz::Check(!mag::Mag_Error || !mag::Mag_Error_Message.trimmed().empty(), "an error without a message");
    if (!mag::Mag_Error)
        bremtok_fuzz::Check(atoms.Num_Atoms == static_cast<int>(atoms.Atoms.size()), "an atom list of another size");
    return 0;
}
