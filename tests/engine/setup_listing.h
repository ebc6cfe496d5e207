// Test helper for the set-up's phase steps: a fresh job with its arrays, the listing (unit 7),
// summary (unit 8) and symmetry file (unit 3) on files of the working directory, their lines
// read back, and a phase built from a space-group symbol and a cell.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

inline void Open_Setup_Units()
{
    namespace io = halvane::io;
    for (int u : {3, 7, 8}) io::Close_Unit(u);
    EXPECT_EQ(io::Open_Unit(7, "listing.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_EQ(io::Open_Unit(8, "summary.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
    EXPECT_EQ(io::Open_Unit(3, "symmetry.out", {io::Open_Status::Replace, io::Open_Action::Write}), 0);
}

// A job of `patterns` patterns and `phases` phases after the job reset, its units open.
inline bremtok::engine::Job_Model& Setup_Job(int patterns, int phases, int max_reflections = 200, int max_point = 100)
{
    using namespace bremtok::engine;
    Job_Model& m = New_Job_Model();
    m.Dimensions.MaxPOINT = max_point;
    m.Dimensions.MaxREFLX = max_reflections;
    m.Dimensions.MaxPARAM = 50;
    m.Dimensions.MaxOVERL = 10;
    m.Flags.N_Patterns = patterns;
    Allocate_Job_Arrays();
    Init_Job();
    m.Flags.Nph = phases;
    Open_Setup_Units();
    return m;
}

inline std::vector<std::string> Split_Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The lines written to a unit so far; the unit is closed.
inline std::vector<std::string> Unit_Lines(int unit)
{
    halvane::io::Close_Unit(unit);
    return Split_Lines(Read_File(unit == 7 ? "listing.out" : unit == 8 ? "summary.out" : "symmetry.out"));
}

// The space group built from its symbol and the cell with its metric, as the reader leaves a phase.
inline void Set_Phase_Symmetry_And_Cell(int ph, const std::string& symbol, const std::array<float, 6>& cell)
{
    using namespace bremtok::engine;
    Job_Model& m = Job();
    halvane::symmetry::Set_SpaceGroup(symbol, m.Phases.Spg(ph));
    ASSERT_FALSE(halvane::symmetry::Symmetry_Error) << symbol;
    halvane::cells::Set_Crystal_Cell({cell[0], cell[1], cell[2]}, {cell[3], cell[4], cell[5]}, m.Phases.Phase_Cell(ph),
                                     "A");
    m.Phases.Cell_Built(ph) = true;
}

// A shipped example read as the job driver reads it (in its own directory), then the set-up's
// units opened in a working directory `dir` of the test.
inline bremtok::engine::Job_Model& Read_Example(const std::string& path, const std::string& dir)
{
    using namespace bremtok::engine;
    namespace io = halvane::io;
    static std::unique_ptr<Work_Dir> work;
    work.reset();
    const std::filesystem::path home = std::filesystem::current_path();
    const std::filesystem::path file = std::filesystem::path(BREMTOK_EXAMPLES) / path;
    std::filesystem::current_path(file.parent_path());
    io::Close_Unit(Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(Pcr_Unit, file.string(), {io::Open_Status::Old, io::Open_Action::Read}), 0);
    Job_Model& m = New_Job_Model();
    m.Patterns.Data_File_Name(0) = file.stem().string();
    m.Patterns.Data_File_Name(1) = file.stem().string();
    Read_Control_File();
    io::Close_Unit(Pcr_Unit);
    std::filesystem::current_path(home);
    EXPECT_EQ(m.Error.Read_Error_Code, 0) << (m.Error.N_Error_Lines ? m.Error.Error_Lines(1).str() : "");
    work = std::make_unique<Work_Dir>(dir);
    Open_Setup_Units();
    return m;
}

}  // namespace bremtok_test
