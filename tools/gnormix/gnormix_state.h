// gnormix's program state beside the .red record: the platform tag and separator, the current
// code, file and directory, the suite directory, and whether the last run of Normix failed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace bremtok::gnormix {

// As long as a file name: a code is the name of the .red file without its extension, never cut.
inline constexpr std::size_t Code_Length = 256;
inline constexpr std::size_t Work_Directory_Length = 512;
inline constexpr std::size_t Suite_Directory_Length = 150;

struct Gnormix_State {
    std::string OS_Tag = "UNIX";
    char Path_Separator = '/';
    std::string Code;
    std::string Red_File_Name;
    std::string Work_Directory;
    std::string Suite_Directory;
    // An output code that was the job's own code follows the job to a new name; one of its own
    // (OUTFIL rutile_merged in rutile.red) stays as the file says.
    bool Output_Follows_Code = true;
    // Set when Normix stopped in error: its earlier result files are not this run's.
    bool Run_Failed = false;
    // The text window of the views while it is open, else 0.
    int View_Window = 0;
    // The dialog's contents when the data were last shown fresh or saved: any other contents are
    // edits that New, Open, Exit and the close box ask about.
    std::string Unedited_Contents;
};

Gnormix_State& State();

// The part of a name before its first "." (all of it without one), cut to the code's length.
std::string Code_Of(std::string_view file_name);

}  // namespace bremtok::gnormix

namespace bremtok::gnormix {

// The menu and tool-bar states of Save, Print and Run: all three, or Save and Run (an edit).
void Set_Save_Print_Run(bool enabled);
void Enable_Save_Run();

}  // namespace bremtok::gnormix
