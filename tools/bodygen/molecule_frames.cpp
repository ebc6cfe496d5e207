// Frames, conversions and listings of Bodygen's molecules.
#include "tools/bodygen/molecule_frames.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/molecule_listings.h"
#include "halvane/structure/molecule_state.h"
#include "halvane/structure/rotations.h"

namespace bremtok::bodygen {

namespace {

namespace io = halvane::io;
using halvane::math3d::Mat3_SP;

// Refers each framed molecule to its frame, converts it into the other coordinate kinds and lists
// the results, with a shorter path for molecules without a frame. Convert_Molecules hands each
// molecule to With_Frame or Without_Frame, and both leave their results in one Converted_Molecules
// that the next molecule reuses. With_Frame must set the orientation, centre and rotation in the
// job's own molecule before it converts, because the conversions work from them. It collects
// failures through the library's shared error state, and the resulting flags decide which records
// are listed and what the block writer may use.
std::string Numbered(std::string_view text, int i) { return io::Format("(a,i2)", {text, i}); }

// The report of one molecule's failures, on the listing and on the console.
void Report_Errors(int i, const std::vector<std::string>& texts)
{
    // The same report goes out twice, and only the indent of the message lines differs: three
    // blanks on the listing, four on the console.
    for (const auto& [unit, indent] : {std::pair{Output_Unit, "   "}, std::pair{io::Console_Out, "    "}}) {
        io::Write_Record(unit, "");
        io::Write_Record(unit, Numbered(" => ERROR for Molecule #", i));
        for (const std::string& t : texts) io::Write_Record(unit, indent + t);
        io::Write_Record(unit, "");
    }
}

// The cell alone picks the path: with one, the molecule is converted as fractional; without one it
// is converted as a Z-matrix, which needs no cell to give spherical and Cartesian records. Neither
// path writes rigid-body blocks.
void Without_Frame(Bodygen_Job& job, Converted_Molecules& w, int i)
{
    mol::Molecule_Type& m = job.Input_Molecules[static_cast<std::size_t>(i - 1)];
    const halvane::cells::Cell_Type& cell = job.Crystal_Cell;
    io::Write_List(io::Console_Out, {" => No XYZ_Frame instruction has been given for molecule #", i});
    // Failures on this path are not reported: the listings show what each conversion left.
    if (job.Cell_Given) {
        io::Write_List(io::Console_Out, {" => Transformation to Z-matrix of molecule #", i});
        mol::Fractional_to_Cartesian(m, cell, &w.Cartesian_Molecule);
        mol::Fractional_to_Zmatrix(m, cell, &w.Zmatrix_Molecule);
        // The input itself serves as the fractional record. The spherical record is not refilled
        // on this path and may still hold an earlier molecule, so it is not listed.
        w.Fractional_Molecule = m;
        mol::Write_Molecule_Info(w.Fractional_Molecule, Output_Unit);
        mol::Write_Molecule_Info(w.Cartesian_Molecule, Output_Unit);
        mol::Write_Molecule_Info(w.Zmatrix_Molecule, Output_Unit);
    } else {
        io::Write_List(io::Console_Out, {" => Transformation from Z-matrix to cartesian of molecule #", i});
        mol::Zmatrix_to_Spherical(m, &w.Spherical_Molecule);
        mol::Zmatrix_to_Cartesian(m, &w.Cartesian_Molecule);
        mol::Write_Molecule_Info(m, Output_Unit);
        mol::Write_Molecule_Info(w.Spherical_Molecule, Output_Unit);
        mol::Write_Molecule_Info(w.Cartesian_Molecule, Output_Unit);
    }
}

// Works in three stages: find the frame or give up, store it in the molecule, then convert, list
// and write the blocks. The molecule is changed in place in the job, so its new centre and angles
// remain there after the call.
void With_Frame(Bodygen_Job& job, Converted_Molecules& w, int i)
{
    const auto k = static_cast<std::size_t>(i - 1);
    mol::Molecule_Type& m = job.Input_Molecules[k];
    halvane::cells::Cell_Type& cell = job.Crystal_Cell;
    const auto &p1 = job.Frame_P1[k], &p2 = job.Frame_P2[k], &p3 = job.Frame_P3[k];

    // Without a cell, or from coincident or collinear points, the frame's vectors cannot be
    // normalised: its angles would not be numbers.
    const bool frame = job.Cell_Given && halvane::geometry::Points_Give_Frame(p1, p2, p3, cell.Cr_Orth_cel);
    float phi = 0, theta = 0, chi = 0;
    Mat3_SP frame_matrix{};
    if (frame) halvane::geometry::Frame_Angles_From_Points(p1, p2, p3, cell.Cr_Orth_cel, phi, theta, chi, &frame_matrix, "D");
    // The angles are tested again after the call, since points that pass the first check could
    // still yield a value that is not finite. With no frame the angles keep their zeros, and the
    // first test alone leads to the report.
    if (!frame || !std::isfinite(phi) || !std::isfinite(theta) || !std::isfinite(chi)) {
        Report_Errors(i, {job.Cell_Given ? "The points of XYZ_Frame define no reference frame: no rigid-body blocks"
                                         : "No cell given for the points of XYZ_Frame: no rigid-body blocks"});
        // Nothing has been stored in the molecule yet, so this listing shows it with the centre
        // and orientation it was read with.
        mol::Write_Molecule_Info(m, Output_Unit);
        return;
    }

    io::Write_Record(Output_Unit, "");
    io::Write_Record(Output_Unit, Numbered(" => INPUT MOLECULE #", i));
    io::Write_Record(Output_Unit, "  Conversion of Fractional coordinates to internal coordinates given P1,P2,P3");
    io::Write_Record(Output_Unit, "  z//P1-P3, x within the plane (P1-P3,P2-P3), y completes the direct frame ");
    io::Write_Record(Output_Unit, "");
    io::Write_Record(Output_Unit, " => Euler Matrix (get_euler_from_fract)                      "
                                  "Input Points                      Fractional to Cartesian");
    // Each row r sets three things side by side: row r of the frame matrix, input point r+1 and
    // row r of the cell's matrix. For r = 1 the middle columns are P2.
    for (std::size_t r = 0; r < 3; ++r) {
        const auto& p = r == 0 ? p1 : r == 1 ? p2 : p3;
        const auto& f = frame_matrix[r];
        const auto& o = cell.Cr_Orth_cel[r];
        io::Write_Formatted(Output_Unit, "(3(10x,3f10.5))", {f[0], f[1], f[2], p[0], p[1], p[2], o[0], o[1], o[2]});
    }

    m.Orient = {phi, theta, chi};
    m.Centre = p3;
    // The matrix is built from the angles just stored, under the molecule's own angle convention,
    // so that Orient and Rotation describe the same orientation. The flag below is raised only
    // once the matrix is filled.
    mol::Angles_To_Rotation_Matrix(m.Orient_Kind.str(), phi, theta, chi, m.Rotation);
    m.Has_Rotation = true;
    // The conversions place only a molecule in the crystal by its centre and angles: without
    // this a MOLE block would be referred to its own first atoms and could not go back to
    // fractional coordinates.
    m.In_Crystal = true;
    mol::Write_Molecule_Info(m, Output_Unit);

    // One flag per kind code, all clear for each molecule, so a failure in one molecule does not
    // hide the records of the next.
    Failed_Kinds failed{};
    std::vector<std::string> texts;
    // Runs one conversion and records its outcome. The error state is shared by all conversions,
    // so it is cleared first, and the message is copied out before the next call clears it. If
    // only the Z-matrix conversion fails, failed[4] is set and texts holds one message.
    auto run = [&](int code, auto&& conversion) {
        mol::Clear_Molecule_Error();
        conversion();
        if (!mol::Err_Molecule) return;
        failed[static_cast<std::size_t>(code)] = true;
        texts.emplace_back(mol::Err_Molecule_Mess.trimmed());
    };
    const std::string kind(m.Coord_Kind.trimmed());
    // The input is copied unchanged into the record of its own kind, whose flag therefore stays
    // clear, and the three other kinds are derived. A kind other than F, C or S takes the last
    // branch and is treated as a Z-matrix.
    if (kind == "F") {
        w.Fractional_Molecule = m;
        run(Spherical_Kind, [&] { mol::Fractional_to_Spherical(m, cell, &w.Spherical_Molecule); });
        // The Cartesian record comes from the spherical one, not from the input.
        run(Cartesian_Kind, [&] { mol::Spherical_to_Cartesian(w.Spherical_Molecule, &w.Cartesian_Molecule); });
        run(Zmatrix_Kind, [&] { mol::Fractional_to_Zmatrix(m, cell, &w.Zmatrix_Molecule); });
    } else if (kind == "C") {
        w.Cartesian_Molecule = m;
        run(Spherical_Kind, [&] { mol::Cartesian_to_Spherical(m, &w.Spherical_Molecule); });
        run(Fractional_Kind, [&] { mol::Cartesian_to_Fractional(m, cell, &w.Fractional_Molecule); });
        run(Zmatrix_Kind, [&] { mol::Cartesian_to_Zmatrix(m, &w.Zmatrix_Molecule); });
    } else if (kind == "S") {
        w.Spherical_Molecule = m;
        run(Fractional_Kind, [&] { mol::Spherical_to_Fractional(m, cell, &w.Fractional_Molecule); });
        run(Cartesian_Kind, [&] { mol::Spherical_to_Cartesian(m, &w.Cartesian_Molecule); });
        run(Zmatrix_Kind, [&] { mol::Spherical_to_ZMatrix(m, &w.Zmatrix_Molecule); });
    } else {
        w.Zmatrix_Molecule = m;
        run(Spherical_Kind, [&] { mol::Zmatrix_to_Spherical(m, &w.Spherical_Molecule); });
        run(Fractional_Kind, [&] { mol::Zmatrix_to_Fractional(m, cell, &w.Fractional_Molecule); });
        run(Cartesian_Kind, [&] { mol::Zmatrix_to_Cartesian(m, &w.Cartesian_Molecule); });
    }
    // Failures are reported together, once the conversions have run, so one failure does not stop
    // the others from being tried.
    if (!texts.empty()) Report_Errors(i, texts);

    io::Write_Record(Output_Unit, "");
    io::Write_Record(Output_Unit, Numbered(" => OUTPUT MOLECULE #", i));
    // The pairs hold pointers, so no molecule is copied for the listing. A failed kind is skipped
    // because its record may hold incomplete values or those of an earlier molecule.
    for (const auto& [code, record] : {std::pair{Spherical_Kind, &w.Spherical_Molecule},
                                       std::pair{Fractional_Kind, &w.Fractional_Molecule},
                                       std::pair{Cartesian_Kind, &w.Cartesian_Molecule},
                                       std::pair{Zmatrix_Kind, &w.Zmatrix_Molecule}})
        if (!failed[static_cast<std::size_t>(code)]) mol::Write_Molecule_Info(*record, Output_Unit);
    // The flags go along because the blocks depend on them: for a Cartesian input whose fractional
    // conversion failed, failed[1] is set and no block is written, although the Cartesian record
    // was listed above.
    Write_Rigid_Body_Blocks(w, failed, Output_Unit);
}

}  // namespace

void Convert_Molecules(Bodygen_Job& job, Converted_Molecules& work)
{
    if (job.Cell_Given) halvane::cells::Write_Crystal_Cell(job.Crystal_Cell, Output_Unit);
    // Molecules are numbered from 1 in messages and listings, while the arrays start at 0:
    // molecule 3 has its frame flag in entry 2.
    for (int i = 1; i <= job.Molecule_Count; ++i) {
        if (job.Frame_Given[static_cast<std::size_t>(i - 1)])
            With_Frame(job, work, i);
        else
            Without_Frame(job, work, i);
    }
}

}  // namespace bremtok::bodygen
