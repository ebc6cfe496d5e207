// The run state of the bond-valence program and its main sequence: input, listing, charge check,
// distances, bond valence and the closing lines.
#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/bondvalence/bond_valence.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/file_lines.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "tools/linkval/linkval_instructions.h"

namespace bremtok::linkval {

inline constexpr int Listing_Unit = 1;
inline constexpr int Kvf_Unit = 2;
inline constexpr int Restraints_Unit = 3;

enum class Input_Kind { Kvf, Cif };

struct Linkval_Run {
    std::string Code;   // trimmed
    Input_Kind Kind = Input_Kind::Kvf;
    halvane::cells::Cell_Type Crystal_Cell;
    halvane::symmetry::Space_Group_Type Space_Group;
    halvane::atoms::Atom_List_Type Structure_Atoms;
    halvane::structure_files::File_Lines_Type Input_Lines;
    bool Charges_Given = true;
    std::vector<std::string> Lacking_Pairs;   // cation-anion pairs without bond-valence parameters
    bool Vesta_Refused = false;               // the map run's VESTA file could not be written
    std::clock_t Start_Time = 0;
    Linkval_Instructions Instructions;
    halvane::bond_valence::Bond_Valence_Config_Type Bond_Valence_Config;
};

// The code of a command-line word: cut before the first ".kvf", then before the first ".cif".
std::string Code_From_Word(std::string_view word);

// The whole program; every failure ends it through a stop with a non-zero status.
void Linkval_Main(std::span<const std::string> args);

// The configuration, species, tables and the one calculation of the run (sums or a map).
void Calculate_Bond_Valence(Linkval_Run& run);

// The closing message of a failed run, on the console.
inline constexpr std::string_view Failed_End = " => PROGRAM Linkval finished in error!";

}  // namespace bremtok::linkval
