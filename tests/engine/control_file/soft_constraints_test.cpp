// Soft constraints: distance, angle and moment lines, the sigma floors and the labels tied to the
// phase's atoms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pcr_fragment.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/control_file/phase_readers.h"
#include "refinement/engine/job/job_model.h"

namespace {

using namespace bremtok::engine;
using bremtok_test::Error_Lines;
using bremtok_test::Open_Pcr_Fragment;

// Phase 2 of a job whose phase 1 has two atoms; phase 2 holds the labels given.
void Phase_Two_Atoms(const std::vector<std::string>& labels)
{
    Phase_Setup& p = Job().Phases;
    Phase_Atoms& at = Job().Atoms;
    p.Nat(1) = 2;
    at.Atom(1) = "O1";
    at.Atom(2) = "Fe1";
    p.Nat(2) = static_cast<int>(labels.size());
    for (std::size_t k = 0; k < labels.size(); ++k) at.Atom(3 + static_cast<int>(k)) = labels[k];
}

TEST(SoftConstraints, DistancesAnglesAndMoments)
{
    Open_Pcr_Fragment("soft.pcr",
                      "! Soft distance constraints:\n"
                      "O1     Fe1      3    0.00000    0.00000    1.00000    2.01000    0.00000\n"
                      "Fe1    Mn2xyz   -1    0.50000    0.00000    0.00000    3.10000    0.02000\n"
                      "! Soft angle constraints:\n"
                      "Oxygen Fe1    Mn2xyz   2  -3 0.0000 0.0000 1.0000 0.5000 0.0000 0.0000 109.47 0.00\n"
                      "! Soft moment constraints:\n"
                      "Fe1      4.500 0.10000\n");
    Phase_Two_Atoms({"O1", "Fe1", "Mn2xyz", "Oxygen"});
    Phase_Setup& p = Job().Phases;
    p.Dis(2) = 2;
    p.Ang(2) = 1;
    p.Mom(2) = 1;
    Read_Soft_Constraints(2);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0) << Error_Lines()[0];

    EXPECT_EQ(p.Dis_Labels(1, 2, 1), "O1");
    EXPECT_EQ(p.Dis_Labels(2, 2, 1), "Fe1");
    EXPECT_EQ(p.Dis_Rot(2, 1), 3);
    EXPECT_EQ(p.Dis_Trans(3, 2, 1), 1.0f);
    EXPECT_FLOAT_EQ(p.Dis_Value(2, 1), 2.01f);
    EXPECT_EQ(p.Dis_Sigma(2, 1), 1.0e-5f);  // sigma 0 floored
    EXPECT_FLOAT_EQ(p.Dis_Sigma(2, 2), 0.02f);
    EXPECT_EQ(p.Dis_Rot(2, 2), -1);
    // Tied to the atoms of phase 2 (job-wide numbers 3..6), not to phase 1's O1 and Fe1.
    EXPECT_EQ(p.Dis_Atoms(1, 2, 1), 3);
    EXPECT_EQ(p.Dis_Atoms(2, 2, 1), 4);
    EXPECT_EQ(p.Dis_Atoms(2, 2, 2), 5);

    EXPECT_EQ(p.Ang_Labels(1, 2, 1), "Oxygen");
    EXPECT_EQ(p.Ang_Labels(3, 2, 1), "Mn2xyz");
    EXPECT_EQ(p.Ang_Rot(1, 2, 1), 2);
    EXPECT_EQ(p.Ang_Rot(2, 2, 1), -3);
    EXPECT_EQ(p.Ang_Trans(3, 1, 2, 1), 1.0f);
    EXPECT_EQ(p.Ang_Trans(1, 2, 2, 1), 0.5f);
    EXPECT_FLOAT_EQ(p.Ang_Value(2, 1), 109.47f);
    EXPECT_EQ(p.Ang_Sigma(2, 1), 1.0e-4f);
    EXPECT_EQ(p.Ang_Atoms(1, 2, 1), 6);
    EXPECT_EQ(p.Ang_Atoms(2, 2, 1), 4);
    EXPECT_EQ(p.Ang_Atoms(3, 2, 1), 5);

    EXPECT_EQ(p.Mom_Label(2, 1), "Fe1");
    EXPECT_FLOAT_EQ(p.Mom_Value(2, 1), 4.5f);
    EXPECT_FLOAT_EQ(p.Mom_Sigma(2, 1), 0.1f);
    EXPECT_EQ(Pcr_Line_Number(), 7);
}

TEST(SoftConstraints, RepeatedLabelsAndUnknownLabels)
{
    Open_Pcr_Fragment("repeat.pcr", "O1 Fe1 1 0 0 0 2.0 0.01\nO1 O1 1 0 0 0 2.5 0.01\nZn9 Fe1 1 0 0 0 2.5 0.01\n");
    // O1 twice: the end tied to the first O1 is retied to the second while Fe1 is still untied.
    Phase_Two_Atoms({"O1", "O1", "Fe1"});
    Job().Phases.Dis(2) = 3;
    Read_Soft_Constraints(2);
    ASSERT_EQ(Job().Error.Read_Error_Code, 0);
    const Phase_Setup& p = Job().Phases;
    EXPECT_EQ(p.Dis_Atoms(1, 2, 1), 4);
    EXPECT_EQ(p.Dis_Atoms(2, 2, 1), 5);
    EXPECT_EQ(p.Dis_Atoms(1, 2, 2), 3);  // both ends tied by the first O1 already
    EXPECT_EQ(p.Dis_Atoms(2, 2, 2), 3);
    EXPECT_EQ(p.Dis_Atoms(1, 2, 3), 0);  // no Zn9 in the phase
    EXPECT_EQ(p.Dis_Atoms(2, 2, 3), 5);
}

TEST(SoftConstraints, NoCountsReadNoLinesAndErrorsStop)
{
    Open_Pcr_Fragment("none.pcr", "O1 Fe1 1 0 0 0 2.0 0.01\n");
    Read_Soft_Constraints(1);
    EXPECT_EQ(Job().Error.Read_Error_Code, 0);
    EXPECT_EQ(Pcr_Line_Number(), 0);

    Open_Pcr_Fragment("short.pcr", "O1 Fe1 1 0 0 0 2.0 0.01\n");
    Job().Phases.Dis(1) = 2;
    Read_Soft_Constraints(1);
    EXPECT_EQ(Job().Error.Read_Error_Code, -1);
    EXPECT_EQ(Error_Lines(), std::vector<std::string>{" => Non FATAL End of file !,  logical unit:    1"});
}

}  // namespace
