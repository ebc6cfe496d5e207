// Fuzz target: Normix's reflection layouts (Read_Observations), then the sort, the merging and
// the .int file on what was read. Input: the first byte is the layout ('0' to '9', other bytes
// taken modulo 10), the second switches a propagation vector (bit 0), a transformation (bit 1)
// and the twin law (bit 2); the rest is the reflection file.
//
// Damage table: Normix's reflection file (free layout)
//   run: Normix r
//   fixture: normix
//   damage: r.hkl
//   outputs: r.out r.int r.rej
#include <algorithm>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/math_state.h"
#include "tools/normix/int_file.h"
#include "tools/normix/merging.h"
#include "tools/normix/reflection_files.h"

namespace nx = bremtok::normix;
namespace io = halvane::io;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    (void)io::Open_Unit(io::Console_Out, "/dev/null", {io::Open_Status::Unknown, io::Open_Action::Write});
    auto job = std::make_unique<nx::Normix_Job>();
    nx::Normix_Settings& s = job->settings;
    s.control_mode = true;
    s.hkl_type = (static_cast<int>(data[0]) - '0' + 260) % 10;
    s.kvec_given = (data[1] & 1) != 0;
    s.kvec = {0.5f, 0.0f, 0.5f};
    s.trans_given = (data[1] & 2) != 0;
    s.trans = {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}};
    s.spg_symbol = "P 1 21/c 1";
    halvane::cells::Set_Crystal_Cell({5.1f, 6.3f, 7.2f}, {90.0f, 101.5f, 90.0f}, s.cell);
    s.cell_given = s.wave_given = true;
    s.wavelength = 1.2f;
    if ((data[1] & 4) != 0) {
        s.twin = true;
        s.twin_law.type = 1;
        s.twin_law.nd = 2;
        s.twin_law.ended = true;
        s.twin_law.mat[0] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        s.twin_law.mat[1] = {{{0.5f, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    }
    halvane::mathgen::Set_Eps(0.01f);
    for (int* u : {&job->out, &job->int_unit, &job->rej}) {
        *u = io::Lowest_Free_Unit();
        if (io::Open_Unit(*u, "", {io::Open_Status::Scratch}) != 0) return 0;
    }
    const std::string_view file = bremtok_fuzz::As_Text(data + 2, size - 2);
    {
        halvane::reading::Text_File in;
        std::string message;
        if (!halvane::reading::Take_Text("r.hkl", file, in).empty()) {
            // Bytes of no text are refused before any line is read.
        } else if (!nx::Read_Observations(in, *job, message)) {
            bremtok_fuzz::Check(!message.empty(), "refusal without message");
            bremtok_fuzz::Check(job->obs.size() <= nx::Max_Observations, "more than 400000 observations");
        } else {
            bremtok_fuzz::Check(job->obs.size() >= 3, "accepted under three observations");
            nx::Sort_Observations(job->obs);
            for (int i = 1; i < job->obs.size(); ++i)
                bremtok_fuzz::Check(!(job->obs.angles[i][0] < job->obs.angles[i - 1][0]), "sort out of order");
            nx::Write_Observation_Heading(*job, job->out);
            if (nx::Set_Job_Symmetry(*job, message)) {
                nx::Merge_Observations(*job);
                bremtok_fuzz::Check(job->groups.size() + job->stats.rejected_absences <= job->obs.size(),
                                    "more groups than observations");
                nx::Write_Int_File(*job);
                nx::Write_Summary(*job);
            }
        }
    }
    for (int u : {job->out, job->int_unit, job->rej}) io::Close_Unit(u);
    io::Close_Unit(io::Console_Out);
    return 0;
}
