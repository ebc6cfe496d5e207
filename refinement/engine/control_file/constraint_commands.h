// The phase commands of the automatic constraint pass: DLIM, VARY, FIX, FIX_ and SAME, read
// from a phase's name line and its COMMANDS lines into the command state of that phase.
//
// The command keywords of a COMMANDS line (DLIM, VARY, FIX, FIX_, SAME) are read in any case,
// those of the name line exactly; the words after them are found by substring search, case
// included, and only the first occurrence of each word counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Atom labels named by the label forms xyz_L, x_L, y_L, z_L and b_L (at most 48 each).
struct Constraint_Labels {
    std::vector<Text<6>> xyz, x, y, z, b;
};

// What the commands of one phase ask for.
struct Constraint_Commands {
    bool vary_xyz = false, vary_moments = false, vary_b = false, vary_cell = false;
    Real xyz_multiplier = 1.0f, moment_multiplier = 1.0f, b_multiplier = 1.0f;
    bool fix_xyz = false, fix_moments = false, fix_b = false, fix_cell = false;
    Constraint_Labels vary, fix;
    std::vector<Text<4>> fix_species;     // FIX_: at most 10
    std::vector<std::string> same_words;  // SAME: species and value, at most 20 words of 12
    std::vector<Integer> same_numbers;    // one parameter number per pair of words
};

inline constexpr std::size_t Max_Constraint_Labels = 48;
inline constexpr std::size_t Max_Fixed_Species = 10;
inline constexpr std::size_t Max_Same_Words = 20;

// Every DLIM group of the text: " Values of n_pat and dlim: " with both goes to the message
// unit, and Dlim(ph, n_pat) is set when they read and n_pat is a pattern of the job; otherwise
// " => W A R N I N G: Dlim not applied!" follows.
void Apply_Dlim_Commands(Integer ph, std::string_view text);

// VARY and FIX of a phase name: VARY words from VARY up to and including a FIX that follows it
// (or to the end), FIX words from FIX to the end; xyz, mxmymz (each with an optional
// multiplier two characters after the word), b (multiplier right after it) and cell.
void Read_Name_Commands(std::string_view name, Constraint_Commands& c);

// The first four characters of a command line, left-adjusted and upper-cased.
std::string Command_Key(std::string_view line);

// True when the commands ask for no VARY or FIX of any kind (no word, no label).
bool Names_Nothing(const Constraint_Commands& c);

// One COMMANDS line (left-adjusted for the tests): DLIM groups, VARY and "FIX " with their
// global words and label forms, FIX_ species from the eighth character, SAME pairs from the
// tenth, each pair taking a new parameter number from max_code + 1; the '-' of a SAME line
// become blanks in the stored line. Other lines are ignored.
void Read_Command_Line(Integer ph, std::string& line, Constraint_Commands& c, Integer& max_code);

}  // namespace bremtok::engine
