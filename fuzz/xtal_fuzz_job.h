// Fuzz helper of the reflection and integrated-intensity readers: one job of a cubic phase in
// one pattern with small reflection arrays, its reading state cleared for every input.
#pragma once

#include "halvane/base/units.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "refinement/engine/control_file/job_reset.h"
#include "refinement/engine/job/job_arrays.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok_fuzz {

// The lambda behind the static reference runs on the first call only, so the arrays, space group
// and cell are set up once and every caller shares the same job. The assignments after it run on
// each call and put back the error pair, reflection counts and pattern limits that an earlier
// input may have changed.
inline bremtok::engine::Job_Model& Xtal_Job()
{
    using namespace bremtok::engine;
    namespace io = halvane::io;
    static Job_Model& m = []() -> Job_Model& {
        Job_Model& j = New_Job_Model();
        // Allocate_Job_Arrays takes no arguments, so the limits have to stand in the job before it
        // is called.
        j.Dimensions.MaxPOINT = 80;
        j.Dimensions.MaxREFLX = 64;
        j.Dimensions.MaxPARAM = 4;
        j.Dimensions.MaxOVERL = 4;
        j.Flags.N_Patterns = 1;
        Allocate_Job_Arrays();
        const io::Open_Options sink{io::Open_Status::Old, io::Open_Action::Write};
        (void)io::Open_Unit(7, "/dev/null", sink);
        (void)io::Open_Unit(34, "/dev/null", sink);
        Init_Job();
        j.Flags.Message_Unit = 34;
        j.Flags.Nph = 1;
        halvane::symmetry::Set_SpaceGroup("F m -3 m", j.Phases.Spg(1));
        halvane::cells::Set_Crystal_Cell({5, 5, 5}, {90, 90, 90}, j.Phases.Phase_Cell(1));
        // The cell given to Set_Crystal_Cell is repeated here for the pattern, and the volume
        // below is 5 x 5 x 5 = 125. A change to one of the three needs the other two changed with
        // it.
        for (int i = 1; i <= 3; ++i) j.Phase_Params.Cell_Pattern(i, 1, 1) = 5.0f;
        for (int i = 4; i <= 6; ++i) j.Phase_Params.Cell_Pattern(i, 1, 1) = 90.0f;
        j.Phases.Cell_Volume(1, 1) = 125.0f;
        j.Phases.Contributes(1, 1) = 1;
        j.Phases.Kvec(1, 1, 1) = 0.5f;
        j.Patterns.Lambda1(1) = 1.54f;
        j.Patterns.Lambda2(1) = 1.544f;
        j.Patterns.Dtt1_Total(1) = 5000.0f;
        j.Phase_Params.Phase_Par(1, 5, 1) = 0.01f;
        j.Phase_Params.Phase_Par(1, 14, 1) = 0.5f;
        return j;
    }();
    io::Close_Unit(15);
    m.Error.Error_Flag = false;
    m.Error.Error_Text = "";
    m.Reflections.Nref_Phase(1, 1) = 0;
    m.Reflections.Nref_Xtal(1, 1) = 0;
    m.Patterns.Thmin(1) = 5.0f;
    m.Patterns.Thmax(1) = 120.0f;
    m.Patterns.Step(1) = 0.05f;
    m.Patterns.Wdt(1) = 4.0f;
    m.Patterns.TwoTheta_Bank(1) = 90.0f;
    return m;
}

}  // namespace bremtok_fuzz
