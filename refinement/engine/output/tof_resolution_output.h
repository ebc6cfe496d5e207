// The numerical resolution table (TOF_irf_file.irf) that time-of-flight patterns refined without
// a resolution file leave at the end of a run: one bank per pattern, rows by d-spacing.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr const char* TOF_Table_File = "TOF_irf_file.irf";

// Marks every pattern in use with Res 0 and Uni 1 and, when any is marked, opens the table on a
// free unit (replacing an older one) with its two opening lines. Returns whether it opened; a
// table that cannot be opened stops the program with its message.
bool Open_TOF_Resolution_Table();

// Pattern n asked for a bank in the open table.
bool TOF_Bank_Requested(Integer n);

// The header of the bank of pattern n; the row count and the last d start at 0.
void Write_TOF_Bank_Header(Integer n);

// One row of the open bank, written only when d exceeds the last row's d by more than 0.001.
void Write_TOF_Bank_Row(Real d, Real sigma2, Real gamma, Real alpha, Real beta, Real shift);

// The NPOINTS line and END of the open bank (nothing when no bank is open).
void Close_TOF_Bank();

// Closes the open bank, then the table.
void Close_TOF_Resolution_Table();

}  // namespace bremtok::engine
