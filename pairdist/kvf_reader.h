// The reader of the pair-distribution job file (.kvf): pattern and phase blocks into the job,
// each phase's structure, repairs, super-cell atoms, formula, mean scattering and densities.
#pragma once

#include <string_view>

namespace bremtok::pairdist {

// Reads <code>.kvf into Job() (reset first; its Listing_Unit is kept and written to when
// positive). mode goes to the structure reader unchanged ("KVF"). ok false: nothing more is
// read, the structure-file error pair says why. The malformed value(sigma) arguments and a
// missing restraint file stop the program (Terminate_Program).
void Read_PDF_Kvf(std::string_view code, std::string_view mode, bool& ok);

// The same over the lines already held in Job().Input_Lines.
void Read_PDF_Kvf_Lines(std::string_view code, std::string_view mode, bool& ok);

}  // namespace bremtok::pairdist
