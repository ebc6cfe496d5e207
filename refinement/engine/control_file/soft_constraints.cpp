// Soft distance, angle and moment constraints of a phase, with their atom labels tied to the
// phase's atoms.
#include <vector>

#include "refinement/engine/control_file/atom_lines.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

namespace {

// Ties the labels of n constraints with `ends` labels each to the phase's atoms: every atom in
// order sets the end whose label it carries, while the constraint still has an untied end (so a
// repeated label retakes an end that an earlier atom took).
template <typename Label_Of, typename Atom_Of>
void Tie_Labels(int ph, int n, int ends, Label_Of label, Atom_Of atom_number)
{
    const Phase_Atoms& at = Job().Atoms;
    const int offset = Atom_Offset(ph);
    std::vector<int> tied(static_cast<std::size_t>(n * ends), 0);
    auto all_tied = [&](int i) {
        for (int e = 1; e <= ends; ++e)
            if (!tied[static_cast<std::size_t>((i - 1) * ends + e - 1)]) return false;
        return true;
    };
    for (int a = offset + 1; a <= offset + Job().Phases.Nat(ph); ++a)
        for (int i = 1; i <= n; ++i) {
            if (all_tied(i)) continue;
            for (int e = 1; e <= ends; ++e)
                if (label(e, i) == at.Atom(a)) {
                    atom_number(e, i) = a;
                    tied[static_cast<std::size_t>((i - 1) * ends + e - 1)] = 1;
                }
        }
}

}  // namespace

void Read_Soft_Constraints(int ph)
{
    Phase_Setup& p = Job().Phases;
    const int dis = p.Dis(ph);
    for (int i = 1; i <= dis; ++i) {
        if (!Read_Pcr_Values("66ifffff",
                             {p.Dis_Labels(1, ph, i), p.Dis_Labels(2, ph, i), p.Dis_Rot(ph, i), p.Dis_Trans(1, ph, i),
                              p.Dis_Trans(2, ph, i), p.Dis_Trans(3, ph, i), p.Dis_Value(ph, i), p.Dis_Sigma(ph, i)}))
            return;
        if (p.Dis_Sigma(ph, i) < 1.0e-8f) p.Dis_Sigma(ph, i) = 1.0e-5f;
    }
    if (dis > 0)
        Tie_Labels(
            ph, dis, 2, [&](int e, int i) -> const Text<6>& { return p.Dis_Labels(e, ph, i); },
            [&](int e, int i) -> Integer& { return p.Dis_Atoms(e, ph, i); });

    const int ang = p.Ang(ph);
    for (int i = 1; i <= ang; ++i) {
        if (!Read_Pcr_Values("666iiffffffff", {p.Ang_Labels(1, ph, i), p.Ang_Labels(2, ph, i), p.Ang_Labels(3, ph, i),
                                               p.Ang_Rot(1, ph, i), p.Ang_Rot(2, ph, i), p.Ang_Trans(1, 1, ph, i),
                                               p.Ang_Trans(2, 1, ph, i), p.Ang_Trans(3, 1, ph, i),
                                               p.Ang_Trans(1, 2, ph, i), p.Ang_Trans(2, 2, ph, i),
                                               p.Ang_Trans(3, 2, ph, i), p.Ang_Value(ph, i), p.Ang_Sigma(ph, i)}))
            return;
        if (p.Ang_Sigma(ph, i) < 1.0e-7f) p.Ang_Sigma(ph, i) = 1.0e-4f;
    }
    if (ang > 0)
        Tie_Labels(
            ph, ang, 3, [&](int e, int i) -> const Text<6>& { return p.Ang_Labels(e, ph, i); },
            [&](int e, int i) -> Integer& { return p.Ang_Atoms(e, ph, i); });

    for (int i = 1; i <= p.Mom(ph); ++i)
        if (!Read_Pcr_Values("6ff", {p.Mom_Label(ph, i), p.Mom_Value(ph, i), p.Mom_Sigma(ph, i)})) return;
}

}  // namespace bremtok::engine
