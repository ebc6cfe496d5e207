// Import CIF through its command: the selector's file becomes code_kvf.kvf, which the front end
// then reads; the cell, group and atoms it reads back stand against gemmi's reading of the CIF
// file (Phasemill's reference fixture of the same files).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "glinkval_session.h"
#include "kit/kit.h"
#include "kit/script.h"
#include "resources/glinkval/menu_30001.h"
#include "tools/glinkval/input_model.h"
#include "tools/glinkval/kvf_file.h"
#include "tools/glinkval/main_window.h"

namespace {

namespace gl = bremtok::glinkval;
namespace res = bremtok::resources::glinkval;
namespace fs = std::filesystem;
using glinkval_test::Session;

// Rotation row after row, then the translation in thousandths reduced into [0, 1000).
using Operator = std::array<long, 12>;
// Makes translations comparable whatever their rounding or whole cells: -1/3 and 2/3 both give
// 667. The 1e-4 lets a value just below 1 count as 1, so 0.99995 gives 0, and the final remainder
// catches what still rounds up to 1000.
long Thousandths(double t) { return std::lround(1000.0 * (t - std::floor(t + 1e-4))) % 1000; }

// The operators form a set because two programs may list them in different orders; the atoms keep
// the order of the file.
struct Reference {
    std::array<double, 6> cell{};
    std::set<Operator> ops;
    std::vector<std::pair<std::string, std::array<double, 3>>> atoms;
};

Reference Read_Reference(const std::string& file)
{
    Reference r;
    // True only between the FILE line that names the wanted file and the next FILE line. If the
    // name never occurs, the reference stays empty and the comparisons with it fail.
    bool in = false;
    for (const std::string& line :
         glinkval_test::Read_Lines(std::string(BREMTOK_SOURCE) + "/tests/phasemill/fixtures/phasemill_references.txt")) {
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        if (tag == "FILE") {
            std::string name;
            s >> name;
            in = name == file;
        } else if (in && tag == "CELL") {
            for (double& v : r.cell) s >> v;
        } else if (in && tag == "OP") {
            Operator op{};
            for (int k = 0; k < 9; ++k) s >> op[static_cast<std::size_t>(k)];
            for (int k = 9; k < 12; ++k) {
                double t = 0;
                s >> t;
                op[static_cast<std::size_t>(k)] = Thousandths(t);
            }
            r.ops.insert(op);
        } else if (in && tag == "ATOM") {
            // The element is read only to step past it to the coordinates.
            std::string label, element;
            std::array<double, 3> x{};
            s >> label >> element >> x[0] >> x[1] >> x[2];
            r.atoms.emplace_back(label, x);
        }
    }
    return r;
}

TEST(Glinkval_Cif_Import, TheImportedFileReadsBackAsGemmiReadsTheCif)
{
    for (const char* cif : {"garnet.cif", "Cod_2100513.cif"}) {
        SCOPED_TRACE(cif);
        // Each CIF file gets a session of its own, so nothing loaded for the first can pass for a
        // result of the second.
        Session s("glinkval_import");
        fs::create_directories("cifs");
        fs::copy_file(glinkval_test::Structure_Fixture(cif), fs::path("cifs") / cif);
        const std::string code = fs::path(cif).stem().string();
        // The answer is given before the command, since the selector opens while the command is
        // running.
        kit::script::Answer(kit::Common_OK, (s.Work() / "cifs" / cif).string());
        gl::Dispatch_Command(res::Cmd_Import_Cif);
        EXPECT_EQ(glinkval_test::Box_Texts(), std::vector<std::string>{});
        // The selector's folder is the current one, and the code that of the new file.
        EXPECT_EQ(fs::current_path(), s.Work() / "cifs");
        // For garnet.cif the code is garnet_kvf and the file garnet_kvf.kvf.
        EXPECT_EQ(gl::Model().Code, code + "_kvf");
        const auto lines = glinkval_test::Read_Lines(code + "_kvf.kvf");
        // The checks below index from the end of the list, which needs at least two lines.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "Title   KVF-file imported from CIF-file:" + code + ".cif");
        EXPECT_EQ(lines[lines.size() - 2], "DISTANCE");
        EXPECT_EQ(lines.back(), "DMAX   3.200  0.000");
        // What the dialog shows: the distances box ticked, the limits 3.2 and 0.
        const gl::Input_Model& m = gl::Model();
        EXPECT_TRUE(m.Distances);
        // The dialog's text is laid out as two numbers eight characters wide, not copied from the
        // DMAX line, which has one blank fewer between them.
        EXPECT_EQ(m.Dmax_Text, "   3.200   0.000");
        const Reference r = Read_Reference(cif);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m.Cell.Cell_Lengths[static_cast<std::size_t>(k)], r.cell[static_cast<std::size_t>(k)], 1e-4);
            EXPECT_NEAR(m.Cell.Cell_Angles[static_cast<std::size_t>(k)], r.cell[static_cast<std::size_t>(k + 3)], 1e-3);
        }
        std::set<Operator> ops;
        const auto& g = m.Space_Group;
        // The loop stops at the smaller of the multiplicity and the stored operators, so a wrong
        // multiplicity shows up as a difference between the sets and not as a read past the end.
        for (int i = 0; i < g.Multiplicity && i < static_cast<int>(g.Ops.size()); ++i) {
            Operator op{};
            for (int row = 0; row < 3; ++row) {
                // Rotation element row, c goes to place 3 * row + c and the translations to places
                // 9 to 11, the layout Read_Reference fills.
                for (int c = 0; c < 3; ++c) op[static_cast<std::size_t>(3 * row + c)] = g.Ops[static_cast<std::size_t>(i)].Rot[row][c];
                op[static_cast<std::size_t>(9 + row)] = Thousandths(g.Ops[static_cast<std::size_t>(i)].Tr[row]);
            }
            ops.insert(op);
        }
        EXPECT_EQ(ops, r.ops);
        // Both counts must match the reference before the loop uses its indices on the model's
        // atoms and lines.
        ASSERT_EQ(m.Atoms.Num_Atoms, static_cast<int>(r.atoms.size()));
        ASSERT_EQ(m.Num_Atoms, static_cast<int>(r.atoms.size()));
        for (std::size_t i = 0; i < r.atoms.size(); ++i) {
            // Only the first six characters of the label read back are compared.
            EXPECT_EQ(std::string(halvane::text::Trimmed(m.Atoms.Atoms[i].Label.str())).substr(0, 6), r.atoms[i].first);
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(m.Atoms.Atoms[i].X[k], r.atoms[i].second[k], 1e-4);
            // The text line kept for each atom has to agree with the parsed atom, so it must start
            // with the same label.
            EXPECT_TRUE(m.Atom_Lines[i].starts_with(r.atoms[i].first)) << m.Atom_Lines[i];
        }
        // The next Save writes the imported code's file again.
        gl::Dispatch_Command(res::Cmd_Save);
        // The import puts three blanks after Title and Save only one, so this line shows that the
        // file was really written again.
        EXPECT_EQ(glinkval_test::Read_Lines(code + "_kvf.kvf").front(), "Title KVF-file imported from CIF-file:" + code + ".cif");
    }
}

TEST(Glinkval_Cif_Import, CancelAndACifWithoutAtomsWriteNothing)
{
    Session s("glinkval_import_failures");
    // This file has a cell and a space group but no atoms, so the reader gets as far as the atoms
    // before it fails.
    glinkval_test::Write_Text("bare.cif", "data_bare\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
                                          "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                                          "_symmetry_space_group_name_H-M 'P 1'\n");
    kit::script::Answer(kit::Common_OK, (s.Work() / "bare.cif").string());
    gl::Dispatch_Command(res::Cmd_Import_Cif);
    EXPECT_FALSE(fs::exists("bare_kvf.kvf"));
    // The reader's reason with the CIF file's name, and nothing loaded after it.
    EXPECT_EQ(glinkval_test::Box_Texts(), (std::vector<std::string>{"The file bare.cif: Error reading atoms"}));
    // A cancelled import keeps the job as it was.
    gl::Model().Code = "kept";
    // The code was set to a value no import would produce, so any change made by the cancelled
    // command would show.
    kit::script::Answer(kit::Common_Cancel);
    gl::Dispatch_Command(res::Cmd_Import_Cif);
    EXPECT_EQ(gl::Model().Code, "kept");
    // The one message is still that of the failed import: cancelling adds none.
    EXPECT_EQ(glinkval_test::Box_Texts().size(), 1u);
}

}  // namespace
