// Normix's merging: the symmetry of the job, one pass over the sorted observations forming the
// groups of equivalents (absences to the .rej file), their averages and the agreement factors.
#pragma once

#include <string>

#include "tools/normix/normix_job.h"

namespace bremtok::normix {

// Lists the transformation, builds the space group (asking for it in the dialogue), lists the
// cell and the twin law, asks the Friedel question, builds the group of k. A symbol the builder
// refuses, a twin space group it refuses or a type-3 law without a cell give false with the
// message.
bool Set_Job_Symmetry(Normix_Job& job, std::string& message);

// The pass of merging: the groups of equivalents with their averages into job.groups (absences
// left out), the statistics into job.stats.
void Group_Observations(Normix_Job& job);

// The detailed treatment of the groups formed on job.out, the absences on job.rej.
void Write_Merge_Listing(const Normix_Job& job);

// Both, in this order.
void Merge_Observations(Normix_Job& job);

}  // namespace bremtok::normix
