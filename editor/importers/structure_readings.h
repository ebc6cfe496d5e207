// What the editor's three importers take from an SHX, CIF or free-format structure file: the
// lines of the file read by the landed structure-file readers into one plain record, before
// anything of the job changes.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

namespace bremtok::editor {

// The limits a job and the readers' arrays set on an imported file.
inline constexpr int Max_Shx_Symm = 48;
inline constexpr int Max_Cif_Operators = 192;
// The lengths the lines of each kind of file are read with.
inline constexpr std::size_t Shx_Line_Length = 132;
inline constexpr std::size_t Cif_Line_Length = 132;
inline constexpr std::size_t Free_Format_Line_Length = 80;

struct Imported_Atom {
    std::string label;  // 6 characters at most
    std::string type;   // 4 characters at most, digits and signs blanked
    std::array<float, 3> x{};
    float biso = 0.0f;
    float occ = 1.0f;
    int n_t = 0;  // 0 isotropic, 2 anisotropic
    std::array<float, 6> beta{};  // beta11, beta22, beta33, beta12, beta13, beta23
};

struct Structure_Reading {
    std::string title;         // the file's title, trimmed
    bool names_phase = false;  // the title names the phase too
    bool cell_read = false;
    std::array<float, 6> cell{};  // a, b, c, alpha, beta, gamma
    bool has_wavelength = false;
    float wavelength = 0.0f;
    std::string symbol;  // 20 characters at most
    std::vector<Imported_Atom> atoms;
    // Why the file is refused, blank when it is not. A refused file changes nothing, except a
    // free-format file without six cell numbers (reset_anyway), which leaves an empty job.
    std::string refusal;
    bool reset_anyway = false;
};

// The lines of a file, each cut or padded to length; empty for a missing or empty file.
// unended (when given) is set when the last line has no line end.
std::vector<std::string> Import_File_Lines(const std::string& file, std::size_t length, bool* unended = nullptr,
                                           std::string* refusal = nullptr);

// The readings of the lines of a file (lines 1..lines.size()).
Structure_Reading Read_Shx_Lines(std::span<const std::string> lines);
Structure_Reading Read_Cif_Lines(std::span<const std::string> lines);
Structure_Reading Read_Free_Format_Lines(std::span<const std::string> lines);

// A type symbol as the job keeps it: every character among "0123456789+-" blanked, cut to 4;
// without a letter left, the element of the label's leading letters.
std::string Job_Type_Symbol(std::string_view type, std::string_view label);

}  // namespace bremtok::editor
