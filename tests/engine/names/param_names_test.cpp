// Printable parameter names: the stems of every kind of place by the phase and pattern settings,
// the marker of a name that does not fit, the walk that names a job's parameters, the list of
// every possible name and the decoding that takes each name back to its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "refinement/engine/names/param_names.h"

using namespace bremtok::engine;
using namespace bremtok_test;

namespace {

// For a name of blanks alone find_last_not_of returns npos, and npos + 1 wraps to 0, so the result
// is the empty string. That is how the tables below can expect "" for a slot that has no name.
std::string Trim(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

std::string Atom_Name(Integer atom, Integer slot, Integer phase, std::size_t len = 20)
{
    // The field starts full of '#', not blanks: Trim takes off blanks alone, so a position the
    // naming routine leaves unwritten stays visible and fails the comparison. The size check holds
    // the routine to filling the field without resizing it.
    std::string t(len, '#');
    Atom_Parameter_Name(atom, slot, phase, t);
    EXPECT_EQ(t.size(), len);
    return Trim(t);
}

// The slot stands between phase and pattern here, while Atom_Name has it before the phase. All are
// plain Integers, so a swapped pair compiles without complaint.
std::string Pp_Name(Integer phase, Integer slot, Integer pattern, std::size_t len = 20)
{
    std::string t(len, '#');
    Phase_Pattern_Parameter_Name(phase, slot, pattern, t);
    EXPECT_EQ(t.size(), len);
    return Trim(t);
}

std::string Glb_Name(Integer slot, Integer pattern)
{
    std::string t(20, '#');
    Pattern_Parameter_Name(slot, pattern, t);
    return Trim(t);
}

TEST(ParamNames, NameFormatWidths)
{
    std::string f = "(keep)";
    // A first number of 0 must leave the format string as it was, so the marker text "(keep)" has
    // to survive the call.
    Set_Name_Format(0, 5, f);
    EXPECT_EQ(f, "(keep)");
    struct Case { Integer a, b; const char* format; };
    // Each integer field is as wide as its number has digits: 150 and 3 give i3 and i1. The pairs
    // with 9, 10, 99 and 100 sit on both sides of the steps from one digit to two and from two to
    // three.
    for (const Case& c : {Case{7, 12, "(a,i1,a,i2)"}, Case{150, 3, "(a,i3,a,i1)"}, Case{9, 9, "(a,i1,a,i1)"},
                          Case{10, 9, "(a,i2,a,i1)"}, Case{99, 80, "(a,i2,a,i2)"}, Case{100, 10, "(a,i3,a,i2)"}}) {
        Set_Name_Format(c.a, c.b, f);
        EXPECT_EQ(f, c.format) << c.a << " " << c.b;
    }
}

TEST(ParamNames, AtomStemsByPhaseKind)
{
    // Setup_Job takes the number of patterns first and the number of phases second. Twelve phases
    // are needed here for a name with a two-digit phase, Biso_O1_ph12.
    Job_Model& m = Setup_Job(1, 12);
    m.Atoms.Atom(1) = "Fe1";
    m.Atoms.Atom(2) = "O1";
    m.Atoms.Atom(3) = "Mn1";
    m.Atoms.Atom(4) = "O";
    struct Case { Integer atom, slot, phase; const char* name; };
    // These rows run before the test sets any phase kind. From slot 19 on the stem is FF with the
    // slot less 18, so slot 28 gives FF10 and slot 64 gives FF46. Slot 0 leaves the field blank.
    const Case plain[] = {{1, 1, 1, "X_Fe1_ph1"},      {1, 5, 1, "Occ_Fe1_ph1"},  {1, 16, 1, "bet12_Fe1_ph1"},
                          {1, 19, 1, "FF1_Fe1_ph1"},   {1, 28, 1, "FF10_Fe1_ph1"}, {1, 64, 1, "FF46_Fe1_ph1"},
                          {2, 4, 12, "Biso_O1_ph12"},  {4, 1, 1, "X_O_ph1"},       {1, 0, 1, ""},
                          {1, 6, 1, "Rmom_Fe1_ph1"},   {1, 7, 1, "ThRGB_Fe1_ph1"}};
    for (const Case& c : plain) EXPECT_EQ(Atom_Name(c.atom, c.slot, c.phase), c.name) << c.slot;

    // Stems of slots 6 to 15 by Jbt, Isy -2 and Hel 2, in slot order.
    struct Kind { Integer jbt, isy, hel, first; std::vector<std::string> stems; };
    // The same slot changes its meaning with the phase kind: slot 7 is Ry for Jbt 1, RPhi for Jbt
    // -1, C2 once Isy is -2 and ThRGB for Jbt -4. The column "first" lets a row start later, as
    // Jbt -5 does at slot 8, where a single stem is checked.
    const Kind kinds[] = {
        {1, 0, 0, 6, {"Rx", "Ry", "Rz", "Ix", "Iy", "Iz", "Mphas", "bet11"}},
        {-1, 0, 0, 6, {"Rmom", "RPhi", "RThet", "Imon", "IPhi", "IThet", "Mphas"}},
        {1, -2, 0, 6, {"C1", "C2", "C3", "C4", "C5", "C6", "Mphas", "C7", "C8", "C9"}},
        {10, 0, 2, 6, {"Mr", "Mi", "HChi", "HPhi", "HThet", "Iz", "Mphas"}},
        {5, 0, 0, 6, {"Rmom", "RPhi", "Mphas", "PhCon", "ThCon", "PhiIn", "X_RGB"}},
        {-5, 0, 0, 8, {"PhRGB"}},
        {-4, 0, 0, 7, {"ThRGB", "PhRGB", "Dm_In", "TheIn", "PhiIn", "X_RGB", "Y_RGB", "Z_RGB", "ChRGB"}},
    };
    for (const Kind& k : kinds) {
        // The rows share phase 1, so each pass writes the three settings together. Otherwise the
        // Isy -2 or Hel 2 of one row would still choose the stems of the next.
        m.Phases.Jbt(1) = k.jbt;
        m.Phases.Isy(1) = k.isy;
        m.Phases.Hel(1) = k.hel;
        // Stem i belongs to slot first + i. In the Jbt -4 row the ninth stem has i = 8, so slot 7
        // + 8 = 15 must give ChRGB_Mn1_ph1.
        for (std::size_t i = 0; i < k.stems.size(); ++i)
            EXPECT_EQ(Atom_Name(3, k.first + static_cast<Integer>(i), 1), k.stems[i] + "_Mn1_ph1") << k.jbt;
    }
}

TEST(ParamNames, VectorAndDomainNames)
{
    struct Case { Integer phase, n, c; bool vector; std::size_t len; const char* name; };
    // A component or member out of range still gives a name, with "unknown" and the number joined
    // without an underscore. In the last row the full name needs 21 characters in a field of 20,
    // so the first 16 stay, "Pop_Chir_MagD_24", and the four characters " ..?" fill the rest.
    const Case cases[] = {
        {1, 1, 1, true, 20, "Kx_1_ph1"},       {3, 12, 3, true, 20, "Kz_12_ph3"},   {10, 2, 2, true, 20, "Ky_2_ph10"},
        {1, 1, 4, true, 20, "PVK_unknown1_ph1"}, {2, 5, 1, false, 20, "Pop_MagD_5_ph2"},
        {2, 5, 2, false, 20, "Pop_Chir_MagD_5_ph2"}, {2, 5, 3, false, 20, "PMagD_unknown5_ph2"},
        {12, 24, 2, false, 30, "Pop_Chir_MagD_24_ph12"},
        {12, 24, 2, false, 20, "Pop_Chir_MagD_24 ..?"},  // 21 characters: the start and the marker
    };
    for (const Case& c : cases) {
        std::string t(c.len, ' ');
        // The two routines take their last numbers in opposite order: the vector name wants the
        // vector number and then the component, the domain name the member and then the domain
        // number.
        if (c.vector) Propagation_Vector_Parameter_Name(c.phase, c.n, c.c, t);
        else Magnetic_Domain_Parameter_Name(c.phase, c.c, c.n, t);
        EXPECT_EQ(t.size(), c.len);
        EXPECT_EQ(Trim(t), c.name);
    }
}

TEST(ParamNames, PatternGlobalNames)
{
    Job_Model& m = Setup_Job(12, 1);
    // Uni picks the set of stems, so patterns 2, 3 and 4 get different values, while patterns 1
    // and 12 keep what the setup gave them.
    m.Patterns.Uni(2) = 1;
    m.Patterns.Uni(3) = 10;
    m.Patterns.Uni(4) = 2;
    struct Case { Integer slot, pattern; const char* name; };
    // Outside Uni 10 the background starts at slot 14 as Bck_0, so the number is the slot less 14:
    // 114 gives Bck_100 and 300 gives Bck_286. Under Uni 10, slots 1 to 12 are Laue_DEff, slots 13
    // to 40 Laue_Abs (slot less 12) and those from 41 Laue_flux (slot less 40), so slot 100 gives
    // Laue_flux_60. Slot 0 is "unknown" in pattern 1 but blank under Uni 10.
    const Case cases[] = {
        {1, 1, "Zero_pat1"},        {2, 1, "SyCos_pat1"},       {3, 1, "SySin_pat1"},     {9, 1, "Lambda_pat1"},
        {13, 1, "Lambda_rat_pat1"}, {1, 2, "Zero_pat2"},        {2, 2, "Dtt1_pat2"},      {3, 2, "Dtt2_pat2"},
        {9, 2, "TOF_2Theta_pat2"},  {13, 2, "Lambda_rat_pat2"}, {2, 4, "Dtt1_pat4"},      {7, 12, "Xcross_pat12"},
        {24, 12, "Bck_10_pat12"},   {114, 12, "Bck_100_pat12"}, {14, 1, "Bck_0_pat1"},    {300, 1, "Bck_286_pat1"},
        {0, 1, "GLB_unknown_pat1"}, {0, 3, ""},                 {1, 3, "Laue_DEff_1_pat3"}, {12, 3, "Laue_DEff_12_pat3"},
        {13, 3, "Laue_Abs_1_pat3"}, {40, 3, "Laue_Abs_28_pat3"}, {41, 3, "Laue_flux_1_pat3"}, {100, 3, "Laue_flux_60_pat3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Glb_Name(c.slot, c.pattern), c.name) << c.slot << " " << c.pattern;
}

TEST(ParamNames, PhasePatternNames)
{
    Job_Model& m = Setup_Job(80, 12);
    // The helper writes all five settings that choose a phase stem, with ModS back to 0 unless
    // given, so no row of the table inherits a value from the row before.
    auto set = [&](Integer irf, Integer dom, Integer uni, Integer npr, Integer mods = 0) {
        m.Phases.Irf(1, 1) = irf;
        m.Phases.N_Domains(1) = dom;
        m.Patterns.Uni(1) = uni;
        m.Phases.Npr(1, 1) = npr;
        m.Phase_Params.ModS(1) = mods;
    };
    struct Case { Integer irf, dom, uni, npr, mods, slot; const char* name; };
    // The table pairs rows that differ in one setting. Slot 23 is Strain6 with Irf 0, Scale10 with
    // Irf 4 and Dom_x9 with Irf 4 and domains. With ModS 101, slots 64 to 69 are D2_Shf1 to 6 and
    // slots 70 to 84 are D4_Shf1 to 15; with ModS -1 slot 84 is Shf21, its distance from 63. From
    // slot 85 the PO_MDol and PO_Frac names alternate, so slot 94 is the fifth PO_Frac.
    const Case cases[] = {
        {0, 0, 0, 5, 0, 1, "Scale_ph1_pat1"},    {4, 0, 0, 5, 0, 1, "Scale1_ph1_pat1"},  {4, 3, 0, 5, 0, 1, "Scale_ph1_pat1"},
        {0, 0, 1, 5, 0, 3, "Sig-2_ph1_pat1"},    {0, 0, 0, 11, 0, 3, "U-left_ph1_pat1"}, {0, 0, 0, 7, 0, 3, "U-Cagl_ph1_pat1"},
        {0, 0, 3, 7, 0, 3, ""},                  {0, 0, 0, 12, 0, 17, "EtaPV_ph1_pat1"}, {0, 0, 0, 6, 0, 17, "MPears_ph1_pat1"},
        {0, 0, 0, 7, 0, 17, ""},                 {4, 3, 0, 5, 0, 23, "Dom_x9_ph1_pat1"}, {4, 0, 0, 5, 0, 23, "Scale10_ph1_pat1"},
        {0, 0, 0, 5, 0, 23, "Strain6_ph1_pat1"}, {4, 3, 0, 5, 0, 25, "Dom_x11_ph1_pat1"}, {4, 0, 0, 5, 0, 25, "Scale12_ph1_pat1"},
        {0, 0, 0, 5, 0, 25, "Strain8_ph1_pat1"}, {-4, 0, 0, 5, 0, 13, "Or2_ph1_pat1"},   {-4, 0, 0, 5, 0, 39, "Shift2_ph1_pat1"},
        {4, 0, 1, 5, 0, 35, "Beta0_ph1_pat1"},   {4, 0, 1, 5, 0, 36, "Scale22_ph1_pat1"}, {4, 0, 0, 5, 0, 39, "Chir_frac_ph1_pat1"},
        {4, 0, 0, 5, 0, 40, ""},                 {0, 0, 0, 5, 101, 64, "D2_Shf1_ph1_pat1"}, {0, 0, 0, 5, 101, 69, "D2_Shf6_ph1_pat1"},
        {0, 0, 0, 5, 101, 70, "D4_Shf1_ph1_pat1"}, {0, 0, 0, 5, 101, 84, "D4_Shf15_ph1_pat1"}, {0, 0, 0, 5, -1, 84, "Shf21_ph1_pat1"},
        {0, 0, 0, 5, 0, 85, "PO_MDol_1_ph1_pat1"}, {0, 0, 0, 5, 0, 86, "PO_Frac_1_ph1_pat1"}, {0, 0, 0, 5, 0, 94, "PO_Frac_5_ph1_pat1"},
        {0, 0, 0, 5, 0, 6, "Cell_A_ph1_pat1"},   {4, 3, 1, 5, 0, 11, "Cell_F_ph1_pat1"}, {0, 0, 0, 5, 0, 0, "PAR_unknown_ph1_pat1"},
        // Energy-dispersive patterns name the widths and the shape they refine.
        {0, 0, 2, 7, 0, 3, "U-Cagl_ph1_pat1"},   {0, 0, 2, 7, 0, 15, "X-tan_ph1_pat1"},  {0, 0, 2, 7, 0, 16, "Y-cos_ph1_pat1"},
        {0, 0, 2, 5, 0, 17, "EtaPV_ph1_pat1"},
    };
    for (const Case& c : cases) {
        set(c.irf, c.dom, c.uni, c.npr, c.mods);
        EXPECT_EQ(Pp_Name(1, c.slot, 1), c.name) << c.slot << " irf " << c.irf << " uni " << c.uni;
    }
    set(0, 0, 0, 5);
    EXPECT_EQ(Pp_Name(1, 0, 10), "PAR_unknown_ph1_ ..?");  // 21 characters: the start and the marker
    m.Phases.Irf(12, 80) = 4;
    // This name fills the field exactly: 9 characters of stem, 5 of "_ph12" and 6 of "_pat80" make
    // 20, so it must come out whole and without the marker.
    EXPECT_EQ(Pp_Name(12, 35, 80), "x-Lamb1_2_ph12_pat80");

    // Further parameters of a rigid-body phase, then the special reflections.
    m.Phases.Jbt(2) = 4;
    m.Phases.Furth(2) = 2;
    // Further parameters start at slot 98, and the tests set the base to 97 plus their number: 99
    // for two here, 100 for three in the round-trip test. Slot 100 is therefore blank until
    // special reflections are added.
    m.Phase_Params.Phase_Par_Base(2) = 99;
    m.Phase_Params.Furth_Label(1, 2) = "TX";
    m.Phase_Params.Furth_Label(2, 2) = "TY";
    EXPECT_EQ(Pp_Name(2, 98, 1), "TX_ph2_pat1");
    EXPECT_EQ(Pp_Name(2, 99, 1), "TY_ph2_pat1");
    EXPECT_EQ(Pp_Name(2, 100, 1), "");
    // Special reflections follow the further parameters and take five slots each. With two further
    // parameters the first reflection has slots 100 to 104, and slot 105 opens the second.
    m.Phases.Nsp_Ref(2, 1) = 1;
    EXPECT_EQ(Pp_Name(2, 100, 1), "DHG2_ref1_ph2_pat1");
    EXPECT_EQ(Pp_Name(2, 104, 1), "DYG2_ref1_ph2_pat1");
    EXPECT_EQ(Pp_Name(2, 105, 1), "DHG2_ref2_ph2_pat1");
    // Without further parameters the reflections begin at slot 98 itself, so the last name of the
    // second one is at 98 + 5 + 4 = 107.
    m.Phases.Nsp_Ref(1, 1) = 2;
    EXPECT_EQ(Pp_Name(1, 98, 1), "DHG2_ref1_ph1_pat1");
    EXPECT_EQ(Pp_Name(1, 107, 1), "DYG2_ref2_ph1_pat1");
    m.Phase_Params.Furth_Label(1, 2) = "ABCDEFGHIJKLMN";  // cut to the field, no marker
    EXPECT_EQ(Pp_Name(2, 98, 1), "ABCDEFGHIJKLMN_ph2_p");

    // A mode phase names its amplitudes as read, the magnetic ones after the structural ones,
    // whatever its Furth; the names decode back to their slots.
    m.Phases.Jbt(3) = -6;
    m.Phases.Furth(3) = 0;
    // One structural and one magnetic amplitude share a single run of names: Amp_Name(1, 3) goes
    // to slot 98 and Amp_Name(2, 3), the magnetic one, to slot 99, although Furth is 0.
    m.Atoms.N_Amp(3) = 1;
    m.Atoms.N_Mag_Amp(3) = 1;
    m.Phase_Params.Phase_Par_Base(3) = 99;
    m.Atoms.Amp_Name(1, 3) = "GM4-";
    m.Atoms.Amp_Name(2, 3) = "mX3";
    EXPECT_EQ(Pp_Name(3, 98, 1), "GM4-_ph3_pat1");
    EXPECT_EQ(Pp_Name(3, 99, 1), "mX3_ph3_pat1");
    EXPECT_EQ(Pp_Name(3, 100, 1), "");
    // The phase count is raised to cover phase 3 before its name is decoded; taking the maximum
    // keeps a larger count from the setup.
    m.Flags.Nph = std::max<Integer>(m.Flags.Nph, 3);
    Parameter_Place place;
    Integer status = -1;
    Decode_Parameter_Name("mX3_ph3_pat1", place, status);
    EXPECT_EQ(place.kind, 3);
    EXPECT_EQ(place.slot, 99);
    EXPECT_EQ(place.phase, 3);
}

TEST(ParamNames, WalkNamesFirstNamedPlace)
{
    Job_Model& m = Setup_Job(1, 1);
    m.Phases.Nat(1) = 2;
    m.Atoms.Atom(1) = "Fe1";
    m.Atoms.Atom(2) = "Fe2";
    // A code holds the parameter number in its tens and the factor in the rest, with the sign
    // apart. 21.0 is parameter 2, -131.5 is parameter 13 because 131.5 / 10 cuts to 13, and 5.0
    // cuts to 0, which names nothing.
    m.Atoms.Atom_Code(1, 1) = 21.0f;
    m.Atoms.Atom_Code(2, 1) = 31.0f;
    m.Atoms.Atom_Code(2, 2) = -131.5f;  // parameter 13
    m.Atoms.Atom_Code(2, 3) = 5.0f;     // number 0
    Parameter_Names(13);
    EXPECT_EQ(m.Refined.NAMPAR(2), "X_Fe1_ph1");
    EXPECT_EQ(m.Refined.NAMPAR(3), "X_Fe2_ph1");
    EXPECT_EQ(m.Refined.NAMPAR(13), "Y_Fe2_ph1");
    // No code points to parameter 1, so its name has to stay blank.
    EXPECT_TRUE(m.Refined.NAMPAR(1).blank());

    // While the codes are decoded the number tables decide.
    m.Flags.Codes_Decoded = true;
    // The old name is cleared first, so that a walk which wrote nothing could not pass. Atom 2
    // still carries the code -131.5, yet the number table must win and give parameter 13 to slot 4
    // of atom 1.
    m.Refined.NAMPAR(13) = "";
    m.Atoms.Atom_Par_Number(1, 4) = 13;
    Parameter_Names(13);
    EXPECT_EQ(m.Refined.NAMPAR(13), "Biso_Fe1_ph1");

    // A slot without a name (slot 17 under profile 7) leaves its number to the global slot.
    Job_Model& b = Setup_Job(1, 1);
    b.Phases.Npr(1, 1) = 7;
    // Both codes, 11.0, mean parameter 1. If the blank name of the phase slot were taken as the
    // first match, the parameter would end up without a name.
    b.Phase_Params.Phase_Par_Code(1, 17, 1) = 11.0f;
    b.Globals.Pattern_Par_Code(1, 1) = 11.0f;
    Parameter_Names(1);
    EXPECT_EQ(b.Refined.NAMPAR(1), "Zero_pat1");
}

TEST(ParamNames, NameListCounts)
{
    Job_Model& m = Setup_Job(1, 1);
    m.Phases.Nat(1) = 2;
    m.Atoms.Atom(1) = "Fe1";
    m.Atoms.Atom(2) = "O1";
    m.Atoms.N_t(1) = 0;
    m.Atoms.N_t(2) = 2;
    m.Patterns.Nba(1) = 0;
    Integer count = -1;
    Build_Parameter_Name_List(count);
    // The sum follows the list order: 13 global slots and Bck_0 to Bck_5 make 19, the atom with
    // N_t 0 adds 5, the one with N_t 2 adds 18, and the phase in its pattern adds 1800. The
    // entries checked below are the edges of these blocks: 20 and 25 open the two atoms and 43 =
    // 19 + 5 + 18 + 1 the phase.
    EXPECT_EQ(count, 19 + 5 + 18 + 1800);
    const auto& list = Parameter_Name_List();
    EXPECT_EQ(Trim(list.Name(1)), "Zero_pat1");
    EXPECT_EQ(Trim(list.Name(19)), "Bck_5_pat1");
    EXPECT_EQ(Trim(list.Name(20)), "X_Fe1_ph1");
    EXPECT_EQ(Trim(list.Name(25)), "X_O1_ph1");
    EXPECT_EQ(Trim(list.Name(43)), "Scale_ph1_pat1");
    // List names are padded to 30 characters, wider than the 20 used above, so longer names fit
    // without the marker.
    EXPECT_EQ(list.Name(43).size(), 30u);

    m.Flags.Cry = 1;
    Build_Parameter_Name_List(count);
    // The 23 are the same 5 + 18 atom entries as before; with Cry 1 just 19 more come with them,
    // and the block of 1800 is gone.
    EXPECT_EQ(count, 23 + 19);

    // Nba 7 and 1; a vector pair mark still names every stored vector.
    m.Flags.Cry = 0;
    m.Patterns.Nba(1) = 7;
    m.Phases.Nvk(1) = 2;
    m.Phases.Nvk_Negative(1) = "Y";
    Build_Parameter_Name_List(count);
    // Nba 7 gives Bck_0 to Bck_6, so the global part grows to 13 + 7 = 20. The two vectors add
    // three components each, and these 6 entries stand between the atoms and the phase, which puts
    // Kz_2 at 20 + 23 + 6.
    EXPECT_EQ(count, 20 + 23 + 6 + 1800);
    EXPECT_EQ(Trim(Parameter_Name_List().Name(20)), "Bck_6_pat1");
    EXPECT_EQ(Trim(Parameter_Name_List().Name(20 + 23 + 6)), "Kz_2_ph1");
    m.Patterns.Nba(1) = 1;
    m.Phases.Jbt(1) = -4;
    Build_Parameter_Name_List(count);
    // Nba 1 leaves the 13 global slots without background terms. Jbt -4 lengthens the first atom
    // from 5 entries to 15, the last being ChRGB, while the atom with N_t 2 keeps its 18.
    EXPECT_EQ(count, 13 + 15 + 18 + 6 + 1800);
    EXPECT_EQ(Trim(Parameter_Name_List().Name(13 + 15)), "ChRGB_Fe1_ph1");

    // An N_t of 6 is refused: the count falls to 0, the error flag is set, and the message must
    // quote the value within 150 characters.
    m.Atoms.N_t(2) = 6;
    Build_Parameter_Name_List(count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Parameter_Name_List().Error);
    EXPECT_NE(Parameter_Name_List().Message.find("N_t = 6"), std::string::npos);
    EXPECT_LE(Parameter_Name_List().Message.size(), 150u);
}

TEST(ParamNames, DecodeExamples)
{
    Job_Model& m = Setup_Job(3, 2);
    // Atoms are numbered through the phases in order, so phase 1 owns atoms 1 to 3 and phase 2
    // owns atom 4. This is why Rx_Mn1_ph2 decodes to atom 4 and Biso_Mn1_ph1 finds nothing.
    m.Phases.Nat(1) = 3;
    m.Phases.Nat(2) = 1;
    m.Atoms.Atom(1) = "Fe1";
    m.Atoms.Atom(2) = "O1";
    m.Atoms.Atom(3) = "O10";
    m.Atoms.Atom(4) = "Mn1";
    m.Phases.Jbt(2) = 4;
    m.Phases.Furth(2) = 2;
    m.Phase_Params.Phase_Par_Base(2) = 99;
    m.Phase_Params.Furth_Label(1, 2) = "TX";
    m.Phase_Params.Furth_Label(2, 2) = "TY";
    m.Phases.Nsp_Ref(1, 1) = 3;
    struct Case { const char* name; Parameter_Place place; Integer status; };
    // A place lists kind, slot, atom, vector, phase, pattern and domain. Status 0 is a match, 1 a
    // name that fits no place and 2 a tag whose number cannot be read, as in "_phA". Case and
    // outer blanks do not count, and a stem is accepted whatever the settings of its phase: Dom_x9
    // and Scale10 both give slot 23. The labels O1 and O10 must be told apart in full, and
    // DUS1_ref2_ph1 is 98 + 5 + 3 = 106.
    const Case cases[] = {
        {"Scale_ph1_pat1", {3, 1, 0, 0, 1, 1}, 0},   {"Scale10_ph2_pat1", {3, 23, 0, 0, 2, 1}, 0},
        {"Strain12_ph1_pat3", {3, 29, 0, 0, 1, 3}, 0}, {"Bover_ph1_pat1", {3, 2, 0, 0, 1, 1}, 0},
        {"u-cagl_ph1_pat1", {3, 3, 0, 0, 1, 1}, 0},  {"  Shf5_ph1_pat1  ", {3, 68, 0, 0, 1, 1}, 0},
        {"PO_Frac_2_ph1_pat1", {3, 88, 0, 0, 1, 1}, 0}, {"PO_MDol_3_ph1_pat1", {3, 89, 0, 0, 1, 1}, 0},
        {"Dom_x9_ph1_pat1", {3, 23, 0, 0, 1, 1}, 0}, {"Dom_x1_ph1_pat1", {3, 2, 0, 0, 1, 1}, 0},
        {"Chir_frac_ph1_pat1", {3, 39, 0, 0, 1, 1}, 0}, {"x-Lamb1_2_ph1_pat1", {3, 35, 0, 0, 1, 1}, 0},
        {"D4_Shf15_ph1_pat1", {3, 84, 0, 0, 1, 1}, 0}, {"DHG2_ref3_ph1_pat1", {3, 108, 0, 0, 1, 1}, 0},
        {"DUS1_ref2_ph1_pat1", {3, 106, 0, 0, 1, 1}, 0}, {"DYG2_ref1_ph1_pat1", {3, 102, 0, 0, 1, 1}, 0},
        {"TX_ph2_pat1", {3, 98, 0, 0, 2, 1}, 0},     {"TY_ph2_pat1", {3, 99, 0, 0, 2, 1}, 0},
        {"Zero_pat3", {1, 1, 0, 0, 0, 3}, 0},        {"Lambda_rat_pat1", {1, 13, 0, 0, 0, 1}, 0},
        {"Bck_0_pat1", {1, 14, 0, 0, 0, 1}, 0},      {"Bck_12_pat2", {1, 26, 0, 0, 0, 2}, 0},
        {"Dtt1t_pat1", {1, 5, 0, 0, 0, 1}, 0},       {"Laue_flux_3_pat1", {1, 43, 0, 0, 0, 1}, 0},
        {"GLB_unknown_pat1", {}, 1},                 {"Ky_2_ph1", {4, 2, 0, 2, 1, 0}, 0},
        {"PVK_unknown1_ph1", {}, 1},                 {"Rx_Mn1_ph2", {2, 6, 4, 0, 2, 0}, 0},
        {"FF12_Fe1_ph1", {2, 30, 1, 0, 1, 0}, 0},    {"Biso_O1_ph1", {2, 4, 2, 0, 1, 0}, 0},
        {"Biso_O10_ph1", {2, 4, 3, 0, 1, 0}, 0},     {"X_RGB_Mn1_ph2", {2, 12, 4, 0, 2, 0}, 0},
        {"Biso_O_ph1", {}, 1},                       {"Biso_Mn1_ph1", {}, 1},
        {"Biso_O1_ph3", {}, 1},                      {"Pop_MagD_1_ph1", {5, 1, 0, 0, 1, 0, 1}, 0},
        {"", {}, 1},                                 {"Scalex_ph1_pat1", {}, 1},
        {"Scale_ph1_pat1x", {}, 2},                  {"Scale_phA_pat1", {}, 2},
        {"Bck_12_pat", {}, 2},                       {"Kx_a_ph1", {}, 2},
        {"X_Fe1_ph", {}, 2},
    };
    for (const Case& c : cases) {
        // The place starts with nines, so a failed decode has to reset it to the empty place and
        // not merely leave it alone.
        Parameter_Place p{9, 9, 9, 9, 9, 9};
        Integer status = -1;
        Decode_Parameter_Name(c.name, p, status);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(p, c.place) << c.name << " -> " << p.kind << " " << p.slot << " " << p.atom << " " << p.phase;
    }
}

// Every name of the list decodes to the place it was made for.
void Expect_Round_Trip(const char* what)
{
    Integer count = 0;
    Build_Parameter_Name_List(count);
    // A fatal assertion in a helper returns from the helper alone, which must be void for that;
    // the calling test goes on with its next statements.
    ASSERT_GT(count, 0) << what;
    const auto& list = Parameter_Name_List();
    Integer named = 0;
    for (Integer i = 1; i <= count; ++i) {
        const std::string& n = list.Name(i);
        // Slots without a name keep a blank entry in the list. They have nothing to decode and are
        // passed over without being counted as named.
        if (n.find_first_not_of(' ') == std::string::npos) continue;
        // A shortened name has lost its end and could not lead back to its place, so each listed
        // name has to fit the field whole.
        EXPECT_EQ(n.find(" ..?"), std::string::npos) << what << ": " << n;
        Parameter_Place p;
        Integer status = -1;
        Decode_Parameter_Name(n, p, status);
        ++named;
        EXPECT_EQ(status, 0) << what << ": " << n;
        EXPECT_EQ(p, list.Place(i)) << what << ": " << n << " decodes to slot " << p.slot << " of kind " << p.kind;
    }
    // Without this check a list made up of blank entries would pass, since the loop would have
    // compared nothing.
    EXPECT_GT(named, 0) << what;
}

// The domain populations of two magnetic phases, one with chirality, are listed and decode
// back to their domain and member; a bad domain number fails the decode.
TEST(ParamNames, DomainPopulationNamesDecodeToTheirDomains)
{
    Job_Model& m = Setup_Job(1, 3);
    m.Phases.Jbt(1) = 1;
    m.Phases.Jbt(3) = -1;
    // The domain entries are crossed on purpose with the phase numbers: phase 1 uses entry 2 and
    // phase 3 entry 1. Code that looked up the domains by phase number would get other counts.
    m.Phases.Mag_Domain_Index(1) = 2;
    m.Phases.Mag_Domain_Index(3) = 1;
    m.Phases.Mag_Domains(2).nd = 3;
    m.Phases.Mag_Domains(2).Chir = true;
    m.Phases.Mag_Domains(1).nd = 12;
    Expect_Round_Trip("domains");
    Integer count = 0, domains = 0, chiral = 0;
    Build_Parameter_Name_List(count);
    for (Integer i = 1; i <= count; ++i) {
        const Parameter_Place& p = Parameter_Name_List().Place(i);
        if (p.kind != 5) continue;
        ++domains;
        if (p.slot == 2) ++chiral;
        EXPECT_TRUE(p.phase == 1 || p.phase == 3);
        if (p.slot == 2) {
            EXPECT_EQ(p.phase, 1);
        }
    }
    // Phase 1 has 3 domains with two members each because of its chirality, and phase 3 has 12
    // with one, so 6 + 12 = 18 places, 3 of them chiral.
    EXPECT_EQ(domains, 3 * 2 + 12);
    EXPECT_EQ(chiral, 3);

    struct Case { const char* name; Integer status; Parameter_Place place; };
    // The domain number is the last field of the place, while slot tells the plain member (1) from
    // the chiral one (2). A letter and an empty string in place of the number must both fail and
    // give back the empty place.
    const Case cases[] = {
        {"Pop_MagD_12_ph3", 0, {5, 1, 0, 0, 3, 0, 12}},
        {"Pop_Chir_MagD_2_ph1", 0, {5, 2, 0, 0, 1, 0, 2}},
        {"Pop_MagD_x_ph1", Name_Bad_Number, {}},
        {"Pop_Chir_MagD__ph1", Name_Bad_Number, {}},
    };
    for (const Case& c : cases) {
        Parameter_Place p{9, 9, 9, 9, 9, 9, 9};
        Integer status = -1;
        Decode_Parameter_Name(c.name, p, status);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(p, c.place) << c.name << " -> " << p.kind << " " << p.slot << " " << p.domain << " " << p.phase;
    }
}

TEST(ParamNames, EveryListedNameDecodesToItsPlace)
{
    // Several phase kinds side by side, in patterns of three kinds.
    Job_Model& m = Setup_Job(3, 6);
    m.Patterns.Uni(2) = 1;
    m.Patterns.Uni(3) = 2;
    m.Patterns.Nba(1) = -1;
    m.Patterns.Nba(2) = 12;
    // Some labels are awkward for the decoder: O1 begins O10, C1 is also a stem under Isy -2, and
    // X_RGB, with its own underscore, falls in phase 4, where Jbt 5 has a stem of the same
    // spelling.
    const char* labels[] = {"Fe1", "O1", "O10", "Mn1", "Mn2", "C1", "X_RGB", "Cu", "Nd1", "Sm"};
    // The counts add up to the ten labels, handed out in order: phase 1 takes the first three,
    // phase 2 the next two, and so on.
    const Integer nat[] = {3, 2, 1, 1, 2, 1};
    // The types run over 0 to 5, the value 6 being the one that NameListCounts expects to be
    // refused.
    const Integer types[] = {0, 2, 4, 1, 5, 3, 1, 0, 1, 4};
    for (Integer a = 1; a <= 10; ++a) {
        m.Atoms.Atom(a) = labels[a - 1];
        m.Atoms.N_t(a) = types[a - 1];
    }
    for (Integer ph = 1; ph <= 6; ++ph) m.Phases.Nat(ph) = nat[ph - 1];
    m.Phases.Jbt(2) = 1;
    m.Phases.Isy(2) = -2;
    m.Phases.Jbt(3) = 10;
    m.Phases.Hel(3) = 2;
    m.Phases.Jbt(4) = 5;
    m.Phases.Jbt(5) = -4;
    m.Phases.Furth(5) = 3;
    m.Phase_Params.Phase_Par_Base(5) = 100;
    m.Phase_Params.Furth_Label(1, 5) = "TX";
    // The labels Rot_a and Cell_Z hold an underscore, and Cell_Z begins like the cell stems, so a
    // name cannot be split at its first underscore or matched by its start.
    m.Phase_Params.Furth_Label(2, 5) = "Rot_a";
    m.Phase_Params.Furth_Label(3, 5) = "Cell_Z";
    m.Phases.Jbt(6) = -1;
    m.Phases.Nvk(2) = 3;
    m.Phases.Nvk(4) = 12;
    m.Phases.Nvk_Negative(4) = "Y";
    for (Integer q = 1; q <= 3; ++q) {
        m.Phases.Irf(1, q) = 4;  // integrated phase with domains
        m.Phases.Irf(3, q) = 4;  // and without
        m.Phases.Npr(6, q) = 11;
        m.Phases.Npr(2, q) = 12;
        m.Phases.Npr(4, q) = 6;
        // Phase 5 has three further parameters as well as special reflections, and phase 6 has
        // reflections alone, so the slots of the reflections start at different places.
        m.Phases.Nsp_Ref(5, q) = 2;
        m.Phases.Nsp_Ref(6, q) = 1;
    }
    m.Phases.N_Domains(1) = 8;
    m.Phase_Params.ModS(2) = 101;
    m.Phase_Params.ModS(4) = -3;
    Expect_Round_Trip("powder job");

    // The same job is listed again with Cry 1, which builds a different and shorter list from
    // unchanged phases and atoms.
    m.Flags.Cry = 1;
    Expect_Round_Trip("integrated-intensity job");

    Job_Model& laue = Setup_Job(2, 1);
    // Uni 10 replaces the global stems by the Laue ones, which the three patterns above do not
    // reach.
    laue.Patterns.Uni(1) = 10;
    laue.Patterns.Nba(1) = 40;
    laue.Phases.Nat(1) = 1;
    laue.Atoms.Atom(1) = "Ba";
    Expect_Round_Trip("Laue pattern");
}

}  // namespace
