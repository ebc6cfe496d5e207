// The dynamic job arrays: allocation in their fixed order and extents, release, the memory count.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Allocates the 54 job arrays of Job() from its dimensions and N_Patterns (WGHT with its
// default elements, the others value-initialised), adding each array's bytes to
// Allocated_Memory. A failure (still allocated, a size that cannot be represented, no memory)
// ends the program through Allocation_Error_Stop.
void Allocate_Job_Arrays();

// Re-creates Y as MaxPOINT x 2 for a simulated-annealing job ("Y_SimAnneal" when it fails).
void Allocate_SimAnneal_Arrays();

// Releases every allocated job array (WGHT last), taking its bytes off Allocated_Memory.
void Deallocate_Job_Arrays();

// " => Error allocating " and the name, the memory line and the stop line, then the release of
// every job array and a stop with a non-zero status.
[[noreturn]] void Allocation_Error_Stop(std::string_view name, std::int64_t memory);

// An array is refused when its element count does not fit a signed 32-bit integer.
inline constexpr std::int64_t Max_Array_Elements = 2147483647;

// Name, extents and bytes of each job array in allocation order, for listings and tests.
struct Job_Array_Info {
    std::string_view name;
    bool allocated;
    std::vector<Bounds> extents;
    std::int64_t bytes;
};
std::vector<Job_Array_Info> Job_Array_Table();

}  // namespace bremtok::engine
