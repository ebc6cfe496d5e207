// The run of fourier on the command file (hidden, waited for, judged by its exit status), the
// viewer of its listing and the printing of a job's text files.
#pragma once

namespace bremtok::quenmap {

// Nothing while Cancel_Flag or Error_Flag is set. A program that cannot be started: "Error
// executing Fourier Calculations" and Error_Flag; one that ends with a status other than 0: a
// box with the status and the listing's error line, and Error_Flag; else Run_Ok, Plot enabled,
// Data_Changed and Cancel_Flag cleared. The status bar shows the run and then the file.
void Run_Fourier();

// The listing (.fout, else .out, else one chosen) in the child window "View of calculations",
// unwrapped in a fixed font; the window is reused while it is open.
void View_Fourier_Output();

// A text file of the job chosen, then printed after the print options.
void Print_Fourier_Files();

}  // namespace bremtok::quenmap
