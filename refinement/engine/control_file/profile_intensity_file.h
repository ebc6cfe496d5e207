// The reader of the profile intensity file (.spr) of a simulated-annealing job.
#pragma once

namespace bremtok::engine {

// Reads the file named by Spr_File(m) into the profile points of Search_Settings; failures
// are reading errors of the control file (Job().Error).
void Read_Profile_Intensity_File(int m);

}  // namespace bremtok::engine
