// Fuzz target: the head of a phase's reflection file as the control-file read checks it, the
// group named on its second line (after a colon, before a semicolon) and the cell written there
// ("CELL:" and six numbers). Input: the reflection file of the profile-matching (Jbt 3) phase
// of a fixed rock-salt control file, which names it in a FILE_HKL command.
//
// Damage table: the head of a profile-matching phase's reflection file (group and cell)
//   run: brk2k hkl
//   fixture: pcr_hkl
//   damage: phase.hkl
//   outputs: hkl.prf
//   texts: 1 3-7
#include <string>

#include "fuzz/pcr_fuzz_job.h"

namespace {

std::string Control_File(const std::string& hkl)
{
    return "NaCl, profile matching with the reflections of a file\n"
           "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n"
           "   0   7   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
           "!\n"
           "!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n"
           "   0   0   1   0   1   0   4   0   0   1  10   0   0   0   0   0   0\n"
           "!\n"
           "! Lambda1  Lambda2    Ratio    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR -> Patt#  1\n"
           " 1.540560 1.544390  0.50000   70.000 10.0000  0.8000  0.0000   40.00    0.0000  0.0000\n"
           "!\n"
           "!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0\n"
           " 15  0.10  1.00  1.00  1.00  1.00     20.0000   0.020000   120.0000   0.000   0.000\n"
           "!\n"
           "!\n"
           "      0    !Number of refined parameters\n"
           "!\n"
           "!  Zero    Code    SyCos    Code   SySin    Code  Lambda     Code MORE ->Patt#  1\n"
           "  0.00000    0.0  0.00000    0.0  0.00000    0.0 0.000000    0.00   0\n"
           "!   Background coefficients/codes  for Pattern#  1  (Polynomial of 6th degree)\n"
           "   120.000     0.000     0.000     0.000     0.000     0.000\n"
           "      0.00      0.00      0.00      0.00      0.00      0.00\n"
           "!-------------------------------------------------------------------------------\n"
           "!  Data for PHASE number:   1  ==> Current R_Bragg for Pattern#  1:     0.00\n"
           "!-------------------------------------------------------------------------------\n"
           "NaCl\n"
           "COMMANDS\n"
           "FILE_HKL 1 " + hkl + "\n"
           "END COMMANDS\n"
           "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n"
           "   0   0   0 0.0 0.0 1.0   3   0   0   0   0       0.000   0   7   0\n"
           "!\n"
           "F m -3 m                 <--Space group symbol\n"
           "!-------> Profile Parameters for Pattern #  1\n"
           "!  Scale        Shape1      Bov      Str1      Str2      Str3   Strain-Model\n"
           "  0.80000E-01   0.00000   0.00000   0.00000   0.00000   0.00000       0\n"
           "      0.00000     0.000     0.000     0.000     0.000     0.000\n"
           "!       U         V          W           X          Y        GauSiz   LorSiz Size-Model\n"
           "   0.004133  -0.007618   0.006255   0.018961   0.000000   0.000000   0.000000    0\n"
           "      0.000      0.000      0.000      0.000      0.000      0.000      0.000\n"
           "!     a          b         c        alpha      beta       gamma      #Cell Info\n"
           "   5.640200   5.640200   5.640200  90.000000  90.000000  90.000000\n"
           "    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000\n"
           "!  Pref1    Pref2      Asy1     Asy2     Asy3     Asy4      S_L      D_L\n"
           "  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000\n"
           "     0.00     0.00     0.00     0.00     0.00     0.00     0.00     0.00\n"
           "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n"
           "   20.000     120.000       1\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string hkl = bremtok_fuzz::Input_File(data, size, ".hkl") + ".hkl";
    bremtok_fuzz::Read_Pcr_Text(Control_File(hkl));
    return 0;
}
