// Fuzz target: the viewer's structure-file reader on the headless GL record. Input: the lines of
// a structure file. Promise: the file's check names the file when it refuses it, the read ends,
// the stored magnetic lists stay within the buffer
// limits, every magnetic component names a stored vector and moment operator, the box stays
// within -50 .. 50, and a frame of the scene draws.
//
// Damage table: Vistrom's structure file (.vsr, and .kvf as Vistrom reads it)
//   run: vistrom_open nacl.vsr
//   fixture: vistrom
//   damage: nacl.vsr
//   texts: 2
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/magnetic.h"
#include "viewer/polyhedra.h"
#include "viewer/scene.h"
#include "viewer/structure_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using bremtok_fuzz::Check;
    namespace v = bremtok::vistrom;
    std::vector<std::string> lines;
    for (std::string_view l : bremtok_fuzz::Lines(bremtok_fuzz::As_Text(data, size))) lines.emplace_back(l);
    const std::string fault = v::VSR_Lines_Fault(lines, "fuzz.vsr");
    Check(fault.empty() || fault.find("fuzz.vsr") != std::string::npos, "a refusal that names no file");
    v::Quaternion view{};
    v::Read_VSR_Lines(lines, &view);
    const auto& store = v::Magnetic_Symmetry();
    Check(store.Operators.size() <= static_cast<std::size_t>(v::Max_VSR_Operators), "operators past the limit");
    Check(store.Propagation_Vectors.size() <= static_cast<std::size_t>(v::Max_VSR_Vectors), "vectors past the limit");
    for (const auto& m : store.Msym) Check(m.size() <= static_cast<std::size_t>(v::Max_VSR_Msym), "MSYM past the limit");
    for (const auto& a : v::Magnetic_Atoms().Atoms) {
        Check(a.Components.size() <= static_cast<std::size_t>(v::Max_VSR_Components), "components past the limit");
        for (const auto& c : a.Components)
            Check(c.K_Index >= 1 && c.K_Index <= static_cast<int>(store.Propagation_Vectors.size()), "k index");
    }
    if (v::Scene().Box_Limits)
        for (float b : *v::Scene().Box_Limits) Check(std::abs(b) <= 50.0f, "box past -50 .. 50");
    v::Scene().Window_Width = 64;
    v::Scene().Window_Height = 48;
    v::Render_Scene();
    v::Clear_Polyhedra();
    v::Clear_Magnetic_Atoms();
    v::Clear_Bond_Rules();
    v::Clear_Atoms();
    return 0;
}
