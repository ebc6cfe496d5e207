// The one pair-distribution job of the process.
#include "pairdist/pdf_job.h"

namespace bremtok::pairdist {

namespace {
// Keeps the one job, built at the first call; New_PDF_Job assigns defaults over the same object,
// so a PDF_Job reference stays valid but references into its vectors do not.
PDF_Job& Storage()
{
    static PDF_Job job;
    return job;
}
}  // namespace

PDF_Job& Job() { return Storage(); }

void New_PDF_Job() { Storage() = PDF_Job{}; }

int Atoms_Per_Cell(int k)
{
    const PDF_Job& job = Job();
    if (k < 1 || static_cast<std::size_t>(k) > job.Cell_Atoms.size() || static_cast<std::size_t>(k) > job.Phases.size())
        return 0;
    const auto& m = job.Phases[static_cast<std::size_t>(k - 1)].Supercell;
    const long long cells = static_cast<long long>(m[0]) * m[1] * m[2];
    if (cells <= 0) return 0;
    // With 16 generated atoms and a 2 x 2 x 1 super-cell this is 16 / 4 = 4.
    return static_cast<int>(job.Cell_Atoms[static_cast<std::size_t>(k - 1)].Num_Atoms / cells);
}

}  // namespace bremtok::pairdist
