// Heatwalk's own keywords in xx.kvf: a keyword is a line's first whole word, case ignored, and
// the first line holding it is the one used (WEIGHT: the last before PROFILE-OBS). Its values
// are the words after it up to a "!", each required and within its range.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/structure/file_lines.h"

namespace bremtok::optimiser {

// Line number (1-based) of the first line whose first word is keyword; 0 when there is none.
int Find_Keyword(const halvane::structure_files::File_Lines_Type& lines, std::string_view keyword);

// The code of a command-line word or an answer: trailing blanks off, cut before the first ".kvf".
std::string Code_From_Word(std::string_view word);

// HKL-OBS, PROFILE-OBS, RESTR_FILE: the file name as written, from the "!" on cut, blanks
// around it off; nullopt without the line.
std::optional<std::string> Hkl_Obs_File(const halvane::structure_files::File_Lines_Type& lines);
std::optional<std::string> Restraint_File(const halvane::structure_files::File_Lines_Type& lines);

// The refusal of the last keyword line below whose value is left out or does not read, naming
// xx.kvf's line, the item and the word ("" when none): the value then taken (0, or no flags) is
// no value of the file, and Heatwalk stops with it.
inline std::string Kvf_Keyword_Error;

// MIN-DSPACING: dmin (0 to 100 A), 0 when the line is missing or unreadable.
float Min_Dspacing(const halvane::structure_files::File_Lines_Type& lines);

// PROFILE-OBS with the WEIGHT lines before it: each sets Weight_Given and reads Weight_Scheme
// (0, 1 or 2; 0 when unreadable), so the last of them counts.
std::optional<std::string> Profile_Obs_File(const halvane::structure_files::File_Lines_Type& lines);

// BVS_RESTR: one flag (0 or 1) per atom; nullopt without the line or when they cannot all be read.
std::optional<std::vector<int>> BVS_Restraint_Flags(const halvane::structure_files::File_Lines_Type& lines,
                                                    int num_atoms);

// VSR_CMD: the viewer commands of every such line as written up to its first "!", the lines
// joined by ";"; nullopt without the line.
std::optional<std::string> VSR_Command_Text(const halvane::structure_files::File_Lines_Type& lines);

// LOCAL_OPT present.
bool Local_Opt_Given(const halvane::structure_files::File_Lines_Type& lines);

}  // namespace bremtok::optimiser
