// The peak search hands back the density in row 4; the job keeps it in row 5 and puts the
// site's occupancy factor in row 4, the order the peak file and the binary map file show.
#include "fourier/console/peak_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/density_peaks.h"
#include "halvane/fitting/maps/density_maps.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace bremtok::fourier {

namespace io = halvane::io;

int Write_Peak_List(const Fourier_Job& job, std::optional<int> unit)
{
    const int u = unit.value_or(io::Console_Out);
    int status = 0;
    auto keep = [&status](int s) { if (status == 0 && s != 0) status = s; };
    keep(io::Write_Formatted(u, "(7x,a,i5)", {"Number of Peaks = ", job.N_Peaks_Found}));
    keep(io::Write_Record(u, " "));
    keep(io::Write_Record(u, "       Peak    x/a       y/b       z/c      Occ      Density"));
    keep(io::Write_Record(u, " "));
    for (int i = 0; i < job.N_Peaks_Found; ++i) {
        const auto& p = job.Peaks[static_cast<std::size_t>(i)];
        std::string label = "Pk_" + std::to_string(i + 1);
        if (label.size() < 11) label.insert(0, 11 - label.size(), ' ');
        keep(io::Write_Formatted(u, "(a11,5f10.4)", {label, p[0], p[1], p[2], p[3], p[4]}));
    }
    return status;
}

void Search_Peaks_And_Write(Fourier_Job& job)
{
    job.Peaks.clear();
    job.N_Peaks_Found = 0;
    // A negative count would reach the search as a request; below 1 asks for nothing.
    if (job.N_Peaks < 1) return Job_Error(job, "Number of peaks to found is zero");
    std::vector<atoms::Density_Peak> found(static_cast<std::size_t>(job.N_Peaks));
    int n = job.N_Peaks;
    maps::Search_Density_Peaks(job.Rho, job.SpG, job.Cell, n, found, true);
    n = std::clamp(n, 0, job.N_Peaks);
    job.N_Peaks = job.N_Peaks_Found = n;
    job.Peaks.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto& f = found[static_cast<std::size_t>(i)];
        const float occ = symmetry::Get_Site_Occupancy_Factor({f[0], f[1], f[2]}, job.SpG);
        job.Peaks[static_cast<std::size_t>(i)] = {f[0], f[1], f[2], occ, f[3]};
    }
    const int unit = io::Lowest_Free_Unit();
    if (unit < 0 || io::Open_Whole_File(unit, job.Peaks_File) != 0) {
        io::Write_Record(io::Console_Out, "Opening the Peaks Information File: " + job.Peaks_File);
        job.Run_Error = true;
        return;
    }
    const int written = Write_Peak_List(job, unit);
    // A failed write must not rename a short file over the old one.
    const int closed = io::Close_Unit(unit, written != 0);
    if (written != 0 || closed != 0) Job_Error(job, "Writing the Peaks Information File: " + job.Peaks_File);
}

void Peaks_As_Atoms(const Fourier_Job& job, atoms::Atom_List_Type& result)
{
    std::vector<atoms::Density_Peak> p(static_cast<std::size_t>(job.N_Peaks_Found));
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = {job.Peaks[i][0], job.Peaks[i][1], job.Peaks[i][2], job.Peaks[i][3]};
    atoms::Peaks_To_Atom_List(job.Cell, job.Atoms, job.N_Peaks_Found, p, job.SpG, result);
}

}  // namespace bremtok::fourier
