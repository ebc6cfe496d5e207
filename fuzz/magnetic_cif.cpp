// Fuzz target: the magnetic CIF reader over outside lines; a structure read is checked whole,
// written back and read again to the same group.
//
// Damage table: the magnetic CIF reader (Read_Magnetic_Cif)
//   run: Castplate m
//   fixture: mcif
//   damage: m.mcif
//   outputs: m.pcr
//   texts: 17 18
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "halvane/magnetic/magnetic_state.h"
#include "halvane/magnetic/mcif_reader.h"
#include "halvane/magnetic/mcif_writer.h"

namespace mag = halvane::magnetic;
using bremtok_fuzz::Check;

namespace {

// Reads the input lines as a magnetic CIF, checks the resulting group and atoms, writes them to
// memory and reads that text back. The second reading must succeed and give the same operator
// counts. Success and failure travel through the shared Mag_Error, which has to be tested after a
// read and before the next call that may change it.
bool Whole(const mag::Magnetic_Space_Group_Type& g)
{
    // A negative multiplicity counts as 0 here, so -1 asks for empty operator lists instead of
    // turning into a huge unsigned size. The centring and vector counts below are not clamped: a
    // negative one becomes huge and fails its comparison.
    const auto n = static_cast<std::size_t>(std::max(g.Multiplicity, 0));
    return g.Ops.size() == n && g.MOps.size() == n && g.Op_Symbols.size() == n && g.MOp_Symbols.size() == n &&
           g.Centring_Vectors.size() == static_cast<std::size_t>(g.Num_Centring) &&
           g.Anti_Centring_Vectors.size() == static_cast<std::size_t>(g.Num_Anti_Centring) &&
           g.Kvec.size() == static_cast<std::size_t>(g.Num_Kvec) && g.Num_Reduced_Ops >= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> lines;
    for (auto l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) lines.emplace_back(l.substr(0, 256));
    halvane::cells::Cell_Type cell;
    mag::Magnetic_Space_Group_Type g;
    halvane::atoms::Magnetic_Atom_List_Type atoms;
    mag::Read_Magnetic_Cif_Lines(lines, "fuzz.mcif", cell, g, atoms);
    Check(!mag::Mag_Error || !mag::Mag_Error_Message.trimmed().empty(), "an error without a message");
    if (mag::Mag_Error) return 0;
    Check(Whole(g), "a group read is not whole");
    Check(atoms.Num_Atoms == static_cast<int>(atoms.Atoms.size()), "an atom list of another size");
    // The upper bound is at least 1, so with a multiplicity of 0 a site multiplicity of 1 still
    // passes, while 2 does not.
    for (const auto& a : atoms.Atoms) Check(a.Mult >= 1 && a.Mult <= std::max(g.Multiplicity, 1), "a site multiplicity beyond the group");
    const std::string written = bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit, [&](int u) {
        mag::Write_Magnetic_Cif_File(u, cell, g, atoms);
    });
    std::vector<std::string> again;
    // Written lines are taken at full length, unlike the input lines, which are cut at 256
    // characters.
    for (auto l : bremtok_fuzz::Lines(written)) again.emplace_back(l);
    halvane::cells::Cell_Type cell2;
    mag::Magnetic_Space_Group_Type g2;
    halvane::atoms::Magnetic_Atom_List_Type atoms2;
    mag::Read_Magnetic_Cif_Lines(again, "written.mcif", cell2, g2, atoms2);
    // The message and the whole written text go to stderr ahead of the check, so that a failure
    // shows what was being read.
    if (mag::Mag_Error) std::fprintf(stderr, "%s\n%s\n", mag::Mag_Error_Message.value.c_str(), written.c_str());
    Check(!mag::Mag_Error, "a written file does not read back");
    // Sameness means two equal counts; the operators themselves are not compared.
    const bool same = g2.Multiplicity == g.Multiplicity && g2.Num_Reduced_Ops == g.Num_Reduced_Ops;
    if (!same) std::fprintf(stderr, "%d %d / %d %d\n%s\n", g.Multiplicity, g.Num_Reduced_Ops, g2.Multiplicity, g2.Num_Reduced_Ops, written.c_str());
    Check(same, "a written group reads back as another");
    return 0;
}
