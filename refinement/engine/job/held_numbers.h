// Numbers of the job's text inputs that the program cannot hold: not finite, past the single
// precision, past the 32-bit integers, or past 2^31 for a real (codes and flags written as
// reals are taken as integers, and no quantity of an input comes near it).
#pragma once

#include <string>
#include <string_view>

namespace bremtok::engine {

// Why the number written (blanks around it ignored) cannot be held as an integer or a real, or
// an empty text when it can.
std::string Unheld_Number(std::string_view written, bool integer);

// The words of a line (blanks, tabs and commas separate them; a "!" or "#" ends them) as they
// read: how many, how many are numbers, and whether the first is one. A line of numbers but one
// is a line of values with one damaged, not a remark.
struct Line_Words {
    int words = 0, numbers = 0;
    bool first_is_number = false;
};
Line_Words Read_Line_Words(std::string_view line);

// The same for a real already read (its text is gone or was cut by a fixed-column format).
std::string Unheld_Real(double value);

}  // namespace bremtok::engine
