// The table of every point of a pattern (x, observed, calculated, variance) in the listing, four points to a line in pages of 60 lines.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Pattern n's points on the listing (unit 7): full pages of 240 points under a page-eject
// header, then the rest on a last page; each of the four column groups runs down its page.
// Reads the job model only.
void List_Profile_Points(Integer n);

}  // namespace bremtok::engine
