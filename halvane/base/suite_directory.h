// The suite directory: where every program finds the suite's data (data.sfc, the magnetic
// space-group database Docs/magnetic_data.txt, an optional bremtok.dim).
#pragma once

#include <string>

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

}  // namespace halvane::suite
