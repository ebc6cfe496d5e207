// The run-conditions listing of the set-up: data files, pattern opening blocks, profile
// functions, output options and cycle settings.
#include "refinement/engine/setup/run_conditions.h"

#include <array>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "refinement/engine/setup/model_lines.h"
#include "refinement/engine/setup/setup_run.h"
#include "refinement/engine/setup/setup_weight_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
using namespace setup_lines;

namespace {

// Texts written as records of one format: "(a)" by reversion gives one line each; "(10(a,/))"
// ends the block with an empty line.
void Lines(std::string_view format, std::initializer_list<std::string_view> texts)
{
    std::vector<io::Out_Item> items(texts.begin(), texts.end());
    Write(Listing_Unit, format, std::span<const io::Out_Item>(items));
}

// The seven lines on the axial-divergence asymmetry of profile functions 7 and 12.
constexpr std::array<std::string_view, 7> Asymmetry_References = {
    "    This function is convoluted with asymmetry due to axial ",
    "    divergence as formulated by: ",
    "    B. van Laar and W.B. Yelon, J. Appl. Cryst. 17, 47(1984).",
    "    and using the method of:",
    "    L.W. Finger, D.E. Cox and A.P. Jephcoat, J. Appl. Cryst. 27, 892 (1994).",
    "    The asymmetry code was adapted from the routine PROFVAL of",
    "    L.W. Finger, J. Appl. Cryst. 31, 111 (1998).",
};

// A block of lines followed by the asymmetry references, ended by an empty line.
void Block_With_References(std::initializer_list<std::string_view> head)
{
    // Both heads fit the repeat count of 10: one line plus the 7 references makes 8 items, three
    // lines plus 7 makes exactly 10. An eleventh item would run the format out, and by Fortran's
    // reversion rule a further record would start, leaving an extra empty line inside the block.
    std::vector<io::Out_Item> items(head.begin(), head.end());
    for (std::string_view t : Asymmetry_References) items.emplace_back(t);
    Write(Listing_Unit, "(10(a,/))", std::span<const io::Out_Item>(items));
}

// An Ilo without a case gives an empty view, which List_Geometry_And_Abscissa takes to mean that
// no line is written. The sign matters here: 2 and -2 are different geometries.
std::string_view Geometry_Line(Integer ilo)
{
    switch (ilo) {
        case 0: return "    Bragg-Brentano(X-rays) or Debye-Scherrer geometry(Neutrons)";
        case -1: return "    Lorentz-Polarisation not applied: profile LP-corrected";
        case 1: return "    Flat plate with PSD";
        case 2: return "    Transmission Geometry (Flat Sample)";
        case -2: return "    Debye-Scherrer Geometry (X-rays)";
        case 3: return "    Synchrotron Debye-Scherrer Geometry";
        default: return {};
    }
}

// Uni 0 has no text of its own and falls to the default, so such a pattern gets no abscissa line,
// just as an unknown value does.
std::string_view Abscissa_Line(Integer uni)
{
    switch (uni) {
        case 1: return " => Abcisa variable is T.O.F. in microsecs";
        case 2: return " => Abcisa variable is Energy in Kev";
        case 3: return " => Abcisa variable is Q in recipr. Angstr";
        case 4: return " => Abcisa variable is S in recipr. Angstr";
        default: return {};
    }
}

// An empty result is the only sign List_Data_Format has that Ins is unknown, so every accepted
// format needs a text here. Only 4 and 11 are also taken with a minus sign; -5, for example,
// counts as unknown.
std::string_view Data_Format_Line(Integer ins)
{
    switch (ins) {
        case 0: return " => Data supplied in free format for pattern:";
        case 1: return " => Data in W4K,H6W (NRF) format for pattern:";
        case 2: return " => Data in R7M(NRF) format, Step=0.2 in 2theta for pattern:";
        case 3: return " => Data in R7M,M73 format for pattern:";
        case 4:
        case -4: return " => Data in BNBL(Synchrotron) format for pattern:";
        case 5: return " => Data in GENERAL FORMAT for TWO AXIS instrument for pattern:";
        case 6: return " => Data in W4K,H6W format as prepared by W4K(H6W)ADD for pattern:";
        case 7: return " => Data in V6,M73R format for pattern:";
        case 8: return " => Data in DMC format at Wurenlingen for pattern:";
        case 9: return " => UXD data from Socabim Eva-2 Software for pattern:";
        case 10: return " => X-Y type of data: 2theta/TOF/E(Kev) Intens sigma for pattern:";
        case 11:
        case -11: return " => Variable time data collection (format as LHPM) for pattern:";
        case 12: return " => Data read from GSAS file for pattern:";
        default: return {};
    }
}

// Jtyp values without a case, such as 2 or -4, give an empty view; List_Phase_Radiation then
// leaves out the data-kind line and writes only its heading.
std::string_view Phase_Radiation_Line(Integer jtyp)
{
    switch (jtyp) {
        case 0: return "    X-ray diffraction data";
        case 1: return "    Neutron diffraction data";
        case -1: return "    Neutron T.O.F. diffraction data";
        case 4: return "    Electron diffraction data";
        default: return {};
    }
}

std::string Title_Line() { return " => Title:" + std::string(text::Trimmed(Title_Proper())); }

}  // namespace

// The result is a view and not a copy, so it must not be kept across a change of the title;
// Title_Line copies it into a string at once. The comparison is cut to the length of the title, so
// one shorter than four characters simply does not match. Only the four letters are dropped: "COMM
// LaB6" gives " LaB6", with its blank.
std::string_view Title_Proper()
{
    const std::string& t = Job().Flags.Title.str();
    if (t.compare(0, 4, "COMM") == 0) return std::string_view(t).substr(4);
    return t;
}

void List_Data_Files()
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    for (Integer p = 1; p <= m.Flags.N_Patterns; ++p) {
        std::string name(ps.Data_File_Name(p).trimmed());
        // The extension is freed of blanks on both sides before it is joined, so a field holding "
        // .dat" adds just ".dat" to the name.
        if (!ps.Data_File_Ext(p).blank()) name += text::Trimmed(text::Adjust_Left(ps.Data_File_Ext(p).str()));
        if (name.empty()) name = " ";
        // A long name runs past column 40, where the tab brings the contribution back over it.
        std::string line(132, ' ');
        // The label takes 19 columns, so the name starts in column 20 and its first 20 characters
        // always stay readable. The contribution text then fills columns 40 to 65 and its value
        // columns 66 to 72.
        io::Write_Internal(line, "(a,a,t40,a,f7.4)",
                           {" => DAT file code: ", name, " -> Relative contribution:", m.Flags.W_PAT(p)});
        Both("(a)", {line});
    }
    // The title stands outside the loop, so the summary gets it once, after the lines of all
    // patterns.
    Line(Summary_Unit, Title_Line());
}

// Jobs 2 and 3 have no case here, so they leave both texts empty and write no kind line. Their
// lines come from List_Geometry_And_Abscissa, which List_Pattern_Opening calls only with Cry 0.
void List_Job_Kind(Integer p)
{
    Job_Model& m = Job();
    Pattern_Setup& ps = m.Patterns;
    const bool not_profile = m.Flags.Cry != 0 || ps.Int(p);
    std::string_view kind;
    std::string_view variant;
    switch (ps.Job(p)) {
        case 0:
            // Set before the geometry is listed, because List_Geometry_And_Abscissa chooses its
            // X-ray line by this flag and sets it itself only for Job 2. Calling the two in the
            // other order would lose the geometry line of a Job 0 pattern, unless the flag was
            // already set.
            ps.Xray_Data_Flag(p) = 1;
            kind = not_profile ? " => Refinement/Calculation of X-ray integrated intensity data (Laue or Monochromatic)"
                               : " => Global Refinement of X-ray powder diffraction data";
            if (ps.Uni(p) == 2) variant = " => Energy Dispersive X-ray data";
            break;
        case 1:
        case -1:
            kind = not_profile ? " => Refinement/Calculation of Neutron integrated intensity(Laue or monochromatic) data "
                                 "or Flipping Ratios"
                               : " => Global Refinement of neutron powder data ";
            if (ps.Job(p) == -1) variant = " => Neutron Time-Of-Flight data";
            break;
        case 4:
        case -4:
            kind = m.Flags.Cry != 0 ? " => Refinement/Calculation of Electron Diffraction integrated intensity data"
                                    : " => Global Refinement of Electron diffraction data ";
            if (ps.Job(p) == -4) variant = " => Calculation of Electron Diffraction structure factors";
            break;
        default: break;
    }
    // The padding makes this a full 132-character record, the same length as the data-file lines,
    // while the variant line below is written at its own length.
    if (!kind.empty()) Both("(a)", {text::Pad(kind, 132)});
    if (!variant.empty()) Both_Line(variant);
    if (ps.Cor(p) != 0) Both_Line(" => Intensities corrections in file *.cor");
}

void List_Geometry_And_Abscissa(Integer p)
{
    Pattern_Setup& ps = Job().Patterns;
    const Integer job = ps.Job(p);
    if (job == 2) {
        ps.Xray_Data_Flag(p) = 1;
        Line(Listing_Unit, " => Pattern calculation, X-ray");
    }
    // A pattern whose flag is not 1 gets no geometry line, whatever its Ilo. The flag may come
    // from Job 2 just above or from List_Job_Kind earlier.
    if (ps.Xray_Data_Flag(p) == 1 && !Geometry_Line(ps.Ilo(p)).empty()) Both_Line(Geometry_Line(ps.Ilo(p)));
    if (!Abscissa_Line(ps.Uni(p)).empty()) Both_Line(Abscissa_Line(ps.Uni(p)));
    if (Abs_Is(job, 3)) Line(Listing_Unit, " => Pattern calculation, Neutrons");
    // The refusal is only recorded here and control goes back normally, so the caller has to ask
    // Setup_Failed before it lists more. Job 5 and Job -5 are both refused; 4 and -4 pass.
    if (Abs_Above(job, 4)) Set_Pcr_Error({" Invalid JOBTYP ", " => Job =" + I_Text(job, "(i6)") + Pattern_Tag(p)});
}

void List_Data_Format(Integer p)
{
    const std::string_view t = Data_Format_Line(Job().Patterns.Ins(p));
    // An unknown format does not stop the set-up: no error is set, and the listing itself shows
    // nothing of it.
    if (t.empty())
        Write(Summary_Unit, "(a,i3)", {" => Invalid instr parameter for pattern:", p});
    else
        Both("(/,a,i3)", {t, p});
}

void List_Phase_Radiation(Integer ph, Integer p)
{
    const Job_Model& m = Job();
    const Integer jtyp = m.Phases.Jtyp(ph, p);
    // Only a phase that departs from its pattern is listed. With Job 0 and Jtyp 1, the heading is
    // followed by the neutron line; with Jtyp 0 nothing is written.
    if (jtyp == m.Patterns.Job(p)) return;
    Both("(a,i2)", {" => Different job for phase:", ph});
    const std::string_view kind = Phase_Radiation_Line(jtyp);
    if (!kind.empty()) Both("(a)", {text::Pad(kind, 80)});
}

void Ensure_Asymmetry_Quadrature()
{
    Job_Flags& f = Job().Flags;
    // The flag belongs to the job and not to a pattern, so several patterns with function 7 or 12
    // share one filling of the tables. It is set after the filling, so it never announces tables
    // that are not there yet.
    if (f.Asymmetry_Quadrature_Ready) return;
    Init_Asymmetry_Quadrature();
    f.Asymmetry_Quadrature_Ready = true;
}

void List_Profile_Function(Integer p)
{
    const Job_Model& m = Job();
    // List_Pattern_Opening has already made these two tests before it calls; repeating them keeps
    // the function usable on its own, for a crystal job or an integrated-intensity pattern as
    // well.
    if (m.Flags.Cry != 0 || m.Patterns.Int(p)) return;
    const Integer npr = m.Patterns.Npr(p);
    switch (npr) {
        case 4:
            Lines("(a)", {" => Tripled pseudo-Voigt function (ETA unique)",
                          "      p4(x) = X*pV(x-D) + (1-X-Y)*pV(x) + Y*pV(x+D) ", "          D = Shp1*tan(theta)      ",
                          "      pV(x) = ETA*L(x)+(1-ETA)*G(x)"});
            break;
        case 5:
            Lines("(a)", {" => Pseudo-Voigt function (ETA variable)",
                          "                 X-parameter correspond to: ETA=ETA0+X*2theta",
                          "                       pV(x)= ETA*L(x)+(1-ETA)*G(x)"});
            break;
        case 6:
            Lines("(a)", {" => Normalized Pearson VII (m exponent variable)", "                 X and Y parameters correspond to:",
                          "                m=m0+100*X/2theta+10000*Y/2theta**2 "});
            break;
        case 7:
            // Only the text depends on Uni: the time-of-flight form leaves out the references and
            // is closed by an empty line through its own format.
            if (m.Patterns.Uni(p) != 1)
                Block_With_References({" => T-C-H Pseudo-Voigt function "});
            else
                Lines("(10(a,/))", {" => T-C-H Pseudo-Voigt function for Time-of-flight",
                                    "    This function is supposedly appropriate for pulse-shaping TOF machines "});
            break;
        case 8: Lines("(a)", {" => Numerical profile provided by user in file GLOBAL.SHP"}); break;
        case 9:
        case 10:
            Lines("(a)", {" => T.O.F Profile Function #1 ", "    Decay double Exponential convoluted with pseudo-Voigt:",
                          "    Omega(DT) = (1-eta)N {Exp(u).Erfc(y)+ Exp(v).Erfc(z)} +  ",
                          "                2N eta/pi{-Im[Exp(p)E1(p)]-Im[Exp(q)E1(q)]}  "});
            break;
        case 11:
            Lines("(a)", {" => Split pseudo-Voigt function ", "    For x<=0 eta and FWHM (H) are different than for x>0",
                          "     x<=0    pV(x)= {ETAl*L(x,Hl)+(1-ETAl)*G(x,Hl)}/(N/4)",
                          "     x>0     pV(x)= {ETAr*L(x,Hr)+(1-ETAr)*G(x,Hr)}/(N/4)",
                          "   L(x,H)=1/{1+4*(x/H)^2};  G(x,H)= exp{-4Ln2*(x/H)^2}",
                          "   N ={Hl*((pi-a)*ETAl+a)+Hr*((pi-a)*ETAr+a)}; a=sqrt(pi/Ln2)"});
            break;
        case 12:
            Block_With_References({" => Pseudo-Voigt function (ETA variable)",
                                   "                 X-parameter correspond to: ETA=ETA0+X*2theta",
                                   "                       pV(x)= ETA*L(x)+(1-ETA)*G(x)"});
            break;
        case 13:
            Lines("(a)", {" => T.O.F Profile Function #3 ", "    Ikeda-Carpenter function convoluted with pseudo-Voigt:",
                          "    Omega(DT) =  (1+delta(t)*R) <*> TCH-Pseudo-Voigt  "});
            break;
        default: break;
    }
    // This looks at the function number alone, so a time-of-flight pattern with function 7 has the
    // tables filled too, although its text does not speak of the asymmetry.
    if (npr == 7 || npr == 12) Ensure_Asymmetry_Quadrature();
}

void List_Pattern_Opening(Integer p)
{
    const Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Both("(/,a,i3,/)", {" ==> CONDITIONS OF THIS RUN FOR PATTERN No.:", p});
    // The job kind must come first, since it sets the X-ray flag that the geometry line depends
    // on. For a crystal job it is also the last thing listed.
    List_Job_Kind(p);
    if (m.Flags.Cry != 0) return;
    List_Geometry_And_Abscissa(p);
    // A refused Job ends the block here, before the title and counts, so that nothing further is
    // listed for a pattern that cannot be set up.
    if (Setup_Failed()) return;
    Write(Listing_Unit, "(a,/)", {Title_Line()});
    // Nsc can carry a sign, which is no part of the count: -3 is listed as 3. The stored value is
    // left alone, and Write_Run_Summary_Records writes it with its sign.
    const Integer nsc = ps.Nsc(p) < 0 ? -ps.Nsc(p) : ps.Nsc(p);
    Write(Listing_Unit, "(a,i4,/,a,i4,/,a,i4)",
          {" => Number of phases: ", m.Flags.Nph, " => Number of excluded regions: ", ps.Nex(p),
           " => Number of scattering factors supplied: ", nsc});
    List_Orientation_Model(p);
    List_Weighting_Scheme(p);
    // An integrated-intensity pattern has its weighting listed but leaves before the asymmetry,
    // background and profile lines, which belong to a powder profile.
    if (ps.Int(p)) return;
    List_Asymmetry_Line(p);
    List_Background_Model(p);
    Both("(a,i4,a)", {" => The ", ps.Npr(p), "th default profile function was selected"});
    List_Profile_Function(p);
}

void List_Search_Count(bool annealing)
{
    const Integer nre = Job().Flags.Nre;
    // The count is listed before it is tested, so a refused search still shows its 0 in both
    // outputs.
    Both("(a,i3,a)", {annealing ? " => Simulated Annealing for a number of " : " => Montecarlo search for a number of ",
                      nre, " parameters"});
    if (nre == 0)
        Set_Pcr_Error({annealing ? "Simulated Annealing for 0 parameters???" : "Montecarlo search for 0 parameters???"});
}

void List_Output_Options()
{
    Job_Model& m = Job();
    const Job_Flags& f = m.Flags;
    Pattern_Setup& ps = m.Patterns;
    if (f.Cry == 0) {
        for (Integer p = 1; p <= f.N_Patterns; ++p) {
            // Integrated-intensity patterns are passed over in both loops, so none of the option
            // lines is written for them.
            if (ps.Int(p)) continue;
            if (ps.Ipr(p) != 0) Line(Listing_Unit, " => Output Obs and Calc intensities on last cycle");
            switch (ps.Ppl(p)) {
                case 1: Line(Listing_Unit, " => Generate line printer plot"); break;
                case 2: Line(Listing_Unit, " => Generate bacground file *.bac"); break;
                case 3: Line(Listing_Unit, " => Difference curve in file *.bac "); break;
                default: break;
            }
            if (ps.Prf(p) != 0) Line(Listing_Unit, " => Generate file *.PRF for plot");
            if (ps.Ioc(p) != 0) Line(Listing_Unit, " => Output Integrated Intensities");
            if (ps.Ls1(p) != 0) Line(Listing_Unit, " => Print reflection list");
        }
    }
    // The matrix line needs at least two refined parameters; with one there is no correlation to
    // print, even when Mat asks for it.
    if (f.Mat != 0 && f.N_Refined_Params > 1) Line(Listing_Unit, " => Output Correlation Matrix");
    if (f.Pcr != 0) Line(Listing_Unit, " => Generate new input file *.PCR");
    if (f.Cry != 0) return;
    for (Integer p = 1; p <= f.N_Patterns; ++p) {
        if (ps.Int(p)) continue;
        List_Data_Format(p);
        // Besides leaving out the line, this changes the job: with a single phase there is nothing
        // to merge, so whatever reads Ls3 afterwards finds 0.
        if (f.Nph == 1)
            ps.Ls3(p) = 0;
        else if (ps.Ls3(p) != 0)
            Line(Listing_Unit, " => Print merged reflection list");
        if (ps.Ls2(p) == 1) Line(Listing_Unit, " => Print corrected data");
        if (Abs_Is(ps.Ls2(p), 4)) Line(Listing_Unit, " => Plot pattern at each cycle");
        if (ps.Ana(p) == 1) Line(Summary_Unit, " => Analysis of refinement at the end");
        // Uni above 0 means time of flight, energy, Q or S, where the absorption type is listed in
        // place of the wavelength lines.
        if (ps.Uni(p) > 0)
            Both("(a,i2)", {" => Absorption correction type:", ps.Iabscor(p)});
        else
            List_Wavelength_Lines(p);
        Both("(a,f8.2)", {" => Base of peaks: 2.0*HW*", ps.Wdt(p)});
    }
}

void List_Cycles_And_Convergence()
{
    Job_Model& m = Job();
    Job_Flags& f = m.Flags;
    for (Integer p = 1; p <= f.N_Patterns; ++p) {
        const Integer job = m.Patterns.Job(p);
        // Only Jobs 0, 1, -1, 4 and -4 count as refining. One pattern outside them is enough to
        // cut the whole job to one cycle: Jobs 0 and 2 together give NCY 1, whatever number was
        // asked for. Cry 2 and above does the same. The count is overwritten before it is listed,
        // so the listing shows the number in force.
        const bool refined = job == 0 || Abs_Is(job, 1) || Abs_Is(job, 4);
        if (!refined || f.Cry >= 2) f.NCY = 1;
    }
    Write(Listing_Unit, "(/,a,i4)", {" => Number of cycles: ", f.NCY});
    // With Cry not 0 the factors for halfwidths and for lattice constants are left out, and only
    // those for coordinates and temperature factors are listed.
    if (f.Cry == 0)
        Write(Listing_Unit, "(a,a,f5.2,/,a,f5.2,/,a,f5.2,/,a,f5.2)",
              {" => Relaxation factors ==>", "    for coordinates: ", f.R_at, " => for anisotropic temperature factors: ",
               f.R_an, " => for halfwidth/strain/size parameters: ", f.R_pr,
               " => for lattice constants and propagation vectors: ", f.R_gl});
    else
        Write(Listing_Unit, "(a,a,f5.2,/,a,f5.2)",
              {" => Relaxation factors ==>", "    for coordinates: ", f.R_at, " => for anisotropic temperature factors: ",
               f.R_an});
    // Cry -1, 0 and 1 list the value; the searches with Cry 2 and 3 do not.
    if (f.Cry > -2 && f.Cry < 2) Write(Listing_Unit, "(a,f6.1)", {" => EPS-value for convergence: ", f.Eps});
}

}  // namespace bremtok::engine
