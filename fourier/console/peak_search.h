// Step 5 of a run: the highest peaks of the map, each with the occupancy factor of its site,
// written to the peak file; and the peaks merged with the model as one atom list.
#pragma once

#include <optional>

#include "fourier/console/fourier_job.h"

namespace bremtok::fourier {

void Search_Peaks_And_Write(Fourier_Job& job);

// The count line, a blank, the column header, a blank and one line per found peak; on the
// console when no unit is given. Returns the first failed write's status, else 0.
int Write_Peak_List(const Fourier_Job& job, std::optional<int> unit = std::nullopt);

// The model's atoms and the found peaks as one list (occupancy factor as Occ).
void Peaks_As_Atoms(const Fourier_Job& job, atoms::Atom_List_Type& result);

}  // namespace bremtok::fourier
