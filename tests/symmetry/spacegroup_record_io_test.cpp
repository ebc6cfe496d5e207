// The unformatted space-group section: byte layout, round trips over every setting, and refusal
// of short and damaged sections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "halvane/base/units.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/spacegroup_record_io.h"
#include "ops_settings.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

// Records of the 530 settings from their operator lists (ops_settings.txt), with a few orbits
// so that the Wyckoff part is exercised.
std::vector<Space_Group_Type> Settings()
{
    std::vector<Space_Group_Type> out;
    for (const ops_fixture::Setting& f : ops_fixture::Settings()) {
        Space_Group_Type g;
        g.Spg_Number = f.number;
        // The fixture marks an empty setting choice with "-".
        g.Setting_Choice = f.choice == "-" ? "" : f.choice;
        g.Lattice_Letter = std::string(1, f.lattice);
        g.Centring_Kind = f.centring_kind;
        g.Hexagonal_Ops = f.hexagonal;
        g.Laue_Class = f.laue;
        g.Point_Group = f.point_group;
        // The fixture numbers the crystal systems from 1, the name array from 0.
        g.Crystal_System = Crystal_System_Names[static_cast<std::size_t>(f.system - 1)];
        g.Setting_Type = "setting " + std::to_string(f.hall);
        g.Bravais_Text = "  P: { 000 }";
        g.Centre_Text = Centre_Texts[static_cast<std::size_t>(f.centring_kind)];
        // Three different values, one of them negative, so that swapped components or a lost sign
        // would show after a round trip.
        g.Centre_Coord = {0.25f, 0, -0.125f};
        g.Num_Generators = f.hall % 4;
        g.Asym_Unit = {{{0, 1}, {0, 0.5f}, {0.125f, 0.25f}}};
        // The section does not carry this text. It is filled in here so that the round-trip test
        // can show that decoding leaves it blank.
        g.Generalized_Hall = "not stored";
        g.Hall_Symbol = f.hall_symbol;
        if (!f.hm_symbols.empty()) g.HM_Symbol = f.hm_symbols.front();
        for (const ops_fixture::Reference_Operator& r : f.ops) {
            Symmetry_Operator_Type op;
            op.Rot = r.rot;
            // The fixture gives translations in 24ths, so 8 becomes 1/3 and 12 becomes 1/2.
            for (std::size_t i = 0; i < 3; ++i) op.Tr[i] = static_cast<float>(r.t24[i]) / 24.0f;
            // An operator with the identity as rotation is a pure translation and is counted as a
            // centring vector. The identity itself counts too, with the vector (0,0,0).
            const bool pure = op.Rot == math3d::Mat3_I{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
            if (pure) {
                g.Centring_Vectors.push_back(op.Tr);
                g.Num_Centring = static_cast<int>(g.Centring_Vectors.size());
            }
            // The text is built in 50 characters, the width of an operator symbol in the record.
            std::string s(50, ' ');
            Build_Xyz_String(op.Rot, op.Tr, s);
            g.Ops.push_back(op);
            g.Op_Symbols.emplace_back(s);
            g.Multiplicity = static_cast<int>(g.Ops.size());
            // The value is recomputed for each operator and the last one stays: 192 operators with
            // 4 centring vectors give 48. The lower bound of 1 avoids a division by zero as long
            // as no pure translation has been met.
            g.Num_Reduced_Ops = g.Multiplicity / std::max(1, g.Num_Centring);
        }
        out.push_back(g);
    }
    for (std::size_t k = 0; k < out.size(); ++k) {
        auto& w = out[k].Wyckoff;
        // The settings take turns with 0, 1, 2 and 3 orbits, so sections without orbits are
        // covered too. Index 503, for example, has 503 % 4 = 3.
        w.Num_Orbits = static_cast<int>(k % 4);
        for (int o = 0; o < w.Num_Orbits; ++o) {
            auto& orbit = w.Orbits[static_cast<std::size_t>(o)];
            // Multp and Site are set although the section does not store them. The round-trip test
            // expects 0 and blank in their place.
            orbit.Multp = 4;
            orbit.Site = "4a";
            // The orbits get 0, 3 and 6 positions, so the first one has a count but no position
            // texts.
            orbit.Num_Positions = o * 3;
            orbit.Origin_Text = "x,1/4,z";
            for (int p = 0; p < orbit.Num_Positions; ++p) orbit.Positions[static_cast<std::size_t>(p)] = "-x," + std::to_string(p) + "/4,z";
        }
    }
    return out;
}

// Compares the fields that the section carries and leaves out Generalized_Hall, Multp and Site,
// which do not survive a round trip. Floats are compared exactly, because they are stored as bytes
// and not as decimal text.
void Expect_Same(const Space_Group_Type& a, const Space_Group_Type& b, const std::string& what)
{
    EXPECT_EQ(a.Spg_Number, b.Spg_Number) << what;
    EXPECT_EQ(a.HM_Symbol, b.HM_Symbol) << what;
    EXPECT_EQ(a.Hall_Symbol, b.Hall_Symbol) << what;
    EXPECT_EQ(a.Crystal_System, b.Crystal_System) << what;
    EXPECT_EQ(a.Laue_Class, b.Laue_Class) << what;
    EXPECT_EQ(a.Point_Group, b.Point_Group) << what;
    EXPECT_EQ(a.Setting_Choice, b.Setting_Choice) << what;
    EXPECT_EQ(a.Setting_Type, b.Setting_Type) << what;
    EXPECT_EQ(a.Hexagonal_Ops, b.Hexagonal_Ops) << what;
    EXPECT_EQ(a.Lattice_Letter, b.Lattice_Letter) << what;
    EXPECT_EQ(a.Lattice_Symbol, b.Lattice_Symbol) << what;
    EXPECT_EQ(a.Num_Centring, b.Num_Centring) << what;
    EXPECT_EQ(a.Centring_Vectors, b.Centring_Vectors) << what;
    EXPECT_EQ(a.Bravais_Text, b.Bravais_Text) << what;
    EXPECT_EQ(a.Centre_Text, b.Centre_Text) << what;
    EXPECT_EQ(a.Centring_Kind, b.Centring_Kind) << what;
    EXPECT_EQ(a.Centre_Coord, b.Centre_Coord) << what;
    EXPECT_EQ(a.Num_Reduced_Ops, b.Num_Reduced_Ops) << what;
    EXPECT_EQ(a.Multiplicity, b.Multiplicity) << what;
    EXPECT_EQ(a.Num_Generators, b.Num_Generators) << what;
    // The loop below indexes both lists, so a difference in length has to stop here. The ASSERT
    // leaves just this function, and the calling test goes on.
    ASSERT_EQ(a.Ops.size(), b.Ops.size()) << what;
    for (std::size_t k = 0; k < a.Ops.size(); ++k) {
        EXPECT_EQ(a.Ops[k].Rot, b.Ops[k].Rot) << what;
        EXPECT_EQ(a.Ops[k].Tr, b.Ops[k].Tr) << what;
        EXPECT_EQ(a.Op_Symbols[k], b.Op_Symbols[k]) << what;
    }
    EXPECT_EQ(a.Asym_Unit, b.Asym_Unit) << what;
    EXPECT_EQ(a.Wyckoff.Num_Orbits, b.Wyckoff.Num_Orbits) << what;
    for (int o = 0; o < a.Wyckoff.Num_Orbits; ++o) {
        const auto &x = a.Wyckoff.Orbits[static_cast<std::size_t>(o)], &y = b.Wyckoff.Orbits[static_cast<std::size_t>(o)];
        EXPECT_EQ(x.Num_Positions, y.Num_Positions) << what;
        EXPECT_EQ(x.Origin_Text, y.Origin_Text) << what;
        for (int p = 0; p < x.Num_Positions; ++p) EXPECT_EQ(x.Positions[static_cast<std::size_t>(p)], y.Positions[static_cast<std::size_t>(p)]) << what;
    }
}

// The smallest useful group: one operator, one centring vector and no orbits, which makes the byte
// offsets easy to count.
Space_Group_Type P1()
{
    Space_Group_Type g;
    g.Spg_Number = 1;
    g.HM_Symbol = "P 1";
    g.Num_Centring = 1;
    g.Centring_Vectors = {{0, 0, 0}};
    g.Multiplicity = 1;
    g.Num_Reduced_Ops = 1;
    g.Ops = {Symmetry_Operator_Type{{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0}}};
    g.Op_Symbols = {text::Fixed_Text<50>("x,y,z")};
    return g;
}

// Overwrites four bytes with a little-endian word and leaves the length as it is, so later offsets
// stay valid. The cast to unsigned makes the shift well defined for negative values: -1 becomes
// four bytes 0xFF.
void Poke(std::string& b, std::size_t at, std::int32_t v)
{
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
}

// The name is used as given, so tests that may run in parallel must pass different names.
std::string Temp(const char* name)
{
    const char* dir = std::getenv("BREMTOK_TEST_TMP");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

}  // namespace

TEST(SpacegroupRecordIo, LayoutOfP1)
{
    const std::string b = Encode_SpaceGroup(P1());
    // The size is 327 bytes of header, 12 for the centring vector, 98 for the operator, 24 for the
    // asymmetric unit and 4 for the orbit count. An operator takes 36 bytes of rotation, 12 of
    // translation and 50 of text.
    ASSERT_EQ(b.size(), 465u);
    EXPECT_EQ(b.substr(0, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(b.substr(4, 20), text::Pad("P 1", 20));
    EXPECT_EQ(b.substr(164, 4), std::string("\x01\0\0\0", 4));  // N
    // The identity's rotation, column by column, right after the 327 + 12 bytes of the header.
    EXPECT_EQ(b.substr(339, 16), std::string("\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    auto h = P1();
    h.Hexagonal_Ops = true;
    // True is written with all bits set. The decoder also takes 1 for true, as the last test
    // shows.
    EXPECT_EQ(Encode_SpaceGroup(h).substr(157, 4), std::string("\xFF\xFF\xFF\xFF", 4));
}

TEST(SpacegroupRecordIo, EverySettingRoundTrips)
{
    const auto settings = Settings();
    // Guards against a short fixture, with which the loop would pass after checking fewer
    // settings.
    ASSERT_EQ(settings.size(), 530u);
    for (const auto& g : settings) {
        const std::string b = Encode_SpaceGroup(g);
        std::size_t pos = 0;
        Space_Group_Type r;
        // A leftover text shows whether decoding clears the field or just leaves it alone.
        r.Generalized_Hall = "old";
        bool ok = false;
        Decode_SpaceGroup(b, pos, r, ok);
        ASSERT_TRUE(ok) << g.Hall_Symbol.str();
        // The position must end right behind the section, because the next one in a stream starts
        // there.
        EXPECT_EQ(pos, b.size());
        Expect_Same(g, r, std::string(g.Hall_Symbol.trimmed()));
        EXPECT_TRUE(r.Generalized_Hall.blank());
        for (const auto& o : std::as_const(r).Wyckoff.Orbits) {
            EXPECT_EQ(o.Multp, 0);
            EXPECT_TRUE(o.Site.blank());
        }
    }
}

TEST(SpacegroupRecordIo, ThroughAUnitWithDataBehind)
{
    const auto settings = Settings();
    const std::string path = Temp("spacegroup_record.bin");
    int u = 0;
    {
        u = io::Lowest_Free_Unit();
        ASSERT_EQ(io::Open_Unit(u, path, {io::Open_Status::Replace, io::Open_Action::Write}), 0);
        // Every 37th setting makes 15 sections, from index 0 to 518. As 37 % 4 is 1, their orbit
        // counts run through 0 to 3 in turn.
        for (std::size_t k = 0; k < settings.size(); k += 37) Write_SpaceGroup_Unformatted(settings[k], u);
        // The text behind the last section shows whether the reader takes exactly its own bytes.
        // One byte too many would spoil the tail.
        io::Write_Text(u, "TAIL");
        io::Close_Unit(u);
    }
    ASSERT_EQ(io::Open_Unit(u, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    for (std::size_t k = 0; k < settings.size(); k += 37) {
        Space_Group_Type r;
        bool ok = false;
        Read_SpaceGroup_Unformatted(r, u, ok);
        ASSERT_TRUE(ok);
        Expect_Same(settings[k], r, std::to_string(k));
    }
    std::string tail(4, ' ');
    EXPECT_EQ(io::Read_Bytes(u, std::span<unsigned char>(reinterpret_cast<unsigned char*>(tail.data()), tail.size())), 0);
    EXPECT_EQ(tail, "TAIL");
    Space_Group_Type r;
    // The flag starts as true, so the refusal at the end of the data has to come from the reader.
    bool ok = true;
    Read_SpaceGroup_Unformatted(r, u, ok);
    EXPECT_FALSE(ok);
    io::Close_Unit(u);
}

TEST(SpacegroupRecordIo, TruncatedSectionsAreRefused)
{
    auto g = Settings()[500];  // a cubic group with orbits
    // Index 500 gets 500 % 4 = 0 orbits from Settings(), so the count is raised here to put orbit
    // data into the section.
    g.Wyckoff.Num_Orbits = 3;
    const std::string b = Encode_SpaceGroup(g);
    const std::string path = Temp("spacegroup_cut.bin");
    // Every length is tried within the first 400 bytes, then every seventh. The cut stays below
    // the full size, so success is never right.
    for (std::size_t cut = 0; cut < b.size(); cut += (cut < 400 ? 1 : 7)) {
        std::size_t pos = 0;
        Space_Group_Type r;
        bool ok = true;
        Decode_SpaceGroup(std::string_view(b).substr(0, cut), pos, r, ok);
        EXPECT_FALSE(ok) << cut;
        // Even after a failure the position must not lie behind the bytes that were given.
        EXPECT_LE(pos, cut);
        EXPECT_TRUE(Symmetry_Error);
        // The file version runs just for multiples of 61 to limit the file work. Length 0 is among
        // them and gives an empty file.
        if (cut % 61 == 0) {
            int u = io::Lowest_Free_Unit();
            ASSERT_EQ(io::Open_Unit(u, path, {io::Open_Status::Replace, io::Open_Action::Write}), 0);
            io::Write_Text(u, b.substr(0, cut));
            io::Close_Unit(u);
            ASSERT_EQ(io::Open_Unit(u, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
            bool ok2 = true;
            Read_SpaceGroup_Unformatted(r, u, ok2);
            EXPECT_FALSE(ok2) << cut;
            io::Close_Unit(u);
        }
    }
    // A section cut inside the operators has its count and arrays as read.
    std::size_t pos = 0;
    Space_Group_Type r;
    bool ok = true;
    // This cut falls right behind the third operator. The multiplicity stands before the
    // operators, so it is read in full although few of them follow.
    Decode_SpaceGroup(std::string_view(b).substr(0, 327 + 12 * static_cast<std::size_t>(g.Num_Centring) + 98 * 3), pos, r, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.Multiplicity, g.Multiplicity);
    EXPECT_EQ(r.Num_Centring, g.Num_Centring);
}

TEST(SpacegroupRecordIo, DamagedCountsAreRefusedBeforeAllocation)
{
    const auto g = Settings()[503];  // three orbits
    const std::string good = Encode_SpaceGroup(g);
    // The terms after the vectors are the sizes of the fields up to the multiplicity. With one
    // centring vector this gives 168 + 12 + 151 = 331.
    const std::size_t n_at = 164, m_at = 168 + 12 * static_cast<std::size_t>(g.Num_Centring) + 51 + 80 + 4 + 12 + 4;
    // Past two words, the operators and the asymmetric unit comes the orbit count. For P 1 that is
    // 331 + 8 + 98 + 24 = 461, four bytes before the end of its 465.
    const std::size_t w_at = m_at + 8 + 98 * static_cast<std::size_t>(g.Multiplicity) + 24;
    struct Case {
        std::size_t at;
        std::int32_t value;
    };
    // The values are negative, slightly too large or huge. A multiplicity that is one too high is
    // the subtle case: the fields after the operators would be read 98 bytes too late. The word at
    // w_at + 4 is the position count of the first orbit.
    const Case cases[] = {{n_at, -1},        {n_at, 193},        {n_at, 2000000000}, {m_at, -3}, {m_at, 1000000},
                          {m_at, g.Multiplicity + 1}, {w_at, 27}, {w_at + 4, 49}, {w_at + 4, -2}};
    for (const auto& c : cases) {
        std::string b = good;
        Poke(b, c.at, c.value);
        std::size_t pos = 0;
        Space_Group_Type r;
        bool ok = true;
        Decode_SpaceGroup(b, pos, r, ok);
        EXPECT_FALSE(ok) << c.at << " " << c.value;
        EXPECT_TRUE(Symmetry_Error);
        EXPECT_LE(r.Ops.size() * 98, b.size());  // never more than the bytes could fill
    }
    // No orbits: the section ends after the count.
    std::string b = good;
    // The bytes of the three orbits stay in the string. They now count as data behind the section
    // and must not make it fail.
    Poke(b, w_at, 0);
    std::size_t pos = 0;
    Space_Group_Type r;
    bool ok = false;
    Decode_SpaceGroup(b, pos, r, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(pos, w_at + 4);
    EXPECT_EQ(r.Wyckoff.Num_Orbits, 0);
}

TEST(SpacegroupRecordIo, HexagonalFlagIsZeroOneOrAllBits)
{
    const std::string good = Encode_SpaceGroup(P1());
    // In 0x100 the lowest byte is zero, so a decoder that looked at that byte alone would take it
    // for false. The whole word has to be compared.
    const struct {
        std::int32_t word;
        bool ok, hexagonal;
    } cases[] = {{0, true, false}, {1, true, true}, {-1, true, true}, {2, false, false}, {0x100, false, false}};
    for (const auto& c : cases) {
        std::string b = good;
        Poke(b, 157, c.word);
        std::size_t pos = 0;
        Space_Group_Type r;
        // The flag starts as the opposite of the expected result, so the decoder has to set it in
        // each case.
        bool ok = !c.ok;
        Decode_SpaceGroup(b, pos, r, ok);
        EXPECT_EQ(ok, c.ok) << c.word;
        EXPECT_EQ(r.Hexagonal_Ops, c.hexagonal) << c.word;
        if (!c.ok) {
            // The message tells this refusal from one for a short section or a bad count.
            EXPECT_NE(std::string(Symmetry_Error_Message.trimmed()).find("neither true nor false"), std::string::npos);
            // The position stays at the start of the refused word.
            EXPECT_EQ(pos, 157u);
        }
    }
}
