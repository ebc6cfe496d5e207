// Opening files into Pendrake's loaded profiles: pattern files of every library format (several
// at once), one profile file, raw two-axis files, the checks and registration every opener
// shares, and the recent-files list with its file pendrake.mlf.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

inline constexpr int Data_Formats = 14;
// The format names the pattern reader takes, by Data_Format_Index (1 to 14).
inline constexpr std::array<std::string_view, Data_Formats> Data_Format_Names = {
    "FreeFormat", "R7M",     "NLS",     "H97",   "W4K",         "W4KPRE",       "DMC",
    "SOCABIM",    "XYSIGMA", "GSAS",    "GSASTOF", "PANALYTICAL", "TIMEVARIABLE", "ISIS"};

struct Opener_Flags {
    int Data_Format_Index = 0;      // the format of the last data or buffer opening (0: none yet)
    bool Uniform_Profiles = false;  // the loaded profiles came from one opening of several files
};
Opener_Flags& Openers();

// Data_Format_Index for an extension (".XY", any case), 0 when dialog 104 must choose.
int Format_For_Extension(std::string_view extension);
// Dialog 104 preset with the last format; false when cancelled, else index is the choice.
bool Choose_Data_Format(int& index);

// Profile nperfiles, just read, checked and fitted into the present x-space; prefix opens the
// npts message. False (the slot given back, the reason shown) when it is refused.
bool Register_Profile(std::string_view name, std::string_view prefix, std::string_view file_name,
                      std::string_view directory, std::string_view kind, std::string_view format_name);

// Names chosen together in the order a selector lists them: by name, a run of digits by its
// value (run2 before run10), so that a series loads in its own order whatever order the
// selector answered in.
void Sort_By_File_Name(std::vector<std::string>& names);

// Command 40014 (a blank name: the multi-file selector), the command line and the recent files.
// format_given: the index of Data_Format_Names the files are in (from 1), which then is not asked.
void Open_Data_Files(std::string_view names, std::optional<int> format_given = std::nullopt);
// The index of a format's name (case ignored) in Data_Format_Names, from 1; 0 for none.
int Data_Format_Named(std::string_view name);
// Command 40016 after its selector, the command line and the recent files.
void Open_Prf_File(std::string_view name);
// Command 40157 after its selector.
void Open_Raw_Data_File(std::string_view name);

void Add_Recent_File(std::string_view name);
void Read_Recent_Files();
void Write_Recent_Files();

}  // namespace bremtok::pendrake
