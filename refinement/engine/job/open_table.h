// The rows of the option table of the job's files, for a build whose own rows replace some of
// the engine's (Open_Table_Rows with own rows).
#pragma once

#include <span>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine::open_table {

// How a file is opened.
enum class Mode {
    Old_Readwrite,
    Old_Unless_Starting,  // readwrite; created or replaced when the code is "starting"
    Old_Read,
    Old_Read_Rewind,
    Replace_Write,
    Replace_Write_Atomic,  // written beside the file, renamed over it when the unit is closed
    Replace_Write_Listing,  // the same, kept also when the run stops in error (io::Whole_Kind::Listing)
    Replace_Write_Users,    // the same, synced to the disk: it replaces a user's input (Users_File)
    Replace_Readwrite,
    Unknown_Readwrite,
    Append_Or_Create,   // existing: old, appended to; else replaced; write
    Old_Read_If_Exists  // tried only when the file exists
};

// When a try of the table applies.
enum class When {
    Always,
    Ext_Given,          // Data_File_Ext(p) not blank
    Ext_Blank,
    Int_Pattern,        // Int(p)
    Not_Int_Pattern,
    Hkl_Fallback_Off,
    Hkl_Fallback_On,
    Plain_Selector,     // n >= 0, or n = -1
    Phase_Selector,     // n < -1: the phase |n| goes into the name
    Pattern_Zero,
    Pattern_Not_Zero,
    Pattern_Below_2,
    Pattern_From_2
};

// One name to try. Names and error texts are templates: {C} the code, {D} and {E} the data file
// of pattern p and its extension, {S} the pattern suffix, {P} the phase number n, {Q} the phase
// number |n|, {I} the resolution file of pattern p, {N} the pattern number p; all without
// trailing blanks.
struct Try {
    std::string_view name;
    Mode mode;
    When when = When::Always;
    std::string_view data_ext = {};  // Data_File_Ext(p) takes it before the try
    bool hkl_fallback = false;       // Hkl_Fallback is set before the try
};

// Failure after the last try: the generic text of Set_Open_Error, a text of the option's own,
// a file the run needs (the option's text says what it is: " => <text> does not exist: <first
// name> (nor <the other names>)", or " => <text> cannot be read: <the system's reason>" for the
// first of its names that exists), or a stop (the listing has no error branch).
enum class Failure { Generic, Own_Text, Needed, Stop };

struct Option {
    Integer nopf;
    Integer unit;
    std::span<const Try> tries;
    Failure failure = Failure::Generic;
    std::string_view error_text = {};
    // The failure's text is followed by the system's reason (and by the first name tried when
    // the text names none), for the files a user names: " (nacl.dat: No such file or directory)".
    bool with_reason = false;
};

// The names of the listing and the summary, the same in every build's rows. The listing is
// written as it goes (a failed write says where it was cut); the summary, small, is committed
// whole, so that a failed run leaves the last good one.
inline constexpr Try Listing[] = {{"{C}.out", Mode::Replace_Write}};
inline constexpr Try Summary[] = {{"{C}.sum", Mode::Replace_Write_Listing}};

}  // namespace bremtok::engine::open_table
