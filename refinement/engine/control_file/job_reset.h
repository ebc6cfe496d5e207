// The job reset: the defaults every job starts from before its control file is read.
#pragma once

#include <string_view>

namespace bremtok::engine {

// Runs the six resets in order. What they leave alone keeps its value from the previous job:
// the dimensions and the memory count, the shell's fields, the reader's error state and the
// header values it sets before the reset, the file names, the VARY and FIX lines, and the
// tables each reader fills completely when it reads them.
void Init_Job();

// Row k of the stored symmetry lines of phase ph; the reset blanks the rows written since the
// last one only, so every writer goes through here. The first line stored brings the table.
void Store_Mag_Group_Line(int ph, int k, std::string_view line);

void Init_Job_Header();
void Init_Pattern_Flags();
void Init_Phase_Counters();
void Init_Pattern_Arrays();
void Init_Parameters();
void Init_Descriptors();

}  // namespace bremtok::engine
