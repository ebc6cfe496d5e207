// The Laue block of a pattern (Uni = 10): reflection files, incident spectrum, absorption, detector.
#pragma once

namespace bremtok::engine {

// Reads the Laue block of pattern m in place of its instrument line; failures are reading
// errors of the control file (Job().Error).
void Read_Laue_Files(int m);

}  // namespace bremtok::engine
