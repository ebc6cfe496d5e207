// Reader of ISIS multi-bank time-of-flight files (Ins 14): one bank per pattern, RALF conversion.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the next bank of the ISIS file of pattern n, open on unit 4: the header (title with
// T=...K, fac_y, Instrument:, Run number :, TEMP2 and TSAMP lines) only when the file was
// just opened, then the time, intensity and sigma lines up to the next BANK line, a line of
// three zeros or the end of the file. Intensities and sigmas are multiplied by fac_y (1000
// unless the header says otherwise); RALF data become counts per unit of time of flight.
// Fills NPTS, Thmin, Step (the mean spacing), Thmax, TXV, Y, VAR, IWW and Constant_Step 0.
// A bank with fewer than two points (three for RALF data), one longer than MaxPOINT, times
// that do not increase in RALF data, an unreadable header value or data line stop the run.
void Read_ISIS_File(Integer n);

}  // namespace bremtok::engine
