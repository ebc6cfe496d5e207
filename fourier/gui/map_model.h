// Quenmap's loaded map: the model a binary map file carries, the resets of the model and of the
// view, the block-by-block reader of the binary map file and the conversion of a DENSITY_MAP file.
#pragma once

#include <array>
#include <string>

#include "halvane/base/arrays.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::quenmap {

inline constexpr std::string_view Default_Title = "****---- Quenmap Program ----****";

// Kinds of the file opened.
inline constexpr int Kind_Command_File = 0;
inline constexpr int Kind_Binary_Map = 1;
inline constexpr int Kind_Ascii_Map = 2;
inline constexpr int Kind_Density_Map = 3;

struct Map_Model {
    std::string Title;
    std::string Version_Read;
    halvane::cells::Cell_Type Cell;
    halvane::symmetry::Space_Group_Type SpG;
    halvane::atoms::Atom_List_Type Atoms;      // the job's: as the command file or the dialog gave them
    halvane::atoms::Atom_List_Type Map_Atoms;  // the map's, with the peaks its search found: what the views draw
    std::string Spg_Symbol;      // of the command file: a Hermann-Mauguin or Hall symbol, as written
    bool Binary_Output = false;  // the command file had a File bin line
    std::string Input_File, Binary_File, Reflection_File, Atom_File, Map_File;
    std::array<int, 9> Column_Order{};
    int List_Mode = 0;
    std::array<float, 3> List_Dist{};
    int List_Dist_Given = 3;  // how many of them the command file or the dialog gave
    float F000 = 0.0f;
    float Scale = 1.0f;
    int Fourier_Kind = 1;
    float S_Min = 0.0f, S_Max = 0.0f, Sigma_Cut = 0.0f;
    int N_Peaks = 0;
    std::array<int, 3> Grid{};
    float Rho_Min = 0.0f, Rho_Max = 0.0f;
    std::array<float, 2> X_Lim{}, Y_Lim{}, Z_Lim{};
    std::array<float, 3> Step{};
    float Rho_Average = 0.0f, Rho_Sigma = 0.0f;
    halvane::arrays::Array<float, 3> Rho;       // nx x ny x nz
    halvane::arrays::Array<float, 3> Work_Map;  // (nx+1) x (ny+1) x (nz+1)
    int Input_Kind = Kind_Command_File;
    bool Error_Flag = false;
};

Map_Model& Model();

// The names (the main window's too) blank, the flags false, kind 0, the system from the kit,
// the default title, grid, limits, steps and settings 0, scale 1; the other fields kept.
void Reset_Map_Model();

// The complete load of the binary map the kind names. A command file is first run through
// fourier unless the caller has just run it; a density map not yet converted is converted.
void Load_Binary_Map(bool just_run);

// The steps of a load on a binary map file open for reading on unit. Each failure shows its
// block's message in an error box and sets Error_Flag; the arrays are sized only for a grid of
// at least one point a side whose density the rest of the file holds.
void Read_Map_Header(int unit);
void Allocate_Map_Arrays(int unit);
void Read_Density(int unit);
void Read_Peaks(int unit);

void Check_Ascii_File();
// Map_File read and Binary_File written whole in the layout fourier writes, without peaks.
void Convert_Density_Map();

// The name up to and including its last "." (or the whole name and a "."), then ext.
std::string With_Extension(std::string_view name, std::string_view ext, bool first_dot = false);

}  // namespace bremtok::quenmap
