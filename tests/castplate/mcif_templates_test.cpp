// Templates of the shipped magnetic CIF files against pymatgen, gemmi and numpy: symbols,
// numbers, parent and transformations, counts of operators and centrings, cell and moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "castplate/mcif_references.h"
#include "common/work_dir.h"
#include "halvane/base/fixed_text.h"

namespace {

using bremtok_test::Lines_Of;

// The marker keeps a missing line apart from a line with nothing after its head, which gives an
// empty string and may match an empty reference.
std::string After(const std::string& line, const std::string& head)
{
    return line.rfind(head, 0) == 0 ? line.substr(head.size()) : std::string("<missing>");
}

// Index of the line below the first one that starts with head. When there is none the failure is
// recorded and the last index returned, so the caller goes on; lines must not be empty.
std::size_t Line_After(const std::vector<std::string>& lines, const std::string& head)
{
    for (std::size_t k = 0; k < lines.size(); ++k)
        if (lines[k].rfind(head, 0) == 0) return k + 1;
    ADD_FAILURE() << "no line " << head;
    return lines.size() - 1;
}

struct Expected_Typ {
    const char* file;
    const char* label;
    const char* typ;
};

TEST(CastplateTemplates, ShippedFilesAgainstReferences)
{
    bremtok_test::Work_Dir dir("castplate_templates");
    const auto refs = Mcif_References();
    const std::vector<Expected_Typ> typs = {{"magnetic.example.NiO.mcif", "Ni", "MNI2"},
                                            {"magnetic.ncl.example.GdB4.mcif", "Gd1", "JGD3"},
                                            {"magnetic.disordered.example.CuMnO2.mcif", "Mn1", "MMN2"}};
    int converted = 0;
    for (const Mcif_Reference& r : refs) {
        SCOPED_TRACE(r.file);
        const std::string pcr = Template_Of(Mcif_Path(r.file), "x");
        // Our reader refuses exactly the file that lists no operators of its loops (superspace).
        ASSERT_EQ(pcr.empty(), !r.has_ops);
        if (!r.has_ops) {
            EXPECT_FALSE(r.convertible);
            continue;
        }
        ++converted;
        // The byte that is not UTF-8 stops gemmi, not our reader.
        EXPECT_EQ(r.gemmi_reads, r.file != "magnetic.example.NiO.mcif");
        const auto lines = Lines_Of(pcr);
        // The symbol line stands three below the heading: Line_After gives the first line under
        // it, and 2 more are added. The two transformations and the parent follow at b + 1 to b +
        // 3.
        const std::size_t b = Line_After(lines, "!Nat Dis Ang") + 2;
        const std::string bns = lines[b];
        const std::size_t num = bns.find("  number:"), tail = bns.find("     <--Magnetic Space group symbol");
        ASSERT_NE(num, std::string::npos);
        ASSERT_NE(tail, std::string::npos);
        EXPECT_EQ(bns.substr(0, num), r.bns);
        // 9 is the length of "  number:", as 16 below is that of "     IT_number: ".
        EXPECT_EQ(bns.substr(num + 9, tail - num - 9), r.number);
        EXPECT_EQ(After(lines[b + 1], "Transform to standard: "), r.to_standard);
        const std::string parent = After(lines[b + 2], "Parent Space Group: ");
        const std::size_t it = parent.find("     IT_number: ");
        ASSERT_NE(it, std::string::npos);
        EXPECT_EQ(parent.substr(0, it), r.parent);
        EXPECT_EQ(std::stoi(parent.substr(it + 16)), r.parent_number);
        EXPECT_EQ(After(lines[b + 3], "Transform from Parent: "), r.from_parent);

        std::istringstream counts(lines[Line_After(lines, "! Nsym   Cen  N_Clat N_Ant")]);
        int nsym = 0, cen = 0, nclat = 0, nant = 0;
        counts >> nsym >> cen >> nclat >> nant;
        // Only the product is compared, so the two sides may divide the group differently between
        // operators and translations. The 1 stands for the zero translation, which the counts
        // leave out: 4 operators with cen 2, nclat 0 and nant 1 give 4 * 2 * 2 = 16.
        EXPECT_EQ(nsym * (cen == 2 ? 2 : 1) * (nclat + 1 + nant), r.n_ops * r.n_centrings);
        const std::size_t ops = Line_After(lines, "! Symmetry operators");
        // A list of translations takes one line more than its count, and no line when empty. With
        // nclat 0 and nant 1 that is 2 lines, so the "!" above them is at ops - 4.
        const std::size_t vectors = (nclat > 0 ? nclat + 1 : 0) + (nant > 0 ? nant + 1 : 0);
        EXPECT_EQ(lines[ops - 2 - vectors], "!");
        EXPECT_EQ(lines[ops + static_cast<std::size_t>(nsym)], "!");

        std::istringstream cell(lines[Line_After(lines, "!     a          b         c")]);
        for (double c : r.cell) {
            double v = 0;
            cell >> v;
            EXPECT_NEAR(v, c, 5.0e-5);
        }

        // The atom block: a magnetic atom has N_type 1 and its moment two lines down.
        const std::size_t first = Line_After(lines, "!      beta11"), end = Line_After(lines, "!-------> Profile") - 1;
        std::size_t seen = 0;
        // An atom takes two lines, or four when magnetic; the loop adds 2 and the moment branch
        // the other 2.
        for (std::size_t k = first; k < end; k += 2, ++seen) {
            const std::string label(halvane::text::Trimmed(lines[k].substr(0, 6)));
            const int ntype = std::stoi(lines[k].substr(72, 5));
            SCOPED_TRACE(label);
            bool found = false;
            for (const auto& [l, m] : r.moments) {
                // The template's label field has six columns, so the reference label is cut to six
                // before comparing.
                if (l.substr(0, 6) != label) continue;
                found = true;
                ASSERT_EQ(ntype, 1);
                std::istringstream mom(lines[k + 2]);
                for (double c : m) {
                    double v = 0;
                    mom >> v;
                    EXPECT_NEAR(v, c, 5.0e-5);
                }
                EXPECT_EQ(lines[k + 2].substr(72), " <-MagPar");
                for (const auto& t : typs) {
                    if (r.file == t.file && label == t.label) {
                        EXPECT_EQ(lines[k].substr(7, 4), t.typ);
                    }
                }
                // Must follow the reads of lines[k] and lines[k + 2]. The search does not stop at
                // a match, so the moment labels of a file must differ in their first six
                // characters, or k would advance twice.
                k += 2;
            }
            if (!found) {
                EXPECT_NE(std::find(r.no_moment.begin(), r.no_moment.end(), label), r.no_moment.end());
                EXPECT_EQ(ntype, 0);
            }
        }
        // The loop goes from template to reference; this count catches reference atoms that the
        // template lacks.
        EXPECT_EQ(seen, r.moments.size() + r.no_moment.size());
    }
    // Also fails when the reference list is empty, since the loop would then check nothing.
    EXPECT_EQ(converted, 5);
}

}  // namespace
