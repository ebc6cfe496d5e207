// Binary maps loaded block by block: every map fourier writes for its fixtures, a cut at each
// block boundary with that block's message, grids the file cannot hold, the arrays reused for
// an equal grid, and the DENSITY_MAP conversion with its refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "halvane/base/units.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/symmetry/spacegroup_record_io.h"
#include "quenmap_session.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace io = halvane::io;
using quenmap_test::Session;

using kit::script::Box_Texts;

// Resets the kit's script first, so the boxes a test reads afterwards come from this load alone,
// and clears Error_Flag, so a true flag can't be left over from an earlier one. The rest of the
// model is kept, grid and arrays included, which the reuse test depends on.
void Load_Bin(const std::string& file)
{
    kit::script::Reset();
    q::Model().Error_Flag = false;
    q::Model().Input_Kind = q::Kind_Binary_Map;
    q::Model().Binary_File = file;
    q::Load_Binary_Map(false);
}

// The outcome of the run is not returned: a caller learns of a failed run from the .bin file it
// then looks for or reads. The name is relative, so the working directory must be the folder that
// holds the job.
void Run_Fourier_On(const std::string& inp)
{
    const std::vector<std::string> argv = {BREMTOK_FOURIER, inp};
    bremtok_test::Run_Process(argv);
}

TEST(Quenmap_Map_Loading, EveryBinaryMapFourierWritesLoads)
{
    Session s("quenmap_every_bin");
    // Everything but the jobs is copied before the first run, so a job finds its data files
    // whatever order the directory is listed in. The jobs themselves are rewritten below with
    // extra commands.
    for (const auto& e : fs::directory_iterator(BREMTOK_FOURIER_FIXTURES))
        if (e.path().extension() != ".inp") fs::copy_file(e.path(), s.Work() / e.path().filename());
    int loaded = 0;
    for (const auto& e : fs::directory_iterator(BREMTOK_FOURIER_FIXTURES)) {
        if (e.path().extension() != ".inp") continue;
        SCOPED_TRACE(e.path().filename().string());
        std::string inp = bremtok_test::Read_File(e.path());
        // The two commands must stand before the closing "end", so the last occurrence is sought:
        // "...\nend\n" becomes "...\nfile bin\nscan 3\nend\n". A job without "end" gets them
        // appended.
        const std::size_t end = inp.rfind("end");
        inp.insert(end == std::string::npos ? inp.size() : end, "file bin\nscan 3\n");
        const std::string code = e.path().stem().string();
        quenmap_test::Write_Text(s.Work() / (code + ".inp"), inp);
        Run_Fourier_On(code + ".inp");
        ASSERT_TRUE(fs::exists(s.Work() / (code + ".bin")));
        Load_Bin(code + ".bin");
        // The streamed text is evaluated only when the expectation fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(kit::script::Boxes().empty()) << Box_Texts().front();
        ASSERT_FALSE(q::Model().Error_Flag);
        const q::Map_Model& m = q::Model();
        // Widening the first factor makes the whole product 64-bit; multiplied as int, a large
        // grid could overflow before the comparison.
        const long long n = static_cast<long long>(m.Grid[0]) * m.Grid[1] * m.Grid[2];
        EXPECT_EQ(m.Rho.size(), n);
        // Work_Map has one more point than Rho along each axis: a 16 x 16 x 16 grid gives 4096
        // values in Rho and 4913 in Work_Map.
        EXPECT_EQ(m.Work_Map.size(), static_cast<long long>(m.Grid[0] + 1) * (m.Grid[1] + 1) * (m.Grid[2] + 1));
        EXPECT_EQ(m.Version_Read, "04.06");
        EXPECT_EQ(m.Input_File, code + ".inp");
        EXPECT_EQ(m.Binary_File, code + ".bin");
        // Indices start at 1, and the extra plane repeats the first one: with 16 points along x,
        // Work_Map(17, 2, 1) must equal Rho(1, 2, 1).
        EXPECT_EQ(m.Work_Map(m.Grid[0] + 1, 2, 1), m.Rho(1, 2, 1));
        EXPECT_LE(m.Rho_Min, m.Rho_Max);
        if (m.N_Peaks >= 1) { EXPECT_GE(m.Map_Atoms.Num_Atoms, 1); }
        ++loaded;
    }
    // Guards against a loop that passes because the fixture folder held few jobs or none.
    EXPECT_GE(loaded, 20);
}

TEST(Quenmap_Map_Loading, ACutAtEachBlockBoundaryGivesThatBlocksMessage)
{
    Session s("quenmap_cuts");
    quenmap_test::Write_Command_File(s.Work(), "job", 3);
    Run_Fourier_On("job.inp");
    const std::string bytes = bremtok_test::Read_File(s.Work() / "job.bin");
    // The block starts: the library's records measured by their readers, then the fixed blocks.
    std::vector<std::size_t> starts = {0, 80, 85};
    {
        const int u = io::Lowest_Free_Unit();
        ASSERT_EQ(io::Open_Unit(u, "job.bin", {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}), 0);
        // Reading these 85 bytes moves the unit past the title and version, to where the cell
        // reader has to begin.
        std::vector<unsigned char> head(85);
        io::Read_Bytes(u, head);
        // Offset of the next unread byte: the file's size less what the unit has left. Called
        // after each reader, it gives the start of the block that follows, so the record lengths
        // need not be known here.
        auto here = [&] { return bytes.size() - static_cast<std::size_t>(io::Bytes_Left(u)); };
        bool ok = false;
        halvane::cells::Cell_Type cell;
        halvane::cells::Read_Cell_Unformatted(cell, u, ok);
        starts.push_back(here());
        halvane::symmetry::Space_Group_Type spg;
        halvane::symmetry::Read_SpaceGroup_Unformatted(spg, u, ok);
        starts.push_back(here());
        halvane::atoms::Atom_List_Type atoms;
        halvane::atoms::Read_Atom_List_Unformatted(atoms, u, ok);
        starts.push_back(here());
        io::Close_Unit(u);
    }
    // Five lengths added to the six starts so far make eleven, one for each message. The last
    // length is the density map, 4 bytes for each of 16 x 16 x 16 points, or 16384, so the last
    // start is that of the peaks.
    for (std::size_t block : {652u, 28u, 56u, 8u, 4u * 16u * 16u * 16u}) starts.push_back(starts.back() + block);
    ASSERT_LT(starts.back(), bytes.size());  // the peaks follow
    const char* messages[] = {"Error reading the binary file...(Title)",
                              "Version of Fourier-Quenmap NOT FOUND in the binary file",
                              "Error reading the binary file...(Cell...)",
                              "Error reading the binary file...(Symmetry...)",
                              "Error reading the binary file...(Number of Atoms ...)",
                              "Error reading the binary file...(Files...)",
                              "Error reading the binary file...(Variables...)",
                              "Error reading the binary file...(Grid size of FFT...)",
                              "Error reading the binary file...(Statistics...)",
                              "Error reading the binary file...(Density Map...)",
                              "Error reading the binary file...( Peaks data...)"};
    for (std::size_t b = 0; b < starts.size(); ++b) {
        // The first cut leaves the block out entirely, the second leaves a single byte of it. Both
        // must be reported as this block's failure, not the previous or the next one's. For the
        // first block, the cut at 0 is an empty file.
        for (std::size_t cut : {starts[b], starts[b] + 1}) {
            SCOPED_TRACE("block " + std::to_string(b + 1) + ", cut at " + std::to_string(cut));
            quenmap_test::Write_Text(s.Work() / "cut.bin", bytes.substr(0, cut));
            Load_Bin("cut.bin");
            EXPECT_TRUE(q::Model().Error_Flag);
            EXPECT_EQ(Box_Texts(), std::vector<std::string>{std::string(messages[b]) + "\nFile: " + (s.Work() / "cut.bin").string()});
        }
    }
    // The whole file has to load after all those refusals, so a failed load must leave nothing
    // behind that spoils the next.
    Load_Bin("job.bin");
    EXPECT_FALSE(q::Model().Error_Flag);
    // The peaks alone (no atoms in the job) are the map's to draw, not atoms of the job.
    ASSERT_EQ(q::Model().Map_Atoms.Num_Atoms, 3);
    EXPECT_EQ(std::string(q::Model().Map_Atoms.Atoms[0].Label.trimmed()), "Pk_1");
    EXPECT_EQ(q::Model().Atoms.Num_Atoms, 0);
    // Grids the file cannot hold, or without points, are refused before anything is sized.
    const std::size_t grid = starts[7];
    // The sizes are 32-bit because their bytes are copied straight over the file's own.
    struct Grid_Case {
        std::int32_t nx, ny, nz;
        const char* message;
    };
    // The third grid has 2^90 points, a product that wraps to 0 in 64 bits, so a plain
    // multiplication would let it through. The last needs 16 x 16 x 17 x 4 = 17408 bytes where
    // 16384 remain, so it is short by one layer.
    const Grid_Case grids[] = {{0, 16, 16, "Error reading the binary file...(Grid size of FFT...)"},
                               {16, -3, 16, "Error reading the binary file...(Grid size of FFT...)"},
                               {1 << 30, 1 << 30, 1 << 30, "Error reading the binary file...(Density Map...)"},
                               {16, 16, 17, "Error reading the binary file...(Density Map...)"}};
    for (const Grid_Case& g : grids) {
        std::string damaged = bytes.substr(0, starts[10]);  // no peaks: a longer grid must not read them
        // The grid block opens with nx, ny and nz, four bytes each; the rest of the file stays as
        // fourier wrote it, so the message can come from nothing but the sizes.
        std::memcpy(damaged.data() + grid, &g.nx, 4);
        std::memcpy(damaged.data() + grid + 4, &g.ny, 4);
        std::memcpy(damaged.data() + grid + 8, &g.nz, 4);
        quenmap_test::Write_Text(s.Work() / "grid.bin", damaged);
        Load_Bin("grid.bin");
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{std::string(g.message) + "\nFile: " + (s.Work() / "grid.bin").string()})
            << g.nx << " " << g.ny << " " << g.nz;
    }
}

TEST(Quenmap_Map_Loading, ArraysAreReusedForAnEqualGrid)
{
    Session s("quenmap_reuse");
    quenmap_test::Write_Command_File(s.Work(), "job");
    Run_Fourier_On("job.inp");
    Load_Bin("job.bin");
    // The addresses are kept, not the values: equal pointers after the second load show that the
    // arrays were not allocated anew.
    const float* rho = q::Model().Rho.data();
    const float* work = q::Model().Work_Map.data();
    Load_Bin("job.bin");
    EXPECT_EQ(q::Model().Rho.data(), rho);
    EXPECT_EQ(q::Model().Work_Map.data(), work);
    quenmap_test::Write_Text(s.Work() / "map.map", quenmap_test::Density_Map_Text(4, 3, 2));
    q::Model().Map_File = "map.map";
    q::Model().Binary_File = "";  // not yet converted
    q::Model().Input_Kind = q::Kind_Density_Map;
    // Called directly because Load_Bin would set the kind back to a binary map. The grid is now 4
    // x 3 x 2, so the arrays have to change size: Rho is 4 along x and Work_Map 2 + 1 = 3 along z.
    q::Load_Binary_Map(false);
    ASSERT_FALSE(q::Model().Error_Flag);
    EXPECT_EQ(q::Model().Rho.extent(1), 4);
    EXPECT_EQ(q::Model().Work_Map.extent(3), 3);
}

// message is compared with the first line of the box alone; named is sought anywhere in the box,
// and left empty it skips that check.
struct Map_Case {
    const char* name;
    std::string text;
    std::string message;  // empty: converted
    std::string named = {};  // what the reading layer's refusal under it says
};

TEST(Quenmap_Map_Loading, DensityMapConversions)
{
    using quenmap_test::Density_Map_Text;
    std::string no_grid = Density_Map_Text(2, 2, 2);
    no_grid.replace(no_grid.find("GRID"), 4, "GRAD");
    std::string short_grid = Density_Map_Text(2, 2, 2);
    // The 24 characters replaced are six limits of four characters each. Two limits remain after
    // the three grid counts, five numbers in all, hence the refusal at item 6.
    short_grid.replace(short_grid.find(" 0.0 1.0 0.0 1.0 0.0 1.0"), 24, " 0.0 1.0");
    std::string bad_word = Density_Map_Text(2, 2, 2);
    bad_word.replace(bad_word.rfind("0.250000"), 8, "0.2x0000");
    // The short map shows how densities are counted: 3 x 2 x 2 needs 12 and 11 are written, so the
    // text ends before item 12.
    const Map_Case cases[] = {
        {"24 x 24 x 30", Density_Map_Text(24, 24, 30), ""},
        {"an indented GRID line", Density_Map_Text(3, 2, 2, "   "), ""},
        {"an indented keyword", Density_Map_Text(3, 2, 2, "", " DENSITY_MAP"), "Keyword DENSITY_MAP not provided!"},
        {"a zero grid", Density_Map_Text(0, 2, 2), "Opening the Ascii File in MAP format (Grid Dimensions)",
         "item 1 (ndimx): \"0\" is outside its range 1 to 1073741823"},
        {"too few densities", Density_Map_Text(3, 2, 2, "", "DENSITY_MAP", 11), "Error reading the Ascii File in MAP format (data)",
         "ends before item 12 (density)"},
        {"a grid the file cannot hold", Density_Map_Text(100000, 100000, 100000, "", "DENSITY_MAP", 8),
         "Error reading the Ascii File in MAP format (data)"},
        {"a word that is no number", bad_word, "Error reading the Ascii File in MAP format (data)",
         "\"0.2x0000\" is not a number"},
        {"no GRID line", no_grid, "No GRID line in the MAP file"},
        {"a GRID line short of nine numbers", short_grid, "Opening the Ascii File in MAP format (GRID line with fewer than nine numbers)",
         "ends before item 6 (j from)"},
        {"no structure", "just a line\n", " Bad Cell Parameters... => no line of the phase begins with CELL (file den.map)"},
    };
    for (const Map_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index in the array names its folder, so no den.bin from another case can
        // satisfy or upset the checks on that file.
        Session s(std::string("quenmap_map_") + std::to_string(&c - cases));
        quenmap_test::Write_Text(s.Work() / "den.map", c.text);
        q::Model().Map_File = "den.map";
        q::Model().Binary_File = "den.bin";
        q::Convert_Density_Map();
        const std::vector<std::string> boxes = Box_Texts();
        if (!c.message.empty()) {
            ASSERT_EQ(boxes.size(), 1u);
            // The system's words, then the file, the line and the word or item as the layer names them.
            EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), c.message);
            if (!c.named.empty()) {
                EXPECT_NE(boxes[0].find("\nden.map, line "), std::string::npos) << boxes[0];
                EXPECT_NE(boxes[0].find(c.named), std::string::npos) << boxes[0];
            }
            EXPECT_TRUE(q::Model().Error_Flag);
            // A refused conversion must not leave a binary map, not even a partial one, that could
            // be opened later.
            EXPECT_FALSE(fs::exists(s.Work() / "den.bin"));
            continue;
        }
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        // Copied by value, since the load that follows overwrites the model's grid and would
        // otherwise be compared with itself.
        const std::array<int, 3> grid = q::Model().Grid;
        Load_Bin("den.bin");
        ASSERT_FALSE(q::Model().Error_Flag) << Box_Texts().front();
        const q::Map_Model& m = q::Model();
        EXPECT_EQ(m.Grid, grid);
        EXPECT_EQ(m.Title, "Title of the map");
        EXPECT_EQ(m.Input_File, "");
        EXPECT_EQ(m.Reflection_File, "");
        EXPECT_EQ(m.Binary_File, "den.bin");
        EXPECT_EQ(m.N_Peaks, 0);
        EXPECT_EQ(m.Fourier_Kind, 1);
        EXPECT_EQ(m.Atoms.Num_Atoms, 1);
        EXPECT_EQ(m.X_Lim, (std::array<float, 2>{0.0f, 1.0f}));
        // The step is one cell edge over the number of points, not of intervals between them: 30
        // points along z give 1/30.
        EXPECT_FLOAT_EQ(m.Step[2], 1.0f / static_cast<float>(grid[2]));
        EXPECT_EQ(m.Work_Map.extent(1), grid[0] + 1);
        // Checks the repeated planes along x and z at once: for 24 x 24 x 30, Work_Map(25, 2, 31)
        // must equal Rho(1, 2, 1).
        EXPECT_EQ(m.Work_Map(grid[0] + 1, 2, grid[2] + 1), m.Rho(1, 2, 1));
        EXPECT_FLOAT_EQ(m.Rho(2, 1, 1), 0.25f);  // the densities in order, x fastest
    }
}

}  // namespace
