// Fuzz entry of the local-frame line of a multipole atom: the input is the line, read against
// a monoclinic phase of four atoms.
//
// Damage table: none, the frame line a control file's multipole atom gives, held as that file's line (table control_file's reader); no job runs on past it: this version has no multipole form factors
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/engine_fuzz_job.h"
#include "fuzz/fuzz_input.h"
#include "halvane/crystal/cell_type.h"
#include "refinement/engine/setup/frame_from_atoms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace bremtok::engine;
    Job_Model& m = bremtok_fuzz::Reader_Job(1, 16);
    static const bool ready = [&m] {
        halvane::cells::Set_Crystal_Cell({5.0f, 6.0f, 7.0f}, {90.0f, 104.0f, 90.0f}, m.Phases.Phase_Cell(1), "A");
        const char* labels[] = {"Mn1", "O1", "O2", "O3"};
        const float xyz[4][3] = {{0.1f, 0.2f, 0.3f}, {0.35f, 0.25f, 0.28f}, {0.12f, 0.45f, 0.31f}, {0.05f, 0.18f, 0.52f}};
        for (int a = 0; a < 4; ++a) {
            m.Atoms.Atom(a + 1) = labels[a];
            for (int s = 0; s < 3; ++s) m.Atoms.Atom_Par(a + 1, s + 1) = xyz[a][s];
        }
        m.Phases.Nat(1) = 4;
        return true;
    }();
    (void)ready;
    const std::string line(bremtok_fuzz::As_Text(data, std::min<std::size_t>(size, 80)));
    Frame_Matrix R{};
    bremtok_fuzz::Run([&] { Rotation_From_Atoms(0, 1, line, R); });
    for (int c = 0; c < 3; ++c) {
        float norm = 0.0f;
        for (int r = 0; r < 3; ++r) norm += R[r][c] * R[r][c];
        bremtok_fuzz::Check(std::fabs(norm - 1.0f) < 1e-4f, "a frame axis that is not a unit vector");
    }
    return 0;
}
