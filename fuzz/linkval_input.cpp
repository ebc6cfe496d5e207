// Fuzz target: the bond-valence program's input, a kvf file read by the structure reader and
// scanned for its instructions, then, for a small structure, its bond distributions, polyhedra
// and VESTA file. Input: the file; each line kept whole and padded to 256 as the reader hands
// lines on.
//
// Damage table: Linkval's input (its kvf structure and instructions)
//   run: Linkval r
//   fixture: linkval
//   damage: r.kvf
//   outputs: r.bvs r_sum.bvs
//   texts: 1 3
//   optional: 6:2
#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/base/string_basics.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "tools/linkval/linkval_instructions.h"
#include "tools/linkval/linkval_reports.h"

namespace lv = bremtok::linkval;
namespace sf = halvane::structure_files;

namespace {

namespace geo = halvane::geometry;
namespace bv = halvane::bond_valence;

// The VDIST reports and the VESTA file of the structure read, kept small so that a run stays quick.
void Run_Reports(bool read, const halvane::cells::Cell_Type& cell, const halvane::symmetry::Space_Group_Type& spg,
                 const halvane::atoms::Atom_List_Type& atoms, const lv::Linkval_Instructions& ins)
{
    lv::Linkval_Run run;
    run.Instructions = ins;
    run.Crystal_Cell = cell;
    run.Space_Group = spg;
    run.Structure_Atoms = atoms;
    const int n = static_cast<int>(run.Structure_Atoms.Atoms.size());
    if (read && n > 0 && n <= 32 && run.Space_Group.Multiplicity <= 192 &&
        run.Crystal_Cell.Volume > 1.0f && run.Crystal_Cell.Volume < 5000.0f) {
        const float dmax = std::clamp(ins.Dmax, 0.5f, 3.5f);
        int m = 0;
        geo::Allocate_Coordination_Info(run.Structure_Atoms, run.Space_Group.Multiplicity, dmax, m);
        if (!geo::Geometry_Error && m > 0) {
            geo::Set_Coordination_List(m, dmax, run.Crystal_Cell, run.Space_Group, run.Structure_Atoms);
            const int u = 61;
            if (halvane::io::Open_Unit(u, "", {halvane::io::Open_Status::Scratch}) == 0) {
                lv::Bond_Distributions(run.Structure_Atoms, dmax, u);
                bv::Bond_Valence_Config_Type& c = run.Bond_Valence_Config;
                bv::Allocate_Bond_Valence_Config(n, c);
                for (int i = 0; i < n; ++i) c.Atoms[static_cast<std::size_t>(i)] = run.Structure_Atoms.Atoms[static_cast<std::size_t>(i)];
                bv::Set_Species_List(c, {run.Space_Group.Multiplicity, ins.Tol});
                if (!bv::BV_Error_Flag) lv::Polyhedra_Distortion(c, run.Space_Group, run.Crystal_Cell, u);
                bv::Deallocate_Bond_Valence_Config(c);
                halvane::io::Close_Unit(u);
            }
        }
        geo::Deallocate_Coordination_Info();
    }
    // The file goes to a directory of this process, removed afterwards.
    namespace fs = std::filesystem;
    std::error_code ec;
    static const std::string own = "bremtok_fuzz_linkval_" + std::to_string(std::random_device{}());
    const fs::path dir = fs::temp_directory_path(ec) / own;
    fs::create_directories(dir, ec);
    run.Code = (dir / "fuzz").string();
    if (lv::Write_Structure_Vesta(run))
        bremtok_fuzz::Check(fs::is_regular_file(dir / "fuzz_str.vesta"), "VESTA file reported but missing");
    fs::remove_all(dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sf::File_Lines_Type lines;
    for (const std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) {
        // Lines as the structure reader hands them on: whole, however long.
        lines.Lines.push_back(sf::Whole_Line(l));
    }
    lines.Num_Lines = static_cast<std::int32_t>(lines.Lines.size());
    if (lines.Lines.empty()) return 0;
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    sf::Read_Structure_File("fuzz.kvf", cell, spg, atoms, "KVF", std::nullopt, nullptr, &lines);
    const bool read = !sf::Structure_File_Error;

    const int u = 60;
    if (halvane::io::Open_Unit(u, "", {halvane::io::Open_Status::Scratch}) != 0) return 0;
    lv::Linkval_Instructions ins;
    lv::Set_Instruction_Defaults(ins);
    lv::Read_Instructions(lines.Lines, ins, u);
    halvane::io::Close_Unit(u);
    // The parameter lists hold 15 lines; the viewer's commands are all kept, one per VSR_CMD line.
    // Every text is at least 80 characters and never cut.
    for (const auto* list : {&ins.Bvpar_Lines, &ins.Bvelpar_Lines})
        bremtok_fuzz::Check(list->size() <= lv::Max_Instruction_Lines, "more than 15 lines in a list");
    std::size_t commands = 0;
    for (const std::string& l : lines.Lines) {
        const std::size_t b = l.find_first_not_of(' ');
        if (b != std::string::npos && halvane::strings::U_Case(l.substr(b, 7)) == "VSR_CMD") ++commands;
    }
    bremtok_fuzz::Check(ins.Vsr_Cmd_Lines.size() == commands, "a VSR_CMD line not kept");
    for (const auto* list : {&ins.Bvpar_Lines, &ins.Bvelpar_Lines, &ins.Vsr_Cmd_Lines})
        for (const std::string& t : *list) bremtok_fuzz::Check(t.size() >= lv::Instruction_Text_Length, "list text below 80");
    // Kept whole as well, however long the line.
    bremtok_fuzz::Check(ins.Title.size() >= lv::Long_Text_Length && ins.Restr_File.size() >= lv::Long_Text_Length,
                        "title or restraints file below 256");
    bremtok_fuzz::Check(ins.Probe_Species.size() == 4 && ins.Probe_Symbol.size() == 2, "probe texts not of 4 and 2");
    bremtok_fuzz::Check(ins.Tol >= 0.001f, "tolerance below 0.001");
    bremtok_fuzz::Check(ins.Bvpar_Given == !ins.Bvpar_Lines.empty() && ins.Bvelpar_Given == !ins.Bvelpar_Lines.empty(),
                        "list flag without lines");
    Run_Reports(read, cell, spg, atoms, ins);
    return 0;
}
