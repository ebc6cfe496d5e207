// The structure-file dispatcher.
#include "halvane/structure/structure_file_dispatch.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/string_basics.h"
#include "halvane/structure/cif_structure.h"
#include "halvane/structure/kvf_molecules.h"
#include "halvane/structure/kvf_structure.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/structure/pcr_phase.h"
#include "halvane/structure/shx_reader.h"

namespace halvane::structure_files {

namespace {

constexpr std::size_t Working_Line_Length = 132;

std::string Mode_Key(std::optional<std::string_view> mode)
{
    return mode ? strings::L_Case(text::Pad(mode->substr(0, std::min<std::size_t>(3, mode->size())), 3)) : "   ";
}

bool Kvf_Key(const std::string& key) { return key != "cif" && key != "pcr" && key != "shx"; }

// The working lines of the call: the caller's lines when given and not empty, else the file's
// (copied back into the caller's record when one was given), each padded to 132 characters and
// never cut (a value past column 132 is a value of its line). A control file's phase is read by
// its own rules, on 132 columns. False when the file holds nothing or is no text.
bool Working_Lines(std::string_view file_name, File_Lines_Type* file_lines, bool pcr, std::vector<std::string>& work,
                   bool& unended)
{
    auto working = [pcr](std::string_view line) {
        return pcr ? text::Pad(line, Working_Line_Length) : Whole_Line(line, Working_Line_Length);
    };
    if (file_lines && file_lines->Num_Lines != 0) {
        work.clear();
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(file_lines->Num_Lines, 0)),
                                                     file_lines->Lines.size());
        work.reserve(n);
        for (std::size_t k = 0; k < n; ++k) work.push_back(working(file_lines->Lines[k]));
        unended = file_lines->Unended && n == file_lines->Lines.size();
        return true;
    }
    if (!file_lines) {
        if (!Read_Whole_Lines(file_name, Working_Line_Length, work, unended)) return false;
        if (pcr)
            for (std::string& line : work) line.resize(Working_Line_Length);
        return true;
    }
    // The caller's copy keeps every line whole on 256 columns.
    std::vector<std::string> whole;
    if (!Read_Whole_Lines(file_name, File_Line_Length, whole, unended)) return false;
    work.clear();
    work.reserve(whole.size());
    for (const std::string& line : whole) work.push_back(working(line));
    file_lines->Num_Lines = static_cast<std::int32_t>(whole.size());
    file_lines->Lines = std::move(whole);
    file_lines->Unended = unended;
    return true;
}

// The ATOM lines of the phase in a general input file, counted line by line as they are read so
// that a list past the caller's limit is refused before the file's lines are kept (they cost
// some hundred bytes each). The phases are those of Get_KVF_Phase_Range: without a phase_ line
// phase 1 is the whole file. False (the error pair set) when the count is refused.
bool Kvf_Atom_Count_Allowed(std::string_view file_name, std::optional<int> phase)
{
    if (Structure_Atom_Limit <= 0) return true;
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Unit(unit, text::Trimmed(file_name), {io::Open_Status::Old, io::Open_Action::Read}) != 0)
        return true;  // the reading proper says why
    std::vector<long long> counts(Max_KVF_Phases + 2, 0);
    std::size_t block = 0;
    std::string line;
    while (io::Read_Record(unit, line) == 0) {
        const std::string left = strings::L_Case(text::Adjust_Left(line.substr(0, std::min<std::size_t>(line.size(), 8))));
        if (left.starts_with("phase_")) block = std::min(block + 1, counts.size() - 1);
        else if (left.starts_with("atom")) ++counts[block];
    }
    io::Close_Unit(unit);
    const std::size_t p = static_cast<std::size_t>(std::clamp(phase.value_or(1), 1, Max_KVF_Phases));
    return !Atom_Count_Refused(block == 0 ? counts[0] : counts[p]);
}

// The rows of the first atom-site loop of data block b of a CIF (-1 for none), counted line by
// line as the file is read, with its blocks found as Read_Cif_Structure finds them; the count of
// blocks stops one past the reader's most, which it refuses.
struct Cif_Count {
    long long rows = -1;
    int blocks = 0;
};

Cif_Count Cif_Atom_Rows(int unit, int b)
{
    struct Loop {
        long long names = 0, values = 0;
        bool atoms = false, naming = false;
    } loop;
    Cif_Count count;
    long long before_blocks = -1;  // the rows of the lines before any data_ line (block 1 when there is none)
    const auto close_loop = [&] {
        if (loop.atoms && loop.names > 0) {
            long long& rows = count.blocks == 0 ? before_blocks : count.rows;
            if ((count.blocks == 0 || count.blocks == b) && rows < 0) rows = loop.values / loop.names;
        }
        loop = Loop{};
    };
    bool text_field = false;
    std::string line;
    while (count.blocks <= Max_Cif_Blocks && io::Read_Record(unit, line) == 0) {
        if (!line.empty() && line[0] == ';') {
            text_field = !text_field;
            if (!text_field && loop.names > 0) {
                loop.naming = false;
                ++loop.values;
            }
            continue;
        }
        if (text_field) continue;
        for (std::size_t p = 0; p < line.size();) {
            if (line[p] == ' ' || line[p] == '\t') {
                ++p;
                continue;
            }
            if (line[p] == '#') break;
            std::size_t end = p + 1;
            if (line[p] == '\'' || line[p] == '"') {
                // A quoted value ends at its quote followed by a blank or the end of the line.
                while (end < line.size() && !(line[end] == line[p] && (end + 1 == line.size() || line[end + 1] == ' ' || line[end + 1] == '\t')))
                    ++end;
                ++end;
            } else {
                while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
            }
            const bool first_word = line.find_first_not_of(" \t") == p;
            const std::string word = strings::L_Case(std::string_view(line).substr(p, std::min(end, line.size()) - p));
            p = end;
            if (word == "loop_") {
                close_loop();
                loop.naming = true;
            } else if (first_word && word.starts_with("data_")) {
                close_loop();
                if (!(count.blocks == 0 && word.starts_with("data_global"))) ++count.blocks;
                break;  // the reader takes the rest of a data_ line as the block's name
            } else if (word[0] == '_') {
                if (loop.naming) {
                    ++loop.names;
                    loop.atoms = loop.atoms || word == "_atom_site_fract_x";
                } else {
                    close_loop();
                }
            } else if (loop.names > 0) {
                loop.naming = false;
                ++loop.values;
            }
        }
    }
    close_loop();
    if (count.blocks == 0) count.rows = b == 1 ? before_blocks : -1;
    return count;
}

// A CIF whose atom list in the block read passes the caller's limit, or that holds more blocks
// than the reader takes, refused before its lines are kept.
bool Cif_Atom_Count_Allowed(std::string_view file_name, std::optional<int> block)
{
    if (Structure_Atom_Limit <= 0) return true;
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Unit(unit, text::Trimmed(file_name), {io::Open_Status::Old, io::Open_Action::Read}) != 0)
        return true;  // the reading proper says why
    const Cif_Count count = Cif_Atom_Rows(unit, block.value_or(1));
    io::Close_Unit(unit);
    if (count.blocks > Max_Cif_Blocks) {
        Set_Structure_File_Error(" => Too many phases in this file ");
        return false;
    }
    return count.rows <= Structure_Atom_Limit || !Atom_Count_Refused(count.rows);
}

// Calls the reader of the mode on the working lines.
void Dispatch(const std::string& key, const std::vector<std::string>& work, cells::Cell_Type& cell,
              symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms, std::optional<int> phase,
              Job_Info_Type* job, std::optional<std::string_view> frame)
{
    const int n = static_cast<int>(work.size());
    if (key == "cif") Read_Cif_Structure(work, n, cell, spg, atoms, frame, phase);
    else if (key == "pcr") Get_Pcr_Phase_Structure(work, n, cell, spg, atoms, frame, phase);
    else if (key == "shx") Get_Shx_Structure(work, n, cell, spg, atoms, frame);
    else Read_KVF_Structure(work, n, cell, spg, atoms, frame, phase, job);
}

// The last-line rule: a last line without a line end is read as any line. When the reader took
// the file whole it says so (Structure_File_Warning: a file cut there would end on a shorter
// value); when it refused the file, the refusal says under it that the file may be cut there. A
// control file's phase is read by its own rules.
void Last_Line_Rule(std::string_view file_name, const std::string& key, const std::vector<std::string>& work, bool unended)
{
    if (!unended || key == "pcr" || work.empty() || text::Is_Blank(work.back())) return;
    const int line = static_cast<int>(work.size());
    const std::string name(text::Trimmed(file_name));
    const std::string cut = reading::Cut_Refusal(name, line, work.back());
    if (!Structure_File_Error) {
        Structure_File_Warning = reading::Unended_Line_Warning(name, line);
        Structure_File_Cut_Note = cut;
        return;
    }
    Set_Structure_File_Error(std::string(Structure_File_Message.trimmed()) + " => " + cut);
}

}  // namespace

void Read_Structure_File(std::string_view file_name, cells::Cell_Type& cell, symmetry::Space_Group_Type& spg,
                         atoms::Atom_List_Type& atoms, std::optional<std::string_view> mode,
                         std::optional<int> phase, Job_Info_Type* job, File_Lines_Type* file_lines,
                         std::optional<std::string_view> frame)
{
    if (job) Reset_Job_Info(*job);
    atoms = atoms::Atom_List_Type{};
    symmetry::Reset_SpaceGroup(spg);
    Clear_Structure_File_Error();
    Clear_Structure_File_Note();
    // Kept per thread: a program that reads file after file fills the same lines' storage.
    thread_local std::vector<std::string> work;
    Structure_File_Name = text::Trimmed(file_name);
    const std::string key = Mode_Key(mode);
    const bool given = file_lines && file_lines->Num_Lines != 0;
    // The counts below read the file's records: a file of no text is refused before them.
    if (Structure_Atom_Limit > 0 && !given)
        if (const std::string no_text = reading::Text_File_Problem(text::Trimmed(file_name)); !no_text.empty())
            return Set_Structure_File_Error(no_text);
    if (Kvf_Key(key) && !given && !Kvf_Atom_Count_Allowed(file_name, phase)) return;
    if (key == "cif" && !given && !Cif_Atom_Count_Allowed(file_name, phase)) return;
    bool unended = false;
    if (Working_Lines(file_name, file_lines, key == "pcr", work, unended)) {
        Dispatch(key, work, cell, spg, atoms, phase, job, frame);
        Last_Line_Rule(file_name, key, work, unended);
    }
    Structure_File_Name.clear();
    // A large file's lines are not held on to.
    constexpr std::size_t Kept_Lines = 20000;
    if (work.size() > Kept_Lines) std::vector<std::string>().swap(work);
}

void Read_Structure_File(std::string_view file_name, Molecular_Crystal_Type& crystal,
                         std::optional<std::string_view> mode, std::optional<int> phase, Job_Info_Type* job,
                         File_Lines_Type* file_lines, std::optional<std::string_view> frame)
{
    if (job) Reset_Job_Info(*job);
    Reset_Molecular_Crystal(crystal);
    Clear_Structure_File_Error();
    Clear_Structure_File_Note();
    std::vector<std::string> work;
    const std::string key = Mode_Key(mode);
    bool unended = false;
    Structure_File_Name = text::Trimmed(file_name);
    if (!Working_Lines(file_name, file_lines, key == "pcr", work, unended)) return Structure_File_Name.clear();
    atoms::Atom_List_Type free_atoms;
    Dispatch(key, work, crystal.Cell, crystal.Group, free_atoms, phase, job, frame);
    if (Kvf_Key(key))
        Read_KVF_Molecules(work, static_cast<int>(work.size()), crystal, phase);
    Last_Line_Rule(file_name, key, work, unended);
    Structure_File_Name.clear();
    if (Structure_File_Error) return;
    crystal.N_Free = free_atoms.Num_Atoms;
    if (free_atoms.Num_Atoms > 0)
        crystal.Free_Atoms.assign(free_atoms.Atoms.begin(),
                                  free_atoms.Atoms.begin() + std::min<std::size_t>(free_atoms.Atoms.size(),
                                                                                   static_cast<std::size_t>(free_atoms.Num_Atoms)));
    const auto& l = crystal.Cell.Cell_Lengths;
    if (l[0] > 0.0f && l[1] > 0.0f && l[2] > 0.0f)
        for (int k = 0; k < crystal.N_Mol && k < static_cast<int>(crystal.Molecules.size()); ++k)
            crystal.Molecules[static_cast<std::size_t>(k)].In_Crystal = true;
}

}  // namespace halvane::structure_files
