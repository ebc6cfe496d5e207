// The observed G(r) of a pattern: the PDFgui reader, the three-column (XYSIGMA) reader, the
// plain-column reading cut to the range, and the point arrays of a pattern.
//
// Every reader leaves the four point arrays with exactly Num_Points entries. A reader fails
// (ok false, with a console line saying why) when no point is kept, when a single point leaves
// no step, when a kept number is an infinity or NaN, or when a kept standard deviation is not
// positive: the fit divides by it. Each reads the file whole through the reading layer; a data
// line that holds fewer values than its layout, or one that is no number of its column (r from
// 0 to 1000 A, G(r) within 1e6, a sigma 0 to 1e6), is said naming the file, the line, the item and
// the word, and fails the reader; a last line without its line end is read when whole, and said.
#pragma once

#include <optional>

#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

// Num_Points becomes n when given; the four arrays get Num_Points zeros each. Num_Points <= 0
// writes the console message and leaves no arrays.
void Allocate_Pattern_Points(PDF_Pattern& pattern, std::optional<int> n = std::nullopt);

// The points of the pattern's Data_File from its "start data" line on, cut to lower .. upper;
// Rmin and Rmax become the first and last kept r. A file that cannot be opened stops the program.
void Read_PDFgui_File(PDF_Pattern& pattern, float lower, float upper, bool& ok);

// The points of the pattern's Data_File (r G sigma, or r G with square-root sigmas) cut to Rmin
// .. Rmax as the PDFgui reader cuts them, Rmin and Rmax becoming the first and last kept r; needs
// 30 lines after the first data line. A file that cannot be opened stops the program.
void Read_XYSigma_File(PDF_Pattern& pattern, bool& ok);

// The pattern's Data_File through Read_Checked_Data_File, cut to Rmin .. Rmax.
void Read_Plain_Column_File(PDF_Pattern& pattern, bool& ok);

// Reads every pattern of the job by its Data_Format, with the console lines of a refinement
// run; a reader's failure aborts the program naming the file.
void Read_Observed_Patterns();

}  // namespace bremtok::pairdist
