// Structure factors of a whole reflection list from the module's tables, their refresh after
// some atoms moved, and their listing.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "halvane/annealing/structure_factors/structure_factor_tables.h"

namespace halvane::sfac {

// Temperature factors and geometric sums of every atom, then the sums of the radiation (the
// tables are built first when no set-up has succeeded yet). The radiation is read as the
// set-up reads it; a code other than X-rays, electrons and neutrons sums nothing.
void Calc_Structure_Factors(const Atom_List_Type& atoms, const Space_Group_Type& spg, Reflection_List_Type& reflections,
                            std::optional<std::string_view> mode = std::nullopt,
                            std::optional<float> lambda = std::nullopt);

void Sum_Xray_Structure_Factors(Reflection_List_Type& reflections, const Atom_List_Type& atoms, int centring_kind);
void Sum_Neutron_Structure_Factors(Reflection_List_Type& reflections, const Atom_List_Type& atoms, int centring_kind);

// Refreshes the table columns of the listed atoms (numbers from 1): code "CO" (the default) the
// geometric sums, "TH" the temperature factors, any other none; then every reflection's A and B
// as the last summation left them, with the listed atoms' old shares replaced by their new ones.
// The whole list is summed again instead when the tables were set up or filled since, or the
// radiation, the group's centring or the counts differ from that summation's.
void Modify_Structure_Factors(Reflection_List_Type& reflections, const Atom_List_Type& atoms, const Space_Group_Type& spg,
                              std::span<const int> atom_numbers, int count,
                              std::optional<std::string_view> code = std::nullopt,
                              std::optional<std::string_view> radiation = std::nullopt);

void List_Reflections_Structure_Factors(int unit, const Reflection_List_Type& reflections,
                                        std::optional<std::string_view> mode = std::nullopt);

}  // namespace halvane::sfac
