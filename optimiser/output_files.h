// Heatwalk's result writers: the VESTA file, the viewer file the annealing rewrites, the two
// listings of observed against calculated values and the profile file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/crystal/reflection_type.h"
#include "optimiser/observations.h"

namespace bremtok::optimiser {

inline std::string Cif_Title = " ";

// The commands of a text separated by ";", each whole.
std::vector<std::string> Split_Commands(std::string_view text);

// xx.vesta, importing xx_gen.cif; false (reported on the console) when it cannot be written.
bool Write_Vesta_Optimiser();

// The viewer file named in viewer_text (up to ".vsr"), with the commands that follow, drawn from the
// atom list set from the value vector; a file that cannot be written is left as it was.
void Write_VSR(std::string_view viewer_text, std::span<const float> values, float cost);

void List_Observed_Reflections(int unit, const reflections::Reflection_List_Type& list,
                               std::optional<std::string_view> radiation = std::nullopt);
void List_Observation_Groups(int unit, const Observation_Group_List_Type& groups,
                             const reflections::Reflection_List_Type& list,
                             std::optional<std::string_view> radiation = std::nullopt);

// name.prf; false (reported on the console) when it cannot be written.
bool Write_Prf_Optimiser(std::string_view name);

// Opens a file of the run for writing through a temporary file renamed at close; -1 with the
// failure on the console.
int Open_Result_File(const std::string& name);
// Closes it; false with the failure on the console when the file could not be completed.
bool Close_Result_File(int unit, const std::string& name);

}  // namespace bremtok::optimiser
