// The fit's set-up: the non-atomic parameter list, the least-squares conditions, the GVARY and
// VARY lines turned into refinement codes, the restraints of each phase and the listing of
// every parameter with its code and free status. The fit callback and the run share this state.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "halvane/fitting/lsq/lsq_records.h"
#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

inline constexpr int Max_Instruction_Lines = 50;
inline constexpr std::size_t Instruction_Line_Length = 132;

struct PDF_Fit_State {
    // Constr: box constraints; Fun_Calls counts improvements, Jac_Calls Jacobians; Maxfun the
    // cycles; Num_Free the free parameters; Tol; Percent the box.
    halvane::lsq::LSQ_Conditions_Type Conditions;
    std::vector<std::string> Gvary_Lines;       // lower-cased, left-adjusted
    std::vector<std::string> Vary_Lines;
    std::vector<bool> Parameter_Free;
    // Per phase, per atom: Occ, Biso, X, Y, Z, U11, U22, U33, U12, U13, U23.
    std::vector<std::vector<std::array<bool, 11>>> Atom_Free_Flags;
    // Per phase (from 0): the restraints of each kind and the index (from 1) of its first one
    // in the shared lists; a phase told NOREST_* keeps its first index with a count of 0.
    std::array<int, Phase_Table_Size> Distance_Count{}, Angle_Count{}, Torsion_Count{};
    std::array<int, Phase_Table_Size> First_Distance{}, First_Angle{}, First_Torsion{};
    float Best_Chi2 = 1.0e35f;
};

PDF_Fit_State& Fit_State();

// requested: a lsq_conditions block or a GVARY line is present. unit: the listing for the
// conditions report and the parameter list. vary_lines, when given, receives the VARY lines.
// Stops the program on more than 50 GVARY lines and on a conditions keyword without a number.
void Set_Refinement_Parameters(bool& requested, std::optional<int> unit = std::nullopt,
                               std::vector<std::string>* vary_lines = nullptr);

// NOREST_DIST / NOREST_ANGL: the phase's restraints of that kind leave the fit (its count and
// the shared total drop; its first index stays, so later phases keep their own), with the
// messages on the console and the listing.
void Apply_Restraint_Directives();

// Fills PDF_Parameters (3 per pattern, 11 per phase, codes cleared) and the angle tables.
void Set_Parameter_List();

// The free flags (the first holder of a code in its class) and the listing of every parameter.
void Write_Parameter_List(std::optional<int> unit = std::nullopt);

// The crystal-system word and the setting choice of phase k (from 1), for the cell rules.
std::string Crystal_System_Text(int k);

}  // namespace bremtok::pairdist
