// The reflection files of a phase at the end of a run: the profile-matching phase's own file,
// the pattern's .hkl, .fou and .sav files, and the head and averages of the .mic file.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/output/phase_reflection_pass.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Formats the heads and reflection lines of several output files, each bound to a fixed unit
// number. The units must already be open: nothing here opens or closes them. For a phase, the
// heads go first and the line writers follow once per reflection, taking their numbers from a
// Reflection_Values and from the reflection columns of Job(). Heads and lines choose their layout
// by the same switches (Hkl, Nvk, Observed_Counts), so a change to one side needs the same change
// on the other. Write_Phase_File_Line also gathers values in a list for its caller, and
// Write_Mic_Averages condenses sums gathered during the walk.
constexpr int Fourier_Unit = 9, Hkl_Unit = 10, Sav_Unit = 11, Phase_File_Unit = 16, Mic_Unit = 29;

Integer Phase_Reflection_Count(Integer n, Integer p) { return Job().Reflections.Nref_Phase(p, n); }

Real Cell(Integer k, Integer p, Integer n) { return Job().Phase_Params.Cell_Pattern(k, p, n); }

std::string Symbol(Integer p) { return std::string(Job().Phases.Spg_Symbol(p).trimmed()); }

bool Observed_Counts(Integer n)
{
    const Integer job = Job().Patterns.Job(n);
    // True for Job -1, 0, 1 and 4. Titles and rows for Hkl 1 both hang on this test.
    return std::abs(job) < 2 || job == 4;
}

// sigma(F^2) = sigma / (L S CORR), 0 where the divisor vanishes.
Real Sigma_F2(Integer n, Integer v, const Reflection_Values& r)
{
    const Real den = r.L * r.S * Job().Reflections.CORR(v, n);
    // A divisor that overflowed or is NaN also gives 0, so neither reaches a printed column.
    return den != 0.0f && std::isfinite(den) ? r.sigma / den : 0.0f;
}

void Write_Vectors(int unit, Integer p, const char* layout)
{
    const Job_Model& m = Job();
    // The cap at N_EQ holds even if Nvk is larger. The caller passes the layout because the files
    // space these lines differently.
    for (Integer j = 1; j <= std::min<Integer>(m.Phases.Nvk(p), N_EQ); ++j)
        io::Write_Formatted(unit, layout, {j, m.Phases.Kvec(p, j, 1), m.Phases.Kvec(p, j, 2), m.Phases.Kvec(p, j, 3)});
}

}  // namespace

void Write_Phase_File_Head(Integer n, Integer p)
{
    const Job_Model& m = Job();
    io::Write_Formatted(Phase_File_Unit, "(2(A,I3),1X,A20,A,F9.6,A,6F10.4)",
                        {" Pattern#", n, " Phase No: ", p, m.Phases.Phase_Name(p), " Lambda: ", m.Patterns.Lambda1(n),
                         " CELL: ", Cell(1, p, n), Cell(2, p, n), Cell(3, p, n), Cell(4, p, n), Cell(5, p, n),
                         Cell(6, p, n)});
    // The count is the phase's whole tally from Nref_Phase, while lines are written only for
    // reflections that are kept and have code 1; hence the remark in the text.
    io::Write_Formatted(Phase_File_Unit, "(2I8,F8.2,3A)",
                        {Phase_Reflection_Count(n, p), m.Patterns.Pattern_Numor(n), m.Patterns.TSAMP(n), "  SPGr: ",
                         Symbol(p), "  <-- The number of effective reflections may be lower"});
    // The vectors are listed only when there are some, the same condition under which
    // Write_Phase_File_Line adds the ivk column.
    if (m.Phases.Nvk(p) > 0) {
        io::Write_Formatted(Phase_File_Unit, "(A,I3)", {" Number of propagation vectors:", m.Phases.Nvk(p)});
        Write_Vectors(Phase_File_Unit, p, "(I3,2X,3F10.5)");
    }
}

void Write_Hkl_Phase_Head(Integer n, Integer p)
{
    const Job_Model& m = Job();
    const Integer hkl = m.Patterns.Hkl(n);
    const bool vectors = m.Phases.Nvk(p) > 0;
    // This layout has a single title line: no phase line, no cell, and so no reflection count
    // either.
    if (hkl == -2) {
        io::Write_Formatted(Hkl_Unit, "(A)", {">  h   k   l          Fwhm         F2 "});
        return;
    }
    io::Write_Formatted(Hkl_Unit, "(A,I3,1X,A15,1X,I6,A,I8,F8.2,A)",
                        {">Phase no.: ", p, m.Phases.Phase_Name(p), Phase_Reflection_Count(n, p), " reflections, N&T: ",
                         m.Patterns.Pattern_Numor(n), m.Patterns.TSAMP(n), "    (The # of eff. reflections may be lower)"});
    io::Write_Formatted(Hkl_Unit, "(A,6F12.5)",
                        {"!  SPGR: " + Symbol(p) + ";  CELL: ", Cell(1, p, n), Cell(2, p, n), Cell(3, p, n),
                         Cell(4, p, n), Cell(5, p, n), Cell(6, p, n)});
    // The titles here belong to the rows of Write_Hkl_Line. A value without a case still gets the
    // two general lines above, but neither titles nor rows.
    switch (hkl) {
        case 1:
            // With observed counts the rows carry Iobs, Icalc and their difference; without them,
            // the calculated intensity, F, position, d and Q.
            io::Write_Formatted(Hkl_Unit, "(A)",
                                {Observed_Counts(n) ? " Code h   k   l  Mult     D(A)      2T         HW          Iobs       "
                                                      "Icalc     io-ic"
                                                    : "   h   k   l Mult    Intensity    S.Factor      2T         D(A)    "
                                                      "Q(A-1 )"});
            break;
        case 2:
            io::Write_Formatted(Hkl_Unit, "(A)", {"   h   k   l    Mult  sinT/lamb    2T       Fwhm         F2      sf2"});
            break;
        case 3:
        case -3:
            io::Write_Formatted(Hkl_Unit, "(A)",
                                {"   h   k   l    Mult    Freal       Fimag        2T            Intensity  Code"});
            break;
        case 4:
            io::Write_Formatted(Hkl_Unit, "(A)", {vectors ? "(4i4,2f12.4,i4,3f8.0)" : "(3i4,2f12.4,i4,3f8.4)"});
            io::Write_Formatted(Hkl_Unit, "(F8.4,A)", {m.Patterns.Lambda1(n), "   0   0"});
            // With propagation vectors, their number and components follow the wavelength line,
            // before the first reflection.
            if (vectors) {
                io::Write_Formatted(Hkl_Unit, "(I4)", {m.Phases.Nvk(p)});
                Write_Vectors(Hkl_Unit, p, "(I3,3F10.5)");
            }
            break;
        case 5:
            // The two forms differ in more than the title: with vectors an ivk column and the
            // vector list are added, without them the title line ends with the phase's ATZ.
            if (vectors) {
                io::Write_Formatted(Hkl_Unit, "(A)",
                                    {"   h   k   l ivk Mult     S.Factor        2T             D(A)        Q(A-1)         F^2"});
                io::Write_Formatted(Hkl_Unit, "(A,I3)", {" Number of propagation vectors:", m.Phases.Nvk(p)});
                Write_Vectors(Hkl_Unit, p, "(I3,2X,3F10.5)");
            } else {
                io::Write_Formatted(Hkl_Unit, "(A,F15.4)",
                                    {"   h   k   l  Mult     S.Factor        2T             D(A)        Q(A-1)         F^2    "
                                     "ATZ:",
                                     m.Phases.ATZ(p)});
            }
            break;
        default: break;
    }
}

void Write_Fourier_Phase_Line(Integer p)
{
    io::Write_Formatted(Fourier_Unit, "(A,I3,1X,A30)", {" Phase no.: ", p, Job().Phases.Phase_Name(p)});
}

bool Write_Fourier_Line(Integer n, Integer p, Integer v, const Reflection_Values& r)
{
    const Job_Model& m = Job();
    const Pattern_Reflections& rf = m.Reflections;
    // Read before Walk_Phase may overwrite BSFA for this reflection, so the call must stay ahead
    // of that step.
    const Real A = rf.ASFA(v, n), B = rf.BSFA(v, n), phi = rf.FHASEN(v, n);
    const Integer jbt = std::abs(m.Phases.Jbt(p));
    Real Fc = 0.0f, Fm = 0.0f, sig = 0.0f;
    // For these two kinds of phase the amplitude comes from the stored F^2 alone, so Fc and Fm are
    // the same number and A and B play no part in it.
    if (jbt == 2 || jbt == 3) {
        Fc = Fm = std::sqrt(std::abs(rf.FF(v, n) / r.t));
    } else {
        // Fc is the modulus of (A, B) and Fm is Fc divided by r.t: A 3, B 4 and r.t 0.5 give Fc 5
        // and Fm 10. The sigma is r.g times Fc.
        Fc = std::sqrt(A * A + B * B);
        Fm = Fc / r.t;
        sig = r.g * Fc;
    }
    // A reflection whose amplitude and sigma both come out near 0 gets a sigma of 1 instead.
    if (sig < 0.01f && Fm < 0.01f) sig = 1.0f;
    // The A and B a map reads: Fc at the phase of the real density (phi leaves out f''), so that
    // an anomalous scatterer does not turn the phases of a centrosymmetric structure.
    const Real Ar = Fc * std::cos(phi), Br = Fc * std::sin(phi);
    // sin(theta)/lambda equals 1/(2d): d = 2 gives 0.25. A d of 0 gives 0 rather than a division
    // by zero.
    const Real stl = r.d != 0.0f ? 0.5f / r.d : 0.0f;
    // Cases 1, 2 and 7 write the observed amplitude r.Fobs with r.sigF; the others draw on Fc, Fm
    // and sig from above. 3 and -3 write the same line, as do 4 and -4, whereas 6 puts Fm at the
    // phase phi and -6 puts Fc there.
    switch (m.Patterns.Fou(n)) {
        case 1: io::Write_Formatted(Fourier_Unit, "(3I5,4F10.4)", {r.h, r.k, r.l, r.Fcalc, phi, r.Fobs, r.sigF}); break;
        case -1: io::Write_Formatted(Fourier_Unit, "(3I5,4F10.4)", {r.h, r.k, r.l, Fc, phi, Fm, sig}); break;
        case 2:
        case 7:
            // A sigma that is 0, negative or NaN drops the line. The false return is what
            // Walk_Phase counts for its note on reflections left out.
            if (!(r.sigF > 0.0f)) return false;
            // The least sigma the column shows, not 0.00.
            io::Write_Formatted(Fourier_Unit, "(3I4,2F8.2)", {r.h, r.k, r.l, r.Fobs, std::max(r.sigF, 0.01f)});
            break;
        case -2: io::Write_Formatted(Fourier_Unit, "(3I4,2F8.2)", {r.h, r.k, r.l, Fm, sig}); break;
        case 3:
        case -3: io::Write_Formatted(Fourier_Unit, "(3I4,3F12.4,F8.5)", {r.h, r.k, r.l, Ar, Br, Fm, stl}); break;
        // The factor turns radians into degrees: a phi of 1.5708 is written as 90.
        case 4:
        case -4: io::Write_Formatted(Fourier_Unit, "(3I4,3F12.4)", {r.h, r.k, r.l, Fm, Fc, phi * 57.29578f}); break;
        case 6:
            io::Write_Formatted(Fourier_Unit, "(3I4,3F12.4)", {r.h, r.k, r.l, Fm * std::cos(phi), Fm * std::sin(phi), sig});
            break;
        case -6: io::Write_Formatted(Fourier_Unit, "(3I4,3F12.4)", {r.h, r.k, r.l, Ar, Br, sig}); break;
        // A Fou without a case writes nothing yet still returns true, so it is not counted as a
        // reflection left out.
        default: break;
    }
    return true;
}

void Write_Hkl_Line(Integer n, Integer p, Integer v, const Reflection_Values& r)
{
    const Job_Model& m = Job();
    const Pattern_Reflections& rf = m.Reflections;
    const Integer hkl = m.Patterns.Hkl(n);
    const bool vectors = m.Phases.Nvk(p) > 0, tof = m.Patterns.Uni(n) == 1;
    // FF can be negative; the root is taken of its absolute value, while f2 keeps the sign for the
    // layouts that print F^2.
    const Real f2 = rf.FF(v, n), F = std::sqrt(std::abs(f2));
    // Q is 2 pi / d: d = 2 gives stl 0.25 and Q 3.1416. Both are 0 when d is 0.
    const Real stl = r.d != 0.0f ? 0.5f / r.d : 0.0f, Q = r.d != 0.0f ? 6.2831853f / r.d : 0.0f;
    // This layout returns before the filter on r.code below, so it lists reflections of other
    // codes as well. With vectors the fractional indices H1 to H3 and ivk replace the integer ones
    // and the code, and the difference column is dropped.
    if (hkl == 1 && Observed_Counts(n)) {
        if (vectors)
            io::Write_Formatted(Hkl_Unit, tof ? "(I3,3F8.4,I8,F9.5,2F10.3,2F9.2)" : "(I3,3F8.4,I8,F9.5,F10.3,F10.6,2F9.2)",
                                {r.ivk, r.H1, r.H2, r.H3, r.mult, r.d, r.x0, r.Hw, r.Iobs, r.Icalc});
        else
            io::Write_Formatted(Hkl_Unit,
                                tof ? "(I3,3I4,I6,F10.6,2F10.3,3F9.1)" : "(I3,3I4,I6,F10.6,F10.3,F10.6,3F12.1)",
                                {r.code, r.h, r.k, r.l, r.mult, r.d, r.x0, r.Hw, r.Iobs, r.Icalc, r.Iobs - r.Icalc});
        return;
    }
    // From here on, only reflections of code 1 get a line.
    if (r.code != 1) return;
    switch (hkl) {
        // Reached only without observed counts, as the other form of Hkl 1 has already returned.
        case 1:
            io::Write_Formatted(Hkl_Unit, "(3I4,I5,F13.2,F12.4,F12.4,2F10.6)",
                                {r.h, r.k, r.l, r.mult, r.Icalc, F, r.x0, r.d, Q});
            break;
        case 2:
            // F^2 is written with its sign, and its sigma is the intensity's sigma taken back
            // through L, S and CORR by Sigma_F2.
            io::Write_Formatted(Hkl_Unit, "(3I4,I8,F10.5,F10.4,F10.5,F12.3,F12.3)",
                                {r.h, r.k, r.l, r.mult, stl, r.x0, r.Hw, f2, Sigma_F2(n, v, r)});
            break;
        case -2: io::Write_Formatted(Hkl_Unit, "(3I4,F15.6,F15.4)", {r.h, r.k, r.l, r.Hw, f2}); break;
        case 3:
        case -3:
            // ASFA and BSFA are printed as they stand at the call. Walk_Phase may put an observed
            // value into BSFA later in the same turn of its loop, so moving this call after that
            // step would change the column.
            io::Write_Formatted(Hkl_Unit, "(3I4,I8,3F12.4,F16.4,I5)",
                                {r.h, r.k, r.l, r.mult, rf.ASFA(v, n), rf.BSFA(v, n), r.x0, r.Icalc, rf.ICOD(v, n)});
            break;
        case 4:
            if (vectors)
                io::Write_Formatted(Hkl_Unit, "(4I4,2F14.4,A)", {r.h, r.k, r.l, r.ivk, f2, Sigma_F2(n, v, r), "   1"});
            else
                io::Write_Formatted(Hkl_Unit, "(3I4,2F14.4,A)", {r.h, r.k, r.l, f2, Sigma_F2(n, v, r), "   1"});
            break;
        case 5:
            // The ivk column appears under the same condition as in the title line and the vector
            // list of the head.
            if (vectors)
                io::Write_Formatted(Hkl_Unit, "(4I4,I5,F14.5,F14.4,2F14.5,F14.5)",
                                    {r.h, r.k, r.l, r.ivk, r.mult, F, r.x0, r.d, Q, f2});
            else
                io::Write_Formatted(Hkl_Unit, "(3I4,I5,F14.5,F14.4,2F14.6,F14.5)",
                                    {r.h, r.k, r.l, r.mult, F, r.x0, r.d, Q, f2});
            break;
        default: break;
    }
}

void Write_Phase_File_Line(Integer n, Integer p, Integer v, const Reflection_Values& r, Extracted_List& list)
{
    const Job_Model& m = Job();
    const Integer jvi = m.Phases.Jvi(p);
    // Only Jvi of 11 or 12, of either sign, fills the list; Walk_Phase exports it under the same
    // condition.
    if (std::abs(jvi) == 11 || std::abs(jvi) == 12) {
        const Real f2 = m.Reflections.FF(v, n) / r.t, sf2 = Sigma_F2(n, v, r);
        Real value = 0.0f, sigma = 0.0f;
        // Jtyp -1 is tested first and so overrides the choice by Jvi: the list then holds F^2
        // whatever Jvi says.
        if (m.Phases.Jtyp(p, n) == -1) {
            value = std::max(f2, 1.0e-4f);
            sigma = std::max(sf2, 2.0e-4f);
        } else if (jvi == -11) {
            // The amplitude, with its sigma propagated through the root: sigma(F) = sigma(F^2) /
            // (2F). F^2 = 25 with sigma 2 gives 5 with 0.2. The floor on f2 keeps value above 0,
            // so the division holds.
            value = std::sqrt(std::max(f2, 1.0e-4f));
            sigma = 0.5f * std::max(sf2, 2.0e-4f) / value;
        } else if (std::abs(jvi) == 12) {
            // F^2 weighted by the multiplicity, value and sigma alike: mult 8, F^2 25 and sigma 2
            // give 200 and 16.
            value = static_cast<Real>(r.mult) * std::max(f2, 1.0e-4f);
            sigma = static_cast<Real>(r.mult) * std::max(sf2, 2.0e-4f);
        } else {
            // What remains is Jvi 11, which takes the intensity I0 over r.t and the unconverted
            // sigma.
            value = std::max(r.I0 / r.t, 1.0e-4f);
            sigma = std::max(r.sigma, 2.0e-4f);
        }
        // The three vectors grow together, so one position in each refers to the same reflection;
        // entry holds its index v in the pattern's list.
        list.value.push_back(value);
        list.sigma.push_back(sigma);
        list.entry.push_back(v);
    }
    // The columns show three decimals, so these floors keep a value or sigma from being printed as
    // 0.000.
    const Real value = std::max(r.pm_value, 0.001f), sigma = std::max(r.pm_sigma, 0.002f);
    if (m.Phases.Nvk(p) > 0)
        io::Write_Formatted(Phase_File_Unit, "(4I4,I5,2F15.3,2(1X,F12.4))",
                            {r.h, r.k, r.l, r.ivk, r.mult, value, sigma, r.x0, r.Hw});
    else
        io::Write_Formatted(Phase_File_Unit, "(3I4,I5,2F15.3,2(1X,F12.4))", {r.h, r.k, r.l, r.mult, value, sigma, r.x0, r.Hw});
    // The .sav keeps the reflections inside the pattern's range.
    if (m.Flags.Rpa == 2 && r.x0 >= m.Patterns.Thmin(n) && r.x0 <= m.Patterns.Thmax(n))
        io::Write_Formatted(Sav_Unit, "(4I4,F14.3,F12.4,F12.6)",
                            {r.h, r.k, r.l, r.mult, std::max(r.Iobs, 0.001f), r.x0, r.d});
}

void Write_Mic_Head(Integer n, Integer p)
{
    const Job_Model& m = Job();
    const Integer uni = m.Patterns.Uni(n);
    // Uni 1 gets a single line saying so, other values apart from 0 get nothing, and 0 gets the
    // full head.
    if (uni == 1) {
        io::Write_Formatted(Mic_Unit, "(A)", {"!   Microstructural analysis not available at present for T.O.F."});
        return;
    }
    if (uni != 0) return;
    auto line = [](const char* t) { io::Write_Formatted(Mic_Unit, "(A)", {t}); };
    auto pair = [](const char* a, const char* b) { io::Write_Formatted(Mic_Unit, "(A,A)", {a, b}); };
    line("!  MICRO-STRUCTURAL ANALYSIS FROM BREMTOK (still under development!)");
    line("!  ==================================================================");
    io::Write_Formatted(Mic_Unit, "(2(A,I3),1X,A30)", {"!  Pattern No:", n, " Phase No: ", p, m.Phases.Phase_Name(p)});
    io::Write_Formatted(Mic_Unit, "(A,A)", {"!  Code of PCR-file: ", m.Patterns.Data_File_Name(0)});
    io::Write_Formatted(Mic_Unit, "(A,A)", {"!  Date and Time   : ", m.Flags.Date_Line});
    // From here to the headings the lines are fixed text for whoever reads the file. The formulas
    // in them are not evaluated, so editing them changes no result, and a change to the
    // calculation has to be repeated here by hand.
    line("!  Micro-structural analysis based in the parameters used in the input control file PCR");
    pair("!  The values are given for each individual reflection in order to take into account",
         " eventual anisotropic broadening");
    pair("!  In some cases the comment \"<- Resolution limited\" appears, this means that the ",
         "reflection is not broadened");
    line("!  In such a case the items are: s, HGo, HGi, HLo, HLi, HG^2, HL, h, k, l, ivk");
    line("!  If negative values for HG^2 or HL are calculated, the resolution may be wrong");
    line("!   ");
    line("!  A summary of Micro-structural model is given at the end of the file.");
    line("!  FWHM (HG, HL, ...) are given in the same unit as that of the scattering variable");
    line("!  Integral breadths (Beta) are given in reciprocal lattice units (1/angstroms) x 1000");
    line("!  Apparent sizes are given in the same units as lambda (angstroms) (Scherrer Formula)");
    line("!  Strains are given in %% (x 10000) (Strain= e = 1/2 * beta * d)");
    line("!  The strain here correspond to 1/4 of the apparent strain defined by Stokes and Wilson");
    line("!  It is the so-called Maximum (upper limit) strain, related by a constant factor to the ");
    line("!  root-mean-square-strain (RMSS). In case of Gaussian distribution; e(RMS)=SQRT(2/pi) e ");
    line("!");
    line("!  An apparent size equal to 99999 means no size broadening");
    line("!  The following items are output:");
    line("!     s=1/d : reciprocal distance,   HGo, HGi: observed and instrumental Gaussian FWHM    ");
    line("!                                    HLo, HLi: observed and instrumental Lorentzian FWHM    ");
    line("!     betaG, betaL, beta: Gaussian, Lorentzian and total Sample Integral Breadth   ");
    line("!      ");
    line("!     \"beta\" is calculated using the De Keijser formula (J.Appl.Cryst. 1982, 15, 308-31)  ");
    line("!     For internal calculations we use beta_TCH  (see below)  ");
    line("!      ");
    pair("!     betaVo, HpVo,  eta: Integral Breadth, FWHM and eta values of the total observed",
         " pseudo-Voigt profile ");
    line("!      ");
    line("!     The apparent sizes/strains are calculated for each reflection using the formula:  ");
    line("!      ");
    line("!      App-size (Angstroms) =  1/(Beta-size)");
    line("!      Max-strain (%%) =  1/2 (Beta-strain) * d(hkl) = 1/4 eta(app-strain Stokes-Wilson)");
    line("!      ");
    line("!      (Beta-size) is obtained from the size parameters contributing to the FWHM:");
    line("!              FWHM^2 (G-size) = Hgz^2 = IG/cos^2(theta)");
    line("!              FWHM   (L-size) = Hlz   = ( Y + F(Sz))/cos(theta) ");
    line("!     (Beta-strain) is obtained from the strain parameters contributing to the FWHM: ");
    line("!              FWHM^2 (G-strain) = Hgs^2 =   = (U+[(1-z)DST]^2) tan^2(theta) ");
    line("!              FWHM   (L-strain) = Hls   = (X+ z DST) tan(theta) ");
    line("!      ");
    line("!       In both cases (H,eta) are calculated from TCH formula and then Beta-pV is calculated");
    line("!                beta-pV= 0.5*H/( eta/pi+(1.0-eta)/sqrt(pi/Ln2))");
    line("!      ");
    line("!      The standard deviations appearing in the global average apparent size and strain is");
    line("!      calculated using the different reciprocal lattice directions. ");
    line("!      It is a measure of the degree of anisotropy, not of the estimated error!");
    line("!      ");
    // The column headings go last, so that they stand directly above whatever is written next to
    // the unit.
    pair(Mic_Heading_1, Mic_Heading_2);
}

void Write_Mic_Averages(const Phase_Reflection_Sums& s)
{
    // One average: its mean and spread, or why there is none.
    auto average = [](Integer count, Real sum, Real sum2, const char* none, const char* what, const char* layout,
                      const char* text) {
        // No contributing reflection means no mean, and this return also keeps the divisions below
        // away from a count of 0. The phrase in what names the parameter in the second reason.
        if (count < 1) {
            io::Write_Formatted(Mic_Unit, "(/,A)", {none});
            io::Write_Formatted(Mic_Unit, "(A)",
                                {"  Possible reasons: (1) The broadening of reflections is resolution limited"});
            io::Write_Formatted(Mic_Unit, "(A)",
                                {std::string("                    (2) No ") + what + " parameter has been refined"});
            io::Write_Formatted(Mic_Unit, "(A)", {"                    (3) The resolution function is not properly given"});
            return;
        }
        const Real mean = sum / static_cast<Real>(count);
        // The spread is the root of the mean square less the squared mean, divided by the count
        // and not by count - 1. Sizes 100, 200 and 300 have sums 600 and 140000, so the mean is
        // 200 and the spread about 81.65. The absolute value matters when all values are nearly
        // equal and rounding makes the difference slightly negative.
        const Real spread = std::sqrt(std::abs(sum2 / static_cast<Real>(count) - mean * mean));
        io::Write_Formatted(Mic_Unit, layout, {text, mean, " (", spread, ")"});
    };
    // The sums must cover exactly the reflections counted in n_size, or the mean is off. Size and
    // strain are counted apart, so one average may be printed while the other gives its reasons.
    average(s.n_size, s.mic.Size, s.mic.Size2, "  Average apparent size cannot be calculated (no size broadening)! ", "size",
            "(/,2(A,F9.2),A)", "  Average apparent size   and standard deviation (anisotropy): ");
    average(s.n_strain, s.mic.Strain, s.mic.Strain2, "  Average apparent strain cannot be calculated! ", "strain",
            "(2(A,F9.4),A)", "  Average maximum strain and standard deviation (anisotropy): ");
}

}  // namespace bremtok::engine
