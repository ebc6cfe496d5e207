// Test helper: a fresh job sized for the data readers, the listing on a file, and stops caught.
#pragma once

#include <functional>
#include <string>

#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "refinement/engine/job_arrays.h"
#include "refinement/engine/job_model.h"
#include "refinement/engine/job_reset.h"

namespace bremtok_test {

// Closes the units the readers use, so that every case starts with none of them open.
inline void Close_Reader_Units()
{
    for (int u : {2, 4, 7, 8, 12, 13, 99}) halvane::io::Close_Unit(u);
}

// A new job model with patterns patterns of max_point rows, reset as a job starts, with the
// listing (unit 7) and the summary (unit 8) on listing.out and summary.out of the current directory.
inline bremtok::engine::Job_Model& Pattern_Job(int patterns, int max_point = 8000)
{
    using namespace bremtok::engine;
    Close_Reader_Units();
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = max_point;
    m.Dimensions.MaxREFLX = 10;
    m.Dimensions.MaxPARAM = 10;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = patterns;
    Allocate_Job_Arrays();
    Init_Job();
    namespace io = halvane::io;
    io::Open_Unit(7, "listing.out", {io::Open_Status::Replace, io::Open_Action::Write});
    io::Open_Unit(8, "summary.out", {io::Open_Status::Replace, io::Open_Action::Write});
    return m;
}

// The listing written so far (the listing is closed).
inline std::string Listing_Text()
{
    halvane::io::Close_Unit(7);
    return Read_File("listing.out");
}

// Runs body; true when it stopped the run with a failure status.
inline bool Stops(const std::function<void()>& body)
{
    try {
        body();
    } catch (const halvane::program::Program_Stop& stop) {
        return stop.status != 0;
    }
    return false;
}

}  // namespace bremtok_test
