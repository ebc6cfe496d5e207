// The random and malformed molecule blocks of scripts/make_molecule_block_fixtures.py: both
// readers give the drawn record, block after block, and each fault its one message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/structure/molecule_readers.h"
#include "mini_json.h"

using namespace halvane;
using namespace halvane::molecules;

namespace {

// One block of input after another in lines, with one entry in expected for each read a test makes
// of them.
struct Case {
    std::string id;
    std::vector<std::string> lines;
    std::vector<mini_json::Value> expected;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const std::string& l : bremtok_test::Fixture_Lines("molecule_blocks.txt")) {
        // Cuts exactly the tag and its one blank, so the leading blanks of a block line survive. A
        // CASE line has to come first, because LINE and EXPECT add to the last case.
        if (l.rfind("CASE ", 0) == 0) cases.push_back({l.substr(5), {}, {}});
        else if (l.rfind("LINE ", 0) == 0) cases.back().lines.push_back(l.substr(5));
        else if (l.rfind("EXPECT ", 0) == 0) cases.back().expected.push_back(mini_json::Parse(l.substr(7)));
    }
    return cases;
}

// The tolerance grows with the value: 1e-5 near zero, about 1e-3 at 100. A wrong length ends this
// helper alone, and the calling test goes on.
void Expect_Floats(const mini_json::Value& v, std::span<const float> got, const std::string& what)
{
    ASSERT_EQ(v.array.size(), got.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], v[k].f(), 1e-5 * (1 + std::fabs(v[k].number))) << what;
}

void Expect_Record(const mini_json::Value& e, const Molecule_Type& m, const std::string& id)
{
    EXPECT_EQ(m.Name.trimmed(), e["name"].string) << id;
    EXPECT_EQ(m.Coord_Kind.str(), e["kind"].string) << id;
    // Fatal, because the loop over the atoms below uses this count to index both the record and
    // the expected list.
    ASSERT_EQ(m.N_Atoms, e["n_atoms"].i()) << id;
    EXPECT_EQ(m.In_Crystal, e["in_crystal"].b) << id;
    // The fixture has no field for the rotation flag; it is expected to be set exactly when the
    // molecule is placed in a crystal.
    EXPECT_EQ(m.Has_Rotation, e["in_crystal"].b) << id;
    EXPECT_EQ(m.Has_Connectivity, e["has_connectivity"].b) << id;
    EXPECT_EQ(m.Orient_Kind.trimmed(), e["orient_kind"].string) << id;
    // str() keeps the full width of three, so the expected text is padded to match.
    EXPECT_EQ(m.TLS_Kind.str(), text::Pad(e["tls"].string, 3)) << id;
    Expect_Floats(e["centre"], m.Centre, id + " centre");
    Expect_Floats(e["centre_mult"], m.Centre_Mult, id + " centre codes");
    Expect_Floats(e["orient"], m.Orient, id + " orient");
    Expect_Floats(e["orient_mult"], m.Orient_Mult, id + " orient codes");
    Expect_Floats(e["t"], m.T_Tensor, id + " T");
    Expect_Floats(e["t_mult"], m.T_Mult, id + " T codes");
    Expect_Floats(e["l"], m.L_Tensor, id + " L");
    Expect_Floats(e["l_mult"], m.L_Mult, id + " L codes");
    std::vector<float> s, sc;
    // The fixture holds the 3 x 3 tensor as nine numbers in a row, so the matrix is laid out row
    // by row first.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            s.push_back(m.S_Tensor[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            sc.push_back(m.S_Mult[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
    Expect_Floats(e["s"], s, id + " S");
    Expect_Floats(e["s_mult"], sc, id + " S codes");
    for (std::size_t k = 0; k < static_cast<std::size_t>(m.N_Atoms); ++k) {
        const mini_json::Value& a = e["atoms"][k];
        const std::string what = id + " atom " + std::to_string(k + 1);
        EXPECT_EQ(m.Atom_Label[k].trimmed(), a["label"].string) << what;
        EXPECT_EQ(m.Atom_Symbol[k].trimmed(), a["symbol"].string) << what;
        Expect_Floats(a["coords"], m.Coords[k], what);
        // Connections are atom references and must agree exactly, without a tolerance.
        for (std::size_t q = 0; q < 3; ++q) EXPECT_EQ(m.Connect[k][q], a["connect"][q].i()) << what;
        EXPECT_NEAR(m.Biso[k], a["biso"].f(), 1e-5) << what;
        EXPECT_NEAR(m.Occ[k], a["occ"].f(), 1e-5) << what;
        // The order is that of the fixture: the three coordinates, then Biso and occupancy.
        const std::vector<float> codes = {m.Coords_Mult[k][0], m.Coords_Mult[k][1], m.Coords_Mult[k][2], m.Biso_Mult[k],
                                          m.Occ_Mult[k]};
        Expect_Floats(a["codes"], codes, what + " codes");
    }
}

}  // namespace

TEST(MoleculeBlockFixture, LinesReaderGivesTheDrawnRecords)
{
    const std::vector<Case> cases = bremtok_test::Expect_Cases(Cases(), 100, "molecule_blocks.txt");
    for (const Case& c : cases) {
        // 1-based, and changed by the reader: after each read it must stand on the line the
        // fixture names, and the next read starts one line further on.
        int start = 1;
        const int end = static_cast<int>(c.lines.size());
        for (const mini_json::Value& e : c.expected) {
            Molecule_Type m;
            // The error pair is not cleared between blocks here, so the reader has to reset it
            // itself; a good block after a bad one would otherwise fail the check below.
            Read_Molecule_Lines(c.lines, start, end, m);
            EXPECT_EQ(start, e["start"].i()) << c.id;
            if (e["error"].string.empty()) {
                ASSERT_FALSE(Err_Molecule) << c.id << ": " << Err_Molecule_Mess.trimmed();
                Expect_Record(e, m, c.id);
            } else {
                EXPECT_TRUE(Err_Molecule) << c.id;
                EXPECT_EQ(Err_Molecule_Mess.trimmed(), e["error"].string) << c.id;
            }
            ++start;
        }
    }
}

TEST(MoleculeBlockFixture, FileReaderGivesTheSameRecords)
{
    // The process number keeps test runs going on at the same time out of each other's directory.
    bremtok_test::Work_Dir wd("molecule_block_fixture_" + std::to_string(getpid()));
    for (const Case& c : Cases()) {
        std::string text;
        for (const std::string& l : c.lines) text += l + "\n";
        bremtok_test::Write_File("blocks.txt", text);
        ASSERT_EQ(io::Open_Unit(38, "blocks.txt", {io::Open_Status::Old, io::Open_Action::Read}), 0);
        // The file stays open between the reads, so each call has to continue where the last one
        // stopped; no start line is passed or checked here.
        for (const mini_json::Value& e : c.expected) {
            Molecule_Type m;
            Read_Molecule_File(38, m);
            // The file reader has its own expected message, since the same block can end
            // differently here than when read from lines.
            if (e["file_error"].string.empty()) {
                ASSERT_FALSE(Err_Molecule) << c.id << ": " << Err_Molecule_Mess.trimmed();
                Expect_Record(e, m, c.id);
            } else {
                EXPECT_EQ(Err_Molecule_Mess.trimmed(), e["file_error"].string) << c.id;
            }
        }
        Molecule_Type m;
        Read_Molecule_File(38, m);
        // One read more than there are blocks must report that no molecule is left. This is
        // checked just after a good last block, because a failed one may leave the file at some
        // place inside the block. Each case needs at least one EXPECT line for back() to be valid.
        if (c.expected.back()["file_error"].string.empty()) {
            EXPECT_EQ(Err_Molecule_Mess.trimmed(), "Molecule not found in file!") << c.id;
        }
        // Unit 38 is used again by the next case, so it must be free by then.
        io::Close_Unit(38);
    }
}
