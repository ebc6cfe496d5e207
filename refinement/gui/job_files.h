// Choosing the job's files: the command line's words, the scans of a control file, the data
// file's probe list and the Load selectors.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/reading.h"
#include "refinement/gui/gui_state.h"

namespace bremtok::gui {

// Directory: the path up to and including its last separator (blank without one); name: the
// rest, without trailing blanks.
void Split_Path(std::string_view path, char separator, std::string& name, std::string& directory);

// An OK box with the exclamation icon, titled "Error Message" unless a title is given.
void Show_Error_Message(std::string_view text, std::string_view title = {});

// A first word whose first three letters, in any case, are "cyc" or "seq".
bool Is_Sequence_Word(std::string_view word);

// Words 2 to n joined by single blanks, left-adjusted.
std::string Sequence_Text(std::span<const std::string> words);

// The text between the first and the last double quote, or the text when it holds none.
std::string Unquoted(std::string_view word);

// The name without an extension "pcr", "PCR", "Pcr" or "PCr" after its last ".".
std::string Without_Pcr_Extension(std::string_view name);

// The scan of the first 10 lines of a control file named on the command line: a line whose
// first word is "NPATT", or one whose first word is "!Job" followed by a line whose Job (its
// first value) is 2 or 3 in magnitude. A keyword is a line's first word, whole and in its case; the job line's
// values the scan reads (Job to Uni) are whole numbers through the reading layer, and one that
// does not read ends the scan with the refusal naming the file, the line, the item and the word.
struct Head_Scan {
    bool multi_pattern = false;
    bool data_file_is_code = false;  // the |Job| 2 or 3 case
    bool reads_no_data = false;      // a Laue job (Uni 10) or a single-crystal calculation (Cry 4)
    std::string refusal;
};
Head_Scan Scan_Head(const halvane::reading::Text_File& control_file);

// The scan of the Load selector: the title line, then the lines to the first one that begins
// with neither "!" nor the words NPATT or W_PAT (NPATT sets multi_pattern), whose first value is
// Job; its values are read as Scan_Head reads them (Job alone after NPATT).
struct Control_Scan {
    bool title_read = false;
    bool job_read = false;
    int job = 0;
    bool multi_pattern = false;
    bool reads_no_data = false;  // as in Head_Scan
    std::string refusal;
};
Control_Scan Scan_Control(const halvane::reading::Text_File& control_file);

// A data file's name and extension ("" when none).
struct Data_File {
    std::string name;
    std::string extension;
};
using File_Exists = std::function<bool(const std::string&)>;

// True when one of the files brk2k reads a bare code's observations from exists: the data file
// is then the code with a blank extension, for the run to find as brk2k does.
bool Probe_Data_File(std::string_view code, const File_Exists& exists, Data_File& found);

// A data file given as the second word: quotes stripped; name before the last ".", the
// extension from it (6 characters at most), .dat without one. Taken when name + extension or
// name + .int exists.
bool Second_Word_Data_File(std::string_view word, const File_Exists& exists, Data_File& found);

// The name of a chosen data file into name and extension (blank without a ".").
Data_File Split_Data_File_Name(std::string_view file_name);

// Menu "Load" in normal mode: the control file through the selector (a .new copied to .pcr),
// its scan, then the data file by the probe list or the second selector. Sets the code and
// pattern 1's data file in the job model; job receives the control file's Job when read.
// True when cancelled, or when the control file is empty or no text, or its job line does not
// read (its box says so, and no data file is asked for).
bool Select_Job_Files(GUI_State& state, int& job);

// The one control file named on the command line (and a data file as the second word): the
// code and working directory, the current directory changed to it, the head scan, then the data
// file (a cancelled selector leaves it blank). Sets the job model's names. False when the name is
// a folder or another thing than a file, or the file is empty or no text: its box said so and
// there is no job to run.
bool Command_Line_Files(GUI_State& state, std::span<const std::string> words);

// Menu "Edit PCR": the editor on code + ".pcr", started without a shell and not waited for
// (flags as IOsCommand's); a failed start shows a box.
std::vector<std::string> Edit_Command(std::string_view code);
void Edit_Control_File(std::string_view code, int flags = 0);

}  // namespace bremtok::gui
