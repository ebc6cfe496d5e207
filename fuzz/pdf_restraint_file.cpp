// Fuzz target: Pairdist's restraint file (RESTR_FILE), the DFIX, AFIX and TFIX lines of a phase:
// read with a fixed job of five atoms that names the file, through the fit set-up (counts,
// lists, codes, NOREST directives) to the residuals of every restraint. Input: the file.
//
// Damage table: Pairdist's restraint file (RESTR_FILE)
//   run: Pairdist cu
//   fixture: pairdist_fit
//   damage: r.txt
//   outputs: cu_pdf.out cu.prf cu.cif cu.vesta cu_new.kvf
//   optional: 1:2
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/pdf_fuzz_job.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/codes/refinement_code_tables.h"
#include "pairdist/kvf_reader.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_restraints.h"
#include "pairdist/refinement_setup.h"

namespace pd = bremtok::pairdist;
namespace cd = halvane::codes;
using bremtok_fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bremtok_fuzz::Null_Console console;
    const std::string file = bremtok_fuzz::Input_File(data, size, ".txt") + ".txt";
    bremtok_fuzz::New_PDF_Fuzz_Job(
        "PATTERN_1 1\nJOBTYPE X\nPDF_RANGE 1 0.05 4\nPHASE_1 1\nTITLE chain\nCell 10 10 10 90 90 90\nSpgr P 1\n"
        "Atom A C 0.1 0 0 0.5 1.0\nAtom B C 0 0 0 0.5 1.0\nAtom C C 0 0 0.15 0.5 1.0\n"
        "Atom D1 C 0.05 0.0866025 0.15 0.5 1.0\nAtom D2 C -0.0999848 0.0017452 0.15 0.5 1.0\nRESTR_FILE " +
            file + "\nVARY xyz\n",
        true);
    if (!bremtok_fuzz::Set_Up_PDF_Fit()) return 0;
    try {
        pd::Apply_Restraint_Directives();
    } catch (const halvane::program::Program_Stop& stop) {
        Check(stop.status != 0, "a fatal stop with status 0");
        return 0;
    }
    const pd::PDF_Job& job = pd::Job();
    const pd::PDF_Fit_State& st = pd::Fit_State();
    const auto& cell = job.Cells[0];
    const auto& atoms = job.Asym_Atoms[0];
    const auto& spg = job.Space_Groups[0];
    // As the fit takes them: each kind's block of the shared lists, one row a restraint.
    if (!job.Use_Restraints[1]) return 0;
    const int first[] = {st.First_Distance[0], st.First_Angle[0], st.First_Torsion[0]};
    const int count[] = {st.Distance_Count[0], st.Angle_Count[0], st.Torsion_Count[0]};
    decltype(&pd::Distance_Restraint_Residuals) rows_of[] = {pd::Distance_Restraint_Residuals,
                                                            pd::Angle_Restraint_Residuals,
                                                            pd::Torsion_Restraint_Residuals};
    for (int k = 0; k < 3; ++k) {
        if (count[k] <= 0) continue;
        std::vector<float> rows(static_cast<std::size_t>(count[k]), 0.0f);
        float sum = 0.0f;
        rows_of[k](first[k], first[k] + count[k] - 1, 0, cell, atoms, spg, std::span<float>(rows), &sum, std::nullopt);
    }
    (void)pd::Torsion_Restraint_Sum(cell, atoms, spg);
    return 0;
}
