// The programs and documents the main window starts: suite programs, the indexing programs, the
// text editor, the browser and the documents. Every start is an argument vector through the kit's
// IOsCommand, never a shell: suite programs found by kit::Suite_Program, program fields split into
// words by their quotes, each file one argument. A blank program field, or one that does not
// start, opens its file with xdg-open; a start that still fails shows a box naming it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bremtok::pendrake {

// The argument vector of a program field (words by their quotes) or of a suite program (one
// element), followed by the files.
std::vector<std::string> Field_Argv(std::string_view field, const std::vector<std::string>& files = {});
std::vector<std::string> Suite_Argv(std::string_view command, const std::vector<std::string>& files = {});
// The console prefix's words before a vector, when the prefix is set.
std::vector<std::string> With_Prefix(std::vector<std::string> argv);

// Starts argv with the kit's flags; an empty vector, or a start that fails, falls back to
// xdg-open on the target when there is one; a start that still fails shows
// "Unable to start: " and the command.
void Start_Argv(const std::vector<std::string>& argv, int flags = 0, std::string_view target = {});

// The last control file up to its name's last point, and the suffix; blank unless it exists.
std::string Derived_Control_File(std::string_view suffix);

// The commands of the Ext. Applications and Help menus and their tool-bar twins, by command id:
// the starts without a file, on the last control file, after a file selector, the documents and
// web pages, the text editor.
void Start_Without_File(int command);
void Start_On_Control_File(int command);
void Run_After_Selector(int command);
void Open_Document(int command);
void Open_Web_Page(int command);
void Text_Editor_Command(int command);

// The offer after a peak list was written for an indexing program (the Save peaks commands of
// DICVOL06, ITO15, TREOR90 and Propfind): the question, and on its first button the run, waited
// for except Propfind's.
void Offer_Indexing_Run(int command, std::string_view written_file);
// The Save peaks commands: the peak list, then the offer.
void Save_Peaks_For_Program(int command);
// The refinement GUI on the file the sequential-refinement dialog gave, waited for.
void Start_Sequential_Refinement(std::string_view file);

// A child window of that title whose editor holds the file (none on a blank name), in a fixed
// font; its id, 0 when it could not open.
int Open_Text_Window(std::string_view title, int width, int height, std::string_view file, bool read_only);
// The editor child window ("Pendrake text editor") on a file, or empty on a blank name.
void Open_Editor_Window(std::string_view file);
int& Editor_Window();  // its id, 41 before the first opening, 0 once closed

}  // namespace bremtok::pendrake
