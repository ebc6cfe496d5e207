// Writers of files for outside viewers: density grids as VTK structured grids and binary grids,
// and structures as PDB files with every atom expanded over the unit cell.
//
// Each file is the given name without trailing blanks followed by its extension, created or
// replaced whole (written beside it and renamed over it at the close). Failures set the export
// module's own error pair, which no routine here clears; the file is then not touched.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "halvane/base/arrays.h"
#include "halvane/base/error_pair.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::exports {

// Set by a writer that refuses its input or cannot open its file; stays set until a caller
// clears it. The message is cut to 132 characters.
inline bool Export_Error = false;
inline Error_Message Export_Error_Text;

inline void Clear_Export_Error() { Clear_Error(Export_Error, Export_Error_Text); }

// A grid as the writers read it: element (i, j, k), counted from 0, at
// data[i stride[0] + j stride[1] + k stride[2]], so a section of a larger array needs no copy.
// A negative extent counts as 0; a view without data holds no values.
template <class T>
struct Grid_View {
    const T* data = nullptr;
    std::array<std::int64_t, 3> extent{};
    std::array<std::int64_t, 3> stride{};
};

// The whole of an allocated array (an empty view when it is not).
template <class T>
Grid_View<T> View_Of(const arrays::Array<T, 3>& a)
{
    if (!a.allocated()) return {};
    return {a.data(), {a.extent(1), a.extent(2), a.extent(3)}, {1, a.extent(1), a.extent(1) * a.extent(2)}};
}

// name.vts: XML StructuredGrid with raw appended little-endian data. Points and values go
// first index fastest; point (i, j, k) is Cr_Orth_cel times x_min + (i - 1) (x_max - x_min) / nx
// (and likewise for y and z), so the upper limits are never sampled. Refused when 12 N + 4
// bytes do not fit a signed 32-bit count.
void Write_Grid_VTS(const Grid_View<float>& grid, const cells::Cell_Type& cell, float x_min, float x_max,
                    float y_min, float y_max, float z_min, float z_max, std::string_view file_name);

// name.pgrid when the code is "P" or "p" (trailing blanks ignored), else name.ggrid: a 152-byte
// header (title cut or padded to 79 characters, extents, the cell) and the values first index
// fastest. Refused when N does not fit a signed 32-bit count.
void Write_Binary_Grid(const Grid_View<float>& grid, const cells::Cell_Type& cell, std::string_view title,
                       std::string_view file_name, std::string_view grid_code);
void Write_Binary_Grid_DP(const Grid_View<double>& grid, const cells::Cell_Type& cell, std::string_view title,
                          std::string_view file_name, std::string_view grid_code);

// name.pdb: title, CRYST1, ORIGX, SCALE and one ATOM record per distinct image of each atom in
// the cell (images within 1e-6 summed of one held count once, with no lattice translation tried);
// no TER or END. Refused for a group without operators or a list holding fewer atoms than
// its count.
void Write_PDB_File(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
                    const atoms::Atom_List_Type& atom_list, std::string_view file_name);

}  // namespace halvane::exports
