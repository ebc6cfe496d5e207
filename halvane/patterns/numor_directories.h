// Directories of the numor module: the data tree, the temporary directory for expanded
// numors, one instrument's data and the instrument geometry files, each with its existence flag.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"

namespace halvane::patterns {

// Every directory text ends with Path_Separator when it is not blank.
inline text::Fixed_Text<512> Data_Tree_Dir;
inline bool Data_Tree_Dir_OK = false;
inline text::Fixed_Text<512> Temp_Dir;
inline bool Temp_Dir_OK = false;
inline text::Fixed_Text<512> Instrument_Dir;
inline bool Instrument_Dir_OK = false;
inline text::Fixed_Text<512> Geometry_Dir;
inline bool Geometry_Dir_OK = false;

// The site's network location of the data tree, used when NRFDATA is empty; none built in.
inline std::string Network_Data_Tree;

// The environment the directory routines read: a test can give its own. An empty function
// puts the process environment back.
using Environment_Function = std::function<std::optional<std::string>(std::string_view)>;
void Set_Numor_Environment(Environment_Function environment);
// The variable's value, blank when unset.
std::string Numor_Environment(std::string_view name);

// The directory text with Path_Separator appended when it is not blank and lacks one.
std::string With_Separator(std::string_view directory);

void Set_Data_Directory(std::string_view path);
void Set_Instrm_Directory(std::optional<std::string_view> working_dir, std::optional<std::string_view> instrument,
                          std::optional<int> year, std::optional<int> cycle);
void Set_Geometry_Directory(std::optional<std::string_view> path);
// Temp_Dir from TMPDIR, TEMP or TMP, else the system's temporary directory.
void Find_Temp_Directory();
// Data_Tree_Dir from NRFDATA, else Network_Data_Tree.
void Find_Data_Tree();
void Initialize_Data_Directory();

}  // namespace halvane::patterns
