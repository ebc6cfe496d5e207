// Pendrake's efficiency files and the two commands that change loaded profiles in place: the
// efficiency correction (40163) and the multiply/shift grid (40162) with its accumulated shifts
// and factors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plotter/core/profiles.h"

namespace bremtok::pendrake {

// The file this program writes, in the working directory.
inline constexpr std::string_view Efficiency_Output = "pendrake-2006.eff";

// One line of an efficiency file: the point (or profile) number, an x offset and an efficiency.
struct Efficiency_Entry {
    int index = 0;
    float dx = 0.0f;
    float e = 1.0f;
};

// Offsets and efficiencies of points 1..nmax (dx 0 and e 1 where no line names the point) from
// a file of free-format "index, dx, e" entries in any order, one a line: at most nmax entries;
// an index outside 1..nmax is ignored; an e below 0.0001 becomes 1. False when the file cannot
// be read or an entry is damaged or short of a value (the curves then as at start), why (when
// given) the refusal naming the file, the line and the word; warning: a whole last line without
// its line end.
bool Read_Efficiency_File(std::string_view file_name, int nmax, std::vector<float>& dx, std::vector<float>& e,
                          std::string* why = nullptr, std::string* warning = nullptr);

// The entries as lines of an integer of 5 columns and two reals of 14 with 5 decimals, written
// whole; false when the file could not be written (an old one then stays).
bool Write_Efficiency_File(std::string_view file_name, const std::vector<Efficiency_Entry>& entries);

// The totals of the multiply/shift grid by position in the store, kept for the whole run.
struct Multiply_Totals {
    std::vector<float> Shift_Total = std::vector<float>(Max_Profiles, 0.0f);
    std::vector<float> Mult_Total = std::vector<float>(Max_Profiles, 1.0f);
};
Multiply_Totals& Totals();

// Command 40163: the file chosen in the selector divides each point's Y by e and its Variance by
// e^2 and shifts its X by dx, on every loaded profile but PRF and MONO ones (each skipped with
// its box); the limits follow. Cancelling the selector changes nothing and leaves failed as it was.
void Apply_Efficiency_Correction(bool& failed, std::string& message);

// Command 40162 in two halves, so that a user's steps can come between: dialog 159 loaded,
// filled and shown; then served until "Close" ("Cancelled") or an "Apply" with no row selected
// (its error), failed true either way.
void Open_Multiply_Shift_Dialog();
void Serve_Multiply_Shift_Dialog(bool& failed, std::string& message);
void Multiply_Shift_Profiles(bool& failed, std::string& message);

}  // namespace bremtok::pendrake
