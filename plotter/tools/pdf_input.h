// The pair-distribution program's input and run from the plot: dialog 184 with a structure typed
// or imported and its settings, the KVF file it writes, and the run that loads the G(r) profile.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::pendrake {

inline constexpr std::size_t Max_Atoms_Panel_Lines = 400;

// What the dialog keeps from its first use to the end of the program.
struct Pdf_Input_State {
    halvane::cells::Cell_Type cell;
    halvane::symmetry::Space_Group_Type spg;
    halvane::atoms::Atom_List_Type atoms;
    halvane::text::Fixed_Text<132> cell_text, spg_text;
    std::string atoms_text;  // whole: a large structure's panel runs past 8000 characters
    // Rmin, Rmax, Rstep, Qmax, Qbroad, Qdamp, linear and quadratic sharpening.
    std::array<float, 8> settings = {0.5f, 20.0f, 0.01f, 30.0f, 0.02f, 0.012f, 0.1f, 0.2f};
    halvane::text::Fixed_Text<132> output_name;
    int radiation = 1;  // 1 neutrons, 2 X-rays
    halvane::text::Fixed_Text<512> import_file;
};
Pdf_Input_State& Pdf_Input();

// The atoms panel's lines: cut at line feeds, a carriage return before one dropped, a last line
// without one kept; each cut or padded to 132 characters, blank ones left out. More than 400
// lines: false with the reason.
bool Split_Atoms_Panel(std::string_view text, std::vector<std::string>& lines, std::string& error);
// The panel read as a structure: six cell numbers, a known group, the ATOM lines. false with
// the box's text (nothing changed) when one of the three fails.
bool Read_Structure_Panel(std::string_view cell_text, std::string_view spg_text, std::string_view atoms_text,
                          Pdf_Input_State& into, std::string& error);
// The three texts of a structure: cell (3f12.5, 3f10.4), the group's symbol, one "Atom" line
// per atom and the anisotropic line of an "aniso" atom, each ended by CR LF.
void Structure_Texts(const Pdf_Input_State& s, std::string& cell_text, std::string& spg_text, std::string& atoms_text);
// The KVF file's lines; imported: the title names the import file.
std::vector<std::string> Pdf_Kvf_Head(const Pdf_Input_State& s, bool imported);
// The KVF file written whole: head, phase block, sharpening line. false when it could not be.
bool Write_Pdf_Kvf(const std::string& file, const Pdf_Input_State& s, bool imported);

// Dialog 184 in two halves: loaded, filled from what it kept (or the resource's values) and
// shown; then served until Cancel (status 0, blank name), "Save KVF" (status 0) or "Run Radimo"
// (status -1), the last two with the file written under field 1707's name.
void Open_Pdf_Input_Dialog();
void Serve_Pdf_Input_Dialog(std::string& file_name, int& status);
// Command 40213's dialog: both halves.
void Prepare_PDF_Input_File(std::string& file_name, int& status);

// Commands 40213 and 40207's run: the program in the file's folder on its bare name and
// "calcp", waited for; its fresh profile loaded with the axis titles of its variable. status 0
// when a profile was loaded, else -1.
void Run_PDF_Program(std::string& file_name, int& status);

}  // namespace bremtok::pendrake
