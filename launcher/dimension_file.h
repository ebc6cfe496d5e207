// The refinement program's dimension file as the launcher edits it: the values taken from its
// lines, the template, the rewrite of the value fields in their fixed spans, and dialog 101.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

struct Dimension_Values {
    int points = 50000, reflections = 20000, parameters = 300, overlaps = 2000;
    double shorten = 0.7;
};

// The five lines offered when there is no file or it has fewer than 4 lines.
std::vector<std::string> Dimension_Template();

// The file's lines, all of them (none when it cannot be opened); fewer than 4: the template.
std::vector<std::string> Read_Dimension_Lines(const std::string& file);

// Lines 1 to 4 by position (the integer between the first "=" and the first "!"), the fraction
// from the first line from 5 on holding "shorten"; a value that does not read is its default.
Dimension_Values Dimension_Values_Of(std::span<const std::string> lines);

// The lines with the values written into their spans, trailing blanks dropped; or the message
// naming the line that cannot take its value (no "=" or "!", a span narrower than the field, a
// value wider than it), the lines then unchanged.
std::optional<std::string> Rewrite_Dimension_Lines(std::vector<std::string>& lines, const Dimension_Values& values);

// Command 40071: dialog 101 on Dim_File; OK rewrites the file whole (a refusal or a failed write
// is said in a box, the old file staying), Cancel leaves it.
void Edit_Dimensions(const Launcher_State& state);
void Open_Dimensions_Dialog(const Launcher_State& state);
void Serve_Dimensions_Dialog(const Launcher_State& state);  // its buttons until OK or Cancel, then unloaded

}  // namespace bremtok::launcher
