// The size or strain surface of a phase as a density cube in three map files.
#include "refinement/engine/output/microstructure_map.h"

#include <cmath>

#include "halvane/base/binary_record.h"
#include "halvane/base/math3d.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/atom_listing.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/structure/export_writers.h"
#include "halvane/symmetry/spacegroup_record_io.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// microstructure_listing.h gives the same number to the .mic listing, so the two uses of unit 29
// must stay apart in time.
constexpr int Map_Unit = 29;
constexpr Integer N = Map_Points;

// The records of the map after the three library records.
std::vector<unsigned char> Map_Tail(const std::vector<float>& cube)
{
    // The layout is positional: each field is appended with a fixed width and no name, so neither
    // the order nor a count can change without shifting everything after it.
    io::Binary_Writer w;
    for (int t = 0; t < 4; ++t) w.Put_Text("", 150);
    for (int t = 0; t < 10; ++t) w.Put_Int(0);
    for (float v : {2.0f, 2.0f, 0.0f}) w.Put_Real(v);
    for (float v : {0.0f, 0.0f}) w.Put_Real(v);
    w.Put_Int(1);
    for (float v : {0.0f, 1.0f, 2.0f}) w.Put_Real(v);
    w.Put_Int(0);
    for (int t = 0; t < 3; ++t) w.Put_Int(N);
    // The lowest and highest density, the only two values Microstructure_Cube puts in a cube.
    w.Put_Real(0.0f);
    w.Put_Real(Map_Density_Inside);
    for (int t = 0; t < 3; ++t) {
        w.Put_Real(0.0f);
        w.Put_Real(1.0f);
    }
    // 61 points include both ends of the axis, which leaves 60 intervals of 1/60.
    for (int t = 0; t < 3; ++t) w.Put_Real(1.0f / static_cast<float>(N - 1));
    w.Put_Real(5.0f);
    w.Put_Real(0.0f);
    // For each i and j (j fastest), the column of k values.
    for (Integer i = 0; i < N; ++i)
        for (Integer j = 0; j < N; ++j)
            for (Integer k = 0; k < N; ++k) w.Put_Real(cube[static_cast<std::size_t>(i + N * (j + N * k))]);
    return w.bytes;
}

// Writes the head, the three library records and the tail in that order on one unit. Each failure
// is reported here, so the caller only combines the result.
bool Write_Bin(Integer iph, const std::vector<float>& cube, const std::string& file, std::string_view kind,
               const halvane::cells::Cell_Type& cell)
{
    if (io::Open_Whole_File(Map_Unit, file) != 0) {
        Write_Message(" => Error opening file: " + file);
        return false;
    }
    // The map has a record for an atom list, so a list of one placeholder atom is made; nothing in
    // it comes from the phase.
    halvane::atoms::Atom_List_Type atom;
    int status = 0;
    halvane::atoms::Allocate_Atom_List(1, atom, &status);
    if (status != 0) {
        io::Close_Unit(Map_Unit, true);
        Write_Message(" => No memory for the map file: " + file);
        return false;
    }
    atom.Atoms[0].Label = "Fedum";
    atom.Atoms[0].Chem_Symbol = "Fe";
    atom.Atoms[0].Sfac_Symbol = "Fe";

    io::Binary_Writer head;
    head.Put_Text(kind == "size" ? "Average-Size Diagram" : " Micro-Strain Diagram", 80);
    head.Put_Text("04.06", 5);
    int rc = io::Write_Stored_Record(Map_Unit, head.bytes, io::Record_Access::Stream);
    halvane::cells::Write_Cell_Unformatted(cell, Map_Unit);
    halvane::symmetry::Write_SpaceGroup_Unformatted(Job().Phases.Spg(iph), Map_Unit);
    halvane::atoms::Write_Atom_List_Unformatted(atom, Map_Unit);
    const std::vector<unsigned char> tail = Map_Tail(cube);
    // Each step runs only when rc is still 0, so rc keeps the first failure.
    if (rc == 0) rc = io::Write_Stored_Record(Map_Unit, tail, io::Record_Access::Stream);
    if (rc == 0) rc = io::Flush_Unit(Map_Unit);
    if (rc != 0) {
        io::Close_Unit(Map_Unit, true);
        Write_Message(" => " + io::Write_Failure_Message(file));
        return false;
    }
    // A good flush is not the end: closing can still fail, and only a clean close counts as a
    // written map.
    if (io::Close_Unit(Map_Unit) != 0) {
        Write_Message(" => " + io::Write_Failure_Message(file));
        return false;
    }
    return true;
}

// The export routines leave their outcome in a shared error state. The text is read before the
// state is cleared, and clearing it keeps one failed export from being blamed on the next.
bool Export_Done(const std::string& file)
{
    if (!halvane::exports::Export_Error) return true;
    Write_Message(" => " + std::string(halvane::exports::Export_Error_Text.str()) + " (" + file + ")");
    halvane::exports::Clear_Export_Error();
    return false;
}

}  // namespace

std::vector<float> Microstructure_Cube(const std::vector<Real>& table)
{
    std::vector<float> cube(static_cast<std::size_t>(N) * N * N, 0.0f);
    // A table too short for 91 x 361 values gives an empty cube instead of reads past its end.
    if (table.size() < static_cast<std::size_t>(Direction_Thetas * Direction_Phis)) return cube;
    const float step = 2.0f / static_cast<float>(N - 1);
    for (Integer i = 0; i < N; ++i)
        for (Integer j = 0; j < N; ++j)
            for (Integer k = 0; k < N; ++k) {
                // Index 0 falls on -1, 30 on 0 and 60 on 1, so the origin is itself a grid point.
                const halvane::math3d::Vec3_SP p{step * i - 1.0f, step * j - 1.0f, step * k - 1.0f};
                float r = 0.0f, theta = 0.0f, phi = 0.0f;
                halvane::math3d::Get_Spherical_From_Cartesian_SP(p, r, theta, phi, "D");
                // The table stops at theta = 90: a point at (120, 30) is looked up at (60, 210).
                if (theta > 90.0f) {
                    theta = 180.0f - theta;
                    phi += 180.0f;
                }
                // Folding can carry phi past 360, as 300 + 180 = 480, which becomes 120. Exactly
                // 360 stays, because the table has a column for it.
                if (phi < 0.0f) phi += 360.0f;
                if (phi > 360.0f) phi -= 360.0f;
                // The nearest whole degree is taken, without interpolation; the clamp keeps the
                // index inside the table.
                const Integer it = std::clamp<Integer>(static_cast<Integer>(std::lround(theta)), 0, Direction_Thetas - 1);
                const Integer ip = std::clamp<Integer>(static_cast<Integer>(std::lround(phi)), 0, Direction_Phis - 1);
                // The table must be scaled to the cube, whose half edge is 1: a surface reaching
                // further is cut off at the faces.
                if (r <= table[Direction_Index(it, ip)])
                    cube[static_cast<std::size_t>(i + N * (j + N * k))] = Map_Density_Inside;
            }
    return cube;
}

bool Write_Microstructure_Map(Integer iph, const std::vector<Real>& table, std::string_view root, std::string_view kind)
{
    const std::string base(halvane::text::Trimmed(root));
    halvane::cells::Cell_Type cell;
    // An artificial cubic cell of edge 5 carries the picture in all three files; the phase's own
    // cell is not used.
    halvane::cells::Set_Crystal_Cell({5.0f, 5.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, cell, "A");
    const std::vector<float> cube = Microstructure_Cube(table);
    bool ok = Write_Bin(std::clamp<Integer>(iph, 1, NPHT), cube, base + ".bin", kind, cell);

    // The strides 1, 61 and 3721 repeat the cube's storage order. The view only points at the
    // data, so the cube must outlive both exports.
    const halvane::exports::Grid_View<float> view{cube.data(), {N, N, N}, {1, N, static_cast<std::int64_t>(N) * N}};
    halvane::exports::Clear_Export_Error();
    halvane::exports::Write_Grid_VTS(view, cell, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, base);
    // Export_Done stands before ok so that it still runs, reports and clears the error when an
    // earlier file has failed.
    ok = Export_Done(base + ".vts") && ok;
    halvane::exports::Write_Binary_Grid(view, cell, Job().Flags.Title.value, base, "G");
    ok = Export_Done(base + ".ggrid") && ok;
    return ok;
}

}  // namespace bremtok::engine
