// Gransim's program state, shared by its window, its job file and its calculation: the pattern
// conditions, the supercell settings, the structure and the names of the job's files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::gransim {

inline constexpr std::size_t Name_Length = 80;
inline constexpr std::size_t Title_Length = 140;
// The most atoms a supercell may hold: each is summed over every reflection of the supercell.
inline constexpr long long Max_Supercell_Atoms = 100000;

// The conditions of one calculation, in the record's field order.
struct Pattern_Conditions {
    std::string Title;
    int Job = 1;  // 0 X-rays, 1 neutrons
    float Lambda = 0.0f;
    float U = 0.0f, V = 0.0f, W = 0.0f, X = 0.0f;
    float Ls = 0.0f, Gs = 0.0f;
    float Thmin = 0.0f, Thmax = 0.0f, Step = 0.0f;
    float Scale = 0.0f;
    float Background = 0.0f;
    float Stl_Max = 0.0f;
};

struct Gransim_State {
    std::string Input_File;   // without its directory
    std::string Code;         // the input file name without its extension
    std::string Output_File;  // the pattern file
    std::string Work_Dir;
    Pattern_Conditions Cond;
    bool Supercell = false;
    int N1 = 1, N2 = 1, N3 = 1;
    float Box_Side = 0.0f;
    bool Atom_List = false;
    bool Reflection_List = false;
    halvane::cells::Cell_Type Cell;
    halvane::symmetry::Space_Group_Type Spg;
    halvane::atoms::Atom_List_Type Atoms;
    int Status = 0;  // 0 the last step succeeded, 1 it failed, -1 end the program
    bool Edited = false;  // the form changed since it was last filled, emptied or saved
    char Sep = '/';
    // The pattern file this window last wrote (its absolute path) and the job whose it is.
    std::string Written_Pattern, Written_By;
    // Each Pendrake this window started and the pattern (absolute path) it was started on.
    struct Plotter {
        int Child = 0;
        std::string File;
    };
    std::vector<Plotter> Plotters;
    // A fixed seed of the supercell's displacements (the tests'); without it, the clock's.
    std::optional<unsigned> Seed;
};

// The defaults of the start and of New; flags, supercell and structure are left as they are.
void Set_Defaults(Gransim_State& s);

// The pattern file a job of this code writes when the form names none.
std::string Default_Pattern_File(std::string_view code);

// The title of the defaults, named after the radiation.
std::string Default_Title(bool neutrons);

// sin(theta_m)/lambda with theta_m = min((Thmax + 10)/2, 90) degrees.
float Stl_Maximum(float thmax, float lambda);

// A text cut to length characters, trailing blanks off.
std::string Cut(std::string_view text, std::size_t length);

// The name after its last separator (the whole name without one).
std::string After_Separator(std::string_view path, char sep);

}  // namespace bremtok::gransim
