// Readers of the multi-counter two-axis formats (Ins 1, 2, 3, 6): intensities with their counter numbers.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Each reads the file of pattern n, open on unit 4, and fills NPTS, Thmin, Step, Thmax, TXV
// (at constant step), Y, VAR and (but Ins 2) IWW, the counters behind each point, with
// VAR = intensity / counters. A missing or unreadable line is the format error; a count that
// gives no point or more points than MaxPOINT stops the run.

// W4K,H6W (NRF) format (Ins 1): range line, then ten (counters, intensity) pairs a line.
void Read_W4K_File(Integer n);

// R7M (NRF) format (Ins 2): date, title, run number and two text lines, then 400 points at
// step 0.2 in 40 lines of ten.
void Read_R7M_File(Integer n);

// R7M,M73 format (Ins 3): sets, title, run number, the monitor and angle line, the count,
// the pairs and the set number.
void Read_R7M_M73_File(Integer n);

// W4K,H6W format prepared by W4K(H6W)ADD (Ins 6): title, step, start, monitors, then pairs
// until the -1000 marker line.
void Read_W4K_Add_File(Integer n);

}  // namespace bremtok::engine
