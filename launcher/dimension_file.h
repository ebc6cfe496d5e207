// The refinement program's dimension file as the launcher edits it: the values taken from its
// lines, the template, the rewrite of the value fields in their fixed spans, and dialog 101.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "launcher/launcher_state.h"
#include "refinement/engine/job/dimension_lines.h"

namespace bremtok::launcher {

// Without a file, or for a line that does not read, brk2k's own values.
struct Dimension_Values {
    int points = engine::Standard_MaxPOINT, reflections = engine::Standard_MaxREFLX,
        parameters = engine::Standard_MaxPARAM, overlaps = engine::Standard_MaxOVERL;
    double shorten = 0.7;
    std::string shorten_text{engine::Standard_Shorten};  // the fraction as the file writes it
    std::vector<std::string> notes;  // each value that did not read, with its file and line
};

// The five lines offered when there is no file or it has fewer than 4 lines: brk2k's values.
std::vector<std::string> Dimension_Template();

// The file's lines through the reading layer, all of them; the template when there is none,
// when it is no text or holds fewer than 4 lines (the last two said in notes, with the file and
// the line a cut stopped in), and the warning of a last line without its line end.
std::vector<std::string> Read_Dimension_Lines(const std::string& file, std::vector<std::string>* notes = nullptr);

// Lines 1 to 4 by position (one whole number above 0 between the first "=" and the first
// "!"), the fraction (above 0, at most 1) from the first line from 5 on holding "shorten": a
// value that does not read keeps its default, and the notes say so, naming the file, the line,
// the item and the word.
Dimension_Values Dimension_Values_Of(std::span<const std::string> lines, std::string_view file = "bremtok.dim");

// The values the dialog shows of the file (Read_Dimension_Lines, then Dimension_Values_Of),
// with every note of both, and those notes as the box before the dialog tells them.
Dimension_Values Read_Dimension_File(const std::string& file);
std::string Dimension_Notes(const Dimension_Values& values);

// The lines with each value that differs from the shown one written into its span (the whole
// span between "=" and "!" blanked first), trailing blanks dropped; or the message naming the
// line that cannot take its value (no "=" or "!", a span narrower than the field, a value wider
// than it, or one the readers refuse: a size not above 0, a fraction not above 0 or above 1),
// the lines then unchanged.
std::optional<std::string> Rewrite_Dimension_Lines(std::vector<std::string>& lines, const Dimension_Values& values,
                                                   const Dimension_Values& shown);

// Command 40071: dialog 101 on Dim_File; an OK that changed a value rewrites the file whole with
// only the changed values' lines rewritten (a refusal or a failed write is said in a box, the
// old file staying); an OK without a change, and Cancel, leave it.
void Edit_Dimensions(const Launcher_State& state);
Dimension_Values Open_Dimensions_Dialog(const Launcher_State& state);  // the values it shows
// Its buttons until OK or Cancel, then unloaded; shown: what the dialog opened with.
void Serve_Dimensions_Dialog(const Launcher_State& state, const Dimension_Values& shown);

}  // namespace bremtok::launcher
