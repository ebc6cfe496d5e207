// Binary record items and stored-record framing: exact bytes, round trips, and refusal of short,
// damaged and over-counted records.
#include "halvane/base/binary_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/capture.h"
#include "halvane/base/units.h"

namespace io = halvane::io;
using Bytes = std::vector<unsigned char>;

namespace {

constexpr float F_Inf = std::numeric_limits<float>::infinity();
constexpr double D_Inf = std::numeric_limits<double>::infinity();

std::string Temp_File(const char* name) { return bremtok_test::Temp_Dir() + "/" + name; }

// Opening with "wb" empties the file first, so one path can take a new damaged image on each
// round. An empty image skips the write and leaves a file of length zero.
void Put_File(const std::string& path, const Bytes& b)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Sizes the buffer from the file system and then reads in one call, so the comparison with
// b.size() also shows a short read.
Bytes File_Bytes(const std::string& path)
{
    Bytes b(std::filesystem::file_size(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(std::fread(b.data(), 1, b.size(), f), b.size());
    std::fclose(f);
    return b;
}

// Hands back an open unit that the caller must close. The status is checked with EXPECT because
// the ASSERT macros return without a value and cannot stand in a function that returns int.
int Open_Old(const std::string& path)
{
    const int u = io::Lowest_Free_Unit();
    EXPECT_EQ(io::Open_Unit(u, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    return u;
}

// The small record whose bytes are written out by hand below.
void Write_Small(io::Binary_Writer& w)
{
    // Read_Small, Small_Ends and both byte tables follow this order of items; a change here must
    // be made in all of them. The sizes are 4 + 4 + 8 + 4 + 4 + 4 + 3 + 24 = 55 bytes.
    w.Put_Int(-2);
    w.Put_Real(1.5f);
    w.Put_Double(-0.25);
    w.Put_Logical(true);
    w.Put_Logical(false);
    // The two texts cover both sides of a fixed width: two characters in a field of 4 are padded
    // with blanks, six in a field of 3 are cut.
    w.Put_Text("Fe", 4);
    w.Put_Text("ABCDEF", 3);
    // Two rows of three go out with the row index running fastest, so the stored order is 1, 4, 2,
    // 5, 3, 6.
    w.Put_Matrix(std::array<std::array<std::int32_t, 3>, 2>{{{1, 2, 3}, {4, 5, 6}}});
}

// The logicals start as the opposite of what Write_Small puts, and the other items start as zero
// or empty, so an item that was never read cannot pass for a good one.
struct Small {
    std::int32_t i = 0;
    float r = 0;
    double d = 0;
    bool t = false, f = true;
    std::string s4, s3;
    std::array<std::array<std::int32_t, 3>, 2> m{};
};

// Asks for every item without looking for a fault in between. This relies on the reader giving
// neutral values once it has failed, and it lets the truncation test look at the whole result
// afterwards.
Small Read_Small(io::Binary_Reader& r)
{
    Small s;
    s.i = r.Get_Int();
    s.r = r.Get_Real();
    s.d = r.Get_Double();
    s.t = r.Get_Logical();
    s.f = r.Get_Logical();
    s.s4 = r.Get_Text(4);
    s.s3 = r.Get_Text(3);
    r.Get_Matrix(s.m);
    return s;
}

// Item ends of the small record (each matrix element an item), for cuts.
const std::size_t Small_Ends[] = {4, 8, 16, 20, 24, 28, 31, 35, 39, 43, 47, 51, 55};

// Items follow each other without padding: the seven text bytes end at offset 31, so the matrix
// starts at an odd offset. A true logical is stored as a word of all ones.
const Bytes Small_Little = {
    0xFE, 0xFF, 0xFF, 0xFF,                          // -2
    0x00, 0x00, 0xC0, 0x3F,                          // 1.5f
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0xBF,  // -0.25
    0xFF, 0xFF, 0xFF, 0xFF,                          // true
    0x00, 0x00, 0x00, 0x00,                          // false
    'F',  'e',  ' ',  ' ',  'A',  'B',  'C',         // "Fe" padded, "ABCDEF" cut
    1, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 6, 0, 0, 0};  // column by column

// Each number has its own bytes reversed, while the order of the items and the text bytes stay as
// in Small_Little.
const Bytes Small_Big = {
    0xFF, 0xFF, 0xFF, 0xFE,
    0x3F, 0xC0, 0x00, 0x00,
    0xBF, 0xD0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xFF, 0xFF, 0xFF, 0xFF,
    0x00, 0x00, 0x00, 0x00,
    'F',  'e',  ' ',  ' ',  'A',  'B',  'C',
    0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 3, 0, 0, 0, 6};

}  // namespace

TEST(Binary_Record, ExactBytesOfASmallRecord)
{
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big);
        io::Binary_Writer w;
        w.big_endian = big;
        Write_Small(w);
        EXPECT_EQ(w.bytes, big ? Small_Big : Small_Little);
        // The reader must be told the byte order; the bytes carry no mark of it.
        io::Binary_Reader r{.bytes = w.bytes, .big_endian = big};
        const Small s = Read_Small(r);
        EXPECT_FALSE(r.failed());
        EXPECT_EQ(r.Left(), 0u);
        EXPECT_EQ(s.i, -2);
        EXPECT_EQ(s.r, 1.5f);
        EXPECT_EQ(s.d, -0.25);
        EXPECT_TRUE(s.t);
        EXPECT_FALSE(s.f);
        EXPECT_EQ(s.s4, "Fe  ");
        EXPECT_EQ(s.s3, "ABC");
        EXPECT_EQ(s.m, (std::array<std::array<std::int32_t, 3>, 2>{{{1, 2, 3}, {4, 5, 6}}}));
    }
}

TEST(Binary_Record, EveryItemKindRoundTripsBitForBit)
{
    const std::int32_t ints[] = {0, 1, -1, 123456789, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    // Chosen for what a conversion could lose: the sign of zero, a subnormal (1.0e-40f), the
    // largest finite value, infinity and NaN.
    const float reals[] = {0.0f, -0.0f, 1.0e-40f, -3.25e7f, std::numeric_limits<float>::max(), F_Inf,
                           std::numeric_limits<float>::quiet_NaN()};
    const double doubles[] = {0.0, -0.0, 4.9e-324, 1.0 / 3.0, -std::numeric_limits<double>::max(), -D_Inf,
                              std::numeric_limits<double>::quiet_NaN()};
    // The explicit length 4 keeps the zero byte inside the string; without it the text would end
    // after "x".
    const std::string texts[] = {"", "a", std::string("x\0\xFFy", 4), "trailing  "};
    const std::array<float, 6> tensor{1, -2, 3.5f, 0, 1e-3f, 7};
    const std::array<double, 2> pair{0.1, -1e300};
    const std::array<std::array<float, 2>, 3> limits{{{0, 1}, {-0.5f, 0.5f}, {0.125f, 0.875f}}};
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big);
        io::Binary_Writer w;
        w.big_endian = big;
        for (auto v : ints) w.Put_Int(v);
        for (auto v : reals) w.Put_Real(v);
        for (auto v : doubles) w.Put_Double(v);
        for (bool v : {true, false}) w.Put_Logical(v);
        for (const auto& t : texts) w.Put_Text(t, 6);
        w.Put_Array(tensor);
        w.Put_Array(pair);
        w.Put_Matrix(limits);
        // The sum is 204 bytes. A wrong total stops the test here, before the reads below would
        // run out of step with the items.
        ASSERT_EQ(w.bytes.size(), 6 * 4 + 7 * 4 + 7 * 8 + 2 * 4 + 4 * 6 + 6 * 4 + 2 * 8 + 6 * 4u);

        io::Binary_Reader r{.bytes = w.bytes, .big_endian = big};
        for (auto v : ints) EXPECT_EQ(r.Get_Int(), v);
        // Bits are compared because NaN is unequal to itself and -0.0 equals 0.0, so == would fail
        // on the one and miss a lost sign on the other.
        for (auto v : reals) EXPECT_EQ(std::bit_cast<std::uint32_t>(r.Get_Real()), std::bit_cast<std::uint32_t>(v));
        for (auto v : doubles) EXPECT_EQ(std::bit_cast<std::uint64_t>(r.Get_Double()), std::bit_cast<std::uint64_t>(v));
        EXPECT_TRUE(r.Get_Logical());
        EXPECT_FALSE(r.Get_Logical());
        // A text comes back at its full field width with its blanks: "a" reads as "a" and five
        // blanks, and the ten characters of "trailing  " read as "traili".
        for (const auto& t : texts) EXPECT_EQ(r.Get_Text(6), t.size() >= 6 ? t.substr(0, 6) : t + std::string(6 - t.size(), ' '));
        std::array<float, 6> t2{};
        std::array<double, 2> p2{};
        std::array<std::array<float, 2>, 3> l2{};
        r.Get_Array(t2);
        r.Get_Array(p2);
        r.Get_Matrix(l2);
        EXPECT_EQ(t2, tensor);
        EXPECT_EQ(p2, pair);
        EXPECT_EQ(l2, limits);
        EXPECT_FALSE(r.failed());
        EXPECT_EQ(r.Left(), 0u);
    }
}

TEST(Binary_Record, LogicalsAndNonFiniteRealsOnReading)
{
    struct Case {
        std::uint32_t word;
        bool value;
        bool bad;
    };
    // Zero is false; 1 and all ones are both true, though Put_Logical writes all ones. Any other
    // word tried here is a fault, even one that differs from all ones by a single bit.
    const Case logicals[] = {{0, false, false}, {1, true, false}, {0xFFFFFFFFu, true, false},
                             {2, false, true},  {0x80000000u, false, true}, {0xFFFFFFFEu, false, true}};
    for (const auto& c : logicals) {
        io::Binary_Writer w;
        // The raw word goes in as an integer, since Put_Logical could not produce the bad
        // patterns.
        w.Put_Int(static_cast<std::int32_t>(c.word));
        w.Put_Int(9);
        io::Binary_Reader r{w.bytes};
        EXPECT_EQ(r.Get_Logical(), c.value) << c.word;
        EXPECT_EQ(r.fault, c.bad ? io::Read_Fault::Bad_Value : io::Read_Fault::None) << c.word;
        // After a fault every item reads as 0 and the position stays at the faulty item.
        EXPECT_EQ(r.Get_Int(), c.bad ? 0 : 9);
        EXPECT_EQ(r.position, c.bad ? 0u : 8u);
    }

    const float bad_reals[] = {F_Inf, -F_Inf, std::numeric_limits<float>::quiet_NaN()};
    for (const bool finite : {false, true})
        for (float x : bad_reals) {
            io::Binary_Writer w;
            w.Put_Real(2.0f);
            w.Put_Real(x);
            w.Put_Double(static_cast<double>(x));
            // With finite_reals off, infinities and NaN pass without a fault; with it on, they
            // count as bad values.
            io::Binary_Reader r{.bytes = w.bytes, .finite_reals = finite};
            EXPECT_EQ(r.Get_Real(), 2.0f);
            const float got = r.Get_Real();
            EXPECT_EQ(r.fault, finite ? io::Read_Fault::Bad_Value : io::Read_Fault::None);
            // The value is compared only in the refused case, where it must be zero; a NaN that
            // was let through would not equal itself.
            if (finite) {
                EXPECT_EQ(got, 0.0f);
            }
            // The double needs a reader of its own, because the first one may already hold a
            // fault. Position 8 skips the two reals of four bytes each.
            io::Binary_Reader d{.bytes = w.bytes, .position = 8, .finite_reals = finite};
            d.Get_Double();
            EXPECT_EQ(d.fault, finite ? io::Read_Fault::Bad_Value : io::Read_Fault::None);
        }
}

TEST(Binary_Record, TruncationAtEveryByteIsRefused)
{
    // The cuts run from 0 to 54 bytes; the full 55 are left out because that record is whole.
    for (std::size_t cut = 0; cut < Small_Little.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(Small_Little.begin(), Small_Little.begin() + static_cast<std::ptrdiff_t>(cut));
        io::Binary_Reader r{part};
        const Small s = Read_Small(r);
        EXPECT_EQ(r.fault, io::Read_Fault::Short);
        // The reader stops at the end of the last whole item before the cut.
        std::size_t whole = 0;
        // Picks the largest item end not beyond the cut. A cut at 30 falls inside "ABC", which
        // ends at 31, so the reader must stand at 28.
        for (std::size_t e : Small_Ends)
            if (e <= cut) whole = e;
        EXPECT_EQ(r.position, whole);
        EXPECT_EQ(s.i, cut >= 4 ? -2 : 0);
        // A text that could not be read comes back as blanks of the asked width, not as an empty
        // string. The four characters end at byte 28.
        EXPECT_EQ(s.s4, cut >= 28 ? "Fe  " : "    ");
    }
}

TEST(Binary_Record, CountsAreCheckedBeforeAllocation)
{
    // A count followed by three doubles.
    io::Binary_Writer w;
    w.Put_Int(3);
    for (double x : {1.0, 2.0, 3.0}) w.Put_Double(x);
    const auto read_values = [](const Bytes& b) {
        io::Binary_Reader r{b};
        const std::int32_t n = r.Get_Int();
        std::vector<double> v;
        // The order matters: a negative count is turned away before the cast would make it a huge
        // unsigned number, and Fits runs before resize, so a false count never leads to an
        // allocation.
        if (n < 0 || !r.Fits(static_cast<std::size_t>(n), 8)) return std::pair{v, r.fault};
        v.resize(static_cast<std::size_t>(n));
        for (double& x : v) x = r.Get_Double();
        return std::pair{v, r.fault};
    };
    auto [good, fault] = read_values(w.bytes);
    EXPECT_EQ(good, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(fault, io::Read_Fault::None);
    // Even 4 is one too many: it asks for 32 bytes where 24 follow the count.
    for (const std::int32_t n : {4, 1000, 2000000000}) {
        Bytes b = w.bytes;
        io::Binary_Writer head;
        head.Put_Int(n);
        // Overwrites just the leading count and leaves the three doubles in place.
        std::copy(head.bytes.begin(), head.bytes.end(), b.begin());
        auto [v, f] = read_values(b);
        // A capacity of zero shows that resize was never reached; a size of zero alone would not
        // prove that.
        EXPECT_EQ(v.capacity(), 0u) << n;
        EXPECT_EQ(f, io::Read_Fault::Short) << n;
    }

    const Bytes ten(10, 0);
    struct Case {
        std::size_t count, item;
        bool fits;
    };
    // Exact fits such as 5 x 2 pass and 3 x 4 = 12 does not. Items of size zero fit in any number.
    // In the last case the product wraps to 0 in size_t, so a check by plain multiplication would
    // wrongly accept it.
    const Case cases[] = {{0, 8, true},  {5, 2, true},  {10, 1, true}, {2, 5, true},   {3, 4, false},
                          {11, 1, false}, {7, 0, true}, {std::numeric_limits<std::size_t>::max() / 2 + 1, 4, false}};
    for (const auto& c : cases) {
        io::Binary_Reader r{ten};
        EXPECT_EQ(r.Fits(c.count, c.item), c.fits) << c.count << " x " << c.item;
        // A refused count also marks the reader as failed, which is why each case gets a fresh
        // one.
        EXPECT_EQ(r.failed(), !c.fits);
    }
    // The same counts against the bytes left on a unit.
    const std::string path = Temp_File("binary_record_holds.bin");
    Put_File(path, ten);
    const int u = Open_Old(path);
    // Every case is asked of the same unit, so the question must not move the read position; the
    // reads below still find all ten bytes.
    for (const auto& c : cases) EXPECT_EQ(io::Unit_Holds(u, c.count, c.item), c.fits) << c.count << " x " << c.item;
    Bytes buf;
    EXPECT_EQ(io::Append_Unit_Bytes(u, 4, buf), 0);
    EXPECT_FALSE(io::Unit_Holds(u, 2, 4));  // six bytes left
    // Seven bytes are asked with six left. The refusal consumes nothing, so the read of six that
    // follows succeeds.
    EXPECT_EQ(io::Append_Unit_Bytes(u, 7, buf), io::Stored_Record_Damaged);
    EXPECT_EQ(buf.size(), 4u);  // nothing read for the refused bytes
    EXPECT_EQ(io::Append_Unit_Bytes(u, 6, buf), 0);
    EXPECT_EQ(buf.size(), 10u);
    // With no byte left the status is the plain end, distinct from the damage reported when some
    // but too few bytes remain.
    EXPECT_EQ(io::Append_Unit_Bytes(u, 1, buf), io::Iostat_End);
    io::Close_Unit(u);
}

TEST(Binary_Record, LengthOfAPipeIsNotKnown)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "abcdef", 6), 6);
    // Closing the write end lets the reader see the end after six bytes instead of waiting for
    // more.
    close(fds[1]);
    std::FILE* in = fdopen(fds[0], "rb");
    const int u = io::Lowest_Free_Unit();
    ASSERT_EQ(io::Attach_Unit(u, in, true), 0);
    // Asks for 8000 bytes where six exist. With the length unknown the answer is yes, so the check
    // cannot replace looking at the status of the read itself.
    EXPECT_TRUE(io::Unit_Holds(u, 1000, 8));
    Bytes buf;
    // The short end shows when it is read; what was held before is kept.
    EXPECT_EQ(io::Append_Unit_Bytes(u, 2, buf), 0);
    // Four bytes are left for a request of eight. Unlike on a file, they are used up in the
    // attempt, so the next read meets the end, yet none of them stays in the buffer.
    EXPECT_EQ(io::Append_Unit_Bytes(u, 8, buf), io::Stored_Record_Damaged);
    EXPECT_EQ(buf, (Bytes{'a', 'b'}));
    EXPECT_EQ(io::Append_Unit_Bytes(u, 1, buf), io::Iostat_End);
    io::Close_Unit(u);
}

TEST(Binary_Record, SequentialFramingAndItsDamage)
{
    const std::string path = Temp_File("binary_record_framing.bin");
    const Bytes abc = {'a', 'b', 'c'};
    {
        std::filesystem::remove(path);
        const int u = io::Lowest_Free_Unit();
        ASSERT_EQ(io::Open_Unit(u, path, {io::Open_Status::New, io::Open_Action::Write}), 0);
        // A sequential record has its length as a four-byte word before and after the data, so 3
        // bytes take 11 and an empty record takes 8. A stream record is the bare data.
        EXPECT_EQ(io::Write_Stored_Record(u, abc, io::Record_Access::Sequential), 0);
        EXPECT_EQ(io::Write_Stored_Record(u, {}, io::Record_Access::Sequential), 0);
        EXPECT_EQ(io::Write_Stored_Record(u, abc, io::Record_Access::Stream), 0);
        io::Close_Unit(u);
    }
    const Bytes good = File_Bytes(path);
    EXPECT_EQ(good, (Bytes{3, 0, 0, 0, 'a', 'b', 'c', 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(io::Stored_Record_Bytes(3, io::Record_Access::Sequential), 11u);
    EXPECT_EQ(io::Stored_Record_Bytes(3, io::Record_Access::Stream), 3u);

    {
        const int u = Open_Old(path);
        Bytes b;
        EXPECT_EQ(io::Read_Stored_Record(u, 3, b, io::Record_Access::Sequential), 0);
        EXPECT_EQ(b, abc);
        // Here the record gives its own size and 100 is only the upper limit. An empty record is a
        // success and clears what the buffer held.
        EXPECT_EQ(io::Read_Sequential_Record(u, 100, b), 0);
        EXPECT_TRUE(b.empty());
        EXPECT_EQ(io::Read_Stored_Record(u, 3, b, io::Record_Access::Stream), 0);
        EXPECT_EQ(b, abc);
        // Running out exactly between records is the normal end; a record broken off inside is
        // reported as damaged further down.
        EXPECT_EQ(io::Read_Stored_Record(u, 3, b, io::Record_Access::Sequential), io::Iostat_End);
        EXPECT_EQ(io::Read_Sequential_Record(u, 100, b), io::Iostat_End);
        io::Close_Unit(u);
    }

    // One framed record damaged in each way, read both with its size known and with any size.
    const Bytes one(good.begin(), good.begin() + 11);
    struct Case {
        const char* what;
        Bytes file;
    };
    std::vector<Case> cases;
    auto head = one;
    // Byte 0 is the low byte of the leading length, so the head now claims 2 while the data and
    // the tail still stand for 3.
    head[0] = 2;
    cases.push_back({"head says 2", head});
    auto tail = one;
    // Byte 7, after four length bytes and three data bytes, is the low byte of the trailing
    // length.
    tail[7] = 4;
    cases.push_back({"tail says 4", tail});
    auto huge = one;
    // Byte 3 is the high byte of the leading length, which becomes 0x7F000003, far more than the
    // file holds.
    huge[3] = 0x7F;
    cases.push_back({"head beyond the file", huge});
    // Cuts start at 1 because an empty file would be a normal end. Even one to three bytes of the
    // leading length count as damage.
    for (std::size_t cut = 1; cut < one.size(); ++cut)
        cases.push_back({"cut", Bytes(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(cut))});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.file.size()));
        Put_File(path, c.file);
        for (const bool known : {true, false}) {
            const int u = Open_Old(path);
            // A marker: after any refusal the caller's buffer must still hold its old contents.
            Bytes b = {'k', 'e', 'p', 't'};
            // The largest possible limit in the second form ensures that the refusal comes from
            // the framing and not from the size allowed.
            const int status = known ? io::Read_Stored_Record(u, 3, b, io::Record_Access::Sequential)
                                     : io::Read_Sequential_Record(u, std::numeric_limits<std::size_t>::max(), b);
            EXPECT_EQ(status, io::Stored_Record_Damaged) << known;
            EXPECT_EQ(b, (Bytes{'k', 'e', 'p', 't'}));
            io::Close_Unit(u);
        }
    }
    // A record longer than the caller allows is refused before its bytes are read.
    Put_File(path, one);
    const int u = Open_Old(path);
    Bytes b;
    EXPECT_EQ(io::Read_Sequential_Record(u, 2, b), io::Stored_Record_Damaged);
    // Of the 11 bytes only the leading length was taken, so the data and the trailing length are
    // still unread: 11 - 4 = 7.
    EXPECT_EQ(io::Bytes_Left(u), 7);
    io::Close_Unit(u);
    // Nothing to read on a unit that is not open.
    EXPECT_EQ(io::Read_Stored_Record(io::Max_Unit, 3, b, io::Record_Access::Stream), io::Iostat_Not_Open);
}
