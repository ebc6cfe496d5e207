// Test helper: Phasemill run as a process in a work directory, its control file read back by the
// engine's reader, and the real structure files of tests/structure/fixtures copied in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_test {

// Rutile as a short CIF: cell, symbol and the two sites with occupancy and U.
inline const std::string Rutile_Cif = "data_rutile\n_cell_length_a 4.5937\n_cell_length_b 4.5937\n_cell_length_c 2.9587\n"
                               "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                               "_symmetry_space_group_name_H-M 'P 42/m n m'\nloop_\n_atom_site_label\n"
                               "_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
                               "_atom_site_occupancy\n_atom_site_U_iso_or_equiv\n"
                               "Ti1 Ti 0 0 0 1 0.006\nO1 O 0.30479 0.30479 0 1 0.006\n";

inline std::string Structure_Fixture(const std::string& name)
{
    return Read_File(std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/" + name);
}

// Copies of the named structure fixtures into the current directory.
inline void Copy_Structures(const std::vector<std::string>& names)
{
    for (const std::string& n : names) Write_File(n, Structure_Fixture(n));
}

// Phasemill in the current directory with the given arguments; end of input answers a prompt.
inline Process_Result Run_Phasemill(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{BREMTOK_PHASEMILL};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run_Process(argv, {std::filesystem::current_path().string(), "", {}});
}

// The control file read as the job driver reads it; the reader's error code must be 0.
inline bremtok::engine::Job_Model& Read_Back(const std::string& code)
{
    namespace io = halvane::io;
    namespace eng = bremtok::engine;
    io::Close_Unit(eng::Pcr_Unit);
    EXPECT_EQ(io::Open_Unit(eng::Pcr_Unit, code + ".pcr", {io::Open_Status::Old, io::Open_Action::Read}), 0);
    eng::Job_Model& m = eng::New_Job_Model();
    m.Patterns.Data_File_Name(0) = code;
    m.Patterns.Data_File_Name(1) = code;
    {
        Console_Capture console;
        Unit_Capture out(7), sum(8);
        eng::Read_Control_File();
        EXPECT_EQ(m.Error.Read_Error_Code, 0) << console.text() << m.Error.Error_Lines(1).str();
    }
    io::Close_Unit(eng::Pcr_Unit);
    return m;
}

}  // namespace bremtok_test
