// The global parameters of each pattern with its background, the phase loop, and the limit,
// search, single-crystal and linear-restraint lines that follow the phases.
#pragma once

namespace bremtok::engine {

// Reads, in file order, the number of refined parameters, the global lines of each powder
// pattern, the phases (through the phase readers) and the lines after them. A failure leaves
// the reading error of Job().Error set and ends the call at once.
void Read_Pattern_Globals();

// The three stretches of Read_Pattern_Globals, for callers that read only some of a file; each
// returns false on a reading error.
bool Read_Global_Lines();         // refined-parameter count, global and background lines
bool Read_Phases();               // the phase loop
bool Read_Limits_And_Settings();  // parameter limits, search or single-crystal settings, restraints

}  // namespace bremtok::engine
