// The refinement dialog 104 with its pattern and phase tab pages, and the pages of a pattern's
// refinable values it opens: instrumental 131, micro-absorption 132, background points 127 and
// background coefficients 128.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

// The three button ids here are shared with the dialogs of phase_pattern_dialogs.h, so one handler
// can serve them all. Changing a number changes it in every dialog that lists the button.
inline constexpr int Help_Button = 9;
// Every dialog of refinable values has this button and Fix_All; dialog 104 itself has neither.
inline constexpr int Refine_All = 1342;
inline constexpr int Fix_All = 1343;

// ---- Dialog 104
inline constexpr int Dialog_Refinement = 104;
inline constexpr int Refinement_Cycles = 1045;
inline constexpr int Refinement_Eps = 1049;
inline constexpr int Refinement_Atomic = 1052;
inline constexpr int Refinement_Anisotropic = 1054;
inline constexpr int Refinement_Profile = 1053;
inline constexpr int Refinement_Global = 1055;
inline constexpr int Refinement_Others = 1041;
inline constexpr int Refinement_Bragg_Excluded = 1059;
inline constexpr int Ordering_First = 1212;
inline constexpr int Ordering_Each = 1213;
inline constexpr int Pattern_Tabs = 1051;
inline constexpr int Phase_Tabs = 1093;

// These ids occur on all seven pattern pages, because the pages share one field list. The id alone
// doesn't tell which pattern a control belongs to; the page does.
inline constexpr int Weight_Least_Squares = 1209;
inline constexpr int Weight_Likelihood = 1210;
inline constexpr int Weight_Unit = 1211;
inline constexpr int Pattern_Reduction = 1094;
inline constexpr int Pattern_Background = 1125;
inline constexpr int Pattern_Instrumental = 1127;
inline constexpr int Pattern_Microabsorption = 1126;

// The same holds for the eight phase pages: each id from here to Phase_Further exists once on
// every page.
inline constexpr int Phase_Atoms_Button = 1034;
inline constexpr int Phase_Vectors = 1273;
// Pattern n has the id 1190 + n - 1, so the button labelled 4 is 1193. The seven ids must stay
// consecutive and match the literals in Phase_Page_Fields.
inline constexpr int Phase_Pattern_Radio_1 = 1190;  // to 1196
inline constexpr int Phase_Profile = 1271;
inline constexpr int Phase_Microstructure = 1346;
inline constexpr int Phase_Hkl_Shifts = 1383;
inline constexpr int Phase_Further = 1396;

// The position gives the pattern: entry 0 is pattern 1, entry 2 is pattern 3 with page 151. The
// ids have gaps, so the page has to be looked up here and can't be computed from the number.
inline constexpr int Pattern_Pages[] = {124, 125, 151, 272, 273, 274, 275};
// Entry 0 is phase 1. The ids are not in ascending order: phase 1 is page 263 and phase 2 page
// 262, so sorting the list would swap the two. The titles in Refinement_Dialogs follow the same
// assignment.
inline constexpr int Phase_Pages[] = {263, 262, 264, 290, 298, 306, 314, 322};

// One list for all seven pattern pages, so a field added here appears on each of them. The three
// weighting radio buttons carry the same number 1, which the other fields leave at its default.
inline constexpr kit::Field_Template Pattern_Page_Fields[] = {
    {-1, kit::Field_Kind::Label, "Refinement weighting model"},
    {Weight_Least_Squares, kit::Field_Kind::Radio_Button, "Least Squares", {}, {}, 1},
    {Weight_Likelihood, kit::Field_Kind::Radio_Button, "Maximum Likelihood", {}, {}, 1},
    {Weight_Unit, kit::Field_Kind::Radio_Button, "Unit Weights", {}, {}, 1},
    {Pattern_Reduction, kit::Field_Kind::Spinner, "Reduction factor of number of data points:"},
    {Pattern_Background, kit::Field_Kind::Push_Button, "Background"},
    {Pattern_Instrumental, kit::Field_Kind::Push_Button, "Instrumental"},
    {Pattern_Microabsorption, kit::Field_Kind::Push_Button, "Micro-Absorption"},
};

// One list for all eight phase pages. Its seven radio buttons, one for each page in Pattern_Pages,
// are a choice of pattern within the phase.
inline constexpr kit::Field_Template Phase_Page_Fields[] = {
    {Phase_Atoms_Button, kit::Field_Kind::Push_Button, "Atoms"},
    {Phase_Vectors, kit::Field_Kind::Push_Button, "Prop. Vectors"},
    {-1, kit::Field_Kind::Label, "Patterns"},
    {1190, kit::Field_Kind::Radio_Button, "1", {}, {}, 1},
    {1191, kit::Field_Kind::Radio_Button, "2", {}, {}, 1},
    {1192, kit::Field_Kind::Radio_Button, "3", {}, {}, 1},
    {1193, kit::Field_Kind::Radio_Button, "4", {}, {}, 1},
    {1194, kit::Field_Kind::Radio_Button, "5", {}, {}, 1},
    {1195, kit::Field_Kind::Radio_Button, "6", {}, {}, 1},
    {1196, kit::Field_Kind::Radio_Button, "7", {}, {}, 1},
    {Phase_Profile, kit::Field_Kind::Push_Button, "Profile"},
    {Phase_Microstructure, kit::Field_Kind::Push_Button, "Micro-Structure"},
    {Phase_Hkl_Shifts, kit::Field_Kind::Push_Button, "HKL Shifts"},
    {Phase_Further, kit::Field_Kind::Push_Button, "Further Parameters"},
};

// The label after Refinement_Eps finishes the sentence that the field's caption starts: shifts <
// value x E.S.D. The two have to stay next to each other. The two tab fields take their pages from
// Pattern_Pages and Phase_Pages.
inline constexpr kit::Field_Template Dialog_104_Fields[] = {
    {-1, kit::Field_Kind::Label, "Stop Criterium of Convergence"},
    {Refinement_Cycles, kit::Field_Kind::Spinner, "Cycles of Refinement:"},
    {Refinement_Eps, kit::Field_Kind::Real, "Forced Termination when  shifts <"},
    {-2, kit::Field_Kind::Label, " x  E.S.D."},
    {Refinement_Others, kit::Field_Kind::Menu, "Others:"},
    {-3, kit::Field_Kind::Label, "Relaxation Factors for Shifts"},
    {Refinement_Atomic, kit::Field_Kind::Real, "Atomic"},
    {Refinement_Anisotropic, kit::Field_Kind::Real, "Anisotropic"},
    {Refinement_Profile, kit::Field_Kind::Real, "Profile"},
    {Refinement_Global, kit::Field_Kind::Real, "Global"},
    {-4, kit::Field_Kind::Label, "Reflections ordering"},
    {Ordering_First, kit::Field_Kind::Radio_Button, "Only at the first cycle", {}, {}, 1},
    {Ordering_Each, kit::Field_Kind::Radio_Button, "Each cycle", {}, {}, 1},
    {Refinement_Bragg_Excluded, kit::Field_Kind::Check_Box,
     "Bragg R-Factor excluding  reflections limiting excluded regions"},
    {Pattern_Tabs, kit::Field_Kind::Tab, "", {}, Pattern_Pages},
    {Phase_Tabs, kit::Field_Kind::Tab, "", {}, Phase_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 131: instrumental parameters
inline constexpr int Dialog_Instrumental = 131;
inline constexpr int Instrumental_Group = 1345;
inline constexpr int Instrumental_Grid = 1415;
inline constexpr int Thermal_Group = 1050;
inline constexpr int Thermal_Grid = 1416;

// The upper grid's default headings (constant wavelength); other kinds of pattern rename them.
inline constexpr std::string_view Bank_Heading = "2Theta(\xC2\xBA)";
// Value columns are 0, 2, 4 and 6 counted from 0, each followed by its check box. The pairs are
// written out because the Pairs template belongs to phase_pattern_dialogs.h, which includes this
// header and so can't be included from it.
inline constexpr kit::Column_Template Instrumental_Columns[] = {
    {kit::Column_Kind::Real, "Zero"},         {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Displacement"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Transparency"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Wavelength"},   {kit::Column_Kind::Check_Box, ""},
};
// The value columns' headings (1, 3, 5, 7) of time of flight, time of flight with the
// epithermal-thermal conversion (profile function 10) and energy-dispersive patterns.
inline constexpr std::array<std::string_view, 4> Tof_Headings = {"Zero", "Dtt1", "Dtt2", Bank_Heading};
// Four headings as in the other sets, since the grid keeps its four pairs for every kind of
// pattern; the third pair stays in place and its heading says that it is not used.
inline constexpr std::array<std::string_view, 4> Epithermal_Headings = {"Zero-epithermal", "Dtt1-epithermal",
                                                                        "Dtt2 (not used)", Bank_Heading};
// Bank_Heading, the fourth entry of all three sets, spells its ordinal sign as the UTF-8 bytes C2
// BA. A hex digit placed straight after \xBA would be read as part of the escape; the closing
// bracket ends it.
inline constexpr std::array<std::string_view, 4> Energy_Headings = {"Zero", "Energy Pos.1", "Energy Pos.2", Bank_Heading};
// Five pairs, so this grid has ten columns against eight in the upper one; the crossover's centre
// and width are columns 6 and 8.
inline constexpr kit::Column_Template Thermal_Columns[] = {
    {kit::Column_Kind::Real, "Zero-thermal"},     {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Dtt1-thermal"},     {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Dtt2-thermal"},     {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Centre Crossover"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Width Crossover"},  {kit::Column_Kind::Check_Box, ""},
};

inline constexpr std::string_view Thermal_Title = "T.O.F. (TOF vs D_Spacing -> epithermal-thermal crossover)";

// Dialog 131 is 70 units high with the upper group, 140 with the lower one too (the tops of its
// fields in the same units).
inline constexpr int Instrumental_Short = 70;
// The heights work together with the tops in Dialog_131_Fields. The lower group starts at 74 and
// its grid at 84, both beyond 70, so the short dialog leaves them out, while every other field
// starts at 58 or above it and shows at either height.
inline constexpr int Instrumental_Full = 140;
// The last number is the field's top; the 0 before it is written out only to reach that place. A
// field of the upper group or a button moved to 70 or more would vanish from the short dialog, and
// a lower one moved under 70 would show up in it.
inline constexpr kit::Field_Template Dialog_131_Fields[] = {
    {Instrumental_Group, kit::Field_Kind::Label, "2Theta/T.O.F. / Energy", {}, {}, 0, 4},
    {Instrumental_Grid, kit::Field_Kind::Grid, "", Instrumental_Columns, {}, 0, 14},
    {Thermal_Group, kit::Field_Kind::Label, Thermal_Title, {}, {}, 0, 74},
    {Thermal_Grid, kit::Field_Kind::Grid, "", Thermal_Columns, {}, 0, 84},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All", {}, {}, 0, 6},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All", {}, {}, 0, 20},
    {1, kit::Field_Kind::Push_Button, "OK", {}, {}, 0, 34},
    {2, kit::Field_Kind::Push_Button, "Cancel", {}, {}, 0, 46},
    {Help_Button, kit::Field_Kind::Push_Button, "Help", {}, {}, 0, 58},
};

// ---- Dialog 132: micro-absorption
inline constexpr int Dialog_Microabsorption = 132;
inline constexpr int Microabsorption_Active = 1344;
inline constexpr int Microabsorption_Grid = 1103;

// Three pairs: P0, Cp and Tau are columns 0, 2 and 4.
inline constexpr kit::Column_Template Microabsorption_Columns[] = {
    {kit::Column_Kind::Real, "P0"},  {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Cp"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Tau"}, {kit::Column_Kind::Check_Box, ""},
};

inline constexpr kit::Field_Template Dialog_132_Fields[] = {
    {Microabsorption_Active, kit::Field_Kind::Check_Box, "Active Microabsorption option"},
    {Microabsorption_Grid, kit::Field_Kind::Grid, "", Microabsorption_Columns},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 127: background points
inline constexpr int Dialog_Background_Points = 127;
inline constexpr int Points_Linear = 1198;
inline constexpr int Points_Cubic = 1199;
inline constexpr int Points_Count = 1200;
inline constexpr int Points_Grid = 1201;
inline constexpr int Points_Import = 1506;

// Only the counts have a check box, in column 2; the 2Theta position has none. Three columns make
// up a point, so the numbering by pairs used for most other grids does not apply.
inline constexpr kit::Column_Template Points_Columns[] = {
    {kit::Column_Kind::Real, "2Theta"}, {kit::Column_Kind::Real, "Counts"}, {kit::Column_Kind::Check_Box, ""}};

// The two interpolation radio buttons share the number 1, as the sets on the other pages do.
inline constexpr kit::Field_Template Dialog_127_Fields[] = {
    {-1, kit::Field_Kind::Label, "Interpolation Method"},
    {Points_Linear, kit::Field_Kind::Radio_Button, "Linear Interpolation", {}, {}, 1},
    {Points_Cubic, kit::Field_Kind::Radio_Button, "Cubic Splines Interpolation", {}, {}, 1},
    {-2, kit::Field_Kind::Label, "Information"},
    {Points_Count, kit::Field_Kind::Spinner, "Number of Points:"},
    {Points_Grid, kit::Field_Kind::Grid, "", Points_Columns},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {Points_Import, kit::Field_Kind::Push_Button, "Import from Background File"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 128: background coefficients
inline constexpr int Dialog_Background_Coefficients = 128;
// The two group labels have ids of their own instead of negative ones, because their captions
// change with the background kind, as Coefficient_Kinds lays down.
inline constexpr int Polynomial_Group = 1203;
inline constexpr int Polynomial_Grid = 1042;
inline constexpr int Debye_Group = 1202;
inline constexpr int Debye_Grid_1 = 1106;
inline constexpr int Debye_Grid_2 = 1197;

// Six pairs, a_0 to a_5, with a_i in column 2 * i. A kind may use fewer of them: with four pairs,
// columns 0 to 7 are in use.
inline constexpr kit::Column_Template Polynomial_Columns[] = {
    {kit::Column_Kind::Real, "a_0"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "a_1"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "a_2"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "a_3"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "a_4"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "a_5"}, {kit::Column_Kind::Check_Box, ""},
};
// The twelve d coefficients are split over two grids of six. Coefficient d_i is in column 2 * i
// here for i up to 5.
inline constexpr kit::Column_Template Debye_Columns_1[] = {
    {kit::Column_Kind::Real, "d_0"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "d_1"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "d_2"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "d_3"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "d_4"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "d_5"}, {kit::Column_Kind::Check_Box, ""},
};
// Continues with d_6 to d_11, so the column is 2 * (i - 6): d_8 is column 4 of this grid.
inline constexpr kit::Column_Template Debye_Columns_2[] = {
    {kit::Column_Kind::Real, "d_6"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "d_7"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "d_8"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "d_9"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "d_10"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "d_11"}, {kit::Column_Kind::Check_Box, ""},
};

inline constexpr kit::Field_Template Dialog_128_Fields[] = {
    {Polynomial_Group, kit::Field_Kind::Label, "Background Polynomial"},
    {Polynomial_Grid, kit::Field_Kind::Grid, "", Polynomial_Columns},
    {Debye_Group, kit::Field_Kind::Label, "Debye Polynomial"},
    {Debye_Grid_1, kit::Field_Kind::Grid, "", Debye_Columns_1},
    {Debye_Grid_2, kit::Field_Kind::Grid, "", Debye_Columns_2},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// What dialog 128 shows for each background kind: the first slot of each grid's pairs (0: the
// grid greyed), the pairs of the polynomial grid, and the two groups' captions (empty: kept).
struct Coefficient_Kind {
    // The number that selects the row, not an index into the table. Only 1, 0, -1, -3 and -4 have
    // a row, so a search has to allow for finding none.
    int nba;
    std::string_view title;
    // Slots advance by one for each pair: twelve coefficients starting at 14 fill 14 to 19 in the
    // first Debye grid and go on at 20 in the second. As 0 means a greyed grid, it can't serve as
    // a real first slot. The Debye grids have no pair count, since they are used with all six
    // pairs or not at all.
    int polynomial_slot, polynomial_pairs, debye_1_slot, debye_2_slot;
    // A single space is not the same as an empty text: the space replaces the caption and so
    // blanks it, while the empty text leaves the one from Dialog_128_Fields standing.
    std::string_view polynomial_caption, debye_caption;
};
// For -1 all three grids are live: the polynomial from slot 14 to 19, the Debye grids from 26 to
// 31 and 32 to 37, both captions kept. For -3 and -4 the polynomial grid is greyed and its caption
// blanked, and the twelve coefficients go into the two Debye grids, whose group is renamed
// "Background Polynomial". Kind 1 uses slots 14 to 17 only.
inline constexpr Coefficient_Kind Coefficient_Kinds[] = {
    {1, "Background read from file and transformed by 4 coefficients expression: ", 14, 4, 0, 0, " ", ""},
    {0, "6 Coefficients Polynomial Background: ", 14, 6, 0, 0, "", " "},
    {-1, "Debye-like (12 Coeff.) + Polynomial Function: ", 14, 6, 26, 32, "", ""},
    {-3, "12 Coefficients Polynomial Background: ", 0, 0, 14, 20, " ", "Background Polynomial"},
    {-4, "12 Coefficients Fourier-Cosine series background: ", 0, 0, 14, 20, " ", "Background Polynomial"},
};

// Entry 0 is the main dialog, 1 to 7 are the pattern pages, 8 to 15 the phase pages and 16 to 19
// the dialogs of a pattern's values. The page ids are repeated here as literals, so a change in
// Pattern_Pages or Phase_Pages has to be made in this table too.
inline constexpr kit::Dialog_Template Refinement_Dialogs[] = {
    {Dialog_Refinement, "Refinement Information", Dialog_104_Fields},
    {124, "Pattern 1", Pattern_Page_Fields},
    {125, "Pattern 2", Pattern_Page_Fields},
    {151, "Pattern 3", Pattern_Page_Fields},
    {272, "Pattern 4", Pattern_Page_Fields},
    {273, "Pattern 5", Pattern_Page_Fields},
    {274, "Pattern 6", Pattern_Page_Fields},
    {275, "Pattern 7", Pattern_Page_Fields},
    {263, "Phase 1", Phase_Page_Fields},
    {262, "Phase 2", Phase_Page_Fields},
    {264, "Phase 3", Phase_Page_Fields},
    {290, "Phase 4", Phase_Page_Fields},
    {298, "Phase 5", Phase_Page_Fields},
    {306, "Phase 6", Phase_Page_Fields},
    {314, "Phase 7", Phase_Page_Fields},
    {322, "Phase 8", Phase_Page_Fields},
    {Dialog_Instrumental, "Instrumental Parameters Refinement", Dialog_131_Fields},
    {Dialog_Microabsorption, "Microabsorption (X-Rays)", Dialog_132_Fields},
    {Dialog_Background_Points, "Background Points", Dialog_127_Fields},
    {Dialog_Background_Coefficients, "Background Definition Parameters", Dialog_128_Fields},
};

// Index 19 is the last entry. A dialog appended after it does no harm, but one inserted before it
// moves the background coefficients to 20.
inline constexpr const kit::Dialog_Template& Coefficients_Template = Refinement_Dialogs[19];
// Catches such a shift at build time, before the reference can stand for another dialog.
static_assert(Coefficients_Template.id == Dialog_Background_Coefficients);

}  // namespace bremtok::resources::lodsen
