// A plain little-endian stream without record markers: every item follows the one before it.
#include "fourier/console/binary_map.h"

#include <cstdint>
#include <span>
#include <string>

#include "fourier/console/peak_search.h"
#include "halvane/base/binary_record.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/messages.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/symmetry/spacegroup_record_io.h"

namespace bremtok::fourier {

namespace io = halvane::io;

namespace {

// The map has no record markers, so whatever reads it finds each item by the width of those before
// it. Another width here moves everything after the names.
constexpr std::size_t Name_Width = 150;

// The order and type of these Puts are the layout of the block: an item added, dropped or moved
// shifts the grid, limits and density behind it.
io::Binary_Writer Settings_Blocks(const Fourier_Job& job)
{
    io::Binary_Writer w;
    for (const std::string* name : {&job.Input_File, &job.Binary_File, &job.Reflection_File, &job.Atom_File})
        w.Put_Text(*name, Name_Width);
    // Each entry is the 1-based place of a column in the reflection file, 0 for one the form
    // command did not name.
    for (int c : job.Column_Order) w.Put_Int(c);
    w.Put_Int(job.List_Mode);
    w.Put_Array(job.List_Dist);
    w.Put_Real(job.F000);
    w.Put_Real(job.Scale);
    w.Put_Int(job.Fourier_Kind);
    w.Put_Real(job.S_Min);
    w.Put_Real(job.S_Max);
    w.Put_Real(job.Sigma_Cut);
    // Without a scan command the count goes out as 0, so the field is always present and the
    // layout stays the same.
    w.Put_Int(job.Given[Given_Scan] ? job.N_Peaks_Found : 0);
    for (int n : job.Grid) w.Put_Int(n);
    w.Put_Real(job.Rho_Min);
    w.Put_Real(job.Rho_Max);
    w.Put_Array(job.X_Lim);
    w.Put_Array(job.Y_Lim);
    w.Put_Array(job.Z_Lim);
    w.Put_Array(job.Step);
    w.Put_Real(job.Rho_Average);
    w.Put_Real(job.Rho_Sigma);
    return w;
}

}  // namespace

void Write_Binary_Map(Fourier_Job& job)
{
    // The map's fields are fixed: a longer name is kept cut there, and the user is told so.
    for (const std::string* name : {&job.Input_File, &job.Binary_File, &job.Reflection_File, &job.Atom_File}) {
        const std::string_view whole = halvane::text::Trimmed(*name);
        if (whole.size() <= Name_Width) continue;
        const std::string note = "The file name " + std::string(whole) + " is longer than the " +
                                 std::to_string(Name_Width) + " characters of the binary map: the map holds it cut";
        Job_Info(job, note);
        halvane::messages::Print_Info_Line(note, io::Console_Out);
    }
    // A unit still connected to this file is closed first, so that the open below starts on its
    // own unit.
    const int old = io::Unit_Of_File(job.Binary_File);
    if (old > 0) io::Close_Unit(old);
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Whole_File(unit, job.Binary_File) != 0)
        return Job_Error(job, "Opening the Binary File: " + job.Binary_File);
    int status = 0;
    // Keeps the first failure; a later write that succeeds cannot clear it.
    auto keep = [&status](int s) { if (status == 0 && s != 0) status = s; };
    io::Binary_Writer head;
    head.Put_Text(job.Title, 80);
    head.Put_Text(job.Version_Tag, 5);
    keep(io::Write_Bytes(unit, head.bytes));
    cells::Write_Cell_Unformatted(job.Cell, unit);
    symmetry::Write_SpaceGroup_Unformatted(job.SpG, unit);
    atoms::Write_Atom_List_Unformatted(job.Atoms, unit);
    keep(io::Write_Bytes(unit, Settings_Blocks(job).bytes));
    io::Binary_Writer density;
    // Without an allocated density no values follow the settings. Otherwise each takes four bytes:
    // 1000 grid points reserve 4000.
    const std::size_t n = job.Rho.allocated() ? static_cast<std::size_t>(job.Rho.size()) : 0;
    density.bytes.reserve(4 * n);
    for (std::size_t p = 0; p < n; ++p) density.Put_Real(job.Rho.data()[p]);
    keep(io::Write_Bytes(unit, density.bytes));
    if (job.N_Peaks_Found >= 1) {
        atoms::Atom_List_Type combined;
        Peaks_As_Atoms(job, combined);
        atoms::Write_Atom_List_Unformatted(combined, unit);
    }
    // Flushed before the close, because the close must already know whether the writing failed:
    // its flag then keeps the unfinished file from replacing the old one.
    keep(io::Flush_Unit(unit));
    const int closed = io::Close_Unit(unit, status != 0);
    if (status != 0 || closed != 0) Job_Error(job, "Writing the Binary File: " + job.Binary_File);
}

}  // namespace bremtok::fourier
