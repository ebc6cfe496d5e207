// Fuzz target: Castplate's instrument file (inst_pcr.inf) and .buf list. Input: the lines of
// either file; they are read as an instrument file and as a list, and each list name gives its
// file names; the template is then written with the instrument values read.
//
// Damage table: Castplate's instrument file (inst_pcr.inf)
//   run: Castplate m
//   fixture: castplate_inst
//   damage: inst_pcr.inf
//   outputs: m.pcr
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
        const cp::Mcif_Names n = cp::Names_From(t);
        // Names whole: each holds the line's text, never cut.
        bremtok_fuzz::Check(n.pcr.ends_with(".pcr"), "control file without .pcr");
        bremtok_fuzz::Check(n.mcif.find(".mcif") != std::string::npos, "magnetic CIF name without .mcif");
    }

    std::string refusal;
    const cp::Pcr_Instrument p = cp::Instrument_From_Lines(lines, &refusal, "inst_pcr.inf");
    bremtok_fuzz::Check(refusal.empty() || refusal.find("inst_pcr.inf, line ") == 0, "a refusal naming no line");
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
