// Cell listing texts, and the stored cell record: round trips in both accesses, and refusal of
// truncated and corrupted records.
#include "halvane/crystal/cell_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "halvane/base/units.h"
#include "common/capture.h"

using namespace halvane::cells;
namespace io = halvane::io;

namespace {

// A cell made with a frame letter also gets two triples of small nonzero values, so a round trip
// has something other than defaults to carry in those fields. Without a letter the defaults of
// Set_Crystal_Cell stand.
Cell_Type Make_Cell(float a, float b, float c, float al, float be, float ga, const char* frame = nullptr)
{
    Cell_Type cell;
    if (frame)
        Set_Crystal_Cell({a, b, c}, {al, be, ga}, cell, frame, Vec3_SP{0.001f, 0.002f, 0.003f},
                         Vec3_SP{0.01f, 0.02f, 0.03f});
    else
        Set_Crystal_Cell({a, b, c}, {al, be, ga}, cell);
    return cell;
}

std::string Listing(const Cell_Type& c)
{
    bremtok_test::Console_Capture cap;
    Write_Crystal_Cell(c);
    return cap.text();
}

// A newline ends a line and does not start another: "a\n\n" gives "a" and an empty string, with
// nothing after them. Blank lines are kept, so an index into the result is a position in the
// listing.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t e = text.find('\n', p);
        out.push_back(text.substr(p, e - p));
        p = e + 1;
    }
    return out;
}

std::string Temp_File(const char* name) { return bremtok_test::Temp_Dir() + "/" + name; }

// The caller must close the unit it gets. The check is an EXPECT because ASSERT needs a function
// that returns void.
int Open(const std::string& path)
{
    const int u = io::Lowest_Free_Unit();
    EXPECT_EQ(io::Open_Unit(u, path, {io::Open_Status::Unknown, io::Open_Action::Readwrite}), 0);
    return u;
}

// Comparing bytes is stricter than ==: 0.0 and -0.0 differ, so a value that was recomputed and not
// restored is likely to show. Cell_Lengths_Aux is left out because reading a record does not set
// it; the round trip test checks that separately.
bool Same_Bits(const Cell_Type& a, const Cell_Type& b)
{
    auto eq = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
    return eq(a.Cell_Lengths, b.Cell_Lengths) && eq(a.Cell_Angles, b.Cell_Angles) &&
           eq(a.Cell_Lengths_Std, b.Cell_Lengths_Std) && eq(a.Cell_Angles_Std, b.Cell_Angles_Std) &&
           eq(a.Recip_Lengths, b.Recip_Lengths) && eq(a.Recip_Angles, b.Recip_Angles) && eq(a.GD, b.GD) &&
           eq(a.GR, b.GR) && eq(a.Cr_Orth_cel, b.Cr_Orth_cel) && eq(a.Orth_Cr_cel, b.Orth_Cr_cel) &&
           eq(a.BL_M, b.BL_M) && eq(a.BL_Minv, b.BL_Minv) && eq(a.Volume, b.Volume) &&
           eq(a.Recip_Volume, b.Recip_Volume) && a.Frame_Letter.str() == b.Frame_Letter.str();
}

// The unit that wrote the file has to be closed first, so that the size and the bytes are final.
// Binary mode keeps the bytes as they are on every platform.
std::vector<unsigned char> File_Bytes(const std::string& path)
{
    std::vector<unsigned char> b(std::filesystem::file_size(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
    std::fclose(f);
    return b;
}

// Mode "wb" cuts an existing file to nothing, so no tail of a longer earlier record is left
// behind.
void Put_File(const std::string& path, const std::vector<unsigned char>& b)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

}  // namespace

TEST(Write_Crystal_Cell, CubicCellListing)
{
    const auto lines = Lines(Listing(Make_Cell(10, 10, 10, 90, 90, 90)));
    const std::vector<std::string> expected = {
        "",
        "        Metric information:",
        "        -------------------",
        "",
        " => Direct cell parameters:",
        "",
        "         a =      10.0000      b =      10.0000      c =      10.0000",
        "     alpha =       90.000   beta =       90.000  gamma =       90.000",
        "                        Direct Cell Volume =    1000.0000",
        "",
        " => Reciprocal cell parameters:",
        "",
        "         a*=     0.100000      b*=     0.100000      c*=     0.100000",
        "     alpha*=       90.000   beta*=       90.000  gamma*=       90.000",
        "                    Reciprocal Cell Volume =   0.00100000",
        "",
        " => Direct and Reciprocal Metric Tensors:",
        "",
        "                   GD                                       GR",
        "    100.0000      0.0000      0.0000          0.010000    0.000000    0.000000",
        "      0.0000    100.0000      0.0000          0.000000    0.010000    0.000000",
        "      0.0000      0.0000    100.0000          0.000000    0.000000    0.010000",
        "",
        " =>  Cartesian frame: z // c; y is in the bc-plane; x is y ^ z   ",
        "",
        "     Crystal_to_Orthonormal_Matrix              Orthonormal_to_Crystal Matrix",
        "              Cr_Orth_cel                               Orth_Cr_cel  ",
    };
    ASSERT_EQ(lines.size(), 36u);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // Matrix rows: 10 and 0.1 on the diagonal in fields of 12, six blanks between the halves.
    EXPECT_EQ(lines[27].substr(0, 12), "     10.0000");
    EXPECT_EQ(lines[27].substr(36, 6), "      ");
    EXPECT_EQ(lines[27].substr(42, 12), "    0.100000");
    // Third diagonal element of the right half: 36 columns for the left half, 6 blanks and two
    // fields of 12 put it at column 66.
    EXPECT_EQ(lines[29].substr(66, 12), "    0.100000");
    EXPECT_EQ(lines[30], "");
    EXPECT_EQ(lines[31], "     Busing-Levy B-matrix: Hc=B.H            Inverse of the Busing-Levy B-matrix");
    EXPECT_EQ(lines[32], "                BL_M                                      BL_Minv  ");
    // BL_M of a 10 A cube has 1/10 on its diagonal, so the matrix carries no factor of 2 pi.
    EXPECT_EQ(lines[33].substr(0, 12), "    0.100000");
    // Two halves of 36 and the 6 blanks between them make 78.
    EXPECT_EQ(lines[33].size(), 78u);
}

TEST(Write_Crystal_Cell, FrameSentenceAndWideValues)
{
    for (const char* frame : {"A", "a"}) {
        const auto lines = Lines(Listing(Make_Cell(3, 3, 5, 90, 90, 120, frame)));
        EXPECT_EQ(lines[23], " =>  Cartesian frame: x // a; y is in the ab-plane; z is x ^ y   ");
    }
    // Asking for "c" gives the same sentence as the cubic cell above, which was made without any
    // frame letter.
    const auto lines = Lines(Listing(Make_Cell(3, 3, 5, 90, 90, 120, "c")));
    EXPECT_EQ(lines[23], " =>  Cartesian frame: z // c; y is in the bc-plane; x is y ^ z   ");
    // A volume too wide for its field comes out as twelve asterisks.
    const auto wide = Lines(Listing(Make_Cell(2000, 2000, 2000, 90, 90, 90)));
    // The volume is 8000000000.0000, which is 15 characters for a field of 12.
    EXPECT_EQ(wide[8], "                        Direct Cell Volume = ************");
    // Written on a unit of its own when one is given.
    const std::string path = Temp_File("cell_listing.txt");
    const int u = Open(path);
    Write_Crystal_Cell(Make_Cell(10, 10, 10, 90, 90, 90), u);
    io::Close_Unit(u);
    // The file and the console text are compared by size, which is enough to show that the whole
    // listing went to the unit.
    EXPECT_EQ(File_Bytes(path).size(), Listing(Make_Cell(10, 10, 10, 90, 90, 90)).size());
}

TEST(Cell_Unformatted, RoundTripInBothAccesses)
{
    for (const Record_Access access : {Record_Access::Stream, Record_Access::Sequential}) {
        const std::string path = Temp_File("cell_record.bin");
        // Both accesses use the same path and Open does not ask for an empty file, so bytes left
        // from the first pass would upset the size check in the second.
        std::filesystem::remove(path);
        // General angles and a frame letter give this cell a value in nearly every field, and the
        // second cell differs from it, so records read in the wrong order would show.
        const Cell_Type c1 = Make_Cell(4.1f, 5.2f, 6.3f, 81, 95.5f, 110.25f, "a");
        const Cell_Type c2 = Make_Cell(3, 3, 5, 90, 90, 120);
        int u = Open(path);
        Write_Cell_Unformatted(c1, u, access);
        Write_Cell_Unformatted(c2, u, access);
        io::Close_Unit(u);
        const auto bytes = File_Bytes(path);
        ASSERT_EQ(bytes.size(), 2 * Stored_Record_Bytes(Stored_Cell_Bytes, access));
        // Little-endian items: the first real is a = 4.1.
        const std::size_t first = access == Record_Access::Sequential ? 4 : 0;
        float a;
        const unsigned char le[4] = {bytes[first], bytes[first + 1], bytes[first + 2], bytes[first + 3]};
        // The word is put together by shifts, so the check does not depend on the byte order of
        // the machine. The top byte is cast to unsigned before its shift, which could otherwise
        // reach the sign bit of an int.
        const std::uint32_t word = le[0] | le[1] << 8 | le[2] << 16 | static_cast<std::uint32_t>(le[3]) << 24;
        std::memcpy(&a, &word, 4);
        EXPECT_EQ(a, 4.1f);
        // The frame letter follows 74 reals of four bytes: 18 in the six triples, 54 in the six
        // matrices and the 2 volumes, and 74 * 4 = 296. A sequential record has a four-byte length
        // mark in front, which moves everything by 4.
        EXPECT_EQ(bytes[first + 296], 'a');

        u = Open(path);
        Cell_Type r;
        // These values are not part of what is read back, so they must still be there after the
        // read.
        r.Cell_Lengths_Aux = {7, 8, 9};
        bool ok = false;
        Read_Cell_Unformatted(r, u, ok, access);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(Same_Bits(r, c1));
        EXPECT_EQ(r.Cell_Lengths_Aux, (std::array<std::int32_t, 3>{7, 8, 9}));
        Read_Cell_Unformatted(r, u, ok, access);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(Same_Bits(r, c2));
        Read_Cell_Unformatted(r, u, ok, access);  // past the end
        EXPECT_FALSE(ok);
        // A failed read leaves the cell as it was, here with the second record still in it.
        EXPECT_TRUE(Same_Bits(r, c2));
        io::Close_Unit(u);
    }
}

TEST(Cell_Unformatted, TruncatedOrCorruptedRecordsAreRefused)
{
    const std::string path = Temp_File("cell_damaged.bin");
    const Cell_Type c = Make_Cell(4, 5, 6, 80, 95, 110);
    // It differs from the stored cell, so even a partly copied record would show up in the
    // comparison.
    const Cell_Type before = Make_Cell(7, 7, 7, 90, 90, 90);
    for (const Record_Access access : {Record_Access::Stream, Record_Access::Sequential}) {
        std::filesystem::remove(path);
        int u = Open(path);
        Write_Cell_Unformatted(c, u, access);
        io::Close_Unit(u);
        const auto good = File_Bytes(path);
        const std::size_t off = access == Record_Access::Sequential ? 4 : 0;

        std::vector<std::vector<unsigned char>> damaged;
        // 200 bytes end inside the reals, well before the frame letter.
        damaged.emplace_back(good.begin(), good.begin() + 200);  // truncated
        auto nan_value = good;                                     // a length that is no number
        // The two high bytes of the first length become 7F C0. The stored 4.0 is 0x40800000 and
        // turns into 0x7FC00000, a quiet NaN.
        nan_value[off + 3] = 0x7F;
        nan_value[off + 2] = 0xC0;
        damaged.push_back(nan_value);
        auto letter = good;  // a frame letter that is no character
        letter[off + 296] = 0x01;
        damaged.push_back(letter);
        if (access == Record_Access::Sequential) {
            auto head = good;
            // This changes the low byte of the leading mark. With the 01 above it the length reads
            // 0x128 = 296, which no longer fits the record.
            head[0] = 0x28;  // framing says 296
            damaged.push_back(head);
            auto tail = good;
            // Four bytes from the end is the low byte of the trailing mark. The leading one is
            // still right, so the two disagree and a reader has to check both.
            tail[good.size() - 4] = 0x30;
            damaged.push_back(tail);
        }
        for (const auto& d : damaged) {
            Put_File(path, d);
            u = Open(path);
            Cell_Type r = before;
            // Starting from true means that the refusal must be set by the call itself.
            bool ok = true;
            Read_Cell_Unformatted(r, u, ok, access);
            EXPECT_FALSE(ok);
            EXPECT_TRUE(Same_Bits(r, before));
            io::Close_Unit(u);
        }
        // A stream record read as a sequential one is refused by its framing.
        if (access == Record_Access::Stream) {
            // The loop above left a damaged record in the file. Read as sequential, the first four
            // bytes of the good one are the length 4.0, which as an integer mark would say
            // 1082130432 bytes.
            Put_File(path, good);
            u = Open(path);
            Cell_Type r = before;
            bool ok = true;
            Read_Cell_Unformatted(r, u, ok, Record_Access::Sequential);
            EXPECT_FALSE(ok);
            io::Close_Unit(u);
        }
    }
}
