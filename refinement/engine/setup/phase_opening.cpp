// The opening lines of each phase in the set-up: its banner, per pattern its radiation, kind of
// refinement, magnetic domains, profile function and orientation vector, and its data header.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/math_state.h"
#include "halvane/base/string_basics.h"
#include "halvane/crystal/elements.h"
#include "halvane/symmetry/magnetic_listing.h"
#include "halvane/symmetry/spacegroup_listing.h"
#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/setup_lines.h"
#include "refinement/engine/setup/magnetic_domain_file.h"
#include "refinement/engine/setup/phase_symmetry_report.h"
#include "refinement/engine/setup/run_conditions.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;
using namespace setup_lines;

namespace {

// Writes the opening text of a phase to the listing, with many of its lines also going to the
// summary. List_Phase_Opening prints the banner, List_Phase_In_Pattern the lines of one phase and
// pattern pair, and List_Phase_Data_Header the counts and symmetry; they take their settings from
// the shared job model. Errors are recorded with Set_Pcr_Error, and control stops where
// Setup_Failed or the refused flag is tested. Some steps do more than print: they set covalent
// radii and a math tolerance, open a domain file and request the asymmetry quadrature.
constexpr int L = Listing_Unit;
constexpr int S = Summary_Unit;

// One blank and 80 hyphens, one character per item.
void Hyphen_Line()
{
    // The items below are built from views into this string, not from copies, so it has static
    // storage and outlives them. Its 81 characters match the 81 one-character fields of the
    // format.
    static const std::string chars = " " + std::string(80, '-');
    std::vector<io::Out_Item> items;
    items.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) items.emplace_back(std::string_view(chars).substr(i, 1));
    Write(L, "(81a1)", std::span<const io::Out_Item>(items));
}

// The same sentence to the listing alone and, naming the phase, to the summary.
void Kind_Line(std::string_view listing, std::string_view summary, Integer ph)
{
    Line(L, listing);
    Write(S, "(a,i2)", {summary, ph});
}

// An empty result means the option has no line, and List_Phase_Opening tests for that. Options 1
// and 2 match only as positive values, while 11 and 12 match with either sign: -11 gives the
// cluster text, -1 gives nothing.
std::string_view Output_Option_Text(Integer jvi)
{
    if (jvi == 1) return " => Schakal File (*.sch) is output for phase:";
    if (jvi == 2) return " => STRUPLO File (*.sch) is output for phase:";
    if (Abs_Is(jvi, 11) || Abs_Is(jvi, 12)) return " => Clusters of overlapped reflections is output for phase:";
    return {};
}

void Rigid_Body_Lines(Integer ph)
{
    Kind_Line(" => Structural model: Rigid-Body refinement", " => Rigid-Body refinement for phase:", ph);
    Write(L, "(/,/,a,i2)", {" ==>  Rigid Body constraints for phase ", ph});
    Write(L, "(a,/,5x,a,/,a,/,a,/)",
          {"==>   General Rigid-Body-constraints/TLS Subroutine for Rietveld Refinements   <==",
           "Rigid-body, TLS and molecule constraints of the Bremtok refinement engine",
           "                 See Bremtok Manual for more informations",
           "                 ========================================="});
}

void Conical_Lines(Integer ph)
{
    Kind_Line(" => Magnetic model provided by user", " => Magnetic model provided by user for phase:", ph);
    Write(L, "(a,i3)", {" ==> Comments on Magnetic Refinement of phase:", ph});
    for (std::string_view t : {"    Magnetic structure factor calculated for a conical",
                               "    structure following the reference:", "",
                               "    the conical-spiral structure factor of the Bremtok manual (magnetic models)", "",
                               "  -> P6 is the magnetic moment of the atom (in Bohr magnetons)",
                               "  -> P7 is the half-angle cone of the atom (degrees)",
                               "  -> P8 is the magnetic phase of the atom ",
                               "  -> P9    of the first atom correspond to Phi",
                               "  -> P10   of the first atom correspond to Theta",
                               "  (Phi,Theta) are the spherical angles(degrees) of the cone axis", ""})
        Line(L, t);
    Write(L, "(a,/,a,/,a,/,a,/,a)",
          {"   It is recommended to generate the reflections using L-1 as ",
           "   Space group symbol and use for conical structures the value",
           "   IRF=0 (Generates satellites+ fundamentals). For a pure helix",
           "   IFR=-1 (only satellites are generated)",
           "   L=P,A,B,C,F,I,R is the lattice type -> Primitive or Centered)"});
    Write(L, "(a,/)", {"   "});
}

// The lines of a phase whose Jbt is not 0, each that applies, in their order.
void Phase_Kind_Lines(Integer ph)
{
    const Phase_Setup& phs = Job().Phases;
    const Integer jbt = phs.Jbt(ph);
    const Integer axis = phs.Layer_Axis(ph);
    // The range test guards the array access below, where axis 1 to 3 becomes index 0 to 2.
    // Another value just means that no layered line is printed.
    if (axis >= 1 && axis <= 3) {
        static constexpr std::array<std::string_view, 3> along = {
            " => Layered structure along a: x-coordinates in Angstroms trasformed to fractional ",
            " => Layered structure along b: y-coordinates in Angstroms trasformed to fractional ",
            " => Layered structure along c: z-coordinates in Angstroms trasformed to fractional "};
        const std::string_view t = along[static_cast<std::size_t>(axis - 1)];
        Kind_Line(t, std::string(t) + "for phase:", ph);
    }
    // These tests are separate ifs, not a chain, since one phase can earn several lines: a layered
    // phase with Jbt 4 gets its layer line first and then the rigid-body lines.
    if (Abs_Is(jbt, 4)) Rigid_Body_Lines(ph);
    if (jbt == 6)
        Kind_Line(" => Structural model: Refinement in terms of amplitudes of symmetry modes",
                  " => Structural model: Refinement in terms of amplitudes of symmetry modes for phase:", ph);
    if (jbt == -6) {
        const std::string_view t = " => Structural & Magnetic model: Refinement in terms of amplitudes of "
                                   "structural/magnetic symmetry modes";
        Kind_Line(t, std::string(t) + " for phase:", ph);
    }
    if (jbt == 1) Kind_Line(" => Magnetic Structure Refinement", " => Magnetic Structure Refinement for phase:", ph);
    if (jbt == -1) {
        const std::string_view t = " => Magnetic Structure Refinement (Spherical)";
        Line(L, t);
        Write(S, "(a,a,i2)", {t, " for phase:", ph});
    }
    if (Abs_Is(jbt, 10) || Abs_Is(jbt, 15)) {
        // Jbt 15 and -15 get this extra line and then share the rest with 10 and -10. The sign
        // picks the wording: -15 prints the modulated line and then the spherical text, 10 prints
        // the plain text alone.
        if (Abs_Is(jbt, 15)) Line(L, " => Modulated structure description");
        const std::string_view t = jbt < 0
                                       ? " => Crystal+Magnetic(Spherical) Structure or Magnetic Form-Factor Refinement"
                                       : " => Crystal+Magnetic Structure or Magnetic Form-Factor Refinement";
        Line(L, t);
        Write(S, "(a,a,i2)", {t, " for phase:", ph});
    }
    if (phs.Hel(ph) == 1) {
        Line(L, " => Fourier coefficients: S=1/2 (m1 u+ i m2 v), with u.v=0");
        Line(L, "    ( -> M3(imag) or Phi(imag) is calculated to satisfy u.v=0 )");
        Line(S, " => Fourier coefficients: S=1/2 (m1 u+ i m2 v), with u.v=0");
    }
    if (phs.Hel(ph) == 2) {
        for (std::string_view t :
             {" => Multi Helical structure described in real space",
              "    Parameters/atom: Mr, Mi, Chi, Phi, Theta, Phase (Chi & Phase should not be refined simultaneously)",
              "    Fourier coefficients: Sk=1/2 (Mr u + i Mi v) exp{-2pii Phase}",
              "    The angles Chi,Phi,Theta correspond to the orientation of the orthonormal frame (u,v,w)",
              "    The moment amplitudes Mr and Mi should be equal for a circular enveloppe helix"})
            Line(L, t);
        Line(S, " => Multi Helical structure described in real space: Mr, Mi, Chi, Phi, Theta, Phase ");
    }
    if (Abs_Is(jbt, 5)) Conical_Lines(ph);
    if (phs.Ter(ph) == 1) Line(L, " => Time reversal operations used to describe magnetic symmetry");
}

// The record of the phase's magnetic domains; null when it has none. A record number or a
// domain count beyond the tables, or of none, is refused.
const Magnetic_Domain_Type* Domain_Record(Integer ph, bool& refused)
{
    const Phase_Setup& phs = Job().Phases;
    const Integer index = phs.Mag_Domain_Index(ph);
    // A null result has two meanings, no domains or a refused record, and this flag tells them
    // apart. It is cleared first so that the return for index 0 leaves it false.
    refused = false;
    if (index == 0) return nullptr;
    const Integer records = static_cast<Integer>(phs.Mag_Domains.size());
    // The index is checked before nd because conditions are evaluated left to right, so
    // Mag_Domains(index) is not touched for an index outside 1 to records. The message below
    // repeats that guard and shows 0 domains for such an index.
    if (index < 0 || index > records || phs.Mag_Domains(index).nd < 0 || phs.Mag_Domains(index).nd > N_Domain_Max) {
        Set_Pcr_Error({" => The magnetic-domain record of a phase lies beyond its table" + Phase_Tag(ph),
                       " => Record:" + I_Text(index, "(i6)") + "  domains:" +
                           I_Text(index >= 1 && index <= records ? phs.Mag_Domains(index).nd : 0, "(i6)")});
        refused = true;
        return nullptr;
    }
    // A record without domains has no last population to complete the others to 1.
    if (phs.Mag_Domains(index).nd == 0) {
        Set_Pcr_Error({" => The magnetic-domain record of a phase holds no domain" + Phase_Tag(ph)});
        refused = true;
        return nullptr;
    }
    return &phs.Mag_Domains(index);
}

// Expects a record that passed Domain_Record, so nd lies between 1 and N_Domain_Max and the array
// accesses are not checked again. With chirality a domain prints two populations and two codes,
// otherwise only the first of each pair.
void Domain_Lines(Integer ph, Integer p, const Magnetic_Domain_Type& dom)
{
    Both("(a,i2)", {" => Magnetic Domains read for phase:", ph});
    const bool chir = dom.Chir;
    if (chir) Line(L, "    Chirality domains are included for this phase");
    for (Integer d = 1; d <= dom.nd; ++d) {
        const std::size_t k = static_cast<std::size_t>(d - 1);
        if (chir)
            Write(L, "(a,i2,2(a,2f12.4))",
                  {"      Matrix of Magnetic Domain #:", d, " -> Populations: ", dom.Pop[k][0], dom.Pop[k][1], "  Codes:",
                   dom.Mpop[k][0], dom.Mpop[k][1]});
        else
            Write(L, "(a,i2,2(a,f12.4))",
                  {"      Matrix of Magnetic Domain #:", d, " -> Population: ", dom.Pop[k][0], "  Code:", dom.Mpop[k][0]});
        for (const auto& row : dom.Dom_Rot[k]) Write(L, "(a,3i4)", {"                    ", row[0], row[1], row[2]});
    }
    if (Job().Patterns.Hkl(p) == 10) Open_Magnetic_Domain_File(ph, dom);
}

// Profile matching: the kind lines, the input line, the Jbt/Irf check and the line of Irf 3.
void Profile_Matching_Lines(Integer ph, Integer p)
{
    const Phase_Setup& phs = Job().Phases;
    const Integer jbt = phs.Jbt(ph), irf = phs.Irf(ph, p);
    // The magnitude of Jbt decides between fixed and variable scale, its sign what the input data
    // mean: Jbt -2 is a fixed scale with F(H)^2.
    if (Abs_Is(jbt, 2) || Abs_Is(jbt, 3)) {
        const std::string_view t = Abs_Is(jbt, 2) ? " => Profile Matching (fixed scale)"
                                                  : " => Profile Matching (variable scale)";
        Kind_Line(t, std::string(t) + " for phase:", ph);
        Line(L, jbt > 0 ? " => Input data if irf=2: Integrated Intensities" : " => Input data if irf=2: F(H)^2");
    }
    // With Jbt 3 or -3 nothing but Irf 2 is accepted; even -2 is refused. The routine has no
    // result, so List_Phase_In_Pattern learns of the refusal through the recorded error, by
    // calling Setup_Failed.
    if (Abs_Is(jbt, 3) && irf != 2) {
        Write_Message_Value("  Illegal JBT and IRF for phase:", ph, 0.0f, 1);
        Write_Message("  If ABS(JBT)=3 then IRF must be = 2");
        Set_Pcr_Error({" Illegal JBT and IRF ",
                       " => Jbt =" + I_Text(jbt, "(i4)") + ", Irf =" + I_Text(irf, "(i4)") + Phase_Tag(ph) + Pattern_Tag(p)});
        return;
    }
    if (irf == 3) Line(L, " => Reflection list & partial structure factors read from file");
}

// The covalent radius of every atom, by the element its kind names (the species code; the
// label for atoms of kinds 4 and 5, characters 2 and 3 of the species for magnetic atoms).
void Set_Covalent_Radii(Integer ph)
{
    Job_Model& m = Job();
    Phase_Atoms& at = m.Atoms;
    const Integer first = Atom_Offset(ph), nat = m.Phases.Nat(ph);
    // An atom range outside the table leaves the radii as they were, without an error. Atoms count
    // from 1 and first is the number ahead of this phase, so its own atoms are first + 1 to first
    // + nat.
    if (first < 0 || nat < 0 || first + nat > NATS) return;
    for (Integer a = first + 1; a <= first + nat; ++a) {
        const std::string typ(at.Typ(a).value);
        const Integer kind = at.N_t(a);
        // Kind 1 skips the leading character of the species code, so MFE3 gives FE. For kinds 4
        // and 5 the label must begin with the element, because its first two characters are the
        // symbol looked up.
        const std::string symbol = kind == 1 ? typ.substr(1, 2)
                                   : (kind == 4 || kind == 5) ? std::string(at.Atom(a).value).substr(0, 2)
                                                              : typ.substr(0, 2);
        halvane::scattering::Get_Covalent_Radius(symbol, at.Cov_Radius(a));
    }
}

}  // namespace

void List_Phase_Data_Header(Integer ph)
{
    Job_Model& m = Job();
    const Phase_Setup& phs = m.Phases;
    const Integer jbt = phs.Jbt(ph);
    Write(L, "(/,a,i2)", {" =>-------> Data for PHASE:", ph});
    if (Abs_Is(jbt, 1) || Abs_Is(jbt, 5))
        Write(L, "(a,i4,/,a,i4,/,a,i4)",
              {" => Number of atoms: ", phs.Nat(ph), " => Number   of   distance    constraints: ", phs.Dis(ph),
               " => Number of magnetic moment constraints: ", phs.Mom(ph)});
    else
        Write(L, "(a,i4,/,a,i4,/,a,i4)",
              {" => Number of atoms: ", phs.Nat(ph), " => Number of distance  constraints: ", phs.Dis(ph),
               " => Number of angle     constraints: ", phs.Ang(ph)});
    Write_Phase_Symmetry(ph, L);
    if (Setup_Failed()) return;
    namespace sym = halvane::symmetry;
    // One group description is printed. Jbt is tested first, so a phase with Jbt 1 or -1 prints
    // Spg even when Shubnikov_Group is also set.
    if (Abs_Is(jbt, 1)) {
        Write(L, "(/,a,/,a,/,a,/)",
              {"  --------------------------------------------------------------",
               "  GENERATED SPACE GROUP WITH OPERATORS GIVEN IN A MAGNETIC PHASE",
               "  --------------------------------------------------------------"});
        sym::Write_SpaceGroup_Info(phs.Spg(ph), L, true);
    } else if (phs.Shubnikov_Group(ph)) {
        sym::Write_Magnetic_Group_Info(phs.MSpg(ph), L, true);
    } else {
        sym::Write_SpaceGroup_Info(phs.Spg(ph), L);
    }
    if (m.Flags.Sym == 1) {
        // Unit 3 receives the symmetry a second time when Sym is 1. The last block is only a
        // heading for site symmetry; this routine writes no atom lines under it.
        constexpr int Y = 3;
        Write(Y, "(/,a,/,a,i2,/,a,/)",
              {"            --------------------------------", "            SYMMETRY INFORMATION ON PHASE:", ph,
               "            --------------------------------"});
        Write_Phase_Symmetry(ph, Y);
        sym::Write_SpaceGroup_Info(phs.Spg(ph), Y, true);
        Write(Y, "(/,a,/,a,i2,/,a,/)",
              {"       -------------------------------------------------",
               "       INFORMATION ON SITE SYMMETRY OF ATOMS IN PHASE:", ph,
               "       -------------------------------------------------"});
    }
    // Jbt 3 and -3, and 2 and -2 without atoms, leave here without radii and with the tolerance
    // below unchanged. Set_Phase_Plot_Range_And_Tables uses the same test to pass over the
    // scattering tables, so keep the two in step.
    if (Abs_Is(jbt, 3) || (Abs_Is(jbt, 2) && phs.Nat(ph) == 0)) return;
    if (jbt == 0 || Abs_Is(jbt, 4) || Abs_Is(jbt, 10) || (Abs_Is(jbt, 6) && (phs.Jdi(ph) == 3 || phs.Jdi(ph) == 4)))
        Set_Covalent_Radii(ph);
    // This setting belongs to the math library, not to the phase, and it is not put back here. It
    // stays at 0.001 for whatever runs next until something sets it again.
    halvane::mathgen::Set_Eps(0.001f);
}

void List_Phase_Opening(Integer ph)
{
    const Phase_Setup& phs = Job().Phases;
    Hyphen_Line();
    Write(L, "(a,i2,/,a,a70)", {" => Phase  No.", ph, "      ", phs.Phase_Name(ph)});
    Hyphen_Line();
    // With More 0 the routine ends at the banner and Jvi is not read, so an output option has an
    // effect here only together with a nonzero More.
    if (phs.More(ph) == 0) return;
    const std::string_view t = Output_Option_Text(phs.Jvi(ph));
    if (!t.empty()) Both("(a,i2)", {text::Trimmed(t), ph});
}

// Prints the lines of one phase in one pattern and leaves at the first error. The order carries
// conditions: domains are handled before the Int test, so a pattern with Int set still gets them,
// while the profile-matching check, the profile function and the orientation vector are reached
// only without it.
void List_Phase_In_Pattern(Integer ph, Integer p)
{
    Job_Model& m = Job();
    const Phase_Setup& phs = m.Phases;
    if (phs.Contributes(ph, p) == 0) return;
    const Integer jbt = phs.Jbt(ph), irf = phs.Irf(ph, p);

    Both("(a,i3)", {" =>-------> Pattern#", p});
    List_Phase_Radiation(ph, p);
    if (Abs_Is(irf, 4)) {
        Both("(a,i2)", {" => Integrated intensities or Flipping Ratios as observations for phase: ", ph});
        if (irf == -4) Both_Line("    Partial Structure Factors, Fp=A+iB, read from file");
    }
    if (jbt == 0)
        Kind_Line(" => Crystal Structure Refinement", " => Crystal Structure Refinement for phase:", ph);
    else
        Phase_Kind_Lines(ph);

    bool refused = false;
    const Magnetic_Domain_Type* dom = Domain_Record(ph, refused);
    // The flag has to be tested before the pointer, because a refused record also comes back as
    // null and would otherwise pass for a phase without domains.
    if (refused) return;
    if (dom) {
        Domain_Lines(ph, p, *dom);
        if (Setup_Failed()) return;
    }
    if (m.Patterns.Int(p)) return;

    Profile_Matching_Lines(ph, p);
    if (Setup_Failed()) return;
    const Integer npr = phs.Npr(ph, p);
    // The function is reported only when it differs from the pattern's own: phase 7 in a pattern
    // of 5 prints, 7 in a pattern of 7 does not. Irf 4 or -4 and Cry 4 suppress the line too.
    if (npr != m.Patterns.Npr(p) && !Abs_Is(irf, 4) && m.Flags.Cry != 4)
        Both("(a,i4,a,i2)", {" => The ", npr, "th profile function was selected for phase no. ", ph});
    // Stands outside the condition above so that functions 7 and 12 get the quadrature whether or
    // not their selection was printed.
    if (npr == 7 || npr == 12) Ensure_Asymmetry_Quadrature();
    Write(L, "(a,3f8.4)", {" => Preferred orientation vector: ", phs.Pr1(ph, p), phs.Pr2(ph, p), phs.Pr3(ph, p)});
}

}  // namespace bremtok::engine
