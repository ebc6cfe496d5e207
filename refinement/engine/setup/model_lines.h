// The run-condition lines that spell out a pattern's models: preferred orientation, background,
// and the instrument (wavelengths, monochromator, asymmetry limit, absorption, low-angle scale).
#pragma once

#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The preferred-orientation model line by Nor (the listing; nothing for other codes).
void List_Orientation_Model(Integer p);

// The background-model line by Nba and the sign it was given with (the listing).
void List_Background_Model(Integer p);

// A 2theta pattern's wavelengths, ratio, second-wavelength widths, monochromator and
// polarisation, asymmetry limit, absorption and its kind.
void List_Wavelength_Lines(Integer p);

// The kind of absorption correction named by Iabscor when muR is positive ("" for none).
std::string_view Absorption_Kind_Line(Integer iabscor);

// The low-angle scale-factor line of every powder X-ray pattern with Sent0 > 0 and Ilo
// 0, 3 or -1.
void List_Low_Angle_Scale();

}  // namespace bremtok::engine
