// Readers of the PANalytical text formats of Ins 13: UDF, Philips Xcelerator CSV and JCP.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Each reads the file of pattern n, open on unit 4 at its start: a heading of key lines
// (echoed to the listing where they say so), then the counts; VAR is the count (1.0 at
// zero). The end of the file before the data (or, for JCP, before "## END=") stops the run
// with the format's end-of-file message. A heading without the point count (or the range and
// step it is computed from, in that order), a data line that cannot be read or is missing,
// and more points than MaxPOINT stop it too.

// UDF: DataAngleRange and ScanStepSize give the points, eight counts a line after RawScan.
void Read_UDF_File(Integer n);

// CSV: "No. of points", then after "[Scan points]" and a column heading one angle,count a line.
void Read_CSV_File(Integer n);

// JCP: "## NPOINTS=", "## DELTAX=", then after "## XYDATA= X++<Y..Y>" an abscissa and five
// counts a line; the other abscissae of a line follow at the step.
void Read_JCP_File(Integer n);

}  // namespace bremtok::engine
