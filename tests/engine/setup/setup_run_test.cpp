// The run set-up as a whole: the order of its steps in the listing and the summary, the
// refusals that stop it where they are met, and the shipped examples set up after reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_job.h"
#include "halvane/base/units.h"
#include "halvane/crystal/dispersion_curves.h"
#include "halvane/crystal/elements.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/setup/setup_run.h"

namespace {

using namespace bremtok::engine;
namespace io = halvane::io;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Error_Lines;
using bremtok_test::Split_Lines;
using bremtok_test::Work_Dir;
using Lines = std::vector<std::string>;

// Only blanks are removed, so a line of nothing but blanks becomes empty. The argument is a copy,
// and the caller's line keeps its padding.
std::string Right_Trim(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Listing lines can carry trailing blanks that would clutter the expected text. After trimming, a
// padded blank line and an empty one compare equal, so a test that cares about the padding has to
// look at Split_Lines directly.
Lines Trimmed_Lines(const std::string& text)
{
    Lines v = Split_Lines(text);
    for (std::string& l : v) l = Right_Trim(l);
    return v;
}

// The search runs from the end, because the last printed text shows how far a stopped set-up got.
// An empty result means that nothing visible was printed, which is what the refusals met before
// the first listing line expect.
std::string Last_Nonblank(const Lines& lines)
{
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (!Right_Trim(*it).empty()) return Right_Trim(*it);
    return "";
}

// The control file of a small job read as the shell leaves it (code "job", data file "job1"),
// with the array sizes of a dimension file beside it: one X-ray pattern (Cu Ka1/Ka2, 2theta 10
// to 100 by 0.05, profile 5, X,Y,sigma data) of kind `job`, and one nickel phase (F m -3 m,
// a = 3.524 A, Ni at the origin, its site 4a of occupancy 4/192) contributing to it; nothing
// refined.
Job_Model& Read_Job(int job)
{
    // Several tests lean on these limits. The 1801 points of the plain job fit into MaxPOINT 2000
    // while 9001 do not, and a refined count or parameter number of 41 is the first one beyond
    // MaxPARAM 40. The file has to be in place before the job model is made and the control file
    // read.
    bremtok_test::Write_File("bremtok.dim", "MaxPOINT = 2000 !\nMaxREFLX = 200 !\nMaxPARAM = 40 !\nMaxOVERL = 10 !\n");
    // The job kind is written with a width of four so that the columns after it keep their places.
    // The values to remember when changing a test are Npr 5, Irf 0, NCY 5, Nor 0 and a scale of
    // 0.5, since the expected lines below follow from them.
    bremtok_test::Write_File("job.pcr", "A hand-made job\n"
        "!Job Npr Nph Nba Nex Nsc Nor Dum Iwg Ilo Ias Res Ste Nre Cry Uni Cor Opt Aut\n"
        + io::Format("(i4)", {job}) + "   5   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
        "!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n"
        "   0   0   0   0   0   0   0   0   0   0  10   0   0   0   0   0   0\n"
        "! Lambda1  Lambda2    Ratio    Bkpos    Wdt    Cthm     muR   AsyLim   Rpolarz  2nd-muR\n"
        " 1.540600 1.544400  0.50000   40.000  8.0000  0.0000  0.0000    0.00    0.0000  0.0000\n"
        "!NCY  Eps  R_at  R_an  R_pr  R_gl     Thmin       Step       Thmax    PSD    Sent0\n"
        "  5  0.10  1.00  1.00  1.00  1.00     10.0000   0.050000   100.0000   0.000   0.000\n"
        "   0    !Number of refined parameters\n"
        "!  Zero    Code    SyCos    Code   SySin    Code  Lambda     Code MORE\n"
        "  0.00000    0.0  0.00000    0.0  0.00000    0.0 0.000000    0.00   0\n"
        "!   Background coefficients/codes\n"
        "     0.000     0.000     0.000     0.000     0.000     0.000\n"
        "      0.00      0.00      0.00      0.00      0.00      0.00\n"
        "!  Data for PHASE number:   1\n"
        "Nickel\n"
        "!Nat Dis Ang Pr1 Pr2 Pr3 Jbt Irf Isy Str Furth       ATZ    Nvk Npr More\n"
        "   1   0   0 0.0 0.0 1.0   0   0   0   0   0       0.000   0   5   0\n"
        "F m -3 m                 <--Space group symbol\n"
        "!Atom   Typ       X        Y        Z     Biso       Occ     In Fin N_t Spc /Codes\n"
        "Ni     NI     0.00000  0.00000  0.00000  0.40000  0.02083   0   0   0    0\n"
        "                 0.00     0.00     0.00     0.00     0.00\n"
        "!  Scale        Shape1      Bov      Str1      Str2      Str3   Strain-Model\n"
        "  0.50000       0.50000   0.00000   0.00000   0.00000   0.00000       0\n"
        "      0.00000     0.000     0.000     0.000     0.000     0.000\n"
        "!       U         V          W           X          Y        GauSiz   LorSiz Size-Model\n"
        "   0.004133  -0.007618   0.006255   0.001000   0.000000   0.000000   0.000000    0\n"
        "      0.000      0.000      0.000      0.000      0.000      0.000      0.000\n"
        "!     a          b         c        alpha      beta       gamma\n"
        "   3.524000   3.524000   3.524000  90.000000  90.000000  90.000000\n"
        "    0.00000    0.00000    0.00000    0.00000    0.00000    0.00000\n"
        "!  Pref1    Pref2      Asy1     Asy2     Asy3     Asy4\n"
        "  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000\n"
        "     0.00     0.00     0.00     0.00     0.00     0.00\n"
        "!  2Th1/TOF1    2Th2/TOF2  Pattern to plot\n"
        "   10.000     100.000       1\n");
    // The unit is closed first so that the open starts from the file just written, whatever an
    // earlier test left on that number.
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, "job.pcr", {io::Open_Status::Old, io::Open_Action::Read}), 0);
    // The names must be set between making the model and reading. Slot 0 is the code from which
    // job.shp, job.sym and job.rpa are named, and slot 1 is the data file of pattern 1, job1.dat.
    // A reference from an earlier Read_Job should not be used after this call.
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "job1";
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    // The error lines are numbered from 1, so the first one is fetched for the message only when
    // at least one exists.
    EXPECT_EQ(m.Error.Read_Error_Code, 0) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    return m;
}

// The small job with background points, an excluded region and a supplied species (nickel:
// its coefficients from the internal table, no anomalous terms); the scale of the phase refined. The pattern is calculated (Job 2), so that no data file is read and the
// set-up ends after its preliminary calculations; the reader counts no refined parameter in a
// calculation, so the count is set as a refinement would have it.
Job_Model& Hand_Made_Job()
{
    Job_Model& m = Read_Job(2);
    // Opt is switched on although this is a calculation, which lets the test below show that the
    // set-up still chooses no calculation mode: Calc_Mode(1) stays 0.
    m.Flags.Opt = true;
    m.Flags.N_Refined_Params = 1;
    Pattern_Setup& p = m.Patterns;
    // Point i lies at 10(i + 1) degrees with height 100 + i, so the six points run from 20 to 70
    // with heights 101 to 106. The heights occupy the pattern parameters 14 to 19, which is why
    // the codeword of the first point is addressed as slot 14 further down.
    p.Nba(1) = 6;
    p.Bkg_Refined(1) = true;
    for (int i = 1; i <= 6; ++i) {
        p.Bkg_Pos(i, 1) = 10.0f * static_cast<float>(i + 1);
        m.Globals.Pattern_Par(13 + i, 1) = 100.0f + static_cast<float>(i);
    }
    // The region ends exactly on the first background point. A position equal to the upper bound
    // counts as excluded, so the point at 20 is fixed at 101 and the one at 30 stays as it was.
    p.Nex(1) = 1;
    p.Excl_Low(1, 1) = 0.0f;
    p.Excl_High(1, 1) = 20.0f;
    // The supplied name NI is the type of the one atom in the phase. The atom therefore points to
    // species 1 and the species count stays at 1, with the name held in lower case as "ni".
    p.Nsc(1) = 1;
    p.Scat_Name(1, 1) = "NI";
    p.Scat_Type(1, 1) = 2;
    // The tens of a codeword give the parameter number: 11 stands for parameter 1, 21 for
    // parameter 2 and 411 for parameter 41. Parameter 1 here is the phase scale.
    m.Phase_Params.Phase_Par_Code(1, 1, 1) = 11.0f;
    return m;
}

// A short X,Y,sigma file for the observed-pattern step of a pattern named job1 (Ins 10).
void Write_Job_Data()
{
    // Six header lines precede the points, which start at Thmin and are 0.05 apart like the Step
    // of the control file. The name has to agree with slot 1 of Data_File_Name, where the refined
    // job looks for its data.
    bremtok_test::Write_File("job1.dat", "XYDATA\nthree points\n!\n!\n!\n!\n10.00 20.0 4.5\n10.05 21.0 4.6\n10.10 22.0 4.7\n");
}

// The complete text of the listing, the summary and the console is compared, so one added, lost or
// moved line fails the test. The checks on the job model that follow cover values which the text
// does not show.
TEST(SetupRun, ListingAndSummaryInTheOrderOfTheSteps)
{
    Work_Dir dir("setup_order");
    Job_Model& m = Hand_Made_Job();
    // The capture is made after the control file has been read and before the run, so its three
    // texts belong to Setup_Run alone.
    Run_Capture c;
    Setup_Run();
    ASSERT_FALSE(Setup_Failed()) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    const Lines listing = Split_Lines(c.listing.text());
    ASSERT_FALSE(listing.empty());
    // The width is checked on the raw line, since the trimming used for the long comparison would
    // hide that the first line is padded to 132 columns.
    EXPECT_EQ(listing[0].size(), 132u);
    // The list is built after the run because its last entry takes the symbolic name from the job,
    // where the set-up put it; the value beside it is the scale 0.5 of the control file. Cell
    // figures can be checked by hand: 3.524 cubed is 43.7631, and 3.524 squared is 12.4186. The
    // supplied nickel appears under the pattern, so the later table of X-ray coefficients has its
    // heading but no species line.
    const Lines expected = {
        " => DAT file code: job1                 -> Relative contribution: 1.0000",
        "",
        " ==> CONDITIONS OF THIS RUN FOR PATTERN No.:  1",
        "",
        " => Pattern calculation, X-ray",
        "    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)",
        " => Title:A hand-made job",
        "",
        " => Number of phases:    1",
        " => Number of excluded regions:    1",
        " => Number of scattering factors supplied:    1",
        " => Conventional weights: w=1.0/Variance(yobs)",
        " => Asymmetry correction as in J.Appl.Cryst. 26,128(1993)",
        " => Background linearly interpolated between the    6 points given",
        " => The    5th default profile function was selected",
        " => Pseudo-Voigt function (ETA variable)",
        "                 X-parameter correspond to: ETA=ETA0+X*2theta",
        "                       pV(x)= ETA*L(x)+(1-ETA)*G(x)",
        "",
        " ==> INPUT/OUTPUT OPTIONS:",
        "",
        "",
        " => X-Y type of data: 2theta/TOF/E(Kev) Intens sigma for pattern:  1",
        " => Plot pattern at each cycle",  // the plotted pattern's Ls2 is 4 after reading
        " => Wavelengths:  1.54060 1.54440",
        " => Alpha2/Alpha1 ratio:   0.5000",
        " => Cos(Monochromator angle)=   0.0000",
        " => Asymmetry correction for angles lower than    0.000 degrees",
        " => Absorption correction (AC), muR-eff =   0.0000  0.0000",
        " => Base of peaks: 2.0*HW*    8.00",
        "",
        " => Number of cycles:    1",
        " => Relaxation factors ==>    for coordinates:  1.00",
        " => for anisotropic temperature factors:  1.00",
        " => for halfwidth/strain/size parameters:  1.00",
        " => for lattice constants and propagation vectors:  1.00",
        " => EPS-value for convergence:    0.1",
        " => Background ==>",
        "    Position   Intensity",
        "       20.00      101.00        0.00",
        "       30.00      102.00        0.00",
        "       40.00      103.00        0.00",
        "       50.00      104.00        0.00",
        "       60.00      105.00        0.00",
        "       70.00      106.00        0.00",
        "",
        "",
        " => Background height fixed to      101.00 at point (in excluded region):        20.00",
        "",
        " => Excluded regions for Pattern#  1",
        "    From     to",
        "      0.0000     20.0000",
        "",
        " => Scattering factors ==>",
        " -> For ni   Dfp=  0.000000 Dfpp=  0.000000",
        // a1 b1 a2 b2 a3 b3 a4 b4 c of nickel (International Tables, as cctbx's it1992 gives them)
        "    Coefficients:  12.837600  3.878500  7.292000  0.256500  4.443800 12.176300  2.380000 66.342102  1.034100",
        " => Number of Least-Squares parameters varied:     1",
        "",
        " =>--------------------------->",
        " =>------->  PATTERN number:  1",
        " =>--------------------------->",
        " => Global parameters and codes ==>",
        " => Zero-point:     0.0000    0.0000",
        " => Displacement peak-shift parameter and code:     0.00    0.00",
        " => Transparency peak-shift parameter and code:     0.00    0.00",
        // The phase: its banner and its block in the pattern.
        " --------------------------------------------------------------------------------",
        " => Phase  No. 1",
        "      Nickel",
        " --------------------------------------------------------------------------------",
        " =>-------> Pattern#  1",
        " => Crystal Structure Refinement",
        " => Preferred orientation vector:   0.0000  0.0000  1.0000",
        // The data header: counts, the symmetry report of F m -3 m (its 24 operators without the
        // centring copies and the inversion) and the group listing.
        "",
        " =>-------> Data for PHASE: 1",
        " => Number of atoms:    1",
        " => Number of distance  constraints:    0",
        " => Number of angle     constraints:    0",
        "",
        " => Symmetry information on space group: F m -3 m",
        " -> The multiplicity of the general position is: 192",
        " -> The space group is Centric (-1 at origin)",
        " -> Lattice type  F: { 000;  0  1/2 1/2; 1/2  0  1/2; 1/2 1/2  0 }+",
        " -> Reduced set of symmetry operators:",
        "",
        "  No.  IT   Symmetry symbol    Rotation part     Associated Translation",
        "   1: ( 1)   1            -->     ( x, y, z) + {  0.0000  0.0000  0.0000}",
        "   2: ( 4)   2 ( x, 0, 0) -->     ( x,-y,-z) + {  0.0000  0.0000  0.0000}",
        "   3: ( 3)   2 ( 0, y, 0) -->     (-x, y,-z) + {  0.0000  0.0000  0.0000}",
        "   4: ( 2)   2 ( 0, 0, z) -->     (-x,-y, z) + {  0.0000  0.0000  0.0000}",
        "   5: ( 9)  3- ( x, x, x) -->     ( y, z, x) + {  0.0000  0.0000  0.0000}",
        "   6: (12)  3- (-x, x,-x) -->     (-y,-z, x) + {  0.0000  0.0000  0.0000}",
        "   7: (11)  3- (-x,-x, x) -->     ( y,-z,-x) + {  0.0000  0.0000  0.0000}",
        "   8: (10)  3- ( x,-x,-x) -->     (-y, z,-x) + {  0.0000  0.0000  0.0000}",
        "   9: ( 5)  3+ ( x, x, x) -->     ( z, x, y) + {  0.0000  0.0000  0.0000}",
        "  10: ( 8)  3+ (-x,-x, x) -->     (-z, x,-y) + {  0.0000  0.0000  0.0000}",
        "  11: ( 7)  3+ ( x,-x,-x) -->     (-z,-x, y) + {  0.0000  0.0000  0.0000}",
        "  12: ( 6)  3+ (-x, x,-x) -->     ( z,-x,-y) + {  0.0000  0.0000  0.0000}",
        "  13: (14)   2 ( x,-x, 0) -->     (-y,-x,-z) + {  0.0000  0.0000  0.0000}",
        "  14: (15)  4- ( 0, 0, z) -->     ( y,-x, z) + {  0.0000  0.0000  0.0000}",
        "  15: (16)  4+ ( 0, 0, z) -->     (-y, x, z) + {  0.0000  0.0000  0.0000}",
        "  16: (13)   2 ( x, x, 0) -->     ( y, x,-z) + {  0.0000  0.0000  0.0000}",
        "  17: (24)   2 (-x, 0, x) -->     (-z,-y,-x) + {  0.0000  0.0000  0.0000}",
        "  18: (21)  4+ ( 0, y, 0) -->     ( z, y,-x) + {  0.0000  0.0000  0.0000}",
        "  19: (22)   2 ( x, 0, x) -->     ( z,-y, x) + {  0.0000  0.0000  0.0000}",
        "  20: (23)  4- ( 0, y, 0) -->     (-z, y, x) + {  0.0000  0.0000  0.0000}",
        "  21: (19)   2 ( 0, y,-y) -->     (-x,-z,-y) + {  0.0000  0.0000  0.0000}",
        "  22: (18)   2 ( 0, y, y) -->     (-x, z, y) + {  0.0000  0.0000  0.0000}",
        "  23: (17)  4- ( x, 0, 0) -->     ( x, z,-y) + {  0.0000  0.0000  0.0000}",
        "  24: (20)  4+ ( x, 0, 0) -->     ( x,-z, y) + {  0.0000  0.0000  0.0000}",
        "",
        "",
        "        Information on Space Group:",
        "        ---------------------------",
        "",
        " =>   Number of Space group: 225",
        " =>  Hermann-Mauguin Symbol: F m -3 m",
        " =>             Hall Symbol: -F 4 2 3",
        " =>            Setting Type: IT (Generated from Hermann-Mauguin symbol)",
        " =>          Crystal System: Cubic",
        " =>              Laue Class: m-3m",
        " =>             Point Group: m-3m",
        " =>         Bravais Lattice: F",
        " =>          Lattice Symbol: cF",
        " =>  Reduced Number of S.O.:  24",
        " =>    General multiplicity: 192",
        " =>          Centrosymmetry: Centric (-1 at origin)",
        " =>  Generators (exc. -1&L):   3",
        " =>         Asymmetric unit:  0.000 <= x <=  0.500",
        "                              0.000 <= y <=  0.250",
        "                              0.000 <= z <=  0.250",
        "",
        " => List of S.O. without inversion and lattice centring translations",
        " => SYMM(  1): x,y,z                               => SYMM(  2): x,-y,-z",
        " => SYMM(  3): -x,y,-z                             => SYMM(  4): -x,-y,z",
        " => SYMM(  5): y,z,x                               => SYMM(  6): -y,-z,x",
        " => SYMM(  7): y,-z,-x                             => SYMM(  8): -y,z,-x",
        " => SYMM(  9): z,x,y                               => SYMM( 10): -z,x,-y",
        " => SYMM( 11): -z,-x,y                             => SYMM( 12): z,-x,-y",
        " => SYMM( 13): y,x,z                               => SYMM( 14): -y,x,-z",
        " => SYMM( 15): y,-x,-z                             => SYMM( 16): -y,-x,z",
        " => SYMM( 17): z,y,x                               => SYMM( 18): -z,-y,x",
        " => SYMM( 19): -z,y,-x                             => SYMM( 20): z,-y,-x",
        " => SYMM( 21): x,z,y                               => SYMM( 22): x,-z,-y",
        " => SYMM( 23): -x,-z,y                             => SYMM( 24): -x,z,-y",
        "",
        // The nuclear atom table: site 4a of F m -3 m has multiplicity 4.
        "",
        " => Initial parameters ==>",
        " Atom    Ntyp                  X         Y         Z         B         occ.         in  fin  Spc  Mult",
        "                             B11       B22       B33       B12       B13       B23",
        " Ni     NI                 0.00000   0.00000   0.00000   0.40000   0.02083           0    0    0    4",
        "                 Codes:    0.00000   0.00000   0.00000   0.00000   0.00000",
        // The cell content: 4/192 typed as 0.02083 leaves the site a little short of full, so the
        // suggested ATZ is 0.99968^2 x 4 x 58.70; the density 4 x 58.70 x 1.66058 / 43.7631.
        "",
        " => IT IS ASSUMED THAT THE FIRST GIVEN SITE IS FULLY OCCUPIED",
        "    OR THE FIRST AND SECOND ATOMS ARE IN THE SAME SITE WITH TOTAL FULL OCCUPATION",
        "  (If this is not the case, change the order of atoms to obtain correct values for the content of the unit cell)",
        "    The phase contains sites partially occupied",
        "      -> Atom: NI  ,  Chemical element: NI  Atomic Mass:    58.7000",
        " => The suggested value of ATZ is    234.72",
        "    This value will be used for quantitative analysis and ouput to the PCR/NEW file",
        " => The chemical content of the unit cell is:",
        "       4.0000 NI",
        " => The normalized site occupation numbers in % are:",
        "     100.0000 Ni",
        " => The density (volumic mass) of the compound is:    8.909 g/cm3",
        // The profile parameters of the phase in the pattern, as the control file gives them.
        "",
        " =>-------> PROFILE PARAMETERS FOR PATTERN:  1",
        "",
        " => Overall scale factor:   0.500000",
        " => ETA (p-Voigt) OR M (Pearson VII):   0.5000",
        " => Overall temperature factor:      0.00000",
        " => Halfwidth U,V,W:      0.00413    -0.00762     0.00625",
        " => X and Y parameters:       0.0010      0.0000",
        " => Direct cell parameters:    3.5240   3.5240   3.5240  90.0000  90.0000  90.0000",
        " => Preferred orientation parameters:   0.0000  0.0000",
        " => Asymmetry parameters     :      0.00000     0.00000     0.00000     0.00000",
        " => Strain parameters        :      0.00000     0.00000     0.00000",
        " => Size   parameters        :      0.00000     0.00000",
        // The codewords of the phase in the pattern: only the scale is refined.
        "",
        " ==> CODEWORDS FOR PROFILE PARAMETERS of PATTERN#  1",
        "",
        " => Overall scale factor:   11.000",
        " => ETA (p-Voigt) OR M (Pearson VII):    0.000",
        " => Overall temperature factor:    0.000",
        " => Halfwidth U,V,W:    0.000   0.000   0.000",
        " => X and Y parameters:    0.000   0.000",
        " => Direct cell parameters:    0.000   0.000   0.000   0.000   0.000   0.000",
        " => Preferred orientation parameters:    0.000   0.000",
        " => Asymmetry parameters     :    0.000   0.000   0.000   0.000",
        " => Strain parameters        :    0.000   0.000   0.000",
        " => Size   parameters        :    0.000   0.000",
        // The Laue class and the cell listing (a = 3.524: V = a^3, a* = 1/a, GD = a^2, GR = 1/a^2).
        "",
        " => Cell constraints according to Laue symmetry: m-3m",
        "",
        "        Metric information:",
        "        -------------------",
        "",
        " => Direct cell parameters:",
        "",
        "         a =       3.5240      b =       3.5240      c =       3.5240",
        "     alpha =       90.000   beta =       90.000  gamma =       90.000",
        "                        Direct Cell Volume =      43.7631",
        "",
        " => Reciprocal cell parameters:",
        "",
        "         a*=     0.283768      b*=     0.283768      c*=     0.283768",
        "     alpha*=       90.000   beta*=       90.000  gamma*=       90.000",
        "                    Reciprocal Cell Volume =   0.02285032",
        "",
        " => Direct and Reciprocal Metric Tensors:",
        "",
        "                   GD                                       GR",
        "     12.4186      0.0000      0.0000          0.080525    0.000000    0.000000",
        "      0.0000     12.4186      0.0000          0.000000    0.080525    0.000000",
        "      0.0000      0.0000     12.4186          0.000000    0.000000    0.080525",
        "",
        " =>  Cartesian frame: x // a; y is in the ab-plane; z is x ^ y",
        "",
        "     Crystal_to_Orthonormal_Matrix              Orthonormal_to_Crystal Matrix",
        "              Cr_Orth_cel                               Orth_Cr_cel",
        "      3.5240      0.0000      0.0000          0.283768   -0.000000   -0.000000",
        "      0.0000      3.5240      0.0000          0.000000    0.283768   -0.000000",
        "      0.0000      0.0000      3.5240          0.000000    0.000000    0.283768",
        "",
        "     Busing-Levy B-matrix: Hc=B.H            Inverse of the Busing-Levy B-matrix",
        "                BL_M                                      BL_Minv",
        "    0.283768    0.000000    0.000000            3.5240     -0.0000     -0.0000",
        "    0.000000    0.283768   -0.000000           -0.0000      3.5240      0.0000",
        "    0.000000    0.000000    0.283768            0.0000      0.0000      3.5240",
        // The reflections: 2 sin(theta)/lambda from 10 degrees (times Ka1/Ka2) to 100 degrees plus
        // the margin of 2 x Wdt FWHM; 111, 200, 220, 311 and 222 lie there, 400 (d = 0.881) not.
        "",
        " => Laue symmetry m-3m  will be used to generate HKL for pattern#   1",
        " => Reflections generated between S(1/d)min:  0.1129 A-1 and S(1/d)max:  1.0009 A-1",
        " =>                                    dmax:  8.8600 A   and      dmin:  0.9991 A",
        " => The number of reflections generated is:      5",
        " => The max. scatt. variable (gen.ref.) is:       100.8831",
        // The scattering tables: nickel is the supplied species, listed with the pattern above.
        " => Scattering coefficients from internal table",
        "",
        "",
        " => X-ray scattering coeff. (A1, B1, A2,...C, f(0), Z, Dfp,Dfpp)",
        "",
        // The refined parameters.
        "",
        "     --------------------------------------------------------------",
        "      SYMBOLIC NAMES AND INITIAL VALUES OF PARAMETERS TO BE VARIED:",
        "     --------------------------------------------------------------",
        "",
        Right_Trim(io::Format("(a,i4,a,a20,e18.8)", {"      ->  Parameter number ", 1, "   -> Symbolic Name: ",
                                                       m.Refined.NAMPAR(1).trimmed(), 0.5f})),
        "",
    };
    EXPECT_EQ(Trimmed_Lines(c.listing.text()), expected);
    // The summary repeats a selection of the listing lines. The last two are worded for the
    // summary and name the phase, because no phase banner stands above them there.
    EXPECT_EQ(Trimmed_Lines(c.summary.text()),
              (Lines{" => DAT file code: job1                 -> Relative contribution: 1.0000",
                     " => Title:A hand-made job", "", " ==> CONDITIONS OF THIS RUN FOR PATTERN No.:  1", "",
                     "    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)",
                     " => The    5th default profile function was selected", "",
                     " => X-Y type of data: 2theta/TOF/E(Kev) Intens sigma for pattern:  1",
                     " => Wavelengths:  1.54060 1.54440", " => Cos(Monochromator angle)=   0.0000",
                     " => Absorption correction (AC), muR-eff =   0.0000  0.0000",
                     " => Base of peaks: 2.0*HW*    8.00", " =>-------> Pattern#  1",
                     " => Crystal Structure Refinement for phase: 1",
                     " => The density (volumic mass) of phase 1 is:    8.909 g/cm3"}));
    // The console names the pattern before the phase whose reflections are being generated, and
    // the closing line appears once the preliminary calculations are through.
    EXPECT_EQ(c.console.text(), " => Generating reflections for pattern:       1\n"
                                " =>                       Phase number:       1\n"
                                " => End of preliminary calculations !\n");

    // What the steps left in the job.
    EXPECT_TRUE(m.Flags.Codes_Decoded);
    // Codeword 11 decodes to parameter number 1.
    EXPECT_EQ(m.Phase_Params.Phase_Par_Number(1, 1, 1), 1);
    EXPECT_EQ(m.Patterns.Anode_Index(1), 3);
    EXPECT_EQ(m.Patterns.Xray_Data_Flag(1), 1);
    EXPECT_FALSE(m.Patterns.Bac_File_Flag(1));
    EXPECT_EQ(m.Scattering.Species_Name(1, 1), "ni");
    EXPECT_EQ(m.Scattering.Species_Count(1), 1);  // the atom takes the supplied species
    EXPECT_EQ(m.Scattering.Atom_Species(1, 1), 1);
    EXPECT_EQ(m.Reflections.Nref_Phase(1, 1), 10);  // five reflections, each at both wavelengths
    EXPECT_EQ(m.Atoms.Atom_Mult(1), 4);
    // The control file asks for 5 cycles, but a calculation ends with 1, the number the listing
    // prints as well.
    EXPECT_EQ(m.Flags.NCY, 1);
    // The range gives (100 - 10) / 0.05 = 1800 steps, and with both ends counted 1801 points.
    EXPECT_EQ(m.Patterns.NPTS(1), 1801);
    EXPECT_EQ(m.Patterns.Calc_Mode(1), 0);  // a calculation: no mode chosen, tables kept
    EXPECT_TRUE(halvane::scattering::Element_Table_Allocated());
    // The element table is not part of the job model and is still allocated when the run returns,
    // so the test releases it itself.
    halvane::scattering::Free_Element_Table();
}

// Two parameters are counted: the scale with number 1 and the background point at 20 with number
// 2. Fixing the point because it lies in the excluded region takes its number away, no other slot
// carries a 2, and the numbering is left with a gap that the closing checks refuse.
TEST(SetupRun, AFixedBackgroundPointLeavesAHoleWhenItsNumberStandsNowhereElse)
{
    Work_Dir dir("setup_hole");
    // A refined job reads observed data, so job1.dat must exist before the run; the calculated
    // jobs of the other tests do without it.
    Write_Job_Data();
    Job_Model& m = Hand_Made_Job();
    m.Patterns.Job(1) = 0;  // refined, so the closing checks run
    m.Flags.N_Refined_Params = 2;
    m.Globals.Pattern_Par_Code(14, 1) = 21.0f;  // the point at 20, inside the excluded region
    Run_Capture c;
    Setup_Run();
    // The error lines state only that there is a hole, while the listing names the missing number,
    // here 2.
    EXPECT_EQ(Setup_Error_Lines(), Lines{" Hole(s) in the Normal Matrix"});
    EXPECT_EQ(Last_Nonblank(Split_Lines(c.listing.text())),
              " => Hole in the matrix!, element   2in the Normal matrix is missing");
    // The number is back at 0, which marks a slot that is not refined.
    EXPECT_EQ(m.Globals.Pattern_Par_Number(14, 1), 0);
    const std::string console = c.console.text();
    // The position of the two messages shows that the hole is found after the preliminary
    // calculations have finished, not while the codes are decoded.
    EXPECT_LT(console.find(" => End of preliminary calculations !"), console.find("Hole in the matrix!"));
}

TEST(SetupRun, APatternCalculationEndsAfterThePreliminaryCalculations)
{
    Work_Dir dir("setup_calculation");
    Job_Model& m = Read_Job(2);
    m.Flags.Opt = true;
    // Both values are markers. The run must bring the 10 cycles down to 1, and it must leave the
    // 11 in Calc_Mode untouched because a calculation does not choose a mode, even with Opt on.
    m.Flags.NCY = 10;
    m.Patterns.Calc_Mode(1) = 11;
    Run_Capture c;
    Setup_Run();
    ASSERT_FALSE(Setup_Failed());
    EXPECT_EQ(m.Patterns.NPTS(1), 1801);
    // The last point is 10 + 1800 x 0.05 = 100, so Thmax itself belongs to the calculated range.
    EXPECT_FLOAT_EQ(m.Points.TXV(1801, 1), 100.0f);
    EXPECT_EQ(m.Flags.NCY, 1);
    EXPECT_EQ(m.Patterns.Calc_Mode(1), 11);
    EXPECT_TRUE(halvane::scattering::Element_Table_Allocated());
    const Lines listing = Split_Lines(c.listing.text());
    ASSERT_GE(listing.size(), 2u);
    // The last lines of the phase steps are the nickel species: the nine coefficients, f(0) as
    // their sum (a1+...+a4+c), Z, and f', f'' at the pattern's Lambda1, then the line naming the
    // table they come from; nothing follows the end.
    const halvane::scattering::Dispersion_Value ni = halvane::scattering::Dispersion_At_Wavelength(28, m.Patterns.Lambda1(1));
    // f(0) is 12.8376 + 7.2920 + 4.4438 + 2.3800 + 1.0341 = 27.9875, close to Z = 28 as it should
    // be for a neutral atom. Unlike the hand-made job, this one supplies no species, so nickel
    // gets its own line with f' and f''.
    EXPECT_EQ(listing[listing.size() - 3], " NI     12.8376   3.8785   7.2920   0.2565   4.4438  12.1763   2.3800  66.3421"
                                           "   1.0341  27.9875  28.0000" + halvane::io::Format("(2f9.4)", {ni.Fp, ni.Fpp}));
    // The line above is composed with the same lookup that the set-up may draw on, so agreement
    // there says little about the numbers themselves. These two bounds tie them to known values.
    EXPECT_NEAR(ni.Fp, -3.057f, 0.02f);  // Sasaki's values at Cu K-alpha1
    EXPECT_NEAR(ni.Fpp, 0.509f, 0.02f);
    EXPECT_EQ(listing[listing.size() - 2], "    Dfp, Dfpp of NI   at lambda = 1.54060 A: Sasaki (1989), Cromer-Liberman");
    EXPECT_EQ(listing.back(), "  ");
    // The phase steps and the pattern heading are checked in one run: index 4 is the fifth line,
    // after the data file line, a blank, the conditions line and another blank.
    EXPECT_EQ(listing[4], " => Pattern calculation, X-ray");
    EXPECT_EQ(c.console.text(), " => Generating reflections for pattern:       1\n"
                                " =>                       Phase number:       1\n"
                                " => End of preliminary calculations !\n");
    halvane::scattering::Free_Element_Table();
}

TEST(SetupRun, RefusalsStopTheSetUpWhereTheyAreMet)
{
    // One row holds a change to the job just read, the error lines it must cause and the last text
    // on the listing. An empty error list leaves the error lines unchecked, whereas an empty last
    // line is still compared and demands a listing without visible text.
    struct Case {
        std::string name;
        std::function<void(Job_Model&)> change;
        Lines error;
        std::string last_listing_line;
    };
    // This is the last line of the global parameters of a pattern. A refusal that ends here was
    // met after the pattern had been listed and before anything was printed for its points or
    // phases.
    const std::string after_patterns = " => Transparency peak-shift parameter and code:     0.00    0.00";
    // This is the first line of the listing. The rows that expect it are refused while the
    // numerical profile is read, before the run conditions are printed.
    const std::string data_file = " => DAT file code: job1                 -> Relative contribution: 1.0000";
    // The rows follow the course of the set-up: array limits first, then profile files, the job
    // kind, the search options, the calculated range and finally the phase. Where there is a
    // limit, the value is mostly the first one outside it, such as 278 background points against
    // 277 or 151 profile points against 150.
    const Case cases[] = {
        {"too many background points", [](Job_Model& m) { m.Patterns.Nba(1) = 278; },
         {" => Number of background points (Nba):         278  (0 to 277)", " => The job cannot be set up -> Pattern#  1"},
         ""},
        {"negative atom count", [](Job_Model& m) { m.Phases.Nat(1) = -2; },
         {" => Number of atoms (Nat):          -2  (0 to 830)", " => The job cannot be set up -> Phase#  1"}, ""},
        {"refined count beyond MaxPARAM", [](Job_Model& m) { m.Flags.N_Refined_Params = 41; },
         {" => Number of refined parameters:          41  (0 to 40)", " => The job cannot be set up"}, ""},
        {"a code beyond MaxPARAM",
         [](Job_Model& m) {
             // The count is kept at 1 so that it passes its own limit. What is refused is the
             // codeword, since 411 asks for parameter 41 where MaxPARAM allows 40.
             m.Flags.N_Refined_Params = 1;
             m.Phase_Params.Phase_Par_Code(1, 1, 1) = 411.0f;
         },
         {}, ""},
        {"numerical profile of the pattern with too many points",
         [](Job_Model& m) {
             // The header alone is enough, because the count of 151 is refused before any profile
             // point is needed. The file takes its name from the job code, not from the data file
             // name job1.
             bremtok_test::Write_File("job.shp", "too long\n151 1 20.0\n");
             m.Patterns.Npr(1) = 8;
         },
         {" => Too many points in numerical profile!", "    File: job.shp N =     151  (at most 150)"}, data_file},
        {"numerical profile of a phase with falling positions",
         [](Job_Model& m) {
             // The header announces two points and two columns at positions 40 and 20, and the
             // falling order is the fault under test. Profile 8 is set for the phase here, while
             // the row above sets it for the pattern, so both ways of asking for the file are
             // covered.
             bremtok_test::Write_File("job.shp", "falling\n2 2 40.0 20.0\n-1 0 0 0 0\n1 0 0 0 0\n");
             m.Phases.Npr(1, 1) = 8;
         },
         {" => Error reading the numerical profile file", "    File: job.shp has column positions that do not increase"},
         data_file},
        {"invalid job", [](Job_Model& m) { m.Patterns.Job(1) = -5; },
         {" Invalid JOBTYP", " => Job =    -5 -> Pattern#  1"}, " ==> CONDITIONS OF THIS RUN FOR PATTERN No.:  1"},
        {"Monte-Carlo search over nothing", [](Job_Model& m) { m.Flags.Cry = 2; },
         {"Montecarlo search for 0 parameters???"}, " => Montecarlo search for a number of   0 parameters"},
        {"annealing over nothing", [](Job_Model& m) { m.Flags.Cry = 3; },
         {"Simulated Annealing for 0 parameters???"}, " => Simulated Annealing for a number of   0 parameters"},
        {"empty calculated range",
         [](Job_Model& m) {
             // Job 3 is a calculated pattern too. With a Step of 0 no number of points can be
             // derived from the range, so this has to be refused before the points are counted.
             m.Patterns.Job(1) = 3;
             m.Patterns.Step(1) = 0.0f;
         },
         {" => The range of a calculated pattern is empty: Thmin, Step, Thmax =    10.00000     0.00000   100.00000",
          " => Give a positive Step and Thmax above Thmin -> Pattern#  1"},
         after_patterns},
        {"too many calculated points",
         [](Job_Model& m) {
             // The finer step gives 90 / 0.01 + 1 = 9001 points. The listing already reports them
             // when the limit of 2000 is tested, which is why its last line is the count.
             m.Patterns.Job(1) = 2;
             m.Patterns.Step(1) = 0.01f;
         },
         {" Too many data points", " => NPTS =        9001 above MaxPOINT =        2000 -> Pattern#  1"},
         "      9001 points were input"},
        {"variable-scale profile matching without Irf 2", [](Job_Model& m) { m.Phases.Jbt(1) = -3; },
         {" Illegal JBT and IRF", " => Jbt =  -3, Irf =   0 -> Phase#  1 -> Pattern#  1"},
         " => Input data if irf=2: F(H)^2"},
    };
    // All rows share one directory. Read_Job writes the control and dimension files anew for each
    // of them, and a job.shp left by an earlier row matters only to a job with profile 8.
    Work_Dir dir("setup_refusals");
    for (const Case& k : cases) {
        Job_Model& m = Read_Job(2);  // a calculated pattern unless the case says otherwise: no data file
        // The change is made after reading, so the set-up has to find the bad value by itself; the
        // reader has accepted the unchanged file.
        k.change(m);
        Run_Capture c;
        Setup_Run();
        // The rows share these checks, so the name is added to each message to tell which one
        // failed.
        EXPECT_EQ(m.Error.Read_Error_Code, 100) << k.name;
        if (!k.error.empty()) {
            EXPECT_EQ(Setup_Error_Lines(), k.error) << k.name;
        }
        EXPECT_EQ(Last_Nonblank(Split_Lines(c.listing.text())), k.last_listing_line) << k.name;
        // None of the refusals may let the run reach its closing message.
        EXPECT_EQ(c.console.text().find("End of preliminary"), std::string::npos) << k.name;
    }
}

// Jbt is 3 while the control file leaves Irf at 0. The refusal table covers the error lines for
// Jbt -3; here the exact console text shows the explanation, and the absence of the line on
// generating reflections shows that the run stopped before that step.
TEST(SetupRun, ProfileMatchingMessagesOnTheConsole)
{
    Work_Dir dir("setup_profile_matching");
    Job_Model& m = Read_Job(2);
    m.Phases.Jbt(1) = 3;
    Run_Capture c;
    Setup_Run();
    EXPECT_EQ(m.Error.Read_Error_Code, 100);
    EXPECT_EQ(c.console.text(), " =>   Illegal JBT and IRF for phase:       1\n =>   If ABS(JBT)=3 then IRF must be = 2\n");
}

// The temperature of a sequential run comes after the points of the pattern and before the
// point-limit test; the run goes on whether or not the file gives it.
TEST(SetupRun, TheTemperatureFileIsReadAfterThePoints)
{
    Work_Dir dir("setup_temperature");
    // The line is found by the data file name of the pattern, job1, followed by the keyword and
    // the value. The second pass asks for none.txt, which is never written, to take the path of a
    // missing file.
    bremtok_test::Write_File("temps.txt", "job1 TSAMP 12.5\n");
    for (const bool present : {true, false}) {
        Job_Model& m = Read_Job(2);
        m.Flags.Temp_File_Given = true;
        m.Flags.Temp_File_Name = present ? "temps.txt" : "none.txt";
        Run_Capture c;
        Setup_Run();
        ASSERT_FALSE(Setup_Failed());
        const Lines listing = Split_Lines(c.listing.text());
        const std::string found = present ? " => The temperature of pattern   1 is    12.50"
                                          : " => Unable to read the temperature of pattern   1:  none.txt";
        // The search ends at listing.size() when the line is missing, and the assertion then stops
        // the test before the neighbouring lines are indexed.
        std::size_t at = 0;
        while (at < listing.size() && listing[at] != found) ++at;
        ASSERT_LT(at, listing.size()) << found;
        EXPECT_EQ(listing[at - 1], " => Trying to read temperature in the external file: " +
                                       std::string(present ? "temps.txt" : "none.txt"));
        // The two preceding lines fix the order: the global parameters of the pattern, the attempt
        // to read the file, then its outcome.
        EXPECT_EQ(Right_Trim(listing[at - 2]), " => Transparency peak-shift parameter and code:     0.00    0.00");
        // Without the file there is no given temperature to compare, so the value is checked in
        // the first pass only.
        if (present) {
            EXPECT_FLOAT_EQ(m.Patterns.TSAMP(1), 12.5f);
        }
    }
}

// A refined March-Dollase parameter given as exactly 1 starts from 0.999; the set-up goes on.
TEST(SetupRun, ARefinedMarchDollaseOneStartsBelowIt)
{
    Work_Dir dir("setup_march_dollase");
    Job_Model& m = Read_Job(2);
    // The indices of Phase_Par are phase, parameter and pattern; parameter 12 is the first
    // preferred orientation value. The control file gives it as 0 with code 0, so the test has to
    // set both the value 1 and a refining codeword, here 11 for parameter 1, and count one refined
    // parameter.
    m.Patterns.Nor(1) = 1;
    m.Flags.N_Refined_Params = 1;
    m.Phase_Params.Phase_Par(1, 12, 1) = 1.0f;
    m.Phase_Params.Phase_Par_Code(1, 12, 1) = 11.0f;
    Run_Capture c;
    Setup_Run();
    ASSERT_FALSE(Setup_Failed()) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(1, 12, 1), 0.999f);
    // The listing must show the changed value, which means the replacement happens before the
    // profile parameters of the phase are printed.
    EXPECT_NE(c.listing.text().find(" => Preferred orientation parameters:   0.9990  0.0000\n"), std::string::npos);
}

// A file that cannot be opened is reported through Error_Flag and Error_Text, not through the
// error lines that the refusals use. Both parts also check how far the listing got.
TEST(SetupRun, OpenFailuresLeaveTheErrorFlag)
{
    Work_Dir dir("setup_open");
    {
        // Cor 1 asks for a correction file, and no cor.cor exists in the new directory. The braces
        // end the first capture before the second one is made.
        Job_Model& m = Read_Job(0);
        m.Patterns.Cor(1) = 1;
        Run_Capture c;
        Setup_Run();
        EXPECT_TRUE(m.Error.Error_Flag);
        EXPECT_EQ(std::string(m.Error.Error_Text.trimmed()), " => Error opening file: cor.cor Unit:25");
        EXPECT_EQ(Last_Nonblank(Split_Lines(c.listing.text())),
                  " => DAT file code: job1                 -> Relative contribution: 1.0000");
    }
    Job_Model& m = Read_Job(0);
    // The directory in the job code does not exist, so job.sym cannot be created there. Sym 1 is
    // what makes the set-up try.
    m.Patterns.Data_File_Name(0) = "no_such_dir/job";
    m.Flags.Sym = 1;
    Run_Capture c;
    Setup_Run();
    EXPECT_TRUE(m.Error.Error_Flag);
    EXPECT_EQ(std::string(m.Error.Error_Text.trimmed()), " => Error opening file: no_such_dir/job.sym Unit: 3");
    // The symmetry file is opened before the input and output options are listed, so their heading
    // must not appear.
    EXPECT_EQ(c.listing.text().find("INPUT/OUTPUT"), std::string::npos);
}

TEST(SetupRun, SymmetryAndRunSummaryFilesAreOpened)
{
    Work_Dir dir("setup_files");
    Job_Model& m = Read_Job(2);
    m.Flags.Sym = 2;
    m.Flags.Rpa = 1;
    Run_Capture c;
    Setup_Run();
    ASSERT_FALSE(Setup_Failed());
    // Unit 3 carries the symmetry file and unit 2 the run summary file.
    EXPECT_TRUE(io::Is_Unit_Open(3));  // Sym 2: left open by the closing stage
    EXPECT_TRUE(io::Is_Unit_Open(2));
    // The run leaves both units open, so the test closes them to keep them from reaching into
    // later tests.
    io::Close_Unit(3);
    io::Close_Unit(2);
    // Both files are named after the job code "job", not after the data file job1.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "job.sym"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "job.rpa"));
}

// ---- The shipped examples, read and set up ---------------------------------------------------

// The working directory for the object's lifetime.
struct In_Dir {
    // The old directory is stored before the change. If the change throws, no object exists, its
    // destructor does not run and the directory is still the old one.
    explicit In_Dir(const std::filesystem::path& dir) : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
    ~In_Dir() { std::filesystem::current_path(previous); }
    std::filesystem::path previous;
};

// The capture is not used in here, but taking it as an argument obliges the caller to have one
// alive before the set-up prints. The current directory is left alone, so the caller must already
// stand where the data files are, whereas the control file is found through the examples path.
Job_Model& Read_And_Set_Up(const std::string& path, const std::string& code, Run_Capture& c)
{
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, std::string(BREMTOK_EXAMPLES) + "/" + path,
                            {io::Open_Status::Old, io::Open_Action::Read}),
              0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = code;
    m.Patterns.Data_File_Name(1) = code;
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(m.Error.Read_Error_Code, 0);
    (void)c;
    Setup_Run();
    return m;
}

// Every number 1..N_Refined stands in some codeword, and every numbered slot is within it.
void Expect_Numbering_Consistent(const Job_Model& m)
{
    // The vector has n + 1 entries so that a parameter number is its own index; entry 0 is never
    // looked at. With no refined parameters the final loop has nothing to check.
    const Integer n = m.Flags.N_Refined_Params;
    std::vector<bool> used(static_cast<std::size_t>(n) + 1, false);
    // Number 0 means a slot that is not refined and is accepted without being marked. A number
    // outside the range fails its expectation and is then kept away from the vector. Several slots
    // may share a number, as tied parameters do.
    auto note = [&](Integer k) {
        EXPECT_GE(k, 0);
        EXPECT_LE(k, n);
        if (k >= 1 && k <= n) used[static_cast<std::size_t>(k)] = true;
    };
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        for (Integer i = 1; i <= NGL; ++i) note(m.Globals.Pattern_Par_Number(i, p));
        for (Integer ph = 1; ph <= m.Flags.Nph; ++ph)
            for (Integer s = 1; s <= MPAR; ++s) note(m.Phase_Params.Phase_Par_Number(ph, s, p));
    }
    // The atoms of all phases stand one after another in a single table, so its length is the sum
    // of the Nat values and not the atom count of one phase.
    Integer atoms = 0;
    for (Integer ph = 1; ph <= m.Flags.Nph; ++ph) atoms += m.Phases.Nat(ph);
    for (Integer a = 1; a <= atoms; ++a)
        for (Integer j = 1; j <= NAT_P; ++j) note(m.Atoms.Atom_Par_Number(a, j));
    for (Integer k = 1; k <= n; ++k) EXPECT_TRUE(used[static_cast<std::size_t>(k)]) << k;
}

// An X,Y,sigma pattern beside the NaCl control file (the example ships none): a flat 100 counts
// from 20 to 120 degrees, for the observed-pattern step.
void Write_NaCl_Data()
{
    std::string text = "XYDATA\nflat test pattern\n!\n!\n!\n!\n";
    // The 5001 points run from 20 to 20 + 5000 x 0.02 = 120. Each position is computed from its
    // index, so rounding does not build up along the range. The sigma of 10 is the square root of
    // the 100 counts.
    for (int i = 0; i <= 5000; ++i) text += io::Format("(f10.3,2f10.2)", {20.0f + 0.02f * static_cast<float>(i), 100.0f, 10.0f}) + "\n";
    bremtok_test::Write_File("nacl.dat", text);
}

TEST(SetupRun, NaClExample)
{
    Work_Dir dir("setup_nacl");
    // The run looks for nacl.dat in the current directory, which is the work directory here, so
    // the data must be written there before the set-up.
    Write_NaCl_Data();
    Run_Capture c;
    Job_Model& m = Read_And_Set_Up("nacl/nacl.pcr", "nacl", c);
    ASSERT_FALSE(Setup_Failed()) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    EXPECT_TRUE(m.Flags.Codes_Decoded);
    // Eight is also the number of lines that setup_phase_test finds in the parameter list of this
    // example.
    EXPECT_EQ(m.Flags.N_Refined_Params, 8);
    Expect_Numbering_Consistent(m);
    // A refinement keeps its cycles, in contrast to the calculated jobs above, which end with one.
    EXPECT_EQ(m.Flags.NCY, 15);
    EXPECT_EQ(m.Patterns.Anode_Index(1), 3);
    EXPECT_EQ(m.Patterns.Xray_Data_Flag(1), 1);
    EXPECT_FALSE(m.Patterns.Bac_File_Flag(1));
    EXPECT_EQ(m.Patterns.Ls3(1), 0);
    EXPECT_EQ(m.Patterns.Calc_Mode(1), 0);  // Opt 0
    EXPECT_TRUE(m.Flags.Asymmetry_Quadrature_Ready);  // profile 7
    EXPECT_FLOAT_EQ(m.Patterns.Lambda1(1), 1.54056f);
    const std::string listing = c.listing.text();
    EXPECT_NE(listing.find(" => The    7th default profile function was selected\n"), std::string::npos);
    EXPECT_NE(listing.find(" => Number of Least-Squares parameters varied:     8\n"), std::string::npos);
    // The text is searched untrimmed, so the two blanks before the line end belong to what is
    // expected.
    EXPECT_NE(listing.find(" => Origin of polynomial at 2theta/TOF/E(KeV):   70.000  \n"), std::string::npos);
    // With Opt 0 the set-up says that no optimization is made, and that is the last text on the
    // listing; it goes with the Calc_Mode of 0 checked above.
    EXPECT_EQ(Last_Nonblank(Split_Lines(listing)), " => No optimization for routine tasks");
    EXPECT_NE(c.console.text().find(" => End of preliminary calculations !\n"), std::string::npos);
}

TEST(SetupRun, PbSO4Examples)
{
    // The data files lie beside the control files (and the multi-pattern layout checks its
    // data-file lines against them).
    const In_Dir examples(std::string(BREMTOK_EXAMPLES) + "/pbso4");
    {
        // The block ends the first capture before the single-pattern job gives way to the joint
        // one. The directory object was declared before both captures and so outlives them.
        Run_Capture c;
        Job_Model& m = Read_And_Set_Up("pbso4/pbso4.pcr", "pbso4", c);
        ASSERT_FALSE(Setup_Failed()) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
        Expect_Numbering_Consistent(m);
        EXPECT_EQ(m.Patterns.Anode_Index(1), 3);
        EXPECT_NE(c.listing.text().find(" => Data read from GSAS file for pattern:  1\n"), std::string::npos);
        // A job without restraints, modes or further parameters gives their tables no storage.
        EXPECT_FALSE(m.Phases.Dis_Labels.allocated() || m.Phases.Ang_Labels.allocated() || m.Phases.Mom_Label.allocated());
        EXPECT_FALSE(m.Phase_Params.Furth_Label.allocated() || m.Atoms.Amp_Name.allocated());
    }
    Run_Capture c;
    Job_Model& m = Read_And_Set_Up("pbso4/pbso4_xn.pcr", "pbso4_xn", c);
    ASSERT_FALSE(Setup_Failed()) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    EXPECT_EQ(m.Flags.N_Patterns, 2);
    // The joint job has one numbering for both patterns, and the consistency check walks over the
    // slots of both, so a number used in just one of them still counts as present.
    EXPECT_EQ(m.Flags.N_Refined_Params, 41);
    Expect_Numbering_Consistent(m);
    EXPECT_EQ(m.Patterns.Anode_Index(1), 3);
    EXPECT_EQ(m.Patterns.Anode_Index(2), 0);  // neutrons
    EXPECT_EQ(m.Patterns.Xray_Data_Flag(1), 1);
    EXPECT_EQ(m.Patterns.Xray_Data_Flag(2), 0);
    EXPECT_EQ(m.Flags.NCY, 20);
    const std::string listing = c.listing.text();
    EXPECT_NE(listing.find(" ==> CONDITIONS OF THIS RUN FOR PATTERN No.:  2\n"), std::string::npos);
    EXPECT_NE(listing.find(" => Global Refinement of neutron powder data "), std::string::npos);
    EXPECT_NE(listing.find(" =>------->  PATTERN number:  2\n"), std::string::npos);
    // Both headings must be there, and the global parameters of pattern 1 must be listed before
    // those of pattern 2.
    EXPECT_LT(listing.find(" =>------->  PATTERN number:  1\n"), listing.find(" =>------->  PATTERN number:  2\n"));
    const std::string summary = c.summary.text();
    // The code passed in is pbso4_xn, yet the summary names pbso4_neutron: with several patterns
    // the data file names come from the control file.
    EXPECT_NE(summary.find(" => DAT file code: pbso4_neutron"), std::string::npos);
}

}  // namespace
