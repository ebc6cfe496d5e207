// Molecule blocks of the general input file.
#include "halvane/structure/kvf_molecules.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/kvf_structure.h"
#include "halvane/structure/molecule_conversions.h"
#include "halvane/structure/molecule_readers.h"
#include "halvane/structure/rotations.h"

namespace halvane::structure_files {

namespace {

// Left-adjusts first, so the keyword tests on its result ignore indentation.
std::string Seen(const std::string& line) { return Whole_Line(text::Adjust_Left(line), 132); }

// The pre-count and the look-ahead in Read_KVF_Molecules both use this test, so they agree on what
// a molecule line is. The blank test comes first because u[0] needs a character to look at.
bool Molecule_Line(const std::string& line)
{
    const std::string u = strings::U_Case(Seen(line));
    return !text::Is_Blank(u) && u[0] != '!' && text::Index(u, "MOLE") > 0;
}

// Places the molecule by the three fractional points of an XYZ_FRAME line; false when the
// line does not give nine numbers or the points make no frame.
bool Place_From_Frame(const std::string& line, const cells::Cell_Type& cell, Molecule_Type& m)
{
    std::array<float, 9> p{};
    // Drops the nine characters of XYZ_FRAME itself. A line that ends there gives an empty text.
    const std::string numbers = line.size() > 9 ? line.substr(9) : std::string();
    if (io::Read_List_Internal(numbers, {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]}) != 0) return false;
    const math3d::Vec3_SP p1{p[0], p[1], p[2]}, p2{p[3], p[4], p[5]}, p3{p[6], p[7], p[8]};
    // Coincident or collinear points give no frame: such a line is passed over like a short one.
    if (!geometry::Points_Give_Frame(p1, p2, p3, cell.Cr_Orth_cel)) return false;
    float phi = 0, theta = 0, chi = 0;
    geometry::Frame_Angles_From_Points(p1, p2, p3, cell.Cr_Orth_cel, phi, theta, chi, nullptr, "D");
    // The last check before m is written: a refused line leaves the molecule placed as its block
    // gave it.
    if (!std::isfinite(phi) || !std::isfinite(theta) || !std::isfinite(chi)) return false;
    m.Orient = {phi, theta, chi};
    // The third point becomes the centre. With "XYZ_FRAME 0 0 0 .5 0 0 .25 .25 .5" it is (.25,
    // .25, .5). Orient and Rotation come from the same three angles and must be changed together.
    m.Centre = p3;
    molecules::Angles_To_Rotation_Matrix(m.Orient_Kind.str(), phi, theta, chi, m.Rotation);
    m.In_Crystal = true;
    m.Has_Rotation = true;
    return true;
}

}  // namespace

void Read_KVF_Molecules(std::span<const std::string> lines, int n, Molecular_Crystal_Type& crystal,
                        std::optional<int> phase)
{
    lines = lines.first(static_cast<std::size_t>(std::clamp<long>(n, 0, static_cast<long>(lines.size()))));
    int first = 1, last = 0;
    if (!Get_KVF_Phase_Range(lines, static_cast<int>(lines.size()), phase.value_or(1), first, last)) return;
    if (last < first) return;
    int count = 0;
    for (int i = first; i <= last; ++i) count += Molecule_Line(lines[static_cast<std::size_t>(i - 1)]);
    if (count == 0) return;
    // Sized once from the count, so the reference m taken below stays valid. Molecules held before
    // are dropped.
    crystal.Molecules.assign(static_cast<std::size_t>(count), Molecule_Type{});
    crystal.N_Mol = count;

    // One cursor for the whole phase: the search for a block starts where the one before stopped.
    int i = first;
    for (int k = 1; k <= count; ++k) {
        bool more = false;
        for (int j = i; j <= last && !more; ++j) more = Molecule_Line(lines[static_cast<std::size_t>(j - 1)]);
        if (i > last || !more) continue;
        Molecule_Type& m = crystal.Molecules[static_cast<std::size_t>(k - 1)];
        molecules::Read_Molecule_Lines(lines, i, last, m);
        // Copied after a good block too, which clears an error left from before.
        Structure_File_Error = molecules::Err_Molecule;
        Structure_File_Message = molecules::Err_Molecule_Mess;
        if (Structure_File_Error) {
            // A failure in the third of five blocks gives N_Mol 2, though Molecules still has five
            // entries.
            crystal.N_Mol = k - 1;
            return;
        }
        // Looks for the frame line up to the next molecule line. A MOLE line stops the loop with i
        // still on it, for the next pass to read. A frame line is stepped over even when it is
        // refused.
        for (; i <= last; ++i) {
            const std::string line = Seen(lines[static_cast<std::size_t>(i - 1)]);
            const std::string head = strings::U_Case(line.substr(0, 9));
            if (head == "XYZ_FRAME") {
                Place_From_Frame(line, crystal.Cell, m);
                ++i;
                break;
            }
            if (head.substr(0, 4) == "MOLE") break;
        }
    }
}

}  // namespace halvane::structure_files
