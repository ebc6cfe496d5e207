// Test helper: an integrated-intensity job (its control file and data file written in the
// current directory) read and set up as the job driver does; the shared thpp single-crystal job
// with the first observations of its data.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/setup/setup_run.h"

namespace bremtok_test {

// Job `code` from its control file and the data file code1.int.
inline bremtok::engine::Job_Model& Integrated_Job(const std::string& code, const std::string& pcr,
                                                  const std::string& data)
{
    namespace io = halvane::io;
    namespace eng = bremtok::engine;
    Write_File(code + ".pcr", pcr);
    Write_File(code + "1.int", data);
    io::Close_Unit(eng::Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(eng::Pcr_Unit, code + ".pcr", {io::Open_Status::Old, io::Open_Action::Read}), 0);
    eng::Job_Model& m = eng::New_Job_Model();
    m.Patterns.Data_File_Name(0) = code;
    m.Patterns.Data_File_Name(1) = code;
    {
        Console_Capture console;
        Unit_Capture out(7), sum(8);
        eng::Read_Control_File();
        EXPECT_EQ(m.Error.Read_Error_Code, 0) << console.text();
        eng::Setup_Run();
    }
    io::Close_Unit(eng::Pcr_Unit);
    return m;
}

inline bremtok::engine::Job_Model& Thpp_Integrated_Job(const std::string& pcr, int observations)
{
    const std::string data = Read_File(Fixture_Path("thpp.int"));
    std::size_t at = 0;
    for (int i = 0; i < 4 + observations; ++i) at = data.find('\n', at) + 1;
    return Integrated_Job("thpp", pcr, data.substr(0, at) + "   0   0   0    0.00    0.00   0\n");
}

}  // namespace bremtok_test
