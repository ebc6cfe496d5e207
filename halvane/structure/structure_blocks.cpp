// Blocks of multi-block structure files.
#include "halvane/structure/structure_blocks.h"

#include <algorithm>

#include "halvane/base/fixed_text.h"
#include "halvane/base/keywords.h"
#include "halvane/base/string_basics.h"
#include "halvane/structure/pcr_phase.h"

namespace halvane::structure_files {

namespace {

// Finds where each block of a file begins and ends, choosing the CIF or PCR search by the file's
// extension. Both searches empty the result and the error pair, load the lines through
// Working_Copies, then fill Names and Lines in step, one entry per block. Since work is indexed by
// line number, an index found there is stored as it is. A block first runs to the end of the file
// and is shortened once the next one is known.
void Reset(Structure_Blocks& b)
{
    Clear_Structure_File_Error();
    b = Structure_Blocks{};
}

// Working copies of the file's lines, work[k] for line k (work[0] unused): each line cut to
// its first `width` characters and left-adjusted. Empty when the file gave no lines.
std::vector<std::string> Working_Copies(std::string_view file_name, std::size_t width)
{
    const std::string name(text::Trimmed(file_name));
    int n = 0;
    strings::Count_File_Lines(name, n);
    if (n <= 0) {
        Set_Structure_File_Error("No lines were readen for " + name + " !!");
        return {};
    }
    std::vector<std::string> lines(static_cast<std::size_t>(n), std::string(width, ' '));
    strings::Read_File_Lines(name, n, lines);
    std::vector<std::string> work(1);
    for (const std::string& l : lines) work.push_back(text::Pad(text::Adjust_Left(l), width));
    return work;
}

}  // namespace

void Get_Structure_Blocks(std::string_view file_name, Structure_Blocks& blocks)
{
    Reset(blocks);
    const std::size_t dot = strings::Extension_Dot(file_name);
    // Tested before dot + 1 is used: npos + 1 wraps to 0, and a file named just "cif" would pass
    // as having that extension.
    if (dot == std::string_view::npos) return Set_Structure_File_Error("No extension was found in the name of the file!");
    // A name ending in its dot gives an empty extension, which falls through to the "not valid"
    // error.
    const std::string ext = strings::U_Case(text::Trimmed(file_name.substr(dot + 1).substr(0, 3)));
    if (ext == "CIF") return Get_Cif_Data_Blocks(file_name, blocks);
    if (ext == "PCR") return Get_Pcr_Phase_Blocks(file_name, blocks);
    Set_Structure_File_Error("Extension for this file not valid!");
}

void Get_Cif_Data_Blocks(std::string_view file_name, Structure_Blocks& blocks)
{
    Reset(blocks);
    const std::vector<std::string> work = Working_Copies(file_name, 150);
    // Working_Copies has already set the error, so the caller gets empty lists and the reason.
    if (work.empty()) return;
    const int n = static_cast<int>(work.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        const std::string& w = work[static_cast<std::size_t>(i)];
        // This must come before the data_ test, since a data_global line also starts with data_
        // and would open a block.
        if (text::Is_Blank(w) || w[0] == '#' || w.find("data_global") != std::string::npos) continue;
        if (!w.starts_with("data_")) continue;
        if (!blocks.Lines.empty()) blocks.Lines.back()[1] = i - 1;
        blocks.Names.emplace_back(text::Trimmed(std::string_view(w).substr(5)));
        blocks.Lines.push_back({i, n});
        ++blocks.N_Blocks;
    }
}

void Get_Pcr_Phase_Blocks(std::string_view file_name, Structure_Blocks& blocks)
{
    Reset(blocks);
    const std::vector<std::string> work = Working_Copies(file_name, 80);
    if (work.empty()) return;
    const int n = static_cast<int>(work.size()) - 1;
    const int n_phases = Pcr_Phase_Count(work);
    if (n_phases <= 0)
        return Set_Structure_File_Error(" No Phase information was found in this PCR file. Please, check it! ");
    // Every phase starts on a line of its own: a count beyond the lines cannot all be found.
    std::vector<int> starts(static_cast<std::size_t>(std::min(n_phases, n)), 0);
    // The search may find fewer phases than the file declares, so the lists are sized by found and
    // not by n_phases.
    const int found = Pcr_Phase_Starts(work, n_phases, starts);
    blocks.N_Blocks = n_phases;
    blocks.Names.assign(static_cast<std::size_t>(found), std::string());
    blocks.Lines.assign(static_cast<std::size_t>(found), {1, n});
    for (int k = 0; k < found; ++k) {
        const std::size_t ku = static_cast<std::size_t>(k);
        blocks.Lines[ku][0] = starts[ku];
        blocks.Names[ku] = std::string(text::Trimmed(work[static_cast<std::size_t>(starts[ku])]));
        if (k > 0) blocks.Lines[ku - 1][1] = starts[ku] - 1;
    }
    // With 3 phases declared and 2 found, the caller gets the error together with those 2 blocks,
    // the second running to the end of the file.
    if (found < n_phases) {
        blocks.N_Blocks = found;  // the count never runs past the lists
        Set_Structure_File_Error(" Locating Phases failed in this PCR. Please, check it!");
    }
}

}  // namespace halvane::structure_files
