// The run of fourier on the command file, hidden, waited for, its exit status not read.
#pragma once

namespace bremtok::quenmap {

// Nothing while Cancel_Flag or Error_Flag is set. A program that cannot be started: "Error
// executing Fourier Calculations" and Error_Flag; else Run_Ok, Plot enabled, Data_Changed and
// Cancel_Flag cleared. The status bar shows the run and then the file.
void Run_Fourier();

}  // namespace bremtok::quenmap
