// Packing and unpacking of binary record items, and stored-record framing on units.
#include "halvane/base/binary_record.h"

#include <bit>
#include <cmath>

#include "halvane/base/units.h"

namespace halvane::io {

namespace {

// Get_Logical takes this word as true, and the plain value 1 as well; Put_Logical writes only this
// one.
constexpr std::uint32_t All_Bits = 0xFFFFFFFFu;
constexpr std::size_t Frame_Bytes = 4;
constexpr std::size_t Max_Sequential_Record = 0x7FFFFFFF;

// Appends the low n bytes of v by shifting, so the result does not depend on the host's byte
// order. With v = 0x01020304 and n = 4, big-endian shifts run 24, 16, 8, 0 and give 01 02 03 04;
// little-endian gives 04 03 02 01.
void Put_Word(std::vector<unsigned char>& b, std::uint64_t v, std::size_t n, bool big_endian)
{
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t shift = 8 * (big_endian ? n - 1 - k : k);
        b.push_back(static_cast<unsigned char>(v >> shift));
    }
}

// The caller must have checked that n bytes are there, with n at most 8. Each byte is widened to
// 64 bits before the shift, since shifting a promoted int by 32 or more is undefined.
std::uint64_t Word_At(const unsigned char* p, std::size_t n, bool big_endian)
{
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < n; ++k) v |= static_cast<std::uint64_t>(p[k]) << (8 * (big_endian ? n - 1 - k : k));
    return v;
}

// A framing count as the framing writes it: little-endian, 32 bits.
std::uint32_t Frame_At(const unsigned char* p) { return static_cast<std::uint32_t>(Word_At(p, Frame_Bytes, false)); }

}  // namespace

void Binary_Writer::Put_Int(std::int32_t v) { Put_Word(bytes, static_cast<std::uint32_t>(v), 4, big_endian); }

void Binary_Writer::Put_Real(float v) { Put_Word(bytes, std::bit_cast<std::uint32_t>(v), 4, big_endian); }

void Binary_Writer::Put_Double(double v) { Put_Word(bytes, std::bit_cast<std::uint64_t>(v), 8, big_endian); }

void Binary_Writer::Put_Logical(bool v) { Put_Word(bytes, v ? All_Bits : 0u, 4, big_endian); }

// Longer text is cut and shorter text blank-padded. No length is stored, so Get_Text must be given
// the same width.
void Binary_Writer::Put_Text(std::string_view s, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) bytes.push_back(static_cast<unsigned char>(i < s.size() ? s[i] : ' '));
}

// Only checks: Get_Word and Get_Text advance position themselves. The first fault sticks, and
// every later read fails without moving.
bool Binary_Reader::Take(std::size_t n)
{
    if (failed()) return false;
    if (Left() < n) {
        fault = Read_Fault::Short;
        return false;
    }
    return true;
}

// Dividing avoids the overflow that count * item_bytes could hit. With 10 bytes left and 4-byte
// items, 10 / 4 = 2, so a count of 3 is refused.
bool Binary_Reader::Fits(std::size_t count, std::size_t item_bytes)
{
    if (failed()) return false;
    if (item_bytes != 0 && count > Left() / item_bytes) {
        fault = Read_Fault::Short;
        return false;
    }
    return true;
}

// Steps back over the n bytes just taken, leaving position at the bad item. After an earlier fault
// nothing was taken, so stepping back would be wrong.
void Binary_Reader::Refuse(std::size_t n)
{
    if (failed()) return;
    fault = Read_Fault::Bad_Value;
    position -= n;
}

std::uint64_t Binary_Reader::Get_Word(std::size_t n)
{
    if (!Take(n)) return 0;
    const std::uint64_t v = Word_At(bytes.data() + position, n, big_endian);
    position += n;
    return v;
}

std::int32_t Binary_Reader::Get_Int() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Get_Word(4))); }

float Binary_Reader::Get_Real()
{
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(Get_Word(4)));
    if (finite_reals && !std::isfinite(v)) Refuse(4);
    return failed() ? 0.0f : v;
}

double Binary_Reader::Get_Double()
{
    const double v = std::bit_cast<double>(Get_Word(8));
    if (finite_reals && !std::isfinite(v)) Refuse(8);
    return failed() ? 0.0 : v;
}

// A failed Get_Word yields 0, which passes the value test, so the failed() check on return covers
// both faults. A word of 2 is refused.
bool Binary_Reader::Get_Logical()
{
    const std::uint64_t u = Get_Word(4);
    if (u != 0 && u != 1 && u != All_Bits) Refuse(4);
    return !failed() && u != 0;
}

std::string Binary_Reader::Get_Text(std::size_t width)
{
    if (!Take(width)) return std::string(width, ' ');
    std::string s(reinterpret_cast<const char*>(bytes.data() + position), width);
    position += width;
    return s;
}

std::size_t Stored_Record_Bytes(std::size_t size, Record_Access access)
{
    return access == Record_Access::Sequential ? size + 2 * Frame_Bytes : size;
}

int Write_Stored_Record(int unit, std::span<const unsigned char> bytes, Record_Access access)
{
    if (access == Record_Access::Stream) return Write_Bytes(unit, bytes);
    // The framing count is a signed 32-bit integer: a longer record is not written at all.
    if (bytes.size() > Max_Sequential_Record) return Iostat_Write_Failed;
    std::vector<unsigned char> framed;
    framed.reserve(bytes.size() + 2 * Frame_Bytes);
    Put_Word(framed, bytes.size(), Frame_Bytes, false);
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    Put_Word(framed, bytes.size(), Frame_Bytes, false);
    return Write_Bytes(unit, framed);
}

// Bytes are appended only on success. A negative Bytes_Left sets no limit here and the read itself
// decides; a known shortfall is caught before the buffer grows.
int Append_Unit_Bytes(int unit, std::size_t n, std::vector<unsigned char>& buffer)
{
    if (n == 0) return 0;
    const long long left = Bytes_Left(unit);
    if (left == 0) return Iostat_End;
    if (left > 0 && static_cast<unsigned long long>(left) < n) return Stored_Record_Damaged;
    const std::size_t old = buffer.size();
    buffer.resize(old + n);
    std::size_t got = 0;
    const int status = Read_Bytes(unit, std::span<unsigned char>(buffer.data() + old, n), &got);
    if (status == 0) return 0;
    buffer.resize(old);
    // An end before the first byte is a plain end of data; an end partway through means a cut
    // record.
    if (status == Iostat_End) return got == 0 ? Iostat_End : Stored_Record_Damaged;
    return status;
}

bool Unit_Holds(int unit, std::size_t count, std::size_t item_bytes)
{
    const long long left = Bytes_Left(unit);
    return left < 0 || item_bytes == 0 || count <= static_cast<unsigned long long>(left) / item_bytes;
}

int Read_Stored_Record(int unit, std::size_t size, std::vector<unsigned char>& bytes, Record_Access access)
{
    std::vector<unsigned char> raw;
    const int status = Append_Unit_Bytes(unit, Stored_Record_Bytes(size, access), raw);
    if (status != 0) return status;
    if (access == Record_Access::Stream) {
        bytes = std::move(raw);
        return 0;
    }
    // The count must match on both sides of the data; bytes is assigned only after that.
    if (Frame_At(raw.data()) != size || Frame_At(raw.data() + Frame_Bytes + size) != size) return Stored_Record_Damaged;
    bytes.assign(raw.begin() + Frame_Bytes, raw.end() - Frame_Bytes);
    return 0;
}

int Read_Sequential_Record(int unit, std::size_t max_size, std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> raw;
    int status = Append_Unit_Bytes(unit, Frame_Bytes, raw);
    if (status != 0) return status;
    const std::size_t size = Frame_At(raw.data());
    // Checked before the second read, so a corrupt count cannot size the buffer beyond max_size.
    if (size > max_size) return Stored_Record_Damaged;
    // For a size of 12 this takes 16 bytes, data plus closing count, which then starts at offset 4
    // + 12 = 16 in raw.
    status = Append_Unit_Bytes(unit, size + Frame_Bytes, raw);
    // The opening count was already read, so even a clean end here means a broken record.
    if (status != 0) return status == Iostat_End ? Stored_Record_Damaged : status;
    if (Frame_At(raw.data() + Frame_Bytes + size) != size) return Stored_Record_Damaged;
    bytes.assign(raw.begin() + Frame_Bytes, raw.end() - Frame_Bytes);
    return 0;
}

}  // namespace halvane::io
