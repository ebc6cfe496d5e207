// The observed-pattern reader of the run set-up: dispatch by format code, the finishing common to
// every format, and the pieces the format readers share.
#pragma once

#include <span>
#include <string_view>

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Reads the observed pattern of pattern n (1..N_Patterns) from its data file on unit 4 by its
// format code Ins, then closes the file or keeps it open for the next pattern that names the
// same file, thins the points by Ste, sets Ymax, clears YC and adds one abscissa past the last
// point. Every failure stops the run through Error_Stop; a format code that cannot be read yet
// stops it too, never leaving an empty pattern.
void Read_Pattern_Data(Integer n);

// ---- Shared by the format readers ----------------------------------------------------------

// Stops the run through Error_Stop with the text (the run-set-up's error path).
[[noreturn]] void Data_Stop(std::string_view text);

// When m points exceed MaxPOINT: the two-line " => Program can handle" report to the listing and
// the console, then a stop with " Too many points ". Otherwise nothing.
void Check_Point_Capacity(Integer m);

// " Error reading a profile DATA file:", the FindFMT report lines, then a stop with
// " Program interrupted".
[[noreturn]] void FindFMT_Failure_Stop();

// The DATT record of pattern n on the run-summary file (unit 2) when Rpa is positive.
void Write_DATT_Record(Integer n);

// A heading line holding "TSAMP": the first number after it is TSAMP(n) (0 when unreadable).
void Apply_TSAMP_Keyword(std::string_view line, Integer n);

// Column n (1..MaxPOINT rows) of a per-point table, for the spline and search routines.
std::span<Real> Point_Column(Table<Real, 2>& t, Integer n);

}  // namespace bremtok::engine
