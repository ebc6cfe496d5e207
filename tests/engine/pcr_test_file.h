// Test helper for the control-file readers: a fresh job model, a control-file text on unit 1
// in the test's own working directory, and the line number of a text's line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/findfmt.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

// A fresh model whose control-file code and pattern-1 data file are "job" (no prompt), and
// unit 1 open on text, with the line counter at 0.
inline bremtok::engine::Job_Model& Open_Pcr(const std::string& text, const std::string& name = "job.pcr")
{
    namespace io = halvane::io;
    Write_File(name, text);
    io::Close_Unit(bremtok::engine::Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(bremtok::engine::Pcr_Unit, name, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    bremtok::engine::Job_Model& m = bremtok::engine::New_Job_Model();
    m.Patterns.Data_File_Name(0) = "job";
    m.Patterns.Data_File_Name(1) = "job";
    halvane::strings::Reset_FindFMT(0);
    return m;
}

// 1-based number of the first line of text that holds needle (0 when none).
inline int Line_Of(std::string_view text, std::string_view needle)
{
    int line = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string_view l = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (l.find(needle) != std::string_view::npos) return line;
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++line;
    }
    return 0;
}

// The error lines of the job, trimmed, one per element.
inline std::vector<std::string> Error_Lines()
{
    const bremtok::engine::Job_Error& e = bremtok::engine::Job().Error;
    std::vector<std::string> v;
    for (int k = 1; k <= e.N_Error_Lines; ++k) v.emplace_back(e.Error_Lines(k).trimmed());
    return v;
}

// The next raw line of unit 1 without its leading and trailing blanks (what the next reader gets).
inline std::string Next_Line()
{
    std::string line;
    if (!bremtok::engine::Read_Pcr_Raw_Line(line, false)) return "<end of file>";
    return std::string(halvane::text::Trimmed(halvane::text::Adjust_Left(line)));
}

}  // namespace bremtok_test
