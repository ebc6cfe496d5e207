// The one way the program opens an output file: replaced whole, written beside the target and
// renamed over it at close, with the program's message when it cannot be opened.
#pragma once

#include <string>

#include "halvane/base/units.h"

namespace bremtok::layerfit {

inline bool Open_Output(int unit, const std::string& name)
{
    halvane::io::Open_Options o;
    o.status = halvane::io::Open_Status::Replace;
    o.action = halvane::io::Open_Action::Write;
    o.atomic_replace = true;
    if (halvane::io::Open_Unit(unit, name, o) == 0) return true;
    halvane::io::Write_Record(halvane::io::Console_Out, " => ERROR: cannot open the file " + name);
    return false;
}

}  // namespace bremtok::layerfit
