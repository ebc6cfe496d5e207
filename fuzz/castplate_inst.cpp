// Fuzz target: Castplate's instrument file (inst_pcr.inf) and .buf list. Input: the lines of
// either file; they are read as an instrument file and as a list, and each list name gives its
// file names; the template is then written with the instrument values read.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/units.h"
#include "tools/castplate/castplate_run.h"
#include "tools/castplate/pcr_template.h"

namespace cp = bremtok::castplate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) lines.emplace_back(l);

    const std::vector<std::string> names = cp::List_From_Lines(lines);
    bremtok_fuzz::Check(names.size() == std::min(lines.size(), cp::Max_List_Names), "list of the first 600 lines");
    for (const auto& t : names) {
        bremtok_fuzz::Check(t.size() <= cp::Name_Length, "name longer than 132 characters");
        const cp::Mcif_Names n = cp::Names_From(t);
        bremtok_fuzz::Check(n.mcif.size() <= cp::Name_Length && n.pcr.size() <= cp::Name_Length,
                            "file name longer than 132 characters");
        bremtok_fuzz::Check(n.pcr.size() < 4 || n.pcr.find(".pcr") != std::string::npos || n.pcr.size() == cp::Name_Length,
                            "control file without .pcr");
    }

    const cp::Pcr_Instrument p = cp::Instrument_From_Lines(lines);
    halvane::cells::Cell_Type cell;
    halvane::magnetic::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    const int u = 60;
    if (halvane::io::Open_Unit(u, "", {halvane::io::Open_Status::Scratch}) != 0) return 0;
    cp::Write_Mag_Pcr_Template(names.empty() ? std::string() : names.front(), u, cell, g, atoms, p);
    halvane::io::Rewind_Unit(u);
    std::string rec;
    int count = 0;
    while (halvane::io::Read_Record(u, rec) == 0) ++count;
    bremtok_fuzz::Check(count == 67, "template of an empty group and list not of 67 lines");
    halvane::io::Close_Unit(u);
    return 0;
}
