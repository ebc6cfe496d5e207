// Fuzz target: the bond-valence program's input, a kvf file read by the structure reader and
// scanned for its instructions. Input: the file; each line cut to 132 characters as the reader
// cuts it and padded to 256 as it hands lines on.
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "tools/linkval/linkval_instructions.h"

namespace lv = bremtok::linkval;
namespace sf = halvane::structure_files;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sf::File_Lines_Type lines;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        std::string line(l.substr(0, std::min<std::size_t>(l.size(), 132)));
        line.resize(sf::File_Line_Length, ' ');
        lines.Lines.push_back(std::move(line));
    }
    lines.Num_Lines = static_cast<std::int32_t>(lines.Lines.size());
    if (lines.Lines.empty()) return 0;
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    sf::Read_Structure_File("fuzz.kvf", cell, spg, atoms, "KVF", std::nullopt, nullptr, &lines);

    const int u = 60;
    if (halvane::io::Open_Unit(u, "", {halvane::io::Open_Status::Scratch}) != 0) return 0;
    lv::Linkval_Instructions ins;
    lv::Set_Instruction_Defaults(ins);
    lv::Read_Instructions(lines.Lines, ins, u);
    halvane::io::Close_Unit(u);
    for (const auto* list : {&ins.Bvpar_Lines, &ins.Bvelpar_Lines, &ins.Vsr_Cmd_Lines}) {
        bremtok_fuzz::Check(list->size() <= lv::Max_Instruction_Lines, "more than 15 lines in a list");
        for (const std::string& t : *list) bremtok_fuzz::Check(t.size() == lv::Instruction_Text_Length, "list text not of 80");
    }
    bremtok_fuzz::Check(ins.Title.size() == lv::Long_Text_Length && ins.Restr_File.size() == lv::Long_Text_Length,
                        "title or restraints file not of 256");
    bremtok_fuzz::Check(ins.Probe_Species.size() == 4 && ins.Probe_Symbol.size() == 2, "probe texts not of 4 and 2");
    bremtok_fuzz::Check(ins.Tol >= 0.001f, "tolerance below 0.001");
    bremtok_fuzz::Check(ins.Bvpar_Given == !ins.Bvpar_Lines.empty() && ins.Bvelpar_Given == !ins.Bvelpar_Lines.empty(),
                        "list flag without lines");
    return 0;
}
