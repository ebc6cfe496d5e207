// The opening lines of a phase in the set-up: banner, output option, and per pattern the pattern
// line, radiation, kind of refinement, magnetic domains, profile matching with its Jbt/Irf check,
// profile function and orientation vector, on the listing and the summary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/setup/setup_phase.h"
#include "refinement/engine/setup/setup_run.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// 81 characters: a leading blank and 80 hyphens.
const std::string Hyphens = " " + std::string(80, '-');

using Lines = std::vector<std::string>;

// One phase contributing to pattern 1, Jbt 0, profile 5 as its pattern's.
Job_Model& Phase_Job(const std::string& dir, int patterns = 1)
{
    // Kept between calls so that the directory outlives this function. It is released before the
    // next one is made, as the assignment alone would build the new directory while the old one
    // still exists.
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = Setup_Job(patterns, 1);
    m.Phases.Phase_Name(1) = "Corundum";
    for (int p = 1; p <= patterns; ++p) {
        m.Phases.Contributes(1, p) = 1;
        m.Patterns.Npr(p) = 5;
        // The same number as the pattern's. A phase with a different profile gets an extra line,
        // which most tests do not want.
        m.Phases.Npr(1, p) = 5;
        // With the other components left alone, this gives the orientation vector 0 0 1 seen in
        // the expected listings.
        m.Phases.Pr3(1, p) = 1.0f;
        // Equal to the radiation of the pattern, so no line about a different job appears unless a
        // test changes one of the two.
        m.Phases.Jtyp(1, p) = m.Patterns.Job(p);
    }
    return m;
}

// Lists one pattern and returns what the listing unit holds. The summary has to be read separately
// from unit 8.
Lines Block(Integer p)
{
    List_Phase_In_Pattern(1, p);
    return Unit_Lines(7);
}

// The option line needs both More and a known Jvi: Jvi 2 writes nothing while More is 0, and Jvi 3
// writes nothing although More is 1.
TEST(PhaseOpening, BannerAndOutputOption)
{
    struct Case {
        Integer more, jvi;
        std::string option;  // "" when none is written
    };
    const Case cases[] = {
        {0, 2, ""},
        {1, 0, ""},
        {1, 1, " => Schakal File (*.sch) is output for phase: 1"},
        {1, 2, " => STRUPLO File (*.sch) is output for phase: 1"},
        {1, -11, " => Clusters of overlapped reflections is output for phase: 1"},
        {1, 12, " => Clusters of overlapped reflections is output for phase: 1"},
        {1, 3, ""},
    };
    for (const Case& c : cases) {
        Job_Model& m = Phase_Job("opening_banner");
        m.Phases.More(1) = c.more;
        m.Phases.Jvi(1) = c.jvi;
        List_Phase_Opening(1);
        // The name is padded to 70 characters: 8 for Corundum and 62 blanks.
        Lines expected = {Hyphens, " => Phase  No. 1", "      Corundum" + std::string(62, ' '), Hyphens};
        if (!c.option.empty()) expected.push_back(c.option);
        EXPECT_EQ(Unit_Lines(7), expected) << c.jvi;
        // The banner goes to the listing alone. The summary receives the option line or stays
        // empty.
        EXPECT_EQ(Unit_Lines(8), c.option.empty() ? Lines{} : Lines{c.option}) << c.jvi;
    }
}

// The limit falls exactly between the last x and TAIL, so a cut one character early or late
// changes the line.
TEST(PhaseOpening, NameCutAtSeventyCharacters)
{
    Job_Model& m = Phase_Job("opening_long_name");
    m.Phases.Phase_Name(1) = std::string(70, 'x') + "TAIL";
    List_Phase_Opening(1);
    EXPECT_EQ(Unit_Lines(7)[2], "      " + std::string(70, 'x'));
}

// Pattern 1 keeps the common profile and pattern 2 gets its own, so the profile line must appear
// once, under pattern 2.
TEST(PhaseOpening, CrystalStructureBlock)
{
    Job_Model& m = Phase_Job("opening_crystal", 2);
    m.Phases.Npr(1, 2) = 7;
    // These replace two components of the vector for pattern 2 only, so its line reads 0.5 0 0.25
    // while pattern 1 keeps 0 0 1.
    m.Phases.Pr1(1, 2) = 0.5f;
    m.Phases.Pr3(1, 2) = 0.25f;
    List_Phase_In_Pattern(1, 1);
    List_Phase_In_Pattern(1, 2);
    EXPECT_EQ(Unit_Lines(7), (Lines{" =>-------> Pattern#  1", " => Crystal Structure Refinement",
                                    " => Preferred orientation vector:   0.0000  0.0000  1.0000",
                                    " =>-------> Pattern#  2", " => Crystal Structure Refinement",
                                    " => The    7th profile function was selected for phase no.  1",
                                    " => Preferred orientation vector:   0.5000  0.0000  0.2500"}));
    // The summary names the phase on the line with the kind of refinement and leaves out the
    // orientation vector.
    EXPECT_EQ(Unit_Lines(8), (Lines{" =>-------> Pattern#  1", " => Crystal Structure Refinement for phase: 1",
                                    " =>-------> Pattern#  2", " => Crystal Structure Refinement for phase: 1",
                                    " => The    7th profile function was selected for phase no.  1"}));
    EXPECT_TRUE(m.Flags.Asymmetry_Quadrature_Ready);  // profile 7 uses the quadrature
}

TEST(PhaseOpening, NoBlockWithoutContribution)
{
    Job_Model& m = Phase_Job("opening_none", 2);
    m.Phases.Contributes(1, 2) = 0;
    List_Phase_In_Pattern(1, 2);
    EXPECT_TRUE(Unit_Lines(7).empty());
    EXPECT_TRUE(Unit_Lines(8).empty());
}

TEST(PhaseOpening, IntegratedPatternHasNoProfileOrOrientationLines)
{
    Job_Model& m = Phase_Job("opening_integrated");
    m.Patterns.Int(1) = true;
    // This value adds the line on partial structure factors read from a file.
    m.Phases.Irf(1, 1) = -4;
    // Differs from the profile of the pattern and would otherwise produce the profile line and
    // prepare the quadrature. Integrated intensities have no use for either, as the last check
    // confirms.
    m.Phases.Npr(1, 1) = 7;
    EXPECT_EQ(Block(1), (Lines{" =>-------> Pattern#  1",
                               " => Integrated intensities or Flipping Ratios as observations for phase:  1",
                               "    Partial Structure Factors, Fp=A+iB, read from file", " => Crystal Structure Refinement"}));
    EXPECT_FALSE(m.Flags.Asymmetry_Quadrature_Ready);
}

TEST(PhaseOpening, RadiationOfThePhase)
{
    Job_Model& m = Phase_Job("opening_radiation");
    m.Patterns.Job(1) = 0;
    // The phase now differs from its pattern, 1 against 0, and the line that follows the notice
    // describes the radiation of the phase.
    m.Phases.Jtyp(1, 1) = 1;
    const Lines lines = Block(1);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], " => Different job for phase: 1");
    // Padded to 80 characters: 28 of text and 52 blanks.
    EXPECT_EQ(lines[2], "    Neutron diffraction data" + std::string(52, ' '));
}

// The size of Jbt selects the scale, 2 fixed and 3 variable, and its sign selects the input data:
// integrated intensities when positive, F(H)^2 when negative. The case with Jbt -3 has Irf 2, as
// the check on the pair demands.
TEST(PhaseOpening, ProfileMatchingLines)
{
    struct Case {
        Integer jbt, irf;
        Lines listing;
    };
    const Case cases[] = {
        {2, 0, {" =>-------> Pattern#  1", " => Profile Matching (fixed scale)",
                " => Input data if irf=2: Integrated Intensities",
                " => Preferred orientation vector:   0.0000  0.0000  1.0000"}},
        {-3, 2, {" =>-------> Pattern#  1", " => Profile Matching (variable scale)", " => Input data if irf=2: F(H)^2",
                 " => Preferred orientation vector:   0.0000  0.0000  1.0000"}},
        {-2, 3, {" =>-------> Pattern#  1", " => Profile Matching (fixed scale)", " => Input data if irf=2: F(H)^2",
                 " => Reflection list & partial structure factors read from file",
                 " => Preferred orientation vector:   0.0000  0.0000  1.0000"}},
    };
    for (const Case& c : cases) {
        Job_Model& m = Phase_Job("opening_profile_matching");
        m.Phases.Jbt(1) = c.jbt;
        m.Phases.Irf(1, 1) = c.irf;
        EXPECT_EQ(Block(1), c.listing) << c.jbt;
        const std::string kind = c.jbt == -3 ? "variable" : "fixed";
        // The summary has neither the input data nor the reflection list, so it is the same for
        // both fixed-scale cases.
        EXPECT_EQ(Unit_Lines(8), (Lines{" =>-------> Pattern#  1", " => Profile Matching (" + kind + " scale) for phase: 1"}));
        EXPECT_EQ(m.Error.Read_Error_Code, 0);
    }
}

// The refusal comes after the profile matching lines are written and ends the block there, so the
// orientation vector is absent.
TEST(PhaseOpening, VariableScaleNeedsIrfTwo)
{
    Job_Model& m = Phase_Job("opening_illegal_jbt_irf");
    m.Phases.Jbt(1) = 3;
    m.Phases.Irf(1, 1) = 0;
    // Has to exist before the block is listed, because the first message goes to the console
    // during that call.
    Console_Capture console;
    const Lines lines = Block(1);
    EXPECT_EQ(lines, (Lines{" =>-------> Pattern#  1", " => Profile Matching (variable scale)",
                            " => Input data if irf=2: Integrated Intensities"}));
    EXPECT_EQ(console.text(), " =>   Illegal JBT and IRF for phase:       1\n"
                              " =>   If ABS(JBT)=3 then IRF must be = 2\n");
    EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
    ASSERT_EQ(m.Error.N_Error_Lines, 2);
    EXPECT_EQ(m.Error.Error_Lines(1), " Illegal JBT and IRF ");
    // The stored error gives the offending values and the pattern, which the console text does
    // not.
    EXPECT_EQ(m.Error.Error_Lines(2), " => Jbt =   3, Irf =   0 -> Phase#  1 -> Pattern#  1");
}

TEST(PhaseOpening, MagneticAndHelicalKinds)
{
    Job_Model& m = Phase_Job("opening_helical");
    m.Phases.Jbt(1) = 1;
    m.Phases.Hel(1) = 2;
    m.Phases.Ter(1) = 1;
    const Lines lines = Block(1);
    // Drops the pattern line at the front and the orientation line at the back, leaving what Jbt,
    // Hel and Ter contribute.
    const Lines kinds(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(kinds,
              (Lines{" => Magnetic Structure Refinement", " => Multi Helical structure described in real space",
                     "    Parameters/atom: Mr, Mi, Chi, Phi, Theta, Phase (Chi & Phase should not be refined simultaneously)",
                     "    Fourier coefficients: Sk=1/2 (Mr u + i Mi v) exp{-2pii Phase}",
                     "    The angles Chi,Phi,Theta correspond to the orientation of the orthonormal frame (u,v,w)",
                     "    The moment amplitudes Mr and Mi should be equal for a circular enveloppe helix",
                     " => Time reversal operations used to describe magnetic symmetry"}));
    // The summary puts the parameters on one line and does not mention the time reversal.
    EXPECT_EQ(Unit_Lines(8), (Lines{" =>-------> Pattern#  1", " => Magnetic Structure Refinement for phase: 1",
                                    " => Multi Helical structure described in real space: Mr, Mi, Chi, Phi, Theta, Phase "}));
}

TEST(PhaseOpening, KindLinesOfEachJbt)
{
    struct Case {
        Integer jbt, hel, layer;
        Lines listing, summary;  // between the pattern line and the orientation line
    };
    // Each row sets one condition besides Jbt at most: Hel 1 adds the Fourier coefficients, and
    // Layer_Axis 2 adds the line for layers along b. For Jbt 15 the line on the modulated
    // structure is in the listing but not in the summary.
    const Case cases[] = {
        {-1, 1, 0,
         {" => Magnetic Structure Refinement (Spherical)", " => Fourier coefficients: S=1/2 (m1 u+ i m2 v), with u.v=0",
          "    ( -> M3(imag) or Phi(imag) is calculated to satisfy u.v=0 )"},
         {" => Magnetic Structure Refinement (Spherical) for phase: 1",
          " => Fourier coefficients: S=1/2 (m1 u+ i m2 v), with u.v=0"}},
        {6, 0, 2,
         {" => Layered structure along b: y-coordinates in Angstroms trasformed to fractional ",
          " => Structural model: Refinement in terms of amplitudes of symmetry modes"},
         {" => Layered structure along b: y-coordinates in Angstroms trasformed to fractional for phase: 1",
          " => Structural model: Refinement in terms of amplitudes of symmetry modes for phase: 1"}},
        {-10, 0, 0,
         {" => Crystal+Magnetic(Spherical) Structure or Magnetic Form-Factor Refinement"},
         {" => Crystal+Magnetic(Spherical) Structure or Magnetic Form-Factor Refinement for phase: 1"}},
        {15, 0, 0,
         {" => Modulated structure description", " => Crystal+Magnetic Structure or Magnetic Form-Factor Refinement"},
         {" => Crystal+Magnetic Structure or Magnetic Form-Factor Refinement for phase: 1"}},
    };
    for (const Case& c : cases) {
        Job_Model& m = Phase_Job("opening_kinds");
        m.Phases.Jbt(1) = c.jbt;
        m.Phases.Hel(1) = c.hel;
        m.Phases.Layer_Axis(1) = c.layer;
        const Lines lines = Block(1);
        EXPECT_EQ(Lines(lines.begin() + 1, lines.end() - 1), c.listing) << c.jbt;
        const Lines summary = Unit_Lines(8);
        // The summary has no orientation line, so just the pattern line is taken off here.
        EXPECT_EQ(Lines(summary.begin() + 1, summary.end()), c.summary) << c.jbt;
    }
}

// Both kinds write a fixed block of text. The exact number of lines is asserted first, which also
// makes the lookups by index valid.
TEST(PhaseOpening, RigidBodyAndConicalBlocks)
{
    Job_Model& m = Phase_Job("opening_rigid");
    m.Phases.Jbt(1) = -4;
    Lines lines = Block(1);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], " => Structural model: Rigid-Body refinement");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], " ==>  Rigid Body constraints for phase  1");
    EXPECT_EQ(lines[5], "==>   General Rigid-Body-constraints/TLS Subroutine for Rietveld Refinements   <==");
    // The text starts in the first column here, without the leading blank of the other headings.
    EXPECT_EQ(lines[6].substr(0, 6), "     R");
    EXPECT_EQ(lines[8], "                 =========================================");
    EXPECT_EQ(lines[9], "");

    Job_Model& c = Phase_Job("opening_conical");
    c.Phases.Jbt(1) = 5;
    lines = Block(1);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[1], " => Magnetic model provided by user");
    EXPECT_EQ(lines[2], " ==> Comments on Magnetic Refinement of phase:  1");
    EXPECT_EQ(lines[8], "  -> P6 is the magnetic moment of the atom (in Bohr magnetons)");
    EXPECT_EQ(lines[15], "   It is recommended to generate the reflections using L-1 as ");
    EXPECT_EQ(lines[19], "   L=P,A,B,C,F,I,R is the lattice type -> Primitive or Centered)");
    // A line of three blanks followed by an empty one. The two are different strings, so the
    // blanks have to be kept in the output.
    EXPECT_EQ(lines[20], "   ");
    EXPECT_EQ(lines[21], "");
    EXPECT_EQ(Unit_Lines(8)[1], " => Magnetic model provided by user for phase: 1");
}

// Fills a record with two domains and links phase 1 to it. The returned reference lets a test
// spoil the number of domains afterwards.
Magnetic_Domain_Type& Two_Domains(Job_Model& m, bool chirality)
{
    // Phase 1 points to record 2, so code that used the phase number as the record number would
    // read the wrong entry.
    m.Phases.Mag_Domain_Index(1) = 2;
    Magnetic_Domain_Type& d = m.Phases.Mag_Domains(2);
    d.nd = 2;
    d.Chir = chirality;
    d.Dom_Rot[0] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // Not symmetric, so a matrix printed by columns instead of rows would show 1 where -1 is
    // expected.
    d.Dom_Rot[1] = {{{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    // One pair per domain. The second value is printed when chirality domains are included, and
    // the same holds for the codes in Mpop.
    d.Pop[0] = {0.75f, 0.125f};
    d.Pop[1] = {0.25f, 0.5f};
    d.Mpop[0] = {0.0f, 21.0f};
    d.Mpop[1] = {-11.0f, 0.0f};
    return d;
}

TEST(PhaseOpening, MagneticDomains)
{
    Job_Model& m = Phase_Job("opening_domains");
    Two_Domains(m, true);
    Lines lines = Block(1);
    // Skips the pattern line and the kind of refinement in front, and the orientation vector at
    // the end.
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end() - 1),
              (Lines{" => Magnetic Domains read for phase: 1", "    Chirality domains are included for this phase",
                     "      Matrix of Magnetic Domain #: 1 -> Populations:       0.7500      0.1250  Codes:      0.0000     21.0000",
                     "                       1   0   0", "                       0   1   0", "                       0   0   1",
                     "      Matrix of Magnetic Domain #: 2 -> Populations:       0.2500      0.5000  Codes:    -11.0000      0.0000",
                     "                       0  -1   0", "                       1   0   0", "                       0   0  -1"}));
    EXPECT_EQ(Unit_Lines(8)[2], " => Magnetic Domains read for phase: 1");

    Job_Model& n = Phase_Job("opening_domains_single");
    Two_Domains(n, false);
    lines = Block(1);
    EXPECT_EQ(lines[3], "      Matrix of Magnetic Domain #: 1 -> Population:       0.7500  Code:      0.0000");
    EXPECT_EQ(lines[7], "      Matrix of Magnetic Domain #: 2 -> Population:       0.2500  Code:    -11.0000");
}

// Three faulty records, each in a fresh job: a record number past the table, a record with no
// domain and one with too many. Each has to end in an error instead of a listing of the domains.
TEST(PhaseOpening, DomainRecordsOutsideTheirTableAreRefused)
{
    Job_Model& m = Phase_Job("opening_domains_refused");
    // No record is filled here, since the number itself has to be rejected before the table is
    // read.
    m.Phases.Mag_Domain_Index(1) = 4;
    Block(1);
    EXPECT_EQ(m.Error.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(m.Error.Error_Lines(1), " => The magnetic-domain record of a phase lies beyond its table -> Phase#  1");

    Job_Model& z = Phase_Job("opening_domains_none");
    Two_Domains(z, false).nd = 0;
    Block(1);
    EXPECT_EQ(z.Error.Read_Error_Code, Pcr_Reader_Error);
    EXPECT_EQ(z.Error.Error_Lines(1), " => The magnetic-domain record of a phase holds no domain -> Phase#  1");

    Job_Model& n = Phase_Job("opening_domains_too_many");
    Two_Domains(n, false).nd = 25;
    Block(1);
    // The second error line names the record, 2, and not the phase, which helps to find the entry
    // at fault.
    EXPECT_EQ(n.Error.Error_Lines(2), " => Record:     2  domains:    25");
}

// Hkl 10: the domain lines of the listing, then the contribution file opened and headed.
TEST(PhaseOpening, TheDomainFileFollowsTheDomainLines)
{
    Job_Model& f = Phase_Job("opening_domain_file");
    Two_Domains(f, false);
    // The name of the domain file is built from entry 0 with _mdom.hkl added, and not from an
    // entry for pattern 1.
    f.Patterns.Data_File_Name(0) = "domains";
    f.Patterns.Hkl(1) = 10;
    const Lines lines = Block(1);
    EXPECT_FALSE(Setup_Failed());
    // The listing leaves unit 30 open for the contributions to come. The test closes it, so that
    // the heading reaches the file before it is read and the unit is free again.
    EXPECT_TRUE(halvane::io::Is_Unit_Open(30));
    halvane::io::Close_Unit(30);
    EXPECT_EQ(lines[2], " => Magnetic Domains read for phase: 1");
    const std::string file = bremtok_test::Read_File("domains_mdom.hkl");
    // The heading is 95 characters and a line end. Comparing just this part leaves open what may
    // follow it.
    EXPECT_EQ(file.substr(0, 96),
              " => Contributions to the square of Magnetic interaction vector of Magnetic Domains for phase: 1\n");
}

}  // namespace
