// One phase of a refinement control file, read from the file's markers.
#include "halvane/structure/pcr_phase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/words.h"
#include "halvane/structure/atom_symbols.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::structure_files {

namespace {

// The numbers of one line, as reals and as integers under the same index; only the first count
// entries are meant to be read.
struct Numbers {
    std::array<float, 64> v{};
    std::array<int, 64> iv{};
    int count = 0;
};

Numbers Read_Numbers(std::string_view text)
{
    Numbers n;
    strings::GETNUM(text, n.v, n.iv, n.count);
    return n;
}

// The empty test comes first so that w[0] exists. Working lines are left-adjusted, so one that
// still begins with a space is blank throughout.
bool Comment_Or_Blank(const std::string& w) { return w.empty() || w[0] == '!' || w[0] == ' '; }

// The text before a "#" standing after the first character.
std::string Before_Hash(const std::string& w)
{
    // The search starts at the second character, so a label that itself begins with "#" is kept:
    // "5.4 5.4 # note" loses its note, "#1 FE" stays whole.
    const std::size_t p = w.find('#', 1);
    return p == std::string::npos ? w : w.substr(0, p);
}

// The words of a line read as the items, each held whole within its range: "" or the refusal
// naming the line, the item and the word (", line 14, item 3 (X): ..."), to stand after the
// words that name the file; the caller adds its name.
std::string Read_Line_Values(std::string_view text, int line, std::span<const reading::Item> items)
{
    return reading::Read_Items({"", line, text}, items, {.commas = false});
}

}  // namespace

// Takes lines indexed from 1 and never reads entry 0. A data line holding "NPATT " marks the
// layout whose count stands after a "!Nph" comment; without one, the count is the third number of
// an early data line. Gives 0 when neither is found, also for an empty span.
int Pcr_Phase_Count(std::span<const std::string> work)
{
    const int n = static_cast<int>(work.size()) - 1;
    const auto w = [&](int k) -> const std::string& { return work[static_cast<std::size_t>(k)]; };
    bool multi = false;
    for (int k = 1; k <= n && !multi; ++k) multi = !Comment_Or_Blank(w(k)) && w(k).find("NPATT ") != std::string::npos;
    if (!multi) {
        for (int k = 2; k <= n; ++k) {
            if (Comment_Or_Blank(w(k))) continue;
            const Numbers num = Read_Numbers(w(k));
            if (num.count > 3) return num.iv[2];
        }
        return 0;
    }
    // The loop stops before n because the line after the comment is read. That line must hold two
    // numbers or more; otherwise the search goes on to the next "!Nph".
    for (int k = 1; k < n; ++k) {
        if (!w(k).starts_with("!Nph")) continue;
        const Numbers num = Read_Numbers(w(k + 1));
        if (num.count > 1) return num.iv[0];
    }
    return 0;
}

int Pcr_Phase_Starts(std::span<const std::string> work, int n_phases, std::span<int> starts)
{
    const int n = static_cast<int>(work.size()) - 1;
    const int most = std::min<int>(n_phases, static_cast<int>(starts.size()));
    int found = 0;
    bool searching = true;
    for (int k = 1; k <= n && found < most; ++k) {
        const std::string& w = work[static_cast<std::size_t>(k)];
        if (searching) {
            if (w.find("Data for PHASE") != std::string::npos) searching = false;
        } else if (w.empty() || w[0] != '!') {
            starts[static_cast<std::size_t>(found++)] = k;
            searching = true;
        }
    }
    return found;
}

// Reads in a fixed order: phase limits, cell, space group, number of atoms, atoms. The group must
// come before the atoms, whose multiplicities need it. A refusal sets the structure-file error and
// returns at once, so the outputs may then be partly filled; the caller must look at the error
// before using them.
void Get_Pcr_Phase_Structure(std::span<const std::string> lines, int n_lines, cells::Cell_Type& cell,
                             symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                             std::optional<std::string_view> frame, std::optional<int> phase)
{
    Clear_Structure_File_Error();
    atoms = atoms::Atom_List_Type{};
    symmetry::Reset_SpaceGroup(spg);
    // A negative n_lines becomes 0 and one too large becomes the number of lines held, as first()
    // may not be asked for more than the span has.
    lines = lines.first(static_cast<std::size_t>(std::clamp<long>(n_lines, 0, static_cast<long>(lines.size()))));
    const int n = static_cast<int>(lines.size());

    // Working copies, indexed from 1: left-adjusted, cut to 132 characters.
    std::vector<std::string> work(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        const std::string left = text::Adjust_Left(lines[static_cast<std::size_t>(k - 1)]);
        work[static_cast<std::size_t>(k)] = left.substr(0, std::min<std::size_t>(132, left.size()));
    }
    const auto w = [&](int k) -> const std::string& { return work[static_cast<std::size_t>(k)]; };
    // The uncut line under the same 1-based number, for markers and values that may stand beyond
    // column 132.
    const auto raw = [&](int k) -> const std::string& { return lines[static_cast<std::size_t>(k - 1)]; };
    // What is missing may be missing because the file ends early (a file cut there): where it ends.
    const std::string ends = " (the file ends at its line " + std::to_string(n) + ")";

    for (int k = 1; k <= n; ++k)
        if (!reading::Not_Text_Refusal("", raw(k)).empty())
            return Set_Structure_File_Error(" => The PCR file, line " + std::to_string(k) +
                                            " holds a byte of no text: it is not a text file");

    const int n_phases = Pcr_Phase_Count(work);
    if (n_phases <= 0)
        return Set_Structure_File_Error(" No Phase information was found in this PCR file. Please, check it!" + ends);
    // Must be tested before the starts are sought, since the span taken from the fixed array below
    // is n_phases long.
    if (n_phases > Max_Pcr_Phases)
        return Set_Structure_File_Error(" => Too many phases in this PCR file (more than 20)");

    std::array<int, Max_Pcr_Phases + 1> start;
    // Filled before the search so that the slot after the last phase start holds n, which ends the
    // last phase at the last line.
    start.fill(n);
    start[0] = 1;
    const int found = Pcr_Phase_Starts(work, n_phases, std::span(start).first(static_cast<std::size_t>(n_phases)));
    if (found < n_phases) return Set_Structure_File_Error(" Locating Phases failed in this PCR. Please, check it!" + ends);
    const int p = phase.value_or(1);
    if (p < 1 || p > n_phases) return Set_Structure_File_Error(" => Phase number not in this PCR file");
    const int first = start[static_cast<std::size_t>(p - 1)];
    // A phase runs up to and including the first data line of the next one: with starts 42 and 90
    // in a file of 130 lines, phase 1 is 42 to 90 and phase 2 is 90 to 130.
    const int last = start[static_cast<std::size_t>(p)];

    // The first data line after line k in the phase; 0 when none.
    const auto data_line_after = [&](int k) {
        for (int j = k + 1; j <= last; ++j)
            if (!Comment_Or_Blank(w(j))) return j;
        return 0;
    };

    bool cell_read = false;
    for (int k = first; k <= last && !cell_read; ++k) {
        // The comment above the cell values is known by the two words together; the values are on
        // the first data line after it.
        if (raw(k).find("alpha") == std::string::npos || raw(k).find("gamma") == std::string::npos) continue;
        const int c = data_line_after(k);
        if (c == 0) break;
        cell_read = true;
        std::array<float, 6> v{};
        // The lower bound is the smallest normal float, which shuts out zero and negative values
        // while the message can simply say "above 0".
        const reading::Range length{0x1p-126, reading::Default_Bound, "above 0"};
        const reading::Range angle{0x1p-126, 180.0, "above 0 and at most 180"};
        const reading::Item items[] = {{v[0], "a", length},     {v[1], "b", length},    {v[2], "c", length},
                                       {v[3], "alpha", angle}, {v[4], "beta", angle}, {v[5], "gamma", angle}};
        const std::string before = Before_Hash(w(c));
        if (const std::string refusal = Read_Line_Values(before, c, items); !refusal.empty())
            return Set_Structure_File_Error(" => Problems reading Cell Parameters on PCR file, " + refusal);
        cells::Set_Crystal_Cell({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, cell, frame);
        // The ranges judge each value alone: angles of 10, 10 and 170 all pass, though no cell can
        // have them. The cell built from the values is therefore tested as well.
        if (Cell_Refused(cell)) return;
    }
    if (!cell_read)
        return Set_Structure_File_Error(" => The phase of the PCR file has no cell line (a, b, c, alpha, beta and gamma "
                                        "after their comment)" + ends);

    for (int k = first; k <= last; ++k) {
        if (Comment_Or_Blank(w(k))) continue;
        const std::size_t marker = raw(k).find("<--Space");
        if (marker == std::string::npos) continue;
        // The symbol is all the text before the marker, adjusted left and padded to 20 characters.
        // Only the first marker of the phase is used.
        const std::string symbol = text::Pad(text::Adjust_Left(raw(k).substr(0, marker)), 20);
        if (text::Is_Blank(symbol)) return Set_Structure_File_Error(" => Problems reading Space group on PCR file" + ends);
        symmetry::Set_SpaceGroup(symbol, spg);
        break;
    }

    int n_atoms = 0;
    int nat_line = 0;
    for (int k = first; k <= last; ++k) {
        // Only the first "!Nat" comment counts, and only the first number of the data line after
        // it is read. Its line number is kept for the message about missing atoms at the end.
        if (!w(k).starts_with("!Nat")) continue;
        if (const int c = data_line_after(k); c > 0) {
            nat_line = c;
            const reading::Item nat[] = {{n_atoms, "Nat", reading::Non_Negative_Range}};
            if (const std::string refusal = Read_Line_Values(w(c), c, nat); !refusal.empty())
                return Set_Structure_File_Error(" => The PCR file, " + refusal);
        }
        break;
    }
    // A phase with no atoms is no error: cell and group stand and the atom list stays empty.
    if (n_atoms <= 0) return;
    atoms::Allocate_Atom_List(n_atoms, atoms);

    int header = 0;
    for (int k = first; k <= last && header == 0; ++k)
        if (w(k).find("!Atom") != std::string::npos && w(k).find("Typ") != std::string::npos) header = k;
    if (header == 0)
        return Set_Structure_File_Error(" => The phase of the PCR file gives " + std::to_string(n_atoms) +
                                        " atoms and no atom lines (their comment \"!Atom Typ\")" + ends);
    int count = 0;
    bool skip = false;
    for (int k = header + 1; k <= last && count < n_atoms; ++k) {
        if (Comment_Or_Blank(w(k))) continue;
        // The data line straight after an atom line belongs to that atom and is passed over
        // unread. Comments and blanks between the two do not use up the skip.
        if (skip) {
            skip = false;
            continue;
        }
        // The atom line as the control file writes it: label, type and the nine numbers, each
        // held (In, Fin and Spc too: a number left out would move the others up). The lines
        // after an atom's (betas, form-factor objects and their codes) begin with a number.
        const std::string rest = Before_Hash(w(k));
        // Leaves before skip is set. Were skip set for these lines too, a single one standing
        // before an atom line would cause that atom to be passed over.
        if (reading::Meant_As_Number(reading::First_Word(rest))) continue;
        std::string label, type;
        std::array<float, 5> v{};
        std::array<int, 4> flag{};
        const reading::Item items[] = {{label, "Atom"},  {type, "Typ"},    {v[0], "X"},      {v[1], "Y"},
                                       {v[2], "Z"},      {v[3], "Biso"},   {v[4], "Occ"},    {flag[0], "In"},
                                       {flag[1], "Fin"}, {flag[2], "N_t"}, {flag[3], "Spc"}};
        skip = true;
        if (const std::string refusal = Read_Line_Values(rest, k, items); !refusal.empty())
            return Set_Structure_File_Error(" => The PCR file, " + refusal);
        // The entry is taken only after the whole line has read, so count is the number of atoms
        // truly filled, and the loop condition keeps it below the allocated number.
        atoms::Atom_Type& a = atoms.Atoms[static_cast<std::size_t>(count++)];
        a.Label = label;
        a.Chem_Symbol = Chemical_Symbol_Of(type);
        a.X = {v[0], v[1], v[2]};
        // Needs both the position just stored and the group set earlier.
        a.Mult = symmetry::Get_Site_Multiplicity(a.X, spg);
        a.Biso = v[3];
        a.Occ = v[4];
        a.Thermal_Kind = "isotr";
        a.U_Kind = "beta";
        if (flag[2] == 2) {
            a.Thermal_Kind = "aniso";
            std::array<float, 6> b{};
            const reading::Item betas[] = {{b[0], "beta11"}, {b[1], "beta22"}, {b[2], "beta33"},
                                           {b[3], "beta12"}, {b[4], "beta13"}, {b[5], "beta23"}};
            // The test against n keeps raw from reaching past the last line; a file that ends too
            // early gets a refusal worded like those of the reader.
            const std::string refusal =
                k + 2 <= n ? Read_Line_Values(raw(k + 2), k + 2, betas) : ", line " + std::to_string(k + 2) + ": no line";
            if (!refusal.empty())
                return Set_Structure_File_Error(" => The six betas of atom " + std::string(text::Trimmed(label)) +
                                                ", in the PCR file, " + refusal);
            // Copied only when all six have read, in the order 11, 22, 33, 12, 13, 23.
            std::copy_n(b.begin(), 6, a.U.begin());
        }
    }
    // An atom line that does not read (a value that is no number, a file cut within the list)
    // must not leave its atom at the origin with the defaults.
    if (count < n_atoms)
        return Set_Structure_File_Error(" => Line " + std::to_string(nat_line) + " of the PCR file gives " +
                                        std::to_string(n_atoms) + " atoms to the phase: " + std::to_string(count) +
                                        " atom lines read as such" + ends);
}

}  // namespace halvane::structure_files
