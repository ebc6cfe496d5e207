// Fuzz entry of the structure-file dispatch: the first byte picks the mode (cif, pcr, shx, the
// general input file, or none) and the form (atom list or molecular crystal), with or without a
// phase; the rest is the file, read from disk as a program reads it.
//
// Damage table: the structure-file dispatch (Read_Structure_File), every program's structure reading
//   table: kvf_reader
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/structure/structure_file_dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace sf = halvane::structure_files;
    if (size < 1) return 0;
    static constexpr const char* Modes[] = {"cif", "pcr", "shx", "cfl", nullptr};
    static constexpr const char* Extensions[] = {".cif", ".pcr", ".shx", ".cfl", ".txt"};
    const int k = data[0] % 5;
    const bool molecular = (data[0] / 5) % 2 == 1;
    const std::optional<int> phase = (data[0] / 10) % 2 == 1 ? std::optional<int>(1 + data[0] / 20 % 3) : std::nullopt;
    const std::string name = bremtok_fuzz::Input_File(data + 1, size - 1, Extensions[k]) + Extensions[k];
    const std::optional<std::string_view> mode = Modes[k] ? std::optional<std::string_view>(Modes[k]) : std::nullopt;
    if (molecular) {
        sf::Molecular_Crystal_Type crystal;
        sf::Read_Structure_File(name, crystal, mode, phase);
        bremtok_fuzz::Check(crystal.N_Free >= 0 && crystal.N_Free <= static_cast<int>(crystal.Free_Atoms.size()),
                            "free atoms beyond their list");
    } else {
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        sf::Job_Info_Type job;
        sf::Read_Structure_File(name, cell, spg, atoms, mode, phase, &job);
        bremtok_fuzz::Check(atoms.Num_Atoms >= 0 && atoms.Num_Atoms <= static_cast<int>(atoms.Atoms.size()),
                            "atoms beyond their list");
    }
    return 0;
}
