// Gransim's job file: a kvf file (the structure's Cell, Spgr and Atom lines and Gransim's own
// keyword lines before the first atom) or a CIF file; its reader, its writer and the template.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/gransim/gransim_state.h"

namespace bremtok::gransim {

// Applies Gransim's keyword lines, up to the first ATOM line, to the state: a keyword is a line's
// first word in any case, its values the rest of the line; a keyword absent leaves its item,
// flags are only set; a default title left by the file names the job's radiation. A value
// missing, that reads as no finite number or stands out of its range gives the refusal
// "Line n, "<line>": the value "<as written>" ..." (the state then half set); "" when all read.
std::string Scan_Job_Keywords(std::span<const std::string> lines, Gransim_State& s);

// The first line before the atoms that is no keyword of Gransim or of the structure reader, nor
// blank, nor a comment (! or #), as "Line n, "<text>", names no keyword ..."; "" when none.
std::string Unknown_Keyword_Line(std::span<const std::string> lines);

// Reads the file of the input file name into the state; Status 0, 1 on an error (shown in its
// box), -1 for a blank name.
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
