// Fuzz target: the magnetic space-group database read from outside text. Input: the text of
// the file. It is read whole; then read as one group description, which, when the reader takes
// it, stands in for group 1 of the committed database while that group is built in the
// standard and in a doubled setting, listed and summarised.
//
// Damage table: none, the database is the suite's own data file (Docs/magnetic_data.txt in the suite directory), no user's file
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/magnetic/database_listing.h"
#include "halvane/magnetic/database_summaries.h"
#include "halvane/magnetic/group_from_database.h"
#include "halvane/magnetic/magnetic_database.h"
#include "halvane/magnetic/magnetic_orbits.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/symmetry/symmetry_state.h"

namespace mag = halvane::magnetic;

namespace {

// A built group: every list as long as its count.
void Check_Group(const mag::Magnetic_Space_Group_Type& g)
{
    const auto n = static_cast<std::size_t>(g.Multiplicity);
    bremtok_fuzz::Check(g.Multiplicity >= 0 && g.Ops.size() == n && g.MOps.size() == n && g.Op_Symbols.size() == n &&
                            g.MOp_Symbols.size() == n,
                        "operator lists of another length than the multiplicity");
    bremtok_fuzz::Check(g.Num_Centring >= 0 && g.Centring_Vectors.size() == static_cast<std::size_t>(g.Num_Centring),
                        "centring vectors of another number than Num_Centring");
    bremtok_fuzz::Check(g.Num_Anti_Centring >= 0 &&
                            g.Anti_Centring_Vectors.size() == static_cast<std::size_t>(g.Num_Anti_Centring),
                        "anti-translations of another number than Num_Anti_Centring");
}

// The committed database, loaded once; swapped in while a group of the input is tried.
mag::Magnetic_Database& Committed()
{
    static mag::Magnetic_Database db = [] {
        mag::Read_Magnetic_Database();
        if (mag::Db_Error || !mag::Db_Loaded) std::abort();
        mag::Magnetic_Database copy;
        std::swap(copy, mag::Mag_DB);
        mag::Free_Magnetic_Database();
        return copy;
    }();
    return db;
}

void Try_Group(std::string_view input)
{
    mag::Db_Group g;
    bool taken = false;
    {
        bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, input);
        taken = mag::Read_Magnetic_Group(unit.unit(), g);
    }
    if (!taken) return;
    bremtok_fuzz::Check(mag::Db_Group_Valid(g), "a group taken by the reader is not valid");
    std::swap(mag::Mag_DB, Committed());
    mag::Db_Allocated = mag::Db_Loaded = true;
    std::swap(mag::Mag_DB.Groups[0], g);
    halvane::symmetry::Hexagonal_Flag = mag::Db_Hexagonal(mag::Mag_DB.Groups[0]);
    for (const char* setting : {"", "a,b,2c;0,0,1/4", "a-b,a+b,c;1/3,0,0"}) {
        mag::Magnetic_Space_Group_Type out;
        mag::Set_Magnetic_Group_BNS("1", setting, out, std::nullopt, std::nullopt, true);
        if (mag::Mag_Error) continue;
        Check_Group(out);
        int count = 0;
        std::vector<halvane::math3d::Vec3_SP> orbit, moments;
        mag::Get_Moment_Orbit({0.1f, 0.2f, 0.3f}, {1.0f, 2.0f, 3.0f}, out, count, orbit, moments);
        bremtok_fuzz::Check(count >= 1 && count <= std::max(out.Multiplicity, 1), "an orbit beyond the multiplicity");
    }
    (void)bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit + 1, [](int u) {
        mag::Write_Magnetic_Group_Summary(1, u);
        mag::Write_Magnetic_Data(1, u);
        mag::Write_Magnetic_Data(1, u, halvane::math3d::Mat3_SP{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
                                 halvane::math3d::Vec3_SP{0.5f, 0.0f, 0.25f}, false, "OG");
    });
    std::swap(mag::Mag_DB.Groups[0], g);
    std::swap(mag::Mag_DB, Committed());
    mag::Free_Magnetic_Database();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    Committed();
    {
        bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, input);
        mag::Read_Magnetic_Database_Unit(unit.unit());
    }
    // Loaded with no error, or an error with nothing loaded.
    bremtok_fuzz::Check(mag::Db_Loaded != mag::Db_Error, "a read neither loaded nor failed, or both");
    bremtok_fuzz::Check(!mag::Db_Error || !mag::Db_Error_Message.trimmed().empty(), "a failed read without a message");
    if (mag::Db_Loaded)
        for (const auto& g : mag::Mag_DB.Groups) bremtok_fuzz::Check(mag::Db_Group_Valid(g), "a loaded group is not valid");
    mag::Free_Magnetic_Database();
    Try_Group(input);
    return 0;
}
