// The instruction scan of the bond-valence program over the lines of its kvf input.
#include "tools/linkval/linkval_instructions.h"

#include <string_view>
#include <utility>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_labels.h"
#include "halvane/structure/file_lines.h"

namespace bremtok::linkval {

namespace {

namespace io = halvane::io;
namespace reading = halvane::reading;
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

// An instruction's values through the reading layer (blanks or commas part them), the first word
// the keyword: "" when they read, else the refusal naming the file, the line, the item and the word.
std::string Read_Values(const reading::Record& r, std::initializer_list<reading::Item> items)
{
    return reading::Read_Items(r, items, {true, true, false, "!"});
}

std::string Read_Map(const reading::Record& r, std::string_view upper, Linkval_Instructions& ins)
{
    int nx = 32, ny = 32, nz = 32;
    std::string species, keyword;
    float cutoff = 4.0f, delta = ins.Delta;
    // MAP alone takes the grid of 32 and the cutoff of 4 A; values given must read.
    if (reading::Words(r.text, {true, true, false, "!"}).size() > 1) {
        static constexpr reading::Range grid{0, 100000, "0 to 100000"};
        if (std::string why = Read_Values(r, {{keyword, "keyword"}, {nx, "nx", grid}, {ny, "ny", grid}, {nz, "nz", grid},
                                              {species, "species"}, {cutoff, "cutoff", reading::Positive_Range},
                                              {delta, "delta", reading::Non_Negative_Range, true}});
            !why.empty())
            return why;
    }
    ins.Delta = delta;
    ins.Nx = nx;
    ins.Ny = ny;
    ins.Nz = nz;
    species = halvane::strings::U_Case(species);
    ins.Probe_Species = species.size() < 4 ? text::Pad(species, 4) : species;
    ins.Map_Cutoff = cutoff;
    std::string symbol(2, ' ');
    halvane::scattering::Get_Chemical_Symbol(species, symbol);
    ins.Probe_Symbol = halvane::strings::U_Case(symbol);
    // A species without a sign or a readable charge is taken as uncharged, which the species
    // list refuses with its own message.
    float q = 0.0f;
    if (const std::size_t p = species.find('+'); p != std::string::npos) {
        if (!reading::Number_Problem(species.substr(p + 1), q).empty()) q = 0.0f;
    } else if (const std::size_t m = species.find('-'); m != std::string::npos) {
        if (!reading::Number_Problem(species.substr(m), q).empty()) q = 0.0f;
    }
    ins.Probe_Charge = q;
    if (Starts(upper, "MAP"))
        ins.Bvs_Map = true;
    else
        ins.Bvel_Map = true;
    return {};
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

std::string Read_Instructions(std::span<const std::string> lines, Linkval_Instructions& ins, std::optional<int> listing_unit,
                              std::string_view file_name)
{
    ins.Bvpar_Lines.clear();
    ins.Bvelpar_Lines.clear();
    ins.Vsr_Cmd_Lines.clear();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& raw = lines[n];
        const reading::Record r{file_name, static_cast<int>(n) + 1, raw};
        std::string keyword;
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
        // A distance limit is positive, an angle limit 0 to 180; the angle may be left out.
        const bool dmax = Starts(upper, "DMAX");
        if (dmax || Starts(upper, "RESTDA")) {
            float d = dmax ? ins.Dmax : ins.rdmax, angle = dmax ? 0.0f : 45.0f;
            if (std::string why = Read_Values(r, {{keyword, "keyword"}, {d, dmax ? "dmax" : "rdmax", reading::Positive_Range},
                                                  {angle, dmax ? "dangle" : "ramin", {0, 180, "0 to 180"}, true}});
                !why.empty())
                return why;
            (dmax ? ins.Dmax : ins.rdmax) = d;
            (dmax ? ins.Dangle : ins.ramin) = angle;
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
            float t = 30.0f;
            if (std::string why = Read_Values(r, {{keyword, "keyword"}, {t, "tol", reading::Non_Negative_Range}}); !why.empty())
                return why;
            ins.Tol = t >= 0.001f ? t : 30.0f;
            continue;
        }
        if (Starts(upper, "DISTAN")) ins.Distan = true;
        if (Starts(upper, "RESTR")) ins.Restr = true;
        if (Starts(upper, "OUTMAP")) {
            ins.Outmap = true;
            if (upper.find("QNMP") != std::string::npos) ins.Qnmp = true;
        }
        if (Starts(upper, "MAP ") || Starts(upper, "BVEL")) {
            if (std::string why = Read_Map(r, upper, ins); !why.empty()) return why;
        } else if (Starts(upper, "VDIST")) {
            ins.Vdist = true;
        }
    }
    return {};
}

}  // namespace bremtok::linkval
