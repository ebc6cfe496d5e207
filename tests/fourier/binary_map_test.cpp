// The binary map file read back block by block at its byte offsets, through the library's
// unformatted readers, as the GUI front end reads it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "fourier/console/binary_map.h"
#include "fourier/console/fourier_job.h"
#include "halvane/base/binary_record.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/spacegroup_record_io.h"

namespace fr = bremtok::fourier;
namespace fs = std::filesystem;
namespace io = halvane::io;

namespace {

// Writes a small map with known contents and reads it back block by block. Make_Job fills the job,
// Write_Binary_Map writes the file, and the readers then take their blocks from one open unit in
// file order, so a block of the wrong length upsets those after it. The second test gives the file
// a name it cannot take and checks the error and what is left on disk. File names are relative to
// a work directory made for the test.
class Fourier_Binary_Map : public ::testing::Test {
protected:
    bremtok_test::Work_Dir dir{"fourier_binary_" +
                               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

// Returns void because ASSERT_TRUE needs that; a failure there leaves this function but not the
// calling test.
void Make_Job(fr::Fourier_Job& job, int n_peaks)
{
    // The callers keep their job in a static, so values of an earlier pass must be cleared first.
    fr::Init_Fourier_Job(job);
    halvane::cells::Set_Crystal_Cell({5.0f, 6.0f, 7.0f}, {90.0f, 100.0f, 90.0f}, job.Cell);
    halvane::symmetry::Set_SpaceGroup("P 1 21/c 1", job.SpG);
    job.Title = "binary map";
    job.Input_File = "job.inp";
    job.Binary_File = "job.bin";
    job.Reflection_File = "job.fou";
    job.Column_Order = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    job.Grid = {4, 6, 8};
    job.Given[fr::Given_Scan] = 1;
    ASSERT_TRUE(job.Rho.allocate(4, 6, 8));
    // The value spells out its indices, 111 at (1, 1, 1) and 864 at (4, 6, 8), so swapped axes
    // cannot go unnoticed.
    for (int k = 1; k <= 8; ++k)
        for (int j = 1; j <= 6; ++j)
            for (int i = 1; i <= 4; ++i) job.Rho(i, j, k) = static_cast<float>(i + 10 * j + 100 * k);
    fr::Line_Numbers a;
    a.count = 3;
    a.value = {0.1f, 0.2f, 0.3f};
    fr::Append_Atom(job, "Fe1", a, "");
    a.value = {0.6f, 0.1f, 0.8f};
    fr::Append_Atom(job, "O1", a, "");
    // Peak 1 on Fe1, two more on no atom.
    job.N_Peaks = job.N_Peaks_Found = n_peaks;
    const std::vector<std::array<float, 5>> peaks{{0.1f, 0.2f, 0.3f, 1.0f, 9.0f},
                                                  {0.35f, 0.45f, 0.05f, 1.0f, 5.0f},
                                                  {0.85f, 0.65f, 0.55f, 1.0f, 3.0f}};
    // n_peaks must lie between 0 and 3, the length of the table above.
    job.Peaks.assign(peaks.begin(), peaks.begin() + n_peaks);
}

TEST_F(Fourier_Binary_Map, BlocksReadBackAtTheirOffsets)
{
    // The pass without peaks comes second and writes over the longer file, so leftover bytes would
    // show in the final count.
    for (int n_peaks : {3, 0}) {
        SCOPED_TRACE(n_peaks);
        static fr::Fourier_Job job;
        Make_Job(job, n_peaks);
        fr::Write_Binary_Map(job);
        ASSERT_FALSE(job.Run_Error) << job.Last_Message;
        const std::string bytes = bremtok_test::Read_File("job.bin");
        EXPECT_EQ(bytes.substr(0, 80), "binary map" + std::string(70, ' '));
        EXPECT_EQ(bytes.substr(80, 5), "04.06");

        const int u = io::Lowest_Free_Unit();
        ASSERT_EQ(io::Open_Unit(u, "job.bin", {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}), 0);
        std::vector<unsigned char> head(85);
        // These 85 bytes, 80 of title and 5 of text, were checked above; reading them here brings
        // the unit to the cell block.
        ASSERT_EQ(io::Read_Bytes(u, head), 0);
        bool ok = false;
        halvane::cells::Cell_Type cell;
        halvane::cells::Read_Cell_Unformatted(cell, u, ok);
        ASSERT_TRUE(ok);
        EXPECT_FLOAT_EQ(cell.Cell_Lengths[1], 6.0f);
        halvane::symmetry::Space_Group_Type spg;
        halvane::symmetry::Read_SpaceGroup_Unformatted(spg, u, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(spg.Multiplicity, 4);
        halvane::atoms::Atom_List_Type atoms;
        halvane::atoms::Read_Atom_List_Unformatted(atoms, u, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(atoms.Num_Atoms, 2);
        // 652 is four texts of 150, nine column numbers and four more values of 4 bytes; 28 is
        // seven values; 56 and 8 are the grid, limits, steps and statistics. The 192 map points
        // add 768.
        std::vector<unsigned char> blocks(652 + 28 + 56 + 8 + 4 * 4 * 6 * 8);
        ASSERT_EQ(io::Read_Bytes(u, blocks), 0);
        io::Binary_Reader r{blocks};
        EXPECT_EQ(r.Get_Text(150).substr(0, 7), "job.inp");
        r.Get_Text(150);
        r.Get_Text(150);
        r.Get_Text(150);
        for (int c = 1; c <= 9; ++c) EXPECT_EQ(r.Get_Int(), c);
        r.Get_Int();
        EXPECT_FLOAT_EQ(r.Get_Real(), 1.0f);  // List_Dist as initialised
        EXPECT_FLOAT_EQ(r.Get_Real(), 2.5f);
        r.Get_Real();
        EXPECT_FLOAT_EQ(r.Get_Real(), 0.0f);  // F000
        EXPECT_FLOAT_EQ(r.Get_Real(), 1.0f);  // Scale
        EXPECT_EQ(r.Get_Int(), fr::Kind_Fo);
        r.Get_Real();
        r.Get_Real();
        r.Get_Real();
        EXPECT_EQ(r.Get_Int(), n_peaks);
        EXPECT_EQ(r.Get_Int(), 4);
        EXPECT_EQ(r.Get_Int(), 6);
        EXPECT_EQ(r.Get_Int(), 8);
        // Steps over 13 values of 4 bytes, 52 in all, to the first map point.
        r.position += 4 * (2 + 6 + 3 + 2);  // Rho_Min, Rho_Max, limits, steps; statistics
        // The first index runs fastest in the file, so i must stay the innermost loop.
        for (int k = 1; k <= 8; ++k)
            for (int j = 1; j <= 6; ++j)
                for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(r.Get_Real(), job.Rho(i, j, k));
        ASSERT_FALSE(r.failed());
        if (n_peaks == 0) {
            // Without peaks no merged list follows, and the map ends the file.
            EXPECT_EQ(io::Bytes_Left(u), 0);
        } else {
            halvane::atoms::Atom_List_Type merged;
            halvane::atoms::Read_Atom_List_Unformatted(merged, u, ok);
            ASSERT_TRUE(ok);
            // Two atoms and three peaks make four entries, since peak 1 coincides with Fe1.
            ASSERT_EQ(merged.Num_Atoms, 4);
            EXPECT_EQ(std::string(merged.Atoms[0].Label.trimmed()), "Fe1");
            // The leading blank belongs to the value: trimmed() leaves it in place.
            EXPECT_EQ(std::string(merged.Atoms[0].Chem_Symbol.trimmed()), " 1");
            EXPECT_EQ(std::string(merged.Atoms[2].Chem_Symbol.trimmed()), "**");
            EXPECT_EQ(io::Bytes_Left(u), 0);
        }
        // Closed before the next pass writes the same file again.
        io::Close_Unit(u);
    }
}

TEST_F(Fourier_Binary_Map, UnwritableFileIsARunError)
{
    static fr::Fourier_Job job;
    Make_Job(job, 1);
    // A directory under the file's name lets the writing begin but blocks the last step.
    fs::create_directory("job.bin");
    fr::Write_Binary_Map(job);
    EXPECT_TRUE(job.Run_Error);
    // The stream opens beside the name; the rename over a directory is what fails.
    EXPECT_EQ(job.Last_Message, "Writing the Binary File: job.bin");
    EXPECT_TRUE(fs::is_directory("job.bin"));
    // The one entry is the directory itself, so the partly written file beside it has been
    // removed.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

}  // namespace
