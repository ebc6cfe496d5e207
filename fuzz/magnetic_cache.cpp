// Fuzz target: the binary copy of the magnetic database read from outside bytes. Input: the
// bytes of the file; they are read as they are, and once more after the point operators of a
// copy written from the committed database, so that the input starts at the group blocks.
//
// Damage table: none, magnetic_data.bin is a binary copy the suite writes itself; its reader checks every count against the bytes left
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/magnetic/database_cache.h"
#include "halvane/magnetic/magnetic_database.h"

namespace mag = halvane::magnetic;

namespace {

constexpr std::size_t Point_Operator_Bytes = 4176;

// The point-operator part of a copy of the committed database.
const std::vector<unsigned char>& Point_Operators()
{
    static const std::vector<unsigned char> bytes = [] {
        mag::Read_Magnetic_Database();
        if (mag::Db_Error) std::abort();
        char name[] = "/tmp/bremtok_fuzz_magnetic_XXXXXX";
        if (!mkdtemp(name)) std::abort();
        const std::string path = std::string(name) + "/magnetic_data.bin";
        mag::Write_Magnetic_Database_Binary(path);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (mag::Db_Error || !f) std::abort();
        std::vector<unsigned char> b(Point_Operator_Bytes);
        if (std::fread(b.data(), 1, b.size(), f) != b.size()) std::abort();
        std::fclose(f);
        std::remove(path.c_str());
        std::remove(name);
        mag::Free_Magnetic_Database();
        return b;
    }();
    return bytes;
}

void Read(std::span<const unsigned char> bytes)
{
    mag::Read_Magnetic_Database_Bytes(bytes);
    if (mag::Db_Error) {
        bremtok_fuzz::Check(!mag::Db_Loaded && !mag::Db_Allocated && mag::Mag_DB.Groups.empty(),
                            "a refused copy left tables behind");
        bremtok_fuzz::Check(!mag::Db_Error_Message.trimmed().empty(), "a refused copy without a message");
    } else {
        bremtok_fuzz::Check(mag::Db_Loaded && mag::Mag_DB.Groups.size() == mag::Num_Magnetic_Groups,
                            "a copy read without error is not loaded whole");
        for (const auto& g : mag::Mag_DB.Groups) bremtok_fuzz::Check(mag::Db_Group_Valid(g), "a loaded group is not valid");
    }
    mag::Free_Magnetic_Database();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<unsigned char> bytes = Point_Operators();
    Read(std::span<const unsigned char>(data, size));
    bytes.insert(bytes.end(), data, data + size);
    Read(bytes);
    return 0;
}
