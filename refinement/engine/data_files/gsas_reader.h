// Reader of GSAS powder-data files (Ins 12): one bank per pattern, STD, ESD and ALT data.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the next bank of the GSAS file of pattern n, open on unit 4 (at its start, or after
// the previous bank when Data_File_Open is set): the BANK line gives the points, the binning
// (CONST or RALF), its coefficients and the data type (STD when absent). Fills NPTS, Thmin,
// Step, Thmax, TXV, Y, VAR, IWW (STD counter numbers), Constant_Step and Data_Norm_Factor.
// A missing or short BANK line, a point count outside 1..MaxPOINT, a step that is not
// positive, an unknown binning or data type, a bank that ends early or holds a bad number,
// RALF abscissae that do not increase and a range cut that keeps no point stop the run.
void Read_GSAS_File(Integer n);

}  // namespace bremtok::engine
