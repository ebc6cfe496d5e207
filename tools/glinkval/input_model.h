// glinkval's input model (the contents of Linkval's kvf input as the front end holds them), the
// program's settings, and the operations between the model and the main dialog.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/file_lines.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::glinkval {

// Lengths of the model's texts; a text is held cut to its length, trailing blanks off.
inline constexpr std::size_t Code_Length = 150;
inline constexpr std::size_t Title_Length = 80;
inline constexpr std::size_t Text_Length = 130;
inline constexpr std::size_t List_Line_Length = 80;
inline constexpr std::size_t Operator_Text_Length = 65500;

// A new input's numbers in the layouts the reader writes them in, so that saving and opening
// again changes no text.
inline constexpr std::string_view Default_Restda = "   2.500  95.000";
inline constexpr std::string_view Default_Dmax = "   3.200   0.000";
inline constexpr std::string_view Default_Tol = "  30.000";
inline constexpr std::string_view Default_Restr_File = "HLVN_Restraints.tpcr";

// A line of an opened file that the model has no place for, written back unchanged on save:
// before the atoms (After_Atom -1) when it stood before them, after the atom line it followed
// (After_Atom from 1) when it stood in the atom block, else (0) at the end.
struct Kept_Line {
    std::string Text;
    int After_Atom = 0;
};

struct Input_Model {
    std::string Code, Base_Path, Title, Spgr_Text;
    bool Symm_List = false;
    std::string Cell_Text;
    bool Distances = false, Restraints = false;
    std::string Restda_Text, Dmax_Text, Tol_Text, Restr_File, Work_Dir;
    int Num_Atoms = 0;
    std::vector<std::string> Atom_Lines;
    int Map_Kind = 0;    // 1 bond-valence map, 2 energy landscape, 3 none, 0 not set yet
    std::string Map_Text;
    bool Soft_Bvs = false;
    int Map_Output = 0;  // 1 no ASCII map, 2 x,y,z,Energy, 3 Quenmap, 0 not set yet
    int Num_Bvpar = 0;
    std::vector<std::string> Bvpar_Lines;
    bool Has_Bvpar = false;
    int Num_Vsr_Cmd = 0;
    std::vector<std::string> Vsr_Cmd_Lines;
    bool Has_Vsr_Cmd = false;
    bool Input_Error = false;
    std::vector<Kept_Line> Kept_Lines;
    // The structure of the last file read.
    halvane::cells::Cell_Type Cell;
    halvane::symmetry::Space_Group_Type Space_Group;
    halvane::atoms::Atom_List_Type Atoms;
    halvane::structure_files::File_Lines_Type File_Lines;
};

struct Gui_Settings {
    std::string Os_Tag = "LINU";
    char Path_Sep = '/';
    std::string Suite_Dir, Settings_File, Viewer_Path;
    std::string Line_End = "\r ";
};

Input_Model& Model();
Gui_Settings& Settings();

// A text cut to length, trailing blanks off.
std::string Cut(std::string_view text, std::size_t length);

// The model's counts bounded by the lines it holds: what the grids and the writer may use.
int Atom_Lines_Held(const Input_Model& m);
int Bvpar_Lines_Held(const Input_Model& m);
int Vsr_Lines_Held(const Input_Model& m);

// The operator list of dialog 107: "Symm  " and each operator of the model's group, each ended
// by the settings' line end, at most Operator_Text_Length characters.
std::string Operator_Text(const Input_Model& m);

// A grid's row label: its word, a blank, "#" and the number; Vsr_Two_Digits puts the number of
// "Vsr #" right-aligned in two characters, as the count spinner relabels it.
std::string Row_Label(std::string_view word, int row, bool two_digits = false);

void Reset_Input_Model();
void Show_Input_Model();
void Collect_Input();
void Resize_Grids(int field);
void Select_Working_Directory();
// The operator list, shown as a modal dialog.
void Show_Operator_List();

}  // namespace bremtok::glinkval
