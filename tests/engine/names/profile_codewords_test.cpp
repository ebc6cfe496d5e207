// The codeword listing of a phase in a pattern over its kinds of data and microstructure models,
// and the one-time limiting of symmetry-mode amplitudes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "engine/setup_listing.h"
#include "refinement/engine/names/profile_codewords.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

using Lines = std::vector<std::string>;

// Phase 1 in pattern 1; slot s holds the value 0.001 s and the codeword 10 s + 1.
Job_Model& Codeword_Job(const std::string& dir)
{
    // The static pointer keeps the directory object alive after the function returns, until the
    // next call. The reset must come first: without it make_unique would build the new object
    // while the old one still exists, and the old destructor would run last.
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    work = std::make_unique<Work_Dir>(dir);
    Job_Model& m = Setup_Job(1, 1);
    m.Phases.Contributes(1, 1) = 1;
    m.Phases.Npr(1, 1) = 5;
    // Value and code both carry the slot number, so a printed line shows which slots it was read
    // from: a code of 171.000 is slot 17, whose value is 0.017.
    for (int s = 1; s <= 120; ++s) {
        m.Phase_Params.Phase_Par(1, s, 1) = 0.001f * static_cast<float>(s);
        m.Phase_Params.Phase_Par_Code(1, s, 1) = 10.0f * static_cast<float>(s) + 1.0f;
    }
    return m;
}

// The integers are settings copied into the job for one row, and lines is the complete listing
// expected for them, blank lines included.
struct Case {
    const char* name;
    Integer irf, cry, uni, npr, str, model, domains, scales;
    Lines lines;
};

// Dividing a code by ten gives its slot, which shows that the listing does not follow slot order:
// the shape parameter of slot 17 comes second, and the asymmetry line joins slot 14 with slots 35
// to 37.
const Lines Cw_Head = {
    "",
    " ==> CODEWORDS FOR PROFILE PARAMETERS of PATTERN#  1",
    "",
    " => Overall scale factor:   11.000",
    " => ETA (p-Voigt) OR M (Pearson VII):  171.000",
    " => Overall temperature factor:   21.000",
    " => Halfwidth U,V,W:   31.000  41.000  51.000",
    " => X and Y parameters:  151.000 161.000",
    " => Direct cell parameters:   61.000  71.000  81.000  91.000 101.000 111.000",
    " => Preferred orientation parameters:  121.000 131.000",
    " => Asymmetry parameters     :  141.000 351.000 361.000 371.000",
};

// The first list is taken by value, so adding lines works on a copy and Cw_Head stays the same for
// the three rows that use it.
Lines Join(Lines a, const Lines& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ProfileCodewords, ListingOverKindsAndModels)
{
    // With Str 1 the usual strain line prints zeros, and the codes of slots 18 and 19 appear under
    // S_400 and S_220 instead; model 15 has no Laue class and stops at the heading. In the crystal
    // rows four domains list three fractions, from slots 2 to 4. Seven scale factors print two
    // groups of six, the first from slots 1 to 5 and 12, the second from slots 20 to 25.
    const Case cases[] = {
        {"constant wavelength, no microstructure", 0, 0, 0, 5, 0, 0, 0, 0,
         Join(Cw_Head, {" => Strain parameters        :  181.000 191.000 201.000",
                        " => Size   parameters        :  341.000 511.000"})},
        {"cubic strain model with a Lorentzian profile", 0, 0, 0, 7, 1, 14, 0, 0,
         Join(Cw_Head, {" => Strain parameters        :    0.000   0.000   0.000",
                        " => Size   parameters        :  341.000 511.000",
                        " => Additional strain parameters and codes: ",
                        "   0.21000E-01   0.22000E-01   0.23000E-01   0.24000E-01   0.25000E-01",
                        "   0.21100E+03   0.22100E+03   0.23100E+03   0.24100E+03   0.25100E+03",
                        "", "", " => Generalized S_HKL Strain parameters and codes for Laue Class  m3m ",
                        "        S_400         S_220", "      0.018000      0.019000",
                        "    181.000000    191.000000", " =>  Lorentzian strain coeff.+ code ",
                        "      0.033000    331.000000"})},
        {"strain model without a Laue class", 0, 0, 0, 5, 1, 15, 0, 0,
         Join(Cw_Head, {" => Strain parameters        :    0.000   0.000   0.000",
                        " => Size   parameters        :  341.000 511.000",
                        " => Additional strain parameters and codes: ",
                        "   0.21000E-01   0.22000E-01   0.23000E-01   0.24000E-01   0.25000E-01",
                        "   0.21100E+03   0.22100E+03   0.23100E+03   0.24100E+03   0.25100E+03",
                        "", "", " => Generalized S_HKL Strain parameters and codes for Laue Class  ??? "})},
        {"single crystal with four domains", 4, 0, 0, 5, 0, 0, 4, 0,
         {"", " ==> CODEWORDS FOR Scale, Domain Fractons and Extinction PARAMETERS:", "",
          " => Scale factor :   11.000", "", " => Domain Fractions ( 1: 5):   21.000  31.000  41.000", "",
          " => Extinction parameters:  131.000 141.000 151.000 161.000 171.000 181.000 191.000", ""}},
        {"single crystal with seven scale factors", 0, 4, 0, 5, 0, 0, 0, 7,
         {"", " ==> CODEWORDS FOR Scale and Extinction PARAMETERS for Pattern  1", "",
          " => Scale factors ( 1: 6):   11.000  21.000  31.000  41.000  51.000 121.000", "",
          " => Scale factors ( 7:12):  201.000 211.000 221.000 231.000 241.000 251.000", "",
          " => Extinction parameters:  131.000 141.000 151.000 161.000 171.000 181.000 191.000", ""}},
    };
    for (const Case& c : cases) {
        // Each row gets a new directory and job, because the listing is compared as a whole. The
        // call must come before the settings, since it puts Npr back to 5.
        Job_Model& m = Codeword_Job("codewords_cases");
        m.Phases.Irf(1, 1) = c.irf;
        m.Flags.Cry = c.cry;
        m.Patterns.Uni(1) = c.uni;
        m.Phases.Npr(1, 1) = c.npr;
        m.Phases.Str(1) = c.str;
        m.Phase_Params.Strain_Model(1) = c.model;
        m.Phases.N_Domains(1) = c.domains;
        m.Phase_Params.Num_ScaleFact(1, 1) = c.scales;
        Write_Profile_Codewords(1, 1);
        EXPECT_EQ(Unit_Lines(7), c.lines) << c.name;
    }
}

TEST(ProfileCodewords, NothingForAPhaseOutsideThePattern)
{
    Job_Model& m = Codeword_Job("codewords_outside");
    // A phase that does not contribute to the pattern must write nothing, not even the heading.
    m.Phases.Contributes(1, 1) = 0;
    Write_Profile_Codewords(1, 1);
    EXPECT_TRUE(Unit_Lines(7).empty());
}

TEST(ProfileCodewords, ModeAmplitudesLimitedOnceAndListedUnchanged)
{
    Job_Model& m = Codeword_Job("codewords_modes");
    m.Phases.Jbt(1) = -6;
    m.Phases.Furth(1) = 3;
    // Structural amplitudes come first and magnetic ones after them, so with 2 and 1 of them the
    // third value is the magnetic one.
    m.Atoms.N_Amp(1) = 2;
    m.Atoms.N_Mag_Amp(1) = 1;
    m.Atoms.Max_Amplitude(1) = 0.5f;
    m.Atoms.Max_Amplitude_Given(1) = true;
    m.Atoms.Amp_Value(1, 1) = 0.8f;
    m.Atoms.Amp_Value(2, 1) = -0.7f;
    m.Atoms.Amp_Value(3, 1) = 3.0f;  // magnetic, its limit not given
    // The limit works on both sides of zero and keeps the sign: 0.8 becomes 0.5 and -0.7 becomes
    // -0.5. The magnetic 3.0 passes unchanged, as no limit was set for it.
    Limit_Mode_Amplitudes(1);
    EXPECT_FLOAT_EQ(m.Atoms.Amp_Value(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(m.Atoms.Amp_Value(2, 1), -0.5f);
    EXPECT_FLOAT_EQ(m.Atoms.Amp_Value(3, 1), 3.0f);
    // Slot 98 is the first amplitude's slot, and 0.8 lies beyond the limit of 0.5, so a listing
    // that applied the limit again would show up in the last check.
    m.Phase_Params.Phase_Par(1, 98, 1) = 0.8f;
    Write_Profile_Codewords(1, 1);
    const Lines lines = Unit_Lines(7);
    // The two messages on the limits close the listing, so comparing its tail is enough here.
    const Lines tail(lines.end() - 2, lines.end());
    EXPECT_EQ(tail, (Lines{" => Amplitudes of symmetry modes limited to interval: ( -0.5000  0.5000 )",
                           " => Amplitudes of magnetic symmetry modes not constrained "}));
    EXPECT_FLOAT_EQ(m.Phase_Params.Phase_Par(1, 98, 1), 0.8f);  // the listing changes nothing
}

TEST(ProfileCodewords, TimeOfFlightThermalLineOnlyForProfileTen)
{
    // Profiles 9 and 10 run on otherwise equal jobs, so a difference in the thermal line can come
    // from Npr alone.
    for (Integer npr : {9, 10}) {
        Job_Model& m = Codeword_Job("codewords_tof");
        m.Patterns.Uni(1) = 1;
        m.Phases.Npr(1, 1) = npr;
        Write_Profile_Codewords(1, 1);
        const Lines lines = Unit_Lines(7);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[3], " => Codeword - Overall scale factor:  0.110000E+02");
        EXPECT_EQ(lines[14], " => Codewords - Strain parameters s2,s1,s0:    181.00000   191.00000   201.00000");
        // The thermal line is looked for at the very end of the listing. For profile 10 it must
        // hold the codes 601 to 631, which belong to slots 60 to 63.
        const bool thermal = lines.back().find("alpha0t") != std::string::npos;
        EXPECT_EQ(thermal, npr == 10);
        if (thermal) {
            EXPECT_EQ(lines.back(), " => Codewords - T.O.F. thermal coefficients alpha0t,beta0t,alpha1t,beta1t:   "
                                    "601.0000  611.0000  621.0000  631.0000");
        }
    }
}

}  // namespace
