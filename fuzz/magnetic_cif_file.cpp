// Fuzz entry of the magnetic CIF reader on raw bytes: the input is the file itself, read from
// disk (line ends, a carriage return, a NUL or no final line end as they come). A structure read
// is written to a file of its own by the named-file writer, which its reader reads back.
//
// Damage table: the magnetic CIF reader on a file's bytes (Read_Magnetic_Cif)
//   table: magnetic_cif
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "halvane/magnetic/mcif_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace mag = halvane::magnetic;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".mcif") + ".mcif";
    halvane::cells::Cell_Type cell;
    mag::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Read_Magnetic_Cif(name, cell, g, atoms);
    bremtok_fuzz::Check(!mag::Mag_Error || !mag::Mag_Error_Message.trimmed().empty(), "an error without a message");
    if (mag::Mag_Error) return 0;
    bremtok_fuzz::Check(atoms.Num_Atoms == static_cast<int>(atoms.Atoms.size()), "an atom list of another size");
    const std::string written = name + ".written.mcif";
    mag::Write_Magnetic_Cif(written, cell, g, atoms);
    bremtok_fuzz::Check(!mag::Mag_Error, "a structure read is not written");
    halvane::cells::Cell_Type cell2;
    mag::Magnetic_Space_Group_Type g2;
    halvane::atoms::Magnetic_Atom_List_Type atoms2;
    mag::Read_Magnetic_Cif(written, cell2, g2, atoms2);
    bremtok_fuzz::Check(!mag::Mag_Error, "a written file does not read back");
    bremtok_fuzz::Check(g2.Multiplicity == g.Multiplicity && g2.Num_Reduced_Ops == g.Num_Reduced_Ops,
                        "a written group reads back as another");
    return 0;
}
