// Fuzz target: the general-input (.kvf) readers over outside text: the structure of the first
// two phases with their job information, the single-keyword readers, the point list, the
// molecule blocks, and every line read as an ATOM and a CELL line. Input: the lines of a file.
//
// Damage table: the kvf structure reader (Read_KVF_Structure, through Read_Structure_File)
//   run: Phasemill k.buf
//   fixture: kvf
//   damage: r.kvf
//   outputs: k.pcr
//   texts: 1 3
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fuzz/structure_fuzz.h"
#include "halvane/structure/cif_items.h"
#include "halvane/structure/kvf_lines.h"
#include "halvane/structure/kvf_molecules.h"
#include "halvane/structure/kvf_structure.h"

namespace sf = halvane::structure_files;
using bremtok_fuzz::Check;

namespace {

// The arrays run parallel, one entry per pattern, so a single short one would be indexed past its
// end. np is converted before the sign is known: a count of -1 becomes a huge size, but the test
// for at least 1 comes first and fails on it.
void Check_Job(const sf::Job_Info_Type& job)
{
    const auto np = static_cast<std::size_t>(job.Num_Patterns);
    Check(job.Num_Patterns >= 1 && job.Pat_Type.size() == np && job.Range_Stl.size() == np && job.Range_Q.size() == np &&
              job.Range_D.size() == np && job.Range_2Theta.size() == np && job.Range_Energy.size() == np &&
              job.Range_TOF.size() == np && job.Lambda.size() == np && job.Ratio.size() == np &&
              job.Dtt1.size() == np && job.Dtt2.size() == np,
          "the job's pattern arrays do not match its count");
    Check(job.Num_Phases >= 1 && job.Phase_Name.size() == static_cast<std::size_t>(job.Num_Phases),
          "the job's phase names do not match its count");
    // Zero commands with an empty Cmd passes, unlike patterns and phases, which need at least one.
    // A negative count converts to a huge size and fails the comparison.
    Check(job.Cmd.size() == static_cast<std::size_t>(job.Num_Cmd), "the job's command lines do not match its count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = bremtok_fuzz::Structure_Lines(bremtok_fuzz::As_Text(data, size));
    const int n = static_cast<int>(lines.size());

    // Everything the readers fill is declared inside the loop, so phase 2 is judged on its own
    // results and not on what phase 1 left.
    for (int phase = 1; phase <= 2; ++phase) {
        halvane::cells::Cell_Type cell;
        halvane::symmetry::Space_Group_Type spg;
        halvane::atoms::Atom_List_Type atoms;
        sf::Job_Info_Type job;
        // The error state outlives a call; without this, a message from phase 1 or an earlier
        // input could be taken for this read's.
        sf::Clear_Structure_File_Error();
        sf::Read_KVF_Structure(lines, n, cell, spg, atoms, std::nullopt, phase, &job);
        bremtok_fuzz::Check_Atoms(atoms);
        bremtok_fuzz::Check_Message();
        // An empty Pat_Type can never pass Check_Job, which wants a count of at least 1 equal to
        // its size, so a job left unfilled is skipped.
        if (!job.Pat_Type.empty()) Check_Job(job);

        sf::Molecular_Crystal_Type crystal;
        sf::Read_KVF_Molecules(lines, n, crystal, phase);
        // Molecules may hold more entries than N_Mol counts, and the loop below checks those too.
        // A negative N_Atoms is taken as 0 there, so such a molecule must have empty arrays.
        Check(crystal.N_Mol >= 0 && static_cast<std::size_t>(crystal.N_Mol) <= crystal.Molecules.size(),
              "a molecular crystal counts more molecules than it holds");
        for (const auto& m : crystal.Molecules)
            Check(m.Coords.size() == static_cast<std::size_t>(std::max(m.N_Atoms, 0)) &&
                      m.Connect.size() == m.Coords.size() && m.Atom_Label.size() == m.Coords.size(),
                  "a molecule's arrays do not match its count");
    }

    std::array<float, 6> cell{};
    sf::Get_KVF_Cell_Values(lines, 1, n, cell);
    float l1 = 0, l2 = 0, ratio = 0, smin = 0, smax = 0;
    sf::Get_KVF_Wavelengths(lines, 1, n, l1, l2, ratio);
    sf::Get_KVF_Stl_Range(lines, 1, n, smin, smax);
    // The symbol is a fixed-length text of 20 characters that the reader must fill without
    // resizing.
    std::string symbol(20, ' ');
    sf::Get_KVF_SpaceGroup_Symbol(lines, 1, n, symbol);
    Check(symbol.size() == 20, "the space-group text changed its length");
    sf::Get_KVF_SpaceGroup_Symbol(lines, 1, n, symbol, true);
    halvane::math3d::Mat3_SP m{};
    halvane::math3d::Vec3_SP o{};
    sf::Get_KVF_Transformation(lines, 1, n, m, o);

    // The caller sets the capacity. With room for 3 points, a file of 5 atoms must stop at 3 and
    // not write past the arrays.
    sf::Point_List_Type points;
    points.Names.resize(3);
    points.Tags.resize(3);
    points.Coords.resize(3);
    sf::Get_Atoms_From_Lines(lines, 1, n, points);
    Check(points.Num_Points >= 0 && points.Num_Points <= 3, "the point list counts more points than it holds");

    // Each line goes to all three line readers whatever its keyword, and the anisotropic reader
    // gets the atom as Read_Atom_Line left it.
    for (const std::string& line : lines) {
        halvane::atoms::Atom_Type a;
        sf::Read_Atom_Line(line, a);
        sf::Read_Aniso_Line(line, a, "u_ij");
        // The lines are const, so the cell reader gets a copy; its characters may change, its
        // length may not.
        std::string copy = line;
        std::array<float, 6> c{};
        sf::Read_Cell_Line(copy, c);
        Check(copy.size() == line.size(), "Read_Cell_Line changed the length of its line");
    }
    return 0;
}
