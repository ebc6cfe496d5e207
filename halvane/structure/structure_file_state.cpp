// The listing line of the structure-file module's note, and the readers' conversion of tensors.
#include "halvane/structure/structure_file_state.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/crystal/cell_metric.h"
#include "halvane/crystal/cell_vectors.h"

namespace halvane::structure_files {

void Write_Structure_File_Note(int unit)
{
    // A blank note must end here, or a reading with nothing to report would leave a bare arrow in
    // the listing.
    if (Structure_File_Note.blank()) return;
    io::Write_Formatted(unit, "(a,a)", {" => ", std::string(Structure_File_Note.trimmed())});
}

void Write_Structure_File_Warning(int unit)
{
    if (Structure_File_Warning.empty()) return;
    io::Write_Formatted(unit, "(a,a)", {" => ", Structure_File_Warning});
}

std::string Structure_File_Refusal(std::string_view file_name)
{
    const std::string message(Structure_File_Message.trimmed());
    const std::string_view name = text::Trimmed(file_name);
    // The name is looked for exactly as written, case included. "Bad cell" read from a.cif becomes
    // "Bad cell (file a.cif)"; a message that already holds a.cif comes back unchanged.
    if (name.empty() || message.find(name) != std::string::npos) return message;
    return message + " (file " + std::string(name) + ")";
}

bool Cell_Refused(const cells::Cell_Type& cell)
{
    // Asking for a volume above zero, rather than rejecting one at or below it, also refuses a NaN
    // volume, since that comparison is false for NaN.
    if (cell.Volume > 0.0f) return false;
    Set_Structure_File_Error(" => The cell" + cells::Cell_Values_Text(cell.Cell_Lengths, cell.Cell_Angles) +
                             " is no unit cell: a length <= 0, an angle outside (0, 180) or no volume");
    return true;
}

bool Metric_Refused(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg)
{
    const std::string breach = cells::Cell_Metric_Breach(cell.Cell_Lengths, cell.Cell_Angles, spg);
    if (breach.empty()) return false;
    Set_Structure_File_Error(breach);
    return true;
}

void Convert_Tensor_To_Beta(atoms::Atom_Type& a, const cells::Cell_Type& cell)
{
    // The label picks the conversion and is overwritten last, so a second call finds "beta", takes
    // neither branch and scales nothing twice.
    if (a.U_Kind == "u_ij") {
        a.U = cells::Convert_U_To_Beta(a.U, cell);
        a.U_Std = cells::Convert_U_To_Beta(a.U_Std, cell);
    } else if (a.U_Kind == "b_ij") {
        a.U = cells::Convert_B_To_Beta(a.U, cell);
        a.U_Std = cells::Convert_B_To_Beta(a.U_Std, cell);
    }
    a.U_Kind = "beta";
}

bool Whole_Number_Word(std::string_view w)
{
    const auto Digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t p = 0;
    if (p < w.size() && (w[p] == '+' || w[p] == '-')) ++p;
    std::size_t digits = 0;
    while (p < w.size() && Digit(w[p])) ++p, ++digits;
    if (p < w.size() && w[p] == '.') {
        ++p;
        while (p < w.size() && Digit(w[p])) ++p, ++digits;
    }
    // Digits before and after the point are counted together: "5." and ".5" pass, while an empty
    // word, "+" and "." end here.
    if (digits == 0) return false;
    if (p < w.size() && (w[p] == 'e' || w[p] == 'E' || w[p] == 'd' || w[p] == 'D')) {
        ++p;
        if (p < w.size() && (w[p] == '+' || w[p] == '-')) ++p;
        const std::size_t at = p;
        while (p < w.size() && Digit(w[p])) ++p;
        // An exponent letter needs a digit after its optional sign: "1e-3" goes on, "1e" and "1e+"
        // are refused.
        if (p == at) return false;
    }
    // A deviation is read, and refused when it is none, by the reading of the numbers.
    if (p < w.size() && w[p] == '(') return w.size() > p + 2 && w.back() == ')';
    // Leftover characters spoil the word: ".6.0" stops at its second point with p = 2 of 4.
    return p == w.size();
}

}  // namespace halvane::structure_files
