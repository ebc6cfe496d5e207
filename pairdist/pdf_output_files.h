// The pair-distribution program's result files: the pairs list of a phase, the calculated G(r)
// as an XYDATA file, the observed-calculated profile file the plotter reads, and the VESTA file
// of phase 1. Each file is written beside its name and renamed over it when complete; a file
// that cannot be opened stops the program with "Error opening the file: " and its name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

// The pair histogram (the job's Pairs_PDF) with the kind data of pattern p and phase f (from 1),
// into name or, without it, the phase's Pair_File.
void Write_Pairs_List(int p, int f, const Pairs_PDF_Type& pairs, std::optional<std::string_view> name = std::nullopt);

// The calculated G(r) of the pattern (nothing without one) into name or, without it, the
// Data_File cut before its last "." followed by "_gr.dat".
void Write_Calculated_PDF(const PDF_Pattern* pattern, std::optional<std::string_view> name = std::nullopt);
// The file name Write_Calculated_PDF takes without a name.
std::string Calculated_PDF_Name(const PDF_Pattern& pattern);

// The observed and calculated G(r) of the pattern, with the pairs files of every phase, into
// name followed by ".prf" unless name holds ".prf".
void Write_PDF_Profile(const PDF_Pattern& pattern, std::string_view name);
std::string Profile_File_Name(std::string_view name);

// <output code>.vesta: phase 1 imported from <output code>.cif, with the box, bond searches and
// polyhedra of the job's VSR_CMD lines.
void Write_PDF_VESTA_File(std::string_view output_code);

}  // namespace bremtok::pairdist
