// Fuzz target: the pair-distribution job reader (Read_PDF_Kvf) over outside kvf texts. Input:
// the lines of a job file. Restraint files name other files and are left out; SUPCEL
// multipliers above 2 are left out too, so that one input cannot ask for millions of atoms.
//
// Damage table: Pairdist's job file (pattern and phase blocks of its kvf)
//   run: Pairdist cu calc
//   fixture: pairdist
//   damage: cu.kvf
//   outputs: cu_pdf.out cu.prf cu_pairs.lst
//   texts: 8-11
//   optional: 1:1
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/pdf_fuzz_job.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/structure/structure_file_state.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/pdf_job.h"

namespace pd = bremtok::pairdist;
namespace sf = halvane::structure_files;
using bremtok_fuzz::Check;

namespace {

void Check_Job()
{
    const pd::PDF_Job& job = pd::Job();
    const auto np = static_cast<std::size_t>(job.Num_Patterns), nph = static_cast<std::size_t>(job.Num_Phases);
    Check(job.Num_Patterns >= 1 && job.Num_Patterns <= pd::Max_Patterns, "pattern count out of range");
    Check(job.Num_Phases >= 1 && job.Num_Phases <= pd::Max_Phases, "phase count out of range");
    Check(job.Patterns.size() == np && job.Pattern_Active.size() == np, "pattern arrays do not match the count");
    Check(job.Phases.size() == nph && job.Cells.size() == nph && job.Supercells.size() == nph &&
              job.Space_Groups.size() == nph && job.Asym_Atoms.size() == nph && job.Cell_Atoms.size() == nph &&
              job.Supercell_Op.size() == nph,
          "phase arrays do not match the count");
    Check(job.Num_Vsr_Commands >= 0 && job.Num_Vsr_Commands == static_cast<int>(job.Vsr_Commands.size()), "viewer command count");
    for (std::size_t k = 0; k < nph; ++k) {
        const pd::PDF_Phase& ph = job.Phases[k];
        const auto& asym = job.Asym_Atoms[k];
        const auto& cell = job.Cell_Atoms[k];
        Check(ph.Mean_Scattering.size() == np, "mean scattering per pattern");
        for (float b : ph.Mean_Scattering) Check(b != 0.0f, "a null mean scattering was accepted");
        Check(ph.Num_Pair_Kinds == asym.Num_Atoms * (asym.Num_Atoms + 1) / 2, "pair kinds do not match the atoms");
        const long long cells = static_cast<long long>(ph.Supercell[0]) * ph.Supercell[1] * ph.Supercell[2];
        Check(cells >= 1 && cell.Num_Atoms % cells == 0, "super-cell atoms are no whole number of cells");
        Check(cell.Atoms.size() == static_cast<std::size_t>(cell.Num_Atoms) &&
                  job.Supercell_Op[k].size() == cell.Atoms.size(),
              "super-cell arrays do not match the count");
        for (std::size_t i = 0; i < cell.Atoms.size(); ++i) {
            const int parent = pd::Parent_Atom(cell.Atoms[i]);
            Check(parent >= 1 && parent <= asym.Num_Atoms, "a generated atom without its parent");
            const int op = job.Supercell_Op[k][i];
            Check(op >= 1 && op <= job.Space_Groups[k].Multiplicity, "an operator number outside the group");
        }
        Check(std::isfinite(ph.Number_Density), "number density not finite");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bremtok_fuzz::Null_Console console;
    bremtok_fuzz::New_PDF_Fuzz_Job(data, size);

    bool ok = false;
    try {
        pd::Read_PDF_Kvf_Lines("fuzz", "KVF", ok);
    } catch (const halvane::program::Program_Stop& stop) {
        Check(stop.status != 0, "a fatal stop with status 0");
        return 0;  // stopped with its message: nothing to check
    }
    if (ok) Check_Job();
    else Check(sf::Structure_File_Error && !sf::Structure_File_Message.blank(), "a refusal without its message");
    return 0;
}
