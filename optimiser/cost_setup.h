// Which of Heatwalk's twelve cost functions are minimised, with which weights and parameters:
// the set-up record, its reader over the lines of xx.kvf and the two reports of it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/structure/file_lines.h"

namespace bremtok::optimiser {

inline constexpr int Num_Costs = 12;  // C0 .. C11

// The word that activates each cost function on an opti line, by number.
inline constexpr std::array<std::string_view, Num_Costs> Cost_Names = {
    "f2obs-f2cal",  "fobs-fcal",   "dis-restr",    "ang-restr", "tor-restr",      "bond-valence",
    "bvs_coulomb",  "fofc-powder", "coordination", "anti_bump", "powder_profile", "powder_wprofile"};

struct Cost_Function_Setup_Type {
    std::array<int, Num_Costs> Cost_Active{};
    std::array<float, Num_Costs> Cost_Weight{};  // normalised to a sum of 1
    std::array<float, Num_Costs> Cost_Value{};
    float Dist_Max = 3.2f;
    float Wavelength = 0.0f;
    halvane::text::Fixed_Text<3> Radiation = "NUC";
    bool Coordination_Read = false;
    float Coord_Norm = 0.0f;
    int Max_Coordination = 0;
    int Bump_Count = 0;
    std::vector<halvane::text::Fixed_Text<2>> Bump_Species_1, Bump_Species_2;
    std::vector<float> Bump_Dmin;
    std::vector<int> Bump_Power;
    halvane::bond_valence::Bond_Valence_Config_Type BV_Config;
    bool Cost_Error = false;
    std::string Cost_Error_Message;
    int Changed_Atom = 0;
};

inline Cost_Function_Setup_Type Cost_Function_Setup;

// The wavelength the X-ray tables take their anomalous scattering at: none for 0 (no wave line
// and none from the observations), which would otherwise pick the nearest tube line, silver.
inline std::optional<float> Dispersion_Wavelength(float wavelength)
{
    return wavelength > 0.0f ? std::optional<float>(wavelength) : std::nullopt;
}

// Fills Cost_Function_Setup from the opti, coor, damin, dmax, tol, radi and wave lines (a line's
// first word the keyword, its values the words after it, each required and within its range;
// a weight after an opti line's name may be left out), over the program's atom list and space
// group; for cost 5, 6 or 9 also the bond-valence configuration and the neighbour table. A
// failure sets Cost_Error with its message, which names file_name's line (xx.kvf by default),
// the item and the word.
void Readn_Set_CostFunctPars(const halvane::structure_files::File_Lines_Type& lines, std::string_view file_name = {});

// The active cost functions with their weights.
void Write_CostFunctPars(int unit);

// The active cost functions with their weights and last values, and the coordination numbers.
void Write_FinalCost(int unit);

}  // namespace bremtok::optimiser
