// The listing body. Every number goes through the format engine so a value too wide for its
// field shows as asterisks.
#include "fourier/console/listing.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "fourier/console/peak_search.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_atoms.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/structure/distance_angle_listing.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/symmetry/spacegroup_listing.h"

namespace bremtok::fourier {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

// Each name is padded to 15 characters. The order is that of Fourier_Kind from 1 to 6, so
// Map_Section subtracts one to index the table.
constexpr std::array<const char*, 6> Kind_Names{"Fourier Fo     ", "Fourier Fc     ", "Differ. (Fo-Fc)",
                                                "Patterson (Fo) ", "Patterson (Fc) ", "Fourier (A,B)  "};

// Writes a record of one space, whereas Reflection_Section writes records of no characters for its
// own gaps.
void Blank(int u) { io::Write_Record(u, " "); }

// Prints job.Short_Title, so Write_Listing has to set that before the first section. The caller's
// title_line brings its own " !----" prefix.
void Heading(const Fourier_Job& job, int u, std::string_view title_line)
{
    io::Write_Record(u, " !----");
    io::Write_Record(u, " !----  FOURIER  PROGRAM " + text::Pad(job.Version_Text, 32));
    io::Write_Record(u, title_line);
    io::Write_Record(u, " !----  " + std::string(text::Trimmed(job.Short_Title)));
    io::Write_Record(u, " !----");
    Blank(u);
}

// The error_code overload turns a failed lookup, such as an unreadable directory, into false
// instead of an exception that would end the listing halfway.
bool Exists(const std::string& name)
{
    std::error_code ec;
    return !name.empty() && std::filesystem::exists(name, ec);
}

// The first four files are named only if they are on disk when the listing is written. The binary
// and peaks files go by their Given flags instead, so they are named without a look at the disk.
void Files_Section(const Fourier_Job& job, int u)
{
    Heading(job, u, " !----     Files Information");
    auto line = [u](std::string_view key, const std::string& name) {
        io::Write_Record(u, "       " + std::string(key) + std::string(text::Trimmed(name)));
    };
    if (Exists(job.Input_File)) line("  Input Data:  ", job.Input_File);
    if (Exists(job.Output_File)) line(" Output Data:  ", job.Output_File);
    if (Exists(job.Reflection_File)) line(" HKL- F Data:  ", job.Reflection_File);
    if (Exists(job.Atom_File)) line("   Atom Data:  ", job.Atom_File);
    if (job.Given[Given_File_Bin]) line(" Binary Data:  ", job.Binary_File);
    if (job.Given[Given_Scan]) line("  Peaks Data:  ", job.Peaks_File);
    Blank(u);
}

void Map_Section(const Fourier_Job& job, int u)
{
    Heading(job, u, " !----     FFT Information");
    // Keeps the table index in bounds: a kind of 0 is listed as the first name, a kind of 9 as the
    // last.
    const int kind = std::clamp(job.Fourier_Kind, 1, 6);
    io::Write_Record(u, std::string("       Type: ") + Kind_Names[static_cast<std::size_t>(kind - 1)]);
    Blank(u);
    // The step is a fraction of the cell edge: 128 points give 0.0078125, printed as 0.008.
    // Fix_Grid leaves 0 0 0 when it refuses a grid, and the test then gives 0 instead of a
    // division by zero.
    auto step = [](int n) { return n != 0 ? 1.0f / static_cast<float>(n) : 0.0f; };
    io::Write_Formatted(u, "(7x,a,i4,t40,a,f6.3)", {"Grid Dimensions:    Nx = ", job.Grid[0], "Dx = ", step(job.Grid[0])});
    // Column 28 puts Ny and Nz under Nx: 7 blanks and the 20 characters of "Grid Dimensions:    "
    // come before it. The i4 field holds up to 9999, so an axis of 16384 shows as asterisks.
    io::Write_Formatted(u, "(t28,a,i4,t40,a,f6.3)", {"Ny = ", job.Grid[1], "Dy = ", step(job.Grid[1])});
    io::Write_Formatted(u, "(t28,a,i4,t40,a,f6.3)", {"Nz = ", job.Grid[2], "Dz = ", step(job.Grid[2])});
    Blank(u);
    io::Write_Formatted(u, "(7x,a,i8)", {"Reflections used: ", job.N_Used});
    Blank(u);
    constexpr std::array<const char*, 3> Max_Key{"H max = ", "K max = ", "L max = "};
    constexpr std::array<const char*, 3> Min_Key{"H min = ", "K min = ", "L min = "};
    // Element 1 of a limit is the maximum and element 0 the minimum, as Fix_Limits fills them.
    // They cover the indices as read, not the symmetry-expanded ones that Fix_Grid uses to size
    // the grid.
    for (std::size_t a = 0; a < 3; ++a)
        // The closing blanks are a text: a trailing X writes nothing.
        io::Write_Formatted(u, "(t28,a,i4,5x,a,i4,a)",
                            {Max_Key[a], job.H_Limits[a][1], Min_Key[a], job.H_Limits[a][0], "     "});
    Blank(u);
    io::Write_Formatted(u, "(7x,a,f10.3,t38,a,f10.3)", {"F000 = ", job.F000, "Scale = ", job.Scale});
    Blank(u);
    io::Write_Formatted(u, "(7x,a,f12.3,t38,a,f12.3)", {"Density Max: ", job.Rho_Max, "Density Min: ", job.Rho_Min});
    io::Write_Formatted(u, "(7x,a,f12.3,t38,a,f12.3)",
                        {"Average Den: ", job.Rho_Average, "  Sigma Den: ", job.Rho_Sigma});
    Blank(u);
}

void Reflection_Section(const Fourier_Job& job, int u)
{
    Heading(job, u, " !----     Structure factors list in the reflections file");
    io::Write_Record(u, "");
    io::Write_Record(u, "  LIST OF HKL AND STRUCTURE FACTORS READ FROM " + std::string(text::Trimmed(job.Reflection_File)));
    io::Write_Record(u, "  " + std::string(69, '=') + " ");
    io::Write_Record(u, "");
    io::Write_Record(u, "        H   K   L     Obs-SFactor   Calc-SFactor      Phase    2sinTheta/Lambda");
    // Lists the whole stored list without applying S_Min or S_Max. The values are those
    // Read_Reflections stores, not always the file's columns: under MSF_Mode an Fo of -12.5 is
    // held as Fo 12.5, Fc 12.5 and phase 180. S is sin(theta)/lambda, hence the doubling for the
    // last column: 0.25 prints as 0.50000.
    for (const Fourier_Reflection& r : job.Reflections)
        io::Write_Formatted(u, "(5x,3i4,3x,2f14.5,f14.3,f16.5)",
                            {r.HKL[0], r.HKL[1], r.HKL[2], r.F_Obs, r.F_Calc, r.Phase, 2.0f * r.S});
    for (int i = 0; i < 3; ++i) io::Write_Record(u, "");
}

// Peaks_As_Atoms has to fill the combined list first, because both the atom table and the distance
// search read it.
void Distance_Section(const Fourier_Job& job, int u, atoms::Atom_List_Type& combined)
{
    Heading(job, u, " !----     List of Distance/Angles (Atoms - Peaks)");
    Peaks_As_Atoms(job, combined);
    Blank(u);
    io::Write_Record(u, "   In the following list <Chem> corresponds to the number of the peak that ");
    io::Write_Record(u, "   is close to a given atom, or to ** when no atom is close to the found peak");
    atoms::Write_Atom_List(combined, 0, u);
    Blank(u);
    namespace geo = halvane::geometry;
    geo::List_Distances_Angles(job.List_Dist[1], job.List_Dist[2], job.Cell, job.SpG, combined, u);
    // The error state belongs to the geometry library and is read after the call. It only adds a
    // warning to the listing; Run_Error is left alone.
    if (geo::Geometry_Error) {
        io::Write_Record(u, "");
        io::Write_Record(u, std::string(text::Trimmed(geo::Geometry_Error_Text.trimmed())));
        io::Write_Record(u, " WARNING: Further distance calculations suppressed! ");
    }
    Blank(u);
}

}  // namespace

// Up to 72 characters the title stays whole. Beyond that it becomes 72 characters, three dots and
// five blanks, 80 in all, so even a title of 74 is cut. The length tested is the trimmed one, so
// padding alone brings no dots.
std::string Make_Short_Title(const std::string& title)
{
    std::string t = title.substr(0, std::min<std::size_t>(title.size(), 75));
    if (text::Trimmed(title).size() > 72) t = title.substr(0, 72) + "..." + std::string(5, ' ');
    return t;
}

// Without a unit the listing goes to the console. The job is changed only in Short_Title by the
// code here, and the sections depend on what earlier steps left in it.
void Write_Listing(Fourier_Job& job, std::optional<int> unit)
{
    const int u = unit.value_or(io::Console_Out);
    job.Short_Title = Make_Short_Title(job.Title);
    Files_Section(job, u);
    Heading(job, u, " !----     Cell parameters Information");
    cells::Write_Crystal_Cell(job.Cell, u);
    Blank(u);
    Heading(job, u, " !----     Space Group Information");
    symmetry::Write_SpaceGroup_Info(job.SpG, u);
    Blank(u);
    Map_Section(job, u);
    const bool has_atoms = job.Atoms.Num_Atoms >= 1;
    if (has_atoms) {
        Heading(job, u, " !----     Atoms Information");
        atoms::Write_Atom_List(job.Atoms, 0, u);
        Blank(u);
    }
    if (job.N_Peaks_Found >= 1) {
        Heading(job, u, " !----     Scan Peaks Information");
        Write_Peak_List(job, u);
        Blank(u);
    }
    // List_Mode 1 asks for the cell contents, 2 for the distances and 3 for both; other values
    // give neither.
    if ((job.List_Mode == 1 || job.List_Mode == 3) && has_atoms) {
        Heading(job, u, " !----     Atoms List in the Unit Cell");
        atoms::Atom_List_Type cell_atoms;
        atoms::Expand_Atom_List_To_Cell(job.SpG, job.Atoms, cell_atoms, true);
        atoms::Write_Atom_List(cell_atoms, 0, u);
        Blank(u);
    }
    if (job.SF_List) Reflection_Section(job, u);
    // Atoms are not required here, unlike for the cell list: mode 3 without atoms skips that list
    // but still writes this section.
    if (job.List_Mode == 2 || job.List_Mode == 3) {
        atoms::Atom_List_Type combined;
        Distance_Section(job, u, combined);
    }
}

}  // namespace bremtok::fourier
