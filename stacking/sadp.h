// The selected-area diffraction pattern: one reciprocal-lattice plane holding c*, integrated over
// l cells rod by rod, scaled to 8 or 16 bits and written as a raw big-endian 256 x 256 image.
// With the output-file naming of the program.
#pragma once

#include <string>
#include <string_view>

#include "stacking/powder_spectrum.h"
#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// The image of i_plane: the name (MAKE_FILE_NAME when name_flag, else base_name) with ".sadp",
// GETSAD by AGLQ16 (integration_mode 1) or GLQ16, then WRTSAD. The image is written beside its
// name and renamed over it once complete; a failure leaves no file of that name behind.
void OPEN_SADP(std::string_view infile, std::string& outfile, bool& ok, Stacking_Model& m = Model());

// sad_rows: for each rod point i = 0 .. hk_limit a row of sad_size l cells (l_mirror: cells
// 0 .. 127 from l = 0 up; else a 0, then the cells from -127 dl to 127 dl), the origin lifted
// to its neighbours and the values on the log scale when loglin is 0; l_upper lowered to the
// limiting sphere and by half a cell; sad_scale from the brightest maxima. False after its
// message.
bool GETSAD(Integrator integrator, int i_plane, double& l_upper, int& hk_limit, std::string_view infile,
            Stacking_Model& m = Model());

// Writes the 256 x 256 pixels of sad_rows to the open unit 14 (1 byte or 2 big-endian bytes
// each, bit_depth) and closes it; false after its message.
bool WRTSAD(std::string_view outfile, int i_plane, double l_upper, int hk_limit, Stacking_Model& m = Model());

// The Gaussian smoother of a line of n values (sigma 0 changes nothing).
void SMUDGE(double* line, int n, double sigma, bool& ok, const Stacking_Model& m = Model());

// infile's name cut at the last "." of its file name, then ext (name_flag set), or the first
// free of base + "1" + ext, base + "2" + ext ... up to 999 (ok false when none is free).
void MAKE_FILE_NAME(std::string_view infile, std::string& outfile, std::string_view ext, bool& ok,
                    const bool* name_flag = nullptr);

// name up to its first "." (or blank), "." and the word of ext, blank-padded to name's length.
void NAME_WITH_EXT(std::string_view name, std::string& out, std::string_view ext);

}  // namespace bremtok::stacking
