// Sum, average (40100, 40123) and difference (40101) of loaded profiles of the same abscissae,
// each into a new profile appended to the store, with the variances propagated.
#pragma once

#include <string>

namespace bremtok::pendrake {

// average 0 the sum, any other value the average of the rows chosen in dialog 141. On success
// failed is false and message untouched; "Cancelled" or the error otherwise.
void Sum_Average_Profiles(int average, bool& failed, std::string& message);
// Profile A minus profile B as chosen in dialog 139.
void Difference_Profiles(bool& failed, std::string& message);

// Each command in two halves, so that a user's steps can come between: the dialog loaded,
// filled and (141) shown; then served and the profile made.
void Open_Sum_Dialog(int average);
void Serve_Sum_Dialog(int average, bool& failed, std::string& message);
void Open_Difference_Dialog();
void Serve_Difference_Dialog(bool& failed, std::string& message);

}  // namespace bremtok::pendrake
