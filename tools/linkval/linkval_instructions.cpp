// The instruction scan of the bond-valence program over the lines of its kvf input.
#include "tools/linkval/linkval_instructions.h"

#include <string_view>
#include <utility>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/structure/file_lines.h"

namespace bremtok::linkval {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;

bool Starts(std::string_view upper, std::string_view key) { return upper.substr(0, key.size()) == key; }

// Characters from the 1-based column on ("" past the end).
std::string_view From_Column(std::string_view s, std::size_t column)
{
    return column - 1 < s.size() ? s.substr(column - 1) : std::string_view("");
}

// The text after the line's first blank, left-adjusted, padded to 80 characters and never cut.
std::string After_First_Blank(std::string_view line)
{
    const std::size_t b = line.find(' ');
    const std::string t = text::Adjust_Left(b == std::string_view::npos ? std::string_view("") : line.substr(b + 1));
    return halvane::structure_files::Whole_Line(text::Trimmed(t), Instruction_Text_Length);
}

void Add_Line(std::vector<std::string>& list, std::string entry, std::string_view keyword, std::string_view line,
              std::optional<int> listing_unit)
{
    if (list.size() < Max_Instruction_Lines) {
        list.push_back(std::move(entry));
        return;
    }
    // The lists hold 15 entries: one more would have been written past them.
    if (listing_unit)
        io::Write_Record(*listing_unit, " => Only 15 " + std::string(keyword) + " lines are taken, line ignored: " +
                                            std::string(text::Trimmed(line)));
}

// Two reals, or both defaults when the read fails.
void Read_Pair(std::string_view args, float& a, float& b, float default_a, float default_b)
{
    float x = 0.0f, y = 0.0f;
    const bool read = io::Read_List_Internal(args, {x, y}) == 0;
    a = read ? x : default_a;
    b = read ? y : default_b;
}

void Read_Map(std::string_view upper, Linkval_Instructions& ins)
{
    const std::string_view args = From_Column(upper, 5);
    int nx = 0, ny = 0, nz = 0;
    std::string species(4, ' ');
    float cutoff = 0.0f, delta = 0.0f;
    if (io::Read_List_Internal(args, {nx, ny, nz, species, cutoff, delta}) == 0) {
        ins.Delta = delta;
    } else {
        species.assign(4, ' ');
        if (io::Read_List_Internal(args, {nx, ny, nz, species, cutoff}) != 0) {
            nx = ny = nz = 32;
            species.assign(4, ' ');
            cutoff = 4.0f;
        }
    }
    ins.Nx = nx;
    ins.Ny = ny;
    ins.Nz = nz;
    ins.Probe_Species = species;
    ins.Map_Cutoff = cutoff;
    std::string symbol(2, ' ');
    halvane::scattering::Get_Chemical_Symbol(halvane::strings::U_Case(species), symbol);
    ins.Probe_Symbol = halvane::strings::U_Case(symbol);
    // A species without a sign or a readable charge is taken as uncharged, which the species
    // list refuses with its own message.
    float q = 0.0f;
    if (const std::size_t p = species.find('+'); p != std::string::npos) {
        if (io::Read_List_Internal(species.substr(p + 1), {q}) != 0) q = 0.0f;
    } else if (const std::size_t m = species.find('-'); m != std::string::npos) {
        if (io::Read_List_Internal(species.substr(m), {q}) != 0) q = 0.0f;
    }
    ins.Probe_Charge = q;
    if (Starts(upper, "MAP"))
        ins.Bvs_Map = true;
    else
        ins.Bvel_Map = true;
}

}  // namespace

void Set_Instruction_Defaults(Linkval_Instructions& ins)
{
    ins.Title.assign(Long_Text_Length, ' ');
    ins.Dmax = 3.2f;
    ins.Dangle = 0.0f;
    ins.Delta = 0.0f;
    ins.rdmax = 2.5f;
    ins.ramin = 45.0f;
}

void Read_Instructions(std::span<const std::string> lines, Linkval_Instructions& ins, std::optional<int> listing_unit)
{
    ins.Bvpar_Lines.clear();
    ins.Bvelpar_Lines.clear();
    ins.Vsr_Cmd_Lines.clear();
    for (const std::string& raw : lines) {
        std::string line = text::Adjust_Left(raw);
        if (line.size() < Long_Text_Length) line.resize(Long_Text_Length, ' ');
        const std::string upper = halvane::strings::U_Case(line);
        if (Starts(upper, "TITL")) {
            ins.Title = halvane::structure_files::Whole_Line(From_Column(upper, 6), Long_Text_Length);
            continue;
        }
        if (Starts(upper, "BVPAR")) {
            ins.Bvpar_Given = true;
            Add_Line(ins.Bvpar_Lines, After_First_Blank(upper), "BVPAR", line, listing_unit);
            continue;
        }
        if (Starts(upper, "VSR_CMD")) {
            // The viewer's commands are kept, however many.
            ins.Vsr_Cmd_Lines.push_back(After_First_Blank(line));
            continue;
        }
        if (Starts(upper, "BVELPAR")) {
            ins.Bvelpar_Given = true;
            Add_Line(ins.Bvelpar_Lines, After_First_Blank(upper), "BVELPAR", line, listing_unit);
            continue;
        }
        if (Starts(upper, "DMAX")) {
            Read_Pair(From_Column(upper, 5), ins.Dmax, ins.Dangle, 3.2f, 0.0f);
            continue;
        }
        if (Starts(upper, "RESTDA")) {
            Read_Pair(From_Column(upper, 7), ins.rdmax, ins.ramin, 2.5f, 45.0f);
            continue;
        }
        // A restraints-file line goes on through the tests below, where it also counts as RESTR.
        if (Starts(upper, "RESTR_FILE")) {
            ins.Restr_File_Given = true;
            const std::size_t b = line.find(' ');
            ins.Restr_File = halvane::structure_files::Whole_Line(
                b == std::string::npos ? std::string() : text::Adjust_Left(std::string_view(line).substr(b + 1)),
                Long_Text_Length);
        }
        if (Starts(upper, "SOFTBVS")) {
            ins.Softbvs = true;
            continue;
        }
        if (Starts(upper, "TOL")) {
            float t = 0.0f;
            ins.Tol = io::Read_List_Internal(From_Column(upper, 4), {t}) == 0 && t >= 0.001f ? t : 30.0f;
            continue;
        }
        if (Starts(upper, "DISTAN")) ins.Distan = true;
        if (Starts(upper, "RESTR")) ins.Restr = true;
        if (Starts(upper, "OUTMAP")) {
            ins.Outmap = true;
            if (upper.find("QNMP") != std::string::npos) ins.Qnmp = true;
        }
        if (Starts(upper, "MAP ") || Starts(upper, "BVEL"))
            Read_Map(upper, ins);
        else if (Starts(upper, "VDIST"))
            ins.Vdist = true;
    }
}

}  // namespace bremtok::linkval
