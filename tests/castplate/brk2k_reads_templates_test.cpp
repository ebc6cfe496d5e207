// The refinement program's control-file reader on the NiO and GdB4 templates: the magnetic
// group it builds holds the operator set that numpy expands from the files' operators and
// centrings (rotation, translation mod 1, time reversal), each operator read with the
// translation its line gives (the number that starts the line is no part of it). The templates
// ask for automatic constraints (Aut 1): the moment codes come out tied by the site's magnetic
// symmetry; with Aut 0 they stay as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "castplate/mcif_references.h"
#include "common/capture.h"
#include "engine/pcr_test_file.h"
#include "refinement/engine/control_file/control_file_reader.h"
#include "refinement/engine/job/job_model.h"

namespace {

std::vector<Op_Row> Operator_Set(const halvane::magnetic::Magnetic_Space_Group_Type& g)
{
    std::vector<Op_Row> set;
    for (std::size_t k = 0; k < g.Ops.size() && k < g.MOps.size(); ++k) {
        Op_Row row;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) std::get<0>(row)[static_cast<std::size_t>(3 * i + j)] = g.Ops[k].Rot[i][j];
        for (int i = 0; i < 3; ++i) {
            double t = g.Ops[k].Tr[static_cast<std::size_t>(i)];
            t -= std::floor(t);
            std::get<1>(row)[static_cast<std::size_t>(i)] = Micro(t);
        }
        std::get<2>(row) = static_cast<int>(std::lround(g.MOps[k].Phase));
        set.push_back(row);
    }
    std::sort(set.begin(), set.end());
    return set;
}

TEST(CastplateBrk2kReader, TemplatesGiveTheFilesOperators)
{
    const auto refs = Mcif_References();
    // Ni at the origin of C_c2/c (cubic axes), site 2'/m' with the axis along [1 -1 0]: mx = my,
    // mz free; Gd on m'.2m' of P4/m'b'm' (m' normal to c and to [1 -1 0]): mx = my, mz = 0.
    // The three components of VARY mxmymz are numbered 1, 2, 3 before the ties (the decoding
    // closes the gap).
    const std::vector<std::pair<const char*, std::array<bremtok::engine::Real, 3>>> files = {
        {"magnetic.example.NiO.mcif", {11.0f, 11.0f, 31.0f}}, {"magnetic.ncl.example.GdB4.mcif", {11.0f, 11.0f, 0.0f}}};
    for (const auto& [file, tied] : files) {
        SCOPED_TRACE(file);
        bremtok_test::Work_Dir dir(std::string("castplate_brk2k_") + file);
        const std::string pcr = Template_Of(Mcif_Path(file), "x");
        ASSERT_FALSE(pcr.empty());
        const Mcif_Reference& r = Reference_Of(refs, file);
        const std::string flags = "   3   7   1   6   2   0   1   0   0   0   0   0   0   0   0   0   0   0   ";
        const std::size_t aut = pcr.find("\n" + flags + "1\n");
        ASSERT_NE(aut, std::string::npos);
        for (const char* a : {"1", "0"}) {
            SCOPED_TRACE(std::string("Aut ") + a);
            std::string text = pcr;
            text.replace(aut + 1, flags.size() + 1, flags + a);
            bremtok_test::Console_Capture console;
            bremtok_test::Open_Pcr(text, "x.pcr");
            bremtok::engine::Read_Control_File();
            ASSERT_EQ(bremtok::engine::Job().Error.Read_Error_Code, 0)
                << ::testing::PrintToString(bremtok_test::Error_Lines());
            const std::array<bremtok::engine::Real, 3> codes = {bremtok::engine::Job().Atoms.Atom_Code(1, 6),
                                               bremtok::engine::Job().Atoms.Atom_Code(1, 7),
                                               bremtok::engine::Job().Atoms.Atom_Code(1, 8)};
            EXPECT_EQ(codes, (std::string(a) == "1" ? tied : std::array<bremtok::engine::Real, 3>{}));
            const auto& g = bremtok::engine::Job().Phases.MSpg(1);
            EXPECT_EQ(g.Multiplicity, r.n_ops * r.n_centrings);
            EXPECT_EQ(Operator_Set(g), r.ops);
            for (const auto& op : g.Ops)
                for (float t : op.Tr) {
                    EXPECT_GE(t, 0.0f);
                    EXPECT_LT(t, 1.0f);
                }
        }
    }
}

}  // namespace
