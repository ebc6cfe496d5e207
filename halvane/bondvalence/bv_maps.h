// Bond-valence energy-landscape and bond-valence-sum maps of a probe ion over the unit cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "halvane/base/arrays.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::bond_valence {

// The optional outputs are set only when delta, mobility_volume, emin and npix are all given
// (npix is zeroed first whenever given). With density_map_layout given, name.map is written
// too (true: GRID/DENSITY_MAP layout, false: point list). grid and counts, when given, receive
// the energies (eV) and the number of framework-ion images that reached each point.
struct BVEL_Map_Options {
    std::optional<float> delta;   // eV above the minimum
    float* mobility_volume = nullptr;
    float* emin = nullptr;
    std::int32_t* npix = nullptr;
    std::optional<bool> density_map_layout;
    arrays::Array<float, 3>* grid = nullptr;
    arrays::Array<std::int32_t, 3>* counts = nullptr;
};

// Energy of one probe ion at every grid point in the field of the framework (all other active
// atoms expanded over the cell): Morse terms towards counter-ions (Pair_Morse_D0, Pair_Rmin,
// Pair_Alpha of Set_BVEL_Parameter_Tables), screened Coulomb terms towards like-charged ions.
// Always writes name_bvel.pgrid. A framework without counter-ions, a counter-ion pair without
// a finite positive softness, or a like-charged species without a principal quantum number is
// an error and nothing is written.
void Calc_BVEL_Map(const Bond_Valence_Config_Type& config, const symmetry::Space_Group_Type& spg,
                   const cells::Cell_Type& cell, std::string_view map_name, std::int32_t ndimx, std::int32_t ndimy,
                   std::int32_t ndimz, std::string_view probe_species, float dmax, const BVEL_Map_Options& options = {});

// With delta, points whose sum lies within delta of the probe's valence and whose like-charge
// repulsion stays at most 0.01 keep their sum (others 0) and mobility_volume, when given, gets
// their volume; without it every point keeps its sum and the favourable positions are listed.
struct BVS_Map_Options {
    std::optional<float> delta;   // valence units
    float* mobility_volume = nullptr;
    arrays::Array<float, 3>* grid = nullptr;
};

// Bond-valence sum of one probe ion at every grid point (Pair_D0, Pair_B0 of
// Set_BV_Parameter_Tables). Always writes name.map (density-map layout) and name_bvs.pgrid.
void Calc_BVS_Map(const Bond_Valence_Config_Type& config, const symmetry::Space_Group_Type& spg,
                  const cells::Cell_Type& cell, std::string_view map_name, std::int32_t ndimx, std::int32_t ndimy,
                  std::int32_t ndimz, std::string_view probe_species, float dmax, const BVS_Map_Options& options = {});

}  // namespace halvane::bond_valence
