// The one way the program opens an output file: replaced whole, written beside the target and
// renamed over it at close, with the program's message when it cannot be opened.
#pragma once

#include <string>

#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace bremtok::layerfit {

inline bool Open_Output(int unit, const std::string& name)
{
    if (halvane::io::Open_Whole_File(unit, name) == 0) return true;
    halvane::io::Write_Record(halvane::io::Console_Out, " => ERROR: " + halvane::io::Cannot_Open_Message(name));
    return false;
}

}  // namespace bremtok::layerfit
