// The setting-convention table: lifecycle, the stored form of its texts, the Schoenflies
// symbols against cctbx, and every transformation applied exactly to spglib's operators.
#include "halvane/symmetry/setting_conventions.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixture_lines.h"
#include "exact_affine.h"
#include "halvane/base/fixed_text.h"

using namespace halvane;
using namespace halvane::symtab;
using exact::Q;

namespace {

struct Group {
    std::string schoenflies;
    std::vector<exact::Op> ops;
};

// conventions_groups.txt: IT number -> cctbx's Schoenflies symbol and spglib's operators.
const std::map<int, Group>& Groups()
{
    // The lambda runs once per process, on the first call, so a bad line is reported in whichever
    // test calls Groups() first.
    static const std::map<int, Group> groups = [] {
        std::map<int, Group> out;
        // Zero means that no G line has been read yet; an operator line before the first group
        // then reaches the failure branch instead of creating an entry for group 0.
        int cur = 0;
        for (const std::string& line : bremtok_test::Fixture_Lines("conventions_groups.txt")) {
            std::istringstream in(line.substr(2));
            if (line[0] == 'G') {
                in >> cur;
                in >> out[cur].schoenflies;
            } else if (line[0] == 'O' && cur != 0) {
                out[cur].ops.push_back(symtest::Read_Op(in));
            } else {
                ADD_FAILURE() << "conventions_groups.txt: unexpected line " << line;
            }
        }
        return out;
    }();
    // This check sits outside the initialiser, so it is repeated on each call. The map merges
    // repeated numbers, so 230 means 230 different groups.
    bremtok_test::Expect_Cases(groups, 230, "conventions_groups.txt");
    return groups;
}

// The four texts of a row in the order ML, KO, BC, ZA.
std::vector<std::string> Transforms(const Schoenflies_Entry_Type& e)
{
    // Callers index this list by position, for example 1 for the KO text and 2 for BC, so the
    // order must not change.
    return {e.Transform_ML.str(), e.Transform_KO.str(), e.Transform_BC.str(), e.Transform_ZA.str()};
}

// As the converter reads a text: copied into 35 characters, blanks ignored.
exact::Affine Read(const std::string& field)
{
    const std::optional<exact::Affine> a = exact::Parse(text::Pad(field, 35));
    if (!a) throw std::invalid_argument(field);
    return *a;
}

bool Is_Rhombohedral(int n)
{
    // The space groups with a rhombohedral lattice, where the KO and ZA determinants are expected
    // to be 3.
    return n == 146 || n == 148 || n == 155 || n == 160 || n == 161 || n == 166 || n == 167;
}

// The pure translations of a group (the identity included).
std::vector<exact::Vec> Centring(const Group& g)
{
    // The size of the result is the number of lattice points per cell: 1 for P, 2 for I, 4 for F,
    // 3 for R on hexagonal axes.
    std::vector<exact::Vec> out;
    for (const exact::Op& o : g.ops)
        if (o.r == std::array<int, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}) out.push_back(exact::T(o));
    return out;
}

struct SettingConventionsLoaded : ::testing::Test {
    // The table is global, so it is reloaded before each test and edits made by another test do
    // not carry over.
    void SetUp() override { Load_Schoenflies_Table(); }
};

}  // namespace

TEST(SettingConventions, LoadAllocatesOnceRewritesInPlaceAndRemoveFrees)
{
    Deallocate_Schoenflies_Table();
    EXPECT_FALSE(Schoenflies_Table_Allocated());
    Deallocate_Schoenflies_Table();  // nothing to free
    EXPECT_FALSE(Schoenflies_Table_Allocated());
    EXPECT_THROW(Schoenflies_Row(1), std::out_of_range);

    Load_Schoenflies_Table();
    ASSERT_EQ(Schoenflies_Table.size(), Num_Schoenflies_Rows);
    const Schoenflies_Entry_Type* storage = Schoenflies_Table.data();
    const std::vector<Schoenflies_Entry_Type> first = Schoenflies_Table;
    // Vector indices start at 0 and row numbers at 1, so index 13 is group 14 and index 69 is
    // group 70. Both edits must be gone after the reload.
    Schoenflies_Table[13].Schoenflies_Symbol = "X";
    Schoenflies_Table[69].Transform_BC = "x,y,z";
    Load_Schoenflies_Table();
    EXPECT_EQ(Schoenflies_Table.data(), storage);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(Schoenflies_Table[i].Schoenflies_Symbol.str(), first[i].Schoenflies_Symbol.str());
        EXPECT_EQ(Transforms(Schoenflies_Table[i]), Transforms(first[i]));
    }

    Deallocate_Schoenflies_Table();
    EXPECT_FALSE(Schoenflies_Table_Allocated());
    Load_Schoenflies_Table();
    EXPECT_EQ(Transforms(Schoenflies_Row(70)), Transforms(first[69]));
}

TEST_F(SettingConventionsLoaded, RowsTheDesignNames)
{
    const Schoenflies_Entry_Type& r14 = Schoenflies_Row(14);
    // str() gives the whole fixed-width field with its trailing blanks, so this check and the next
    // four also pin the field widths: 6, 17, 18, 32 and 18.
    EXPECT_EQ(r14.Schoenflies_Symbol.str(), "C5_2h ");
    EXPECT_EQ(r14.Transform_ML.str(), text::Pad("z,x,y", 17));
    EXPECT_EQ(r14.Transform_KO.str(), text::Pad("-z+1/4,x,-y+1/4", 18));
    EXPECT_EQ(r14.Transform_BC.str(), text::Pad(" z-1/4,-x,-y+1/4", 32));
    EXPECT_EQ(r14.Transform_ZA.str(), text::Pad("-x,z,y", 18));
    EXPECT_EQ(Schoenflies_Row(74).Schoenflies_Symbol.trimmed(), "D28_2h");
    const Schoenflies_Entry_Type& r225 = Schoenflies_Row(225);
    EXPECT_EQ(r225.Schoenflies_Symbol.trimmed(), "O5_h");
    EXPECT_EQ(r225.Transform_BC.str(), text::Pad("-x+y+z,x-y+z,x+y-z", 32));
    EXPECT_EQ(r225.Transform_ML.str(), text::Pad("x,y,z", 17));
    EXPECT_EQ(r225.Transform_KO.str(), text::Pad(" x,y,z", 18));
    EXPECT_EQ(r225.Transform_ZA.str(), text::Pad(" x,y,z", 18));
    for (int n = 131; n <= 142; ++n)
        EXPECT_EQ(Schoenflies_Row(n).Schoenflies_Symbol.trimmed(), "D" + std::to_string(n - 122) + "_4h");
    EXPECT_EQ(Schoenflies_Row(174).Schoenflies_Symbol.trimmed(), "C1_3h");
    const struct { int n; const char* symbol; } symbols[] = {
        {1, "C1_1"}, {2, "C1_i"}, {5, "C3_2"}, {9, "C4_s"}, {46, "C22_2v"}, {81, "S1_4"}, {195, "T1"},
        {199, "T5"}, {207, "O1"}, {227, "O7_h"}, {230, "O10_h"}};
    for (const auto& s : symbols) EXPECT_EQ(Schoenflies_Row(s.n).Schoenflies_Symbol.trimmed(), s.symbol) << s.n;

    // The longest texts fill their fields.
    EXPECT_EQ(Schoenflies_Row(48).Transform_ML.str(), "x-1/4,y-1/4,z-1/4");
    // One leading blank plus 31 characters makes exactly 32, so no padding is needed and a longer
    // constant would not fit.
    EXPECT_EQ(Schoenflies_Row(70).Transform_BC.str(), " x+y+z-15/8,-x-y+z+5/8,x-y-z+5/8");
    EXPECT_EQ(Schoenflies_Row(86).Transform_KO.str(), " x-3/4,y-3/4,z-3/4");
    // The KO texts that keep the blank before their sign.
    for (int n = 38; n <= 41; ++n) {
        EXPECT_EQ(Schoenflies_Row(n).Transform_KO.str(), text::Pad(" -z,y,x", 18)) << n;
        EXPECT_EQ(Schoenflies_Row(n).Transform_ML.str(), text::Pad("-z,y,x", 17)) << n;
    }
    EXPECT_EQ(Schoenflies_Row(57).Transform_KO.str(), text::Pad(" -z,-y-1/4,-x", 18));
    // Constants stay as written, not reduced.
    EXPECT_EQ(Schoenflies_Row(142).Transform_KO.trimmed(), " x,y-1/4,z-9/8");
    EXPECT_EQ(Schoenflies_Row(88).Transform_BC.trimmed(), " y+z-13/8,x+z-7/8,x+y-3/4");
    EXPECT_EQ(Schoenflies_Row(153).Transform_ML.trimmed(), "x,y,z-5/6");
}

TEST_F(SettingConventionsLoaded, SchoenfliesSymbolsAreCctbxs)
{
    ASSERT_EQ(Groups().size(), 230u);
    for (int n = 1; n <= 230; ++n)
        EXPECT_EQ(Schoenflies_Row(n).Schoenflies_Symbol.trimmed(), Groups().at(n).schoenflies) << n;
}

TEST_F(SettingConventionsLoaded, StoredFormOfEveryText)
{
    int both = 0, identity = 0;
    for (int n = 1; n <= 230; ++n) {
        const std::vector<std::string> t = Transforms(Schoenflies_Row(n));
        SCOPED_TRACE(n);
        EXPECT_NE(t[0][0], ' ');
        for (int k = 1; k < 4; ++k) {
            EXPECT_TRUE(t[k][0] == ' ' || t[k][0] == '-') << t[k];
            EXPECT_NE(t[k][1], ' ');
            if (t[k].compare(0, 2, " -") == 0) {
                EXPECT_EQ(k, 1);
                ++both;
            }
        }
        bool all_identity = true;
        for (const std::string& s : t) {
            // Trimmed() takes off trailing blanks but keeps a leading one, hence the two spellings
            // of the identity and the search for blanks that starts at the second character.
            const std::string_view trimmed = text::Trimmed(s);
            all_identity = all_identity && (trimmed == "x,y,z" || trimmed == " x,y,z");
            // within the text no blank; the reader gets the whole field
            EXPECT_EQ(trimmed.substr(1).find(' '), std::string_view::npos) << s;
            EXPECT_NO_THROW(Read(s)) << s;
        }
        identity += all_identity;
    }
    // The five are the KO texts of rows 38 to 41, " -z,y,x", and of row 57, " -z,-y-1/4,-x".
    EXPECT_EQ(both, 5);
    EXPECT_EQ(identity, 68);
}

TEST_F(SettingConventionsLoaded, DeterminantsOfTheMatrices)
{
    for (int n = 1; n <= 230; ++n) {
        SCOPED_TRACE(n);
        const std::vector<std::string> t = Transforms(Schoenflies_Row(n));
        const std::size_t centring = Centring(Groups().at(n)).size();
        // For coordinates x' = Mx + t the determinant of M is the old cell volume divided by the
        // new one, so 3 means a new cell a third of the size. Constants such as +1/4 play no part.
        const Q ml = exact::Det(Read(t[0]).m), ko = exact::Det(Read(t[1]).m), bc = exact::Det(Read(t[2]).m),
                za = exact::Det(Read(t[3]).m);
        EXPECT_EQ(ml, Q(1));
        // In these five groups the KO text reverses handedness. Row 57 does not belong here: "
        // -z,-y-1/4,-x" swaps x and z and changes three signs, so its determinant is (-1)(-1) = 1.
        const bool swap = n == 26 || n == 30 || n == 62 || n == 63 || n == 64;
        EXPECT_EQ(ko, Is_Rhombohedral(n) ? Q(3) : swap ? Q(-1) : Q(1));
        // BC takes every lattice to a primitive cell: its determinant is the number of
        // lattice points of the cell (2 for A, C and I; 4 for F; 3 for R) ...
        EXPECT_EQ(bc, Q(static_cast<std::int64_t>(centring)));
        // ... and every centring vector becomes a lattice translation.
        for (const exact::Vec& c : Centring(Groups().at(n))) {
            // The matrix acts without the constants, since a translation is a difference of two
            // points. For group 225 the BC text -x+y+z,x-y+z,x+y-z takes (1/2,1/2,0) to (0,0,1),
            // and its determinant is 4.
            const exact::Vec v = exact::Mul(Read(t[2]).m, c);
            for (const Q& q : v) EXPECT_TRUE(q.integral());
        }
        EXPECT_EQ(za, Is_Rhombohedral(n) ? Q(3) : Q(1));
    }
}

TEST_F(SettingConventionsLoaded, MonoclinicUniqueAxisGoesToTheThirdAxis)
{
    const exact::Vec b{Q(0), Q(1), Q(0)};
    for (int n = 3; n <= 15; ++n) {
        const std::vector<std::string> t = Transforms(Schoenflies_Row(n));
        // BC, index 2, is left out. For row 14 the ML text z,x,y takes b to (0,0,1) and the KO
        // text -z+1/4,x,-y+1/4 takes it to (0,0,-1); either sign of the third axis is accepted.
        for (int k : {0, 1, 3}) {
            const exact::Vec v = exact::Mul(Read(t[k]).m, b);
            EXPECT_TRUE(v[0].zero() && v[1].zero() && (v[2] == Q(1) || v[2] == Q(-1))) << n << " " << t[k];
        }
    }
}

// T W T^-1 for every operator W of the "IT" setting, in exact fractions: its rotation P R P^-1
// must be integral, with the determinant and trace of R.
TEST_F(SettingConventionsLoaded, EveryTransformationKeepsEveryRotationIntegral)
{
    for (int n = 1; n <= 230; ++n) {
        const Group& g = Groups().at(n);
        const std::vector<std::string> t = Transforms(Schoenflies_Row(n));
        for (const std::string& s : t) {
            const exact::Affine T = Read(s);
            const exact::Mat Pi = exact::Inverse(T.m);
            for (const exact::Op& w : g.ops) {
                // Read from right to left: a vector is taken back to the old axes, rotated there,
                // and brought to the new axes. Fractions here would mean that the new cell does
                // not fit the symmetry.
                const exact::Mat r = exact::Mul(exact::Mul(T.m, exact::R(w)), Pi);
                for (const auto& row : r)
                    for (const Q& q : row) EXPECT_TRUE(q.integral()) << n << " " << s;
                // its determinant and trace are those of W
                EXPECT_EQ(exact::Det(r), exact::Det(exact::R(w))) << n << " " << s;
                // w.r is stored row by row, so 0, 4 and 8 are the diagonal. Determinant and trace
                // together tell the kind of rotation: 1 and 0 for a threefold axis, -1 and 1 for a
                // mirror.
                EXPECT_EQ(r[0][0] + r[1][1] + r[2][2], Q(w.r[0] + w.r[4] + w.r[8])) << n << " " << s;
            }
        }
    }
}
