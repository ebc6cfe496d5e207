// Step 6 of a run: the body of the listing, a fixed sequence of headed sections.
#pragma once

#include <optional>
#include <string>

#include "fourier/console/fourier_job.h"

namespace bremtok::fourier {

// The title as headings show it: at most 72 characters, a longer one cut and ended by "...".
std::string Make_Short_Title(const std::string& title);

// Sets Short_Title and writes the body; on the console when no unit is given.
void Write_Listing(Fourier_Job& job, std::optional<int> unit = std::nullopt);

}  // namespace bremtok::fourier
