// Gransim's job file: a kvf file (the structure's Cell, Spgr and Atom lines and Gransim's own
// keyword lines before the first atom) or a CIF file; its reader, its writer and the template.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/gransim/gransim_state.h"

namespace bremtok::gransim {

// Applies Gransim's keyword lines of the file, up to the first ATOM line, to the state: a
// keyword is a line's first word, whole, in any case (a title's text is never scanned), its
// values the words after it through the reading layer, each within its range, none left out
// and none more; a keyword absent leaves its item, flags are only set; a default title left by
// the file names the job's radiation. The first value that does not hold gives the layer's
// refusal naming the file, the line, the item and the word as written (the state then half
// set); "" when all read.
std::string Scan_Job_Keywords(std::string_view file, std::span<const std::string> lines, Gransim_State& s);

// The first line before the atoms that is no keyword of Gransim or of the structure reader, nor
// blank, nor a comment (! or #), as "<file>, line n: "<text>" names no keyword ..."; "" when none.
std::string Unknown_Keyword_Line(std::string_view file, std::span<const std::string> lines);

// Reads the file of the input file name into the state; Status 0, 1 on an error (shown in its
// box, whole: a file of no text is refused before it is read, its bytes never shown), -1 for a
// blank name. A job read whole whose last line has no line end says so in an information box.
void Read_Job_File(Gransim_State& s);

// The lines Write_Job_File writes, and those of the template.
std::vector<std::string> Job_File_Lines(const Gransim_State& s);
std::vector<std::string> Template_Lines(const Gransim_State& s);

// Writes the state to code.kvf, or (blank code) to a file the user chooses, which then gives
// the input file name, the code and the working directory; the name chosen ends in ".kvf" (in
// place of ".cif" or added), and a file so named is replaced only when the user says so;
// nothing when the chooser is cancelled.
void Write_Job_File(Gransim_State& s);

// Writes the template to a file the user chooses (named as Write_Job_File names it) and takes
// its name, code, pattern file and folder; false when the chooser was cancelled or the file
// could not be written.
bool Write_Job_Template(Gransim_State& s);

}  // namespace bremtok::gransim
