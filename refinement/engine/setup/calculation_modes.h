// The calculation mode of every pattern: which family of routines the refinement cycle uses.
#pragma once

#include <array>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The names of the modes 0 to 18 (listed in 15 columns); 9 repeats the name of 0.
inline constexpr std::array<std::string_view, 19> Calc_Mode_Names = {
    "CM_GENERAL",      "CM_NEUTRONS_N",  "CM_NEUTRONS_NM", "CM_NEUTRONS_MIC", "CM_NEUTRONS_RB",
    "CM_XRAYS",        "CM_XRAYS_MIC",   "CM_XRAYS_RB",    "CM_PROFILEMATCH", "CM_GENERAL",
    "CM_PSEUDO_VOIGT", "PV_NEUTRONS_N",  "PV_NEUTRONS_NM", "PV_NEUTRONS_MIC", "PV_NEUTRONS_RB",
    "PV_XRAYS",        "PV_XRAYS_MIC",   "PV_XRAYS_RB",    "PV_PROFILEMATCH"};

// The mode of phase ph in pattern p, 0 to 7 (general, neutron nuclear, neutron magnetic,
// neutron with microstructure, neutron rigid body, X-ray, X-ray with microstructure, X-ray
// rigid body), by its Jbt, its radiation Jtyp and whether its profile is a simple one.
Integer Phase_Calculation_Mode(Integer ph, Integer p);

// Sets Calc_Mode of all NPATT patterns (0 without Opt) and lists the choice in the listing.
void Set_Calculation_Modes();

}  // namespace bremtok::engine
