// The general dialog 103 (title, kind of calculation, optimisation flag) and the simulated
// annealing options 146 it opens.
#pragma once

#include <string_view>

#include "kit/kit.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace bremtok::resources::lodsen {

// ---- Dialog 103: general information
inline constexpr int Dialog_General = 103;
inline constexpr int General_Title = 1023;
// The three radio buttons have consecutive ids, in the order in which the dialog shows them.
inline constexpr int Calculation_Powder = 1001;
inline constexpr int Calculation_Crystal = 1002;
inline constexpr int Calculation_Annealing = 1003;
inline constexpr int Annealing_Options = 1040;
inline constexpr int General_Optimise = 1038;

// The radio buttons share the same last value, 1; the two {} before it fill the places for grid
// columns and tab pages, which a radio button doesn't use. Leaving one out would put the 1 in the
// wrong member.
inline constexpr kit::Field_Template Dialog_103_Fields[] = {
    {1017, kit::Field_Kind::Label, "Title"},
    {General_Title, kit::Field_Kind::String, ""},
    {1079, kit::Field_Kind::Label, "Calculations"},
    {Calculation_Powder, kit::Field_Kind::Radio_Button, "Refinement/Calculation of a Powder Diffraction Profile", {}, {}, 1},
    {Calculation_Crystal, kit::Field_Kind::Radio_Button,
     "Refinement on Single Crystal Data / Integrated Intensity Data", {}, {}, 1},
    {Calculation_Annealing, kit::Field_Kind::Radio_Button, "Simulated Annealing Optimization (Integrated Intensities)",
     {}, {}, 1},
    {Annealing_Options, kit::Field_Kind::Push_Button, "S.A. Options"},
    {General_Optimise, kit::Field_Kind::Check_Box,
     "Optimize calculations according to the particular options used in this Job"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 146: simulated-annealing options
inline constexpr int Dialog_Annealing = 146;
inline constexpr int Annealing_Algorithm = 1220;
inline constexpr int Annealing_Start = 1223;
inline constexpr int Annealing_Temperature = 1221;
inline constexpr int Annealing_Cooling = 1285;
inline constexpr int Annealing_Temperatures = 1224;
// The label is a field apart from the number it describes, because its text changes with the
// algorithm; field 1225 therefore has an empty caption.
inline constexpr int Annealing_Accept_Label = 1009;
inline constexpr int Annealing_Accept = 1225;
inline constexpr int Annealing_Cycles = 1226;
inline constexpr int Annealing_Excluded = 1227;
inline constexpr int Annealing_Solutions = 1217;
inline constexpr int Annealing_Reflections = 1218;
inline constexpr int Annealing_Seed = 1029;
inline constexpr int Annealing_Scale = 1219;
inline constexpr int Annealing_Swap = 1228;
inline constexpr int Annealing_Swap_Cycles = 1229;
inline constexpr int Annealing_Switch_Count = 1230;
inline constexpr int Annealing_Switch_Grid = 1231;

// The switch list holds coefficient numbers, as many as the engine reads.
inline constexpr int Switch_Rows = 12;

// Items of combo 1220: the algorithm each stands for and the label of field 1225 with it.
inline constexpr std::string_view Accepted_Text = "Percentage of accepted configurations for convergence:";
inline constexpr std::string_view Step_Text = "Lowest admissible average step for convergence:";
// Ties one line of the algorithm menu to the number stored for it and to the wording of the
// convergence field.
struct Algorithm_Item {
    std::string_view text;
    // This is not the position in the menu, so a choice has to be translated through the table in
    // both directions.
    int nalgor;
    std::string_view accept_label;
};
// The menu position and nalgor differ in each row: position 0 stands for 2, position 1 for 0 and
// position 2 for 1. To show a stored nalgor of 0, search the table and select position 1. Both
// Corana rows share Step_Text, as they converge on the average step and not on a percentage.
inline constexpr Algorithm_Item Algorithm_Items[] = {
    {"Conventional Algorithm with Fixed Steps", 2, Accepted_Text},
    {"Corana Algorithm using the whole interval as initial step (Adaptative Steps)", 0, Step_Text},
    {"Corana Algorithm using the interval given by the user as initial step (Adaptative Steps)", 1, Step_Text},
};
// The position is the choice: 0 for the configuration given by the user, 1 for a random one. There
// is no number beside the text as in Algorithm_Items, so the order carries the meaning.
inline constexpr std::string_view Start_Items[] = {"Initial configuration is given by user", "Random configuration"};

// A single check box without a heading. A row holds nothing but its tick, so the coefficient
// number has to come from the row's position.
inline constexpr kit::Column_Template Switch_Columns[] = {{kit::Column_Kind::Check_Box, ""}};

// The convergence label starts with Accepted_Text, which fits the first item of the algorithm
// menu; selecting another algorithm has to update it from accept_label. The interchange option is
// one sentence spread over three fields: the check box ending in "each", the spinner 1229 for the
// number, and the label "Montecarlo cycles". A change to one of the texts has to keep the sentence
// whole.
inline constexpr kit::Field_Template Dialog_146_Fields[] = {
    {1050, kit::Field_Kind::Label, "General Conditions for Simulated Annealing"},
    {Annealing_Algorithm, kit::Field_Kind::Menu, "Algorithm:"},
    {Annealing_Start, kit::Field_Kind::Menu, "Initial Configuration:"},
    {Annealing_Temperature, kit::Field_Kind::Real, "Starting Temperature:"},
    {Annealing_Cooling, kit::Field_Kind::Real, "Cooling rate:"},
    {Annealing_Temperatures, kit::Field_Kind::Spinner, "Max. number of tested Temperatures:"},
    {Annealing_Accept_Label, kit::Field_Kind::Label, Accepted_Text},
    {Annealing_Accept, kit::Field_Kind::Real, ""},
    {Annealing_Cycles, kit::Field_Kind::Spinner,
     "Number of Montecarlo cycles per Temperature: (>10-20 times the number of free parameters)"},
    {Annealing_Excluded, kit::Field_Kind::Spinner, "Number of Montecarlo cycles excluded from average calculations:"},
    {Annealing_Solutions, kit::Field_Kind::Spinner, "Number of select best solutions (lower R-factor):"},
    {Annealing_Reflections, kit::Field_Kind::Spinner, "Number of reflections to be used in the current run:"},
    {Annealing_Seed, kit::Field_Kind::Spinner, "Seed for Random number Generator (Optional):"},
    {Annealing_Scale, kit::Field_Kind::Check_Box, "Scale factor calculated automatically"},
    {Annealing_Swap, kit::Field_Kind::Check_Box, "Allow interchange of atoms in S.A. Algorithm each"},
    {1027, kit::Field_Kind::Label, "Montecarlo cycles"},
    {Annealing_Swap_Cycles, kit::Field_Kind::Spinner, ""},
    {1015, kit::Field_Kind::Label, "Magnetic Structures"},
    {Annealing_Switch_Count, kit::Field_Kind::Spinner,
     "Number of coefficients to be switched between real or pure imaginary:"},
    {Annealing_Switch_Grid, kit::Field_Kind::Grid, "", Switch_Columns},
    {1033, kit::Field_Kind::Label, "(Useful only when basis functions of Irreducible representations are used)"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// Dialog 146 has its own entry because the S.A. Options button of dialog 103 opens it as a
// separate dialog.
inline constexpr kit::Dialog_Template General_Dialogs[] = {
    {Dialog_General, "General Information", Dialog_103_Fields},
    {Dialog_Annealing, "Simulated Annealing Options", Dialog_146_Fields},
};

}  // namespace bremtok::resources::lodsen
