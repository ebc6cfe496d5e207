// The binary copy of the database: written and read back it gives the tables of the text file,
// its layout has the documented size, and a missing, short or damaged copy loads nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "magnetic/magnetic_support.h"
#include "halvane/magnetic/database_cache.h"

using namespace halvane;
using namespace halvane::magnetic;

namespace {

// BREMTOK_TEST_TMP must be set before the run, since the path is built straight from what getenv
// returns.
std::string Tmp(const std::string& name) { return std::string(std::getenv("BREMTOK_TEST_TMP")) + "/" + name; }

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// vector, so a failed write shows up as a size mismatch in the caller.
std::vector<unsigned char> File_Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates, so a short damaged copy keeps no tail of the longer one written
// under the same name before it.
void Write_Bytes(const std::string& path, const std::vector<unsigned char>& b)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Reads four bytes as a little-endian integer whatever the host's order, going from the high byte
// down. The shifts are done unsigned and the cast comes last, so ff ff ff ff gives -1. The caller
// must make sure that at + 4 bytes exist.
std::int32_t Int_At(const std::vector<unsigned char>& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | b[at + static_cast<std::size_t>(k)];
    return static_cast<std::int32_t>(v);
}

// The documented size: point operators, then each group's block.
std::size_t Layout_Bytes(const Magnetic_Database& db)
{
    // 48 + 24 point operators of 58 bytes: 72 * 58 = 4176.
    std::size_t n = 4176;
    for (const Db_Group& g : db.Groups) {
        std::size_t sites = 0, og_sites = 0;
        for (const auto& s : g.Wyckoff) {
            sites += 9 + 88 * s.BNS_Pos.size();
            og_sites += 9 + 88 * s.OG_Pos.size();
        }
        // Group 1 has one operator, three lattice vectors and one site with one position: 88 + 24
        // + 48 + (9 + 88) = 257 bytes. A type-4 group adds its OG part below, which the other
        // types leave out of the file altogether.
        n += 88 + 24 * g.BNS_Ops.size() + 16 * g.BNS_Lattice.size() + sites;
        if (g.Mag_Type == 4) n += 52 + 12 + 24 * g.OG_Ops.size() + 16 * g.OG_Lattice.size() + og_sites;
    }
    return n;
}

TEST(DatabaseCache, RoundTrip)
{
    bremtok_test::Load_Magnetic_Database();
    // A copy, not a reference: the tables in Mag_DB are freed and read anew further down.
    const Magnetic_Database text = Mag_DB;
    const std::string path = Tmp("magnetic_data.bin");
    // A copy left by an earlier run must not pass for the one written here.
    std::filesystem::remove(path);
    Write_Magnetic_Database_Binary(path);
    ASSERT_FALSE(Db_Error) << Db_Error_Message.trimmed();
    const auto bytes = File_Bytes(path);
    EXPECT_EQ(bytes.size(), Layout_Bytes(text));
    // Sequence numbers 1..48 and 1..24, 58 bytes apart; the first label "1" blank-padded.
    for (int n = 0; n < 72; ++n) EXPECT_EQ(Int_At(bytes, 58 * static_cast<std::size_t>(n)), n < 48 ? n + 1 : n - 47);
    // The label follows the four bytes of the first sequence number.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[4]), 8), "1       ");

    // Freed first, so that the comparisons below can't succeed on tables still in memory from the
    // text file.
    Free_Magnetic_Database();
    Read_Magnetic_Database_Binary(path);
    ASSERT_FALSE(Db_Error) << Db_Error_Message.trimmed();
    EXPECT_TRUE(Db_Loaded && Db_Allocated);
    EXPECT_TRUE(Mag_DB.Groups == text.Groups);
    for (int n = 0; n < Num_Nonhex_Point_Ops; ++n) {
        EXPECT_EQ(Mag_DB.Nonhex[n].Symbol, text.Nonhex[n].Symbol);
        EXPECT_EQ(Mag_DB.Nonhex[n].Matrix, text.Nonhex[n].Matrix);
    }
    EXPECT_EQ(Mag_DB.Hex[23].Text, text.Hex[23].Text);
    // Writing again replaces the file with the same bytes.
    Write_Magnetic_Database_Binary(path);
    EXPECT_EQ(File_Bytes(path), bytes);
}

TEST(DatabaseCache, DamagedCopiesLoadNothing)
{
    bremtok_test::Load_Magnetic_Database();
    const std::string path = Tmp("magnetic_cache_good.bin");
    Write_Magnetic_Database_Binary(path);
    const auto good = File_Bytes(path);
    // The damage below writes at fixed offsets up to 4176 + 76 + 23, which must lie inside the
    // file.
    ASSERT_GT(good.size(), 5000u);
    // Group 1 starts after the point operators: its operator count is at 4176 + 76.
    const std::size_t ops_count = 4176 + 76;
    // Confirms the offset before it is used. With a count of 1 the three upper bytes are zero, so
    // setting the lowest to 97 makes the count exactly 97.
    ASSERT_EQ(Int_At(good, ops_count), 1);
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    };
    // Four bytes of 0x7f make the count 2139062143, far more operators than the file has bytes
    // for, and four of 0xff make it -1. The denominator lies 16 bytes into the first operator,
    // which starts right after the four-byte count.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut_in_the_points", [](auto& b) { b.resize(1000); }},
        {"cut_in_a_group", [](auto& b) { b.resize(b.size() / 2); }},
        {"one_byte_short", [](auto& b) { b.pop_back(); }},
        {"one_byte_more", [](auto& b) { b.push_back(0); }},
        {"count_beyond_capacity", [&](auto& b) { b[ops_count] = 97; }},
        {"count_beyond_the_bytes", [&](auto& b) { std::memset(&b[ops_count], 0x7f, 4); }},
        {"negative_count", [&](auto& b) { std::memset(&b[ops_count], 0xff, 4); }},
        {"zero_denominator", [&](auto& b) { std::memset(&b[ops_count + 4 + 16], 0, 4); }},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        Write_Bytes(Tmp("damaged.bin"), bytes);
        // Loaded again for each case, so that the empty tables checked below are the work of the
        // failed read and not a leftover of the case before.
        bremtok_test::Load_Magnetic_Database();
        Read_Magnetic_Database_Binary(Tmp("damaged.bin"));
        EXPECT_TRUE(Db_Error) << c.name;
        // The wording separates a damaged file from one that couldn't be opened, which has its own
        // message below.
        EXPECT_NE(Db_Error_Message.str().find("damaged"), std::string::npos) << c.name << Db_Error_Message.trimmed();
        EXPECT_FALSE(Db_Loaded) << c.name;
        EXPECT_FALSE(Db_Allocated) << c.name;
        EXPECT_TRUE(Mag_DB.Groups.empty()) << c.name;
    }
    Read_Magnetic_Database_Binary(Tmp("no_such_file.bin"));
    EXPECT_TRUE(Db_Error);
    EXPECT_EQ(Db_Error_Message.trimmed(), "     Error opening the binary data base: " + Tmp("no_such_file.bin"));
    EXPECT_FALSE(Db_Loaded);
    // Nothing loaded: nothing written.
    std::filesystem::remove(Tmp("not_written.bin"));
    // Relies on the failed read just above having left the database unloaded.
    Write_Magnetic_Database_Binary(Tmp("not_written.bin"));
    EXPECT_FALSE(std::filesystem::exists(Tmp("not_written.bin")));
}

}  // namespace
