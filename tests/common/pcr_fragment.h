// Test helper: a control-file fragment written to the test directory and opened on unit 1, with a
// fresh job model of one constant-wavelength pattern in the single-pattern layout.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "halvane/base/findfmt.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "common/capture.h"

namespace bremtok_test {

// The fragment's first line is line 1 of the reading errors. The file is named after the running
// test too, since the tests of one program run as parallel processes.
inline void Open_Pcr_Fragment(const std::string& name, const std::string& fragment)
{
    namespace io = halvane::io;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = test ? std::string(test->test_suite_name()) + "." + test->name() + "." : "";
    for (char& c : prefix)
        if (c == '/') c = '_';
    const std::string path = Temp_Dir() + "/" + prefix + name;
    std::ofstream(path) << fragment;
    io::Close_Unit(bremtok::engine::Pcr_Unit);
    ASSERT_EQ(io::Open_Unit(bremtok::engine::Pcr_Unit, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    bremtok::engine::Job_Model& job = bremtok::engine::New_Job_Model();
    halvane::strings::Reset_FindFMT(0);
    job.Flags.Single_Pattern_Layout = true;
    job.Flags.N_Patterns = 1;
    job.Flags.Nph = 1;
    job.Patterns.Job(1) = 0;
    job.Patterns.Npr(1) = 7;
}

// The job's reading error lines, trimmed, one per element; the fragment's file is "<file>" in
// them (its folder is the test run's).
inline std::vector<std::string> Error_Lines()
{
    const bremtok::engine::Job_Error& e = bremtok::engine::Job().Error;
    const std::string file = halvane::io::Unit_File_Name(bremtok::engine::Pcr_Unit);
    std::vector<std::string> lines;
    for (int k = 1; k <= e.N_Error_Lines; ++k) {
        std::string l(e.Error_Lines(k).trimmed());
        if (!file.empty())
            for (std::size_t at = l.find(file); at != std::string::npos; at = l.find(file, at)) l.replace(at, file.size(), "<file>");
        lines.push_back(l);
    }
    return lines;
}

}  // namespace bremtok_test
