// Test helper for the set-up: a small hand-made job with its arrays, and the listing, summary
// and console of the run captured in memory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok_test {

// A job of `patterns` X-ray powder patterns (Job 0, Cu, 2theta 10 to 100 by 0.05) and `phases`
// crystal phases (Jbt 0, no atoms) contributing to every pattern, profile 5, nothing refined.
inline bremtok::engine::Job_Model& Setup_Job(int patterns = 1, int phases = 1)
{
    using namespace bremtok::engine;
    Deallocate_Job_Arrays();
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = 2000;
    m.Dimensions.MaxREFLX = 200;
    m.Dimensions.MaxPARAM = 40;
    m.Flags.N_Patterns = patterns;
    Allocate_Job_Arrays();
    Init_Job();
    Job_Flags& f = m.Flags;
    f.Title = "A hand-made job";
    f.Nph = phases;
    f.NCY = 5;
    f.Eps = 0.1f;
    f.R_at = f.R_an = f.R_pr = f.R_gl = 1.0f;
    f.Pcr = 0;
    Pattern_Setup& ps = m.Patterns;
    ps.Data_File_Name(0) = "job";
    for (int p = 1; p <= patterns; ++p) {
        f.Pattern_Flag(p) = 1;
        f.W_PAT(p) = 1.0f / static_cast<float>(patterns);
        ps.Data_File_Name(p) = "job" + std::to_string(p);
        ps.Job(p) = 0;
        ps.Npr(p) = 5;
        ps.Bkg_Sign(p) = 1;
        ps.Ins(p) = 10;
        ps.Ioc(p) = 0;
        ps.Prf(p) = 0;
        ps.Iabscor(p) = 2;
        ps.Wdt(p) = 8.0f;
        ps.Lambda1(p) = 1.5406f;
        ps.Lambda2(p) = 1.5444f;
        ps.Thmin(p) = 10.0f;
        ps.Step(p) = 0.05f;
        ps.Thmax(p) = 100.0f;
        ps.Bkpos(p) = 40.0f;
        for (int ph = 1; ph <= phases; ++ph) {
            m.Phases.Contributes(ph, p) = 1;
            m.Phases.Npr(ph, p) = 5;
            m.Phases.Jtyp(ph, p) = 0;
        }
    }
    for (int ph = 1; ph <= phases; ++ph) m.Phases.Jbt(ph) = 0;
    return m;
}

// The listing, the summary and the console while the object lives.
struct Run_Capture {
    Unit_Capture listing{bremtok::engine::Listing_Unit};
    Unit_Capture summary{bremtok::engine::Summary_Unit};
    Unit_Capture console{halvane::io::Console_Out};
};

inline std::vector<std::string> Split_Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

inline std::string Join_Lines(const std::vector<std::string>& lines)
{
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

// The error lines of the job, trimmed.
inline std::vector<std::string> Setup_Error_Lines()
{
    const bremtok::engine::Job_Error& e = bremtok::engine::Job().Error;
    std::vector<std::string> v;
    for (int k = 1; k <= e.N_Error_Lines; ++k) v.emplace_back(e.Error_Lines(k).trimmed());
    return v;
}

}  // namespace bremtok_test
