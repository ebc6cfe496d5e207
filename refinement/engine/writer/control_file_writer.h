// The writer of the refined control file, called once by the end-of-run output.
#pragma once

#include <string>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Writes the whole control file from the job model: over the control file that was read when
// Pcr is 1 (the file on unit 1, or code.pcr when unit 1 is closed), else into code.new (unit 19).
// The lines go to a temporary file beside the target, renamed over it when complete, so the
// target is never left truncated. Before writing, the model takes the file's conventions: Nba,
// Ratio and muR carry the signs they had in the file, codewords are synchronised when
// Codes_Decoded is set, the single-pattern layout flag is cleared unless the job has one
// pattern and a title beginning "COMM", and the other adjustments of the blocks (see their
// sources) are made; these stay, and a second call writes the same file. In the sequential
// mode of several patterns each call advances the data-file names to the next of their series.
// Returns false when the file could not be opened, written or renamed; the target is then as
// it was, the failure is in Job_Error (Error_Flag, Error_Text; Read_Error_Code 100 with one
// error line, as FindFMT's state) and has been written with Write_Message. When the opening
// fails the model is not changed.
// Records the reader would refuse go to code.new (see Commit in the source) unless unreadable
// is given: then nothing is written, the target is as it was, and *unreadable holds the
// reader's reason (blank after any other outcome).
bool Write_Control_File(std::string* unreadable = nullptr);

// fmt becomes "(a,iN)" with N the number of digits of n (1 to 9); n of 0 or less, or of more
// than 8 digits, gives "(a,i9)". *digits, when given, receives N.
void Set_Counter_Format(Integer n, Text<6>& fmt, Integer* digits = nullptr);

}  // namespace bremtok::engine
