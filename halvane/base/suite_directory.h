// The suite directory: where every program finds the suite's data (data.sfc, the magnetic
// space-group database Docs/magnetic_data.txt, an optional bremtok.dim), and the folders of the
// suite's documents (README.md, docs/, examples/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace halvane::suite {

// The build tree, laid out as a suite directory and compiled in, so that programs and tests run
// in place find their data; blank means none.
extern std::string Build_Suite_Directory;

// <exe dir>/../share/bremtok of the running program (its executable through /proc/self/exe),
// where `cmake --install` puts the data beside bin/; empty when that is no existing directory.
std::string Installed_Suite_Directory();

// The value of BREMTOK without trailing blanks when it is not blank, else the installed
// directory, else Build_Suite_Directory; empty when none is known.
std::string Suite_Directory();

// Where a program of the suite starts another, in this order: the folder BREMTOK names (a suite
// laid out in one folder), the folder of the running program's own executable (build/bin of a
// build, bin/ of an install), then each folder of PATH. Repeats and blanks are left out.
std::vector<std::string> Program_Folders();

// The executable file_name in the first of the Program_Folders that holds it; empty when none does.
std::string Find_Program(std::string_view file_name);

// The folders Find_Program searches, for a message: "beside this program (/x/bin) or on PATH
// (/usr/bin:/bin)", with "in BREMTOK's folder (...), " before them when it is set.
std::string Program_Folders_Text();

// The source tree, compiled in, which holds the documents as the install does; blank means none.
extern std::string Build_Documents_Directory;

// Where the suite's documents are looked for, in this order: <exe dir>/../share/doc/bremtok of
// the running program (where `cmake --install` puts README.md, docs/ and examples/; named even
// when it does not exist, for a message), then Build_Documents_Directory when it is not blank.
std::vector<std::string> Documents_Folders();

// The first of the Documents_Folders that exists; empty when none does.
std::string Documents_Directory();

// The document (a path under the documents' folder, "docs/control-file.md") in the first of the
// Documents_Folders that holds it as a file; empty when none does.
std::string Find_Document(std::string_view page);

// The Documents_Folders for a message: "/x/share/doc/bremtok or /src/bremtok".
std::string Documents_Folders_Text();

}  // namespace halvane::suite
