// The start of a pair-distribution run: the command line, the run mode, the listing and the
// job file read into the job.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace bremtok::pairdist {

// The main program's own state.
struct Pairdist_Run {
    // Names whole, as given: one cut to a length would read another file.
    std::string File_Code;
    std::string Output_Code;  // the code before its first "_new"
    std::string Job_File;
    std::string Second_Word;
    bool Refinement = true;                       // off with "calc" in the second word
    bool Numbered_Copies = false;                 // on with "new" in the second word
    bool Data_Read = false;
    halvane::text::Fixed_Text<8> Time_Unit = " seconds";
    halvane::text::Fixed_Text<30> Phase_Block = "phase_01";
    float Chi_Square = 0.0f;
    std::clock_t Cpu_Start = 0;
};

// The code with the extension of its file-name part removed ("a.b.kvf" gives "a.b",
// "../runs/cu" stays as it is).
std::string Code_Without_Extension(std::string_view code);

// The output code: the code before its first "_new", or the whole code.
std::string Output_Code_Of(std::string_view code);

// Steps up to the job file read into Job(); every failure stops the program. The listing
// <output code>_pdf.out stays open on the job's Listing_Unit, written to a temporary file
// that replaces the old listing when it is closed.
void Start_Pairdist(const std::vector<std::string>& words, Pairdist_Run& run);

}  // namespace bremtok::pairdist
