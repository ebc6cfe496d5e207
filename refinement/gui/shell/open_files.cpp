// The window program's Open_Files: the engine's table, with rows of its own for the control
// file (the code "starting" creates it), the listings (a failure is reported, not a stop) and
// the reflection input (its own order of names and message).
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace {

using namespace open_table;

constexpr Try Refined_Control[] = {{"{C}.new", Mode::Old_Unless_Starting}};
constexpr Try Control[] = {{"{C}.pcr", Mode::Old_Unless_Starting}};
constexpr Try Reflections_In[] = {
    {"{D}{E}", Mode::Old_Readwrite, When::Int_Pattern},
    {"{C}{P}{S}.hkl", Mode::Old_Readwrite, When::Not_Int_Pattern},
    {"{D}{S}.int", Mode::Old_Readwrite, When::Always, {}, true},
    {"hkl{P}{S}.hkl", Mode::Old_Readwrite, When::Always, {}, true},
    {"{C}{S}.int", Mode::Old_Readwrite, When::Always, {}, true},
};

constexpr Option Own_Rows[] = {
    {-1, 1, Refined_Control},
    {1, 1, Control},
    {2, 7, Listing},
    {2, 8, Summary},
    {6, 15, Reflections_In, Failure::Own_Text,
     " => Error opening a (hkl)-file: {C}.hkl,hkl{P}{S}.hkl,{D}{S}.int Unit:15"},
};

// Once on, the multi-pattern naming stays on for every later job of the run, a fresh job
// model included.
bool naming_on = false;

}  // namespace

void Open_Files(Integer nopf, Integer p, Integer n)
{
    if (nopf == 1000) naming_on = true;
    if (naming_on) Job().Flags.Pattern_Suffix_On = true;
    if (nopf == 1000) return;
    Set_Pattern_Suffix(p);
    if (!Open_Table_Rows(nopf, p, n, Own_Rows)) Set_Illegal_Option(nopf);
}

}  // namespace bremtok::engine
