// The opening records of the run-summary file (.rpa, unit 2) and the title of the symmetry
// file (.sym, unit 3), written by the set-up once the files are open.
#pragma once

namespace bremtok::engine {

// Sym 1: the job title, trailing blanks cut, as " title" on unit 3.
void Write_Symmetry_Title();

// Rpa > 0: title, files, date and the control flags of the job and of every pattern, on unit 2
// (opened for appending, so each run adds a complete set).
void Write_Run_Summary_Records();

}  // namespace bremtok::engine
