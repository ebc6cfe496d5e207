// The window program's Open_Files: the engine's table, with rows of its own for the control
// file (the code "starting" creates it) and the listings (a failure is reported, not a stop).
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace {

using namespace open_table;

// A read-only control file is read, as brk2k reads it; only a rewrite needs more.
constexpr Try Refined_Control[] = {{"{C}.new", Mode::Old_Unless_Starting}, {"{C}.new", Mode::Old_Read}};
constexpr Try Control[] = {{"{C}.pcr", Mode::Old_Unless_Starting}, {"{C}.pcr", Mode::Old_Read}};

constexpr Option Own_Rows[] = {
    {-1, 1, Refined_Control, Failure::Generic, {}, true},
    {1, 1, Control, Failure::Generic, {}, true},
    // A folder the listings cannot be made in: the system's reason with the name.
    {2, 7, Listing, Failure::Generic, {}, true},
    {2, 8, Summary, Failure::Generic, {}, true},
};

}  // namespace

void Open_Files(Integer nopf, Integer p, Integer n)
{
    // The multi-pattern naming is the job's: the job reset turns it off again.
    if (nopf == 1000) {
        Job().Flags.Pattern_Suffix_On = true;
        return;
    }
    Set_Pattern_Suffix(p);
    if (!Open_Table_Rows(nopf, p, n, Own_Rows)) Set_Illegal_Option(nopf);
}

}  // namespace bremtok::engine
