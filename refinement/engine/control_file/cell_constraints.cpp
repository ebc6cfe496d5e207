// Cell constraints by Laue class: tied and fixed cell parameters, their codewords, the metric.
#include "refinement/engine/control_file/cell_constraints.h"

#include <cmath>

#include "halvane/crystal/cell_type.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace {

// A codeword that refines but names no parameter (|c| below 10) gets the next number.
void Number_Codeword(Real& code, int& counter)
{
    if (std::fabs(code) >= 0.1f && std::trunc(code / 10.0f) == 0.0f) {
        ++counter;
        code = 10.0f * static_cast<Real>(counter) + 1.0f;
    }
}

// The unique-axis letter of a monoclinic setting: the first character, or the second after "-".
char Unique_Axis(const Job_Model& job, int ph)
{
    const std::string& setting = job.Phases.Spg(ph).Setting_Choice.value;
    if (setting.empty()) return ' ';
    if (setting[0] == '-') return setting.size() > 1 ? setting[1] : ' ';
    return setting[0];
}

}  // namespace

bool Set_Cell_Constraints(int ph, int m, int* counter)
{
    Job_Model& job = Job();
    Phase_Pattern_Params& pp = job.Phase_Params;
    auto& cell = pp.Cell_Work.Cell;
    auto code = [&](int slot) -> Real& { return pp.Phase_Par_Code(ph, slot, m); };
    const Integer laue = job.Phases.Laue(ph);
    const bool rhombohedral = laue == 6 || laue == 7;

    if (counter) {
        Number_Codeword(code(6), *counter);
        if (rhombohedral) Number_Codeword(code(9), *counter);
    }

    auto fix_angles = [&](std::initializer_list<int> slots, Real value) {
        for (int s : slots) {
            cell(s - 5) = value;
            code(s) = 0.0f;
        }
    };
    auto tie_lengths = [&](std::initializer_list<int> slots) {
        for (int s : slots) {
            cell(s - 5) = cell(1);
            code(s) = code(6);
        }
    };

    switch (laue) {
        case 2:
            switch (Unique_Axis(job, ph)) {
                case 'b': fix_angles({9, 11}, 90.0f); break;
                case 'c': fix_angles({9, 10}, 90.0f); break;
                case 'a': fix_angles({10, 11}, 90.0f); break;
                default: break;
            }
            break;
        case 3: fix_angles({9, 10, 11}, 90.0f); break;
        case 4:
        case 5:
            tie_lengths({7});
            fix_angles({9, 10, 11}, 90.0f);
            break;
        case 6:
        case 7:
            tie_lengths({7, 8});
            cell(5) = cell(6) = cell(4);
            code(10) = code(11) = code(9);
            break;
        case 8: case 9: case 10: case 11: case 12:
            tie_lengths({7});
            fix_angles({9, 10}, 90.0f);
            fix_angles({11}, 120.0f);
            break;
        case 13:
        case 14:
            tie_lengths({7, 8});
            fix_angles({9, 10, 11}, 90.0f);
            break;
        default: break;
    }
    if (counter) return true;

    halvane::cells::Cell_Type built;
    halvane::cells::Set_Crystal_Cell({cell(1), cell(2), cell(3)}, {cell(4), cell(5), cell(6)}, built, "A");
    auto& g = pp.Cell_Work.Metric;
    g.fill(0.0f);
    if (halvane::cells::Cell_Error) return false;
    const auto& gr = built.GR;
    g(1, 1) = gr[0][0];
    g(2, 2) = gr[1][1];
    g(3, 3) = gr[2][2];
    g(1, 2) = 2.0f * gr[0][1];
    g(1, 3) = 2.0f * gr[0][2];
    g(2, 3) = 2.0f * gr[1][2];
    if (!job.Phases.Cell_Built(ph)) {
        job.Phases.Phase_Cell(ph) = built;
        job.Phases.Cell_Built(ph) = true;
    }
    return true;
}

void Clear_Cell_Markers() { Job().Phases.Cell_Built.fill(Logical{}); }

}  // namespace bremtok::engine
