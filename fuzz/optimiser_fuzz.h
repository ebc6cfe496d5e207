// Helpers of the optimiser's fuzz targets: the rutile structure the readers are given, read
// once from lines, and the console sent to /dev/null (the readers announce their unit on it).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok_fuzz {

struct Optimiser_Structure {
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
};

// Turns in-memory text into the line list the structure and keyword readers take, so neither fuzz
// input nor the built-in structure needs a file of its own.
inline halvane::structure_files::File_Lines_Type Kvf_Lines(std::string_view text)
{
    halvane::structure_files::File_Lines_Type lines;
    for (const std::string_view l : Lines(text))
        lines.Lines.push_back(halvane::structure_files::Whole_Line(l));
    // The count is held apart from the vector, so it is set only after the last push_back.
    lines.Num_Lines = static_cast<std::int32_t>(lines.Lines.size());
    return lines;
}

// Call this before the reader under test, since the first call also silences the console. Later
// calls return the same const object, so a target that needs to change the structure must copy it.
inline const Optimiser_Structure& Rutile()
{
    static const Optimiser_Structure s = [] {
        // If /dev/null can't be opened, the console unit is left as it was.
        if (std::FILE* null = std::fopen("/dev/null", "w"))
            halvane::io::Attach_Unit(halvane::io::Console_Out, null, true);
        Optimiser_Structure r;
        auto lines = Kvf_Lines("CELL 4.5937 4.5937 2.9587 90 90 90\nSPGR P 42/m n m\n"
                               "ATOM Ti Ti 0.0 0.0 0.0 0.5 0.125 0.0 4.0\n"
                               "ATOM O O 0.30479 0.30479 0.0 0.5 0.25 0.0 -2.0\n");
        halvane::structure_files::Read_Structure_File("rutile.kvf", r.cell, r.spg, r.atoms, "KVF", std::nullopt,
                                                      nullptr, &lines);
        // Two matches the ATOM lines above; the cost-line target relies on it when it expects two
        // configuration atoms and two restraint flags.
        Check(r.atoms.Num_Atoms == 2, "the rutile structure did not read");
        return r;
    }();
    return s;
}

}  // namespace bremtok_fuzz
