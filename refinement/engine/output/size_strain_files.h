// The apparent size (.siz) and apparent strain (.str) of a phase along every direction of a
// one-degree grid, with standard deviations from the refined parameters, and their maps.
#pragma once

#include <string>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The file root of phase iph: the control-file code, "_size_" or "_strain_" and the phase
// number, then "_" and the pattern number when the job has more than one pattern (each pattern
// keeps its own files).
std::string Size_Strain_Root(Integer iph, Integer n, bool size);

// Root.siz (or root.str) of phase iph in pattern n, then the map files of Write_Microstructure_Map.
// The size needs a wavelength: a time-of-flight or energy-dispersive pattern gets no size file
// and a message. An open or write that fails is reported and leaves the older file. The
// deviations are the first-order propagation of the refined parameters' deviations through the
// widths, the Thompson-Cox-Hastings width and mixing and the conversion.
void Write_Size_File(Integer iph, Integer n);
void Write_Strain_File(Integer iph, Integer n);

}  // namespace bremtok::engine
