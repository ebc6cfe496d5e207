// Similar space group in a new setting.
#include "halvane/symmetry/similar_spacegroup.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/mathgen.h"
#include "halvane/base/strings.h"
#include "halvane/symmetry/centring.h"
#include "halvane/symmetry/crystal_system.h"
#include "halvane/symmetry/derive_hall_symbol.h"
#include "halvane/symmetry/lattice_vectors.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/setting_change.h"
#include "halvane/symmetry/symmetry_codes.h"
#include "halvane/symmetry/symmetry_elements.h"

namespace halvane::symmetry {

namespace {

// Finds a conventional space group that resembles a given one in a new cell and origin, keeping
// the symmetry that still fits. similar_SG picks a lattice letter, turns the centring and the
// transformed operators into generator texts, and filters them twice: first by the old crystal
// system, then by the system of the survivors. Set_SpaceGroup builds the group from what remains,
// and generators are taken off the end until its pure translations agree with its lattice letter.
// List order thus sets priority: centring first, operators next, inversion last.
constexpr std::size_t Max_Generators = 60;
constexpr std::size_t Text_Length = 40;

// Limits for a translation component that is not zero; equal limits admit a single value, such as
// 0.5 alone.
struct Bounds {
    double low, high;
};

Bounds Of_Number(int n, char letter)
{
    switch (n) {
    case 1: return {0.0, 1.0};
    case 2: return {0.5, 0.5};
    case 3: return letter == 'F' ? Bounds{0.25, 0.75} : Bounds{0.5, 0.5};
    case 4: return {0.25, 0.75};
    case 5:
    // Divided in single precision before widening, so the limits carry the same rounding as float
    // translations.
    case 6: return {static_cast<double>(1.0f / 6.0f), static_cast<double>(5.0f / 6.0f)};
    case 7: return {0.25, 0.75};
    default: return {0.0, 1.0};
    }
}

Bounds Of_Text(std::string_view system, char letter)
{
    static constexpr std::pair<const char*, int> Names[] = {{"Triclinic", 1},  {"Monoclinic", 2}, {"Orthorhombic", 3},
                                                            {"Tetragonal", 4}, {"Rhombohedral", 5}, {"Hexagonal", 6},
                                                            {"Trigonal", 5},   {"Cubic", 7}};
    for (const auto& [name, n] : Names)
        if (text::Equal(system, name)) return Of_Number(n, letter);
    // An unknown system name admits only 0 and 1/2, stricter than the default of Of_Number, which
    // admits the whole range.
    return {0.5, 0.5};
}

// A component in [0,1) is acceptable when it is 0 or within the bounds; values within 2e-4 of a
// bound or of a whole cell edge count as on it, since they come from single-precision products.
bool Acceptable(float t, const Bounds& b)
{
    if (std::fabs(t) < Eps_Symm || std::fabs(t - 1.0f) < Eps_Symm) return true;
    // With the monoclinic limits 0.5 and 0.5 a component of 0.25 fails; the hexagonal limits 1/6
    // and 5/6 let 1/3 through.
    return t >= b.low - Eps_Symm && t <= b.high + Eps_Symm;
}

// The text is kept beside its parsed form because the filters need the numbers while
// Set_SpaceGroup takes the text.
struct Generator {
    std::string text;
    math3d::Mat3_I rot{};
    math3d::Vec3_SP tr{};
};

Generator Read(const std::string& text)
{
    Generator g;
    g.text = text;
    Read_Xyz_Operator(text, 1, g.rot, &g.tr);
    return g;
}

std::string Text_Of(const math3d::Mat3_I& r, const math3d::Vec3_SP& t)
{
    std::string s(Text_Length, ' ');
    Build_Xyz_String(r, t, s);
    return s;
}

bool Holds_Any(std::string_view s, std::string_view letters) { return s.find_first_of(letters) != std::string_view::npos; }

}  // namespace

void similar_SG(const math3d::Mat3_SP& mat, const math3d::Vec3_SP& orig, const Space_Group_Type& spg,
                Space_Group_Type& spgs, std::optional<std::string_view> conv, std::optional<std::string_view> latt)
{
    spgs = Space_Group_Type{};
    Symmetry_Error = false;
    std::string basis(80, ' ');
    Build_Basis_Text(mat, orig, basis, conv);
    const std::string symbol(text::Trimmed(strings::Remove_Blanks(spg.HM_Symbol.str())));
    const std::string system(spg.Crystal_System.trimmed());

    const math3d::Mat3_SP p = Setting_Matrix_P(mat, conv);
    const int d = static_cast<int>(math3d::Determinant_3x3_R(mat));
    math3d::Mat3_SP pinv{};
    int fail = 0;
    math3d::Invert_Matrix_3x3(p, pinv, fail);
    if (fail != 0) {
        Set_Symmetry_Error("Inversion Matrix Failed on: similar_SG");
        return;
    }

    // Lattice letter of the new cell.
    char letter = 'P';
    // A requested lattice wins over the one found from the vectors; only its first character is
    // used.
    if (latt.has_value() && !latt->empty()) {
        letter = (*latt)[0];
    } else {
        bool overflow = false;
        const auto cand = Candidate_Centring_Vectors(pinv, spg, d > 1 ? d : 0, overflow);
        std::vector<math3d::Vec3_SP> work(Max_Lattice_Points);
        std::copy(cand.begin(), cand.end(), work.begin());
        int count = static_cast<int>(cand.size());
        const std::string l = Lattice_Symbol_From_Vectors(count, std::span<math3d::Vec3_SP>(work));
        letter = l.empty() ? 'P' : l[0];
        // "Z" is no letter the generator list below knows, so it is replaced by "P" when no
        // vectors remain, and otherwise the vectors are asked for a letter.
        if (letter == 'Z') {
            if (count <= 0)
                letter = 'P';
            else
                Centring_Letter_Of_Vectors(count, std::span<const math3d::Vec3_SP>(work.data(), static_cast<std::size_t>(count)), letter);
        }
    }

    std::vector<std::string> list;
    // Generators only, not all centring vectors: for F the sum (1/2,1/2,0) + (1/2,0,1/2) gives
    // (0,1/2,1/2), and for R twice (2/3,1/3,1/3) gives (1/3,2/3,2/3). Other letters start with an
    // empty list.
    switch (letter) {
    case 'A': list = {"x,y+1/2,z+1/2"}; break;
    case 'B': list = {"x+1/2,y,z+1/2"}; break;
    case 'C': list = {"x+1/2,y+1/2,z"}; break;
    case 'I': list = {"x+1/2,y+1/2,z+1/2"}; break;
    case 'F': list = {"x+1/2,y+1/2,z", "x+1/2,y,z+1/2"}; break;
    case 'R': list = {"x+2/3,y+1/3,z+1/3"}; break;
    default: break;
    }
    for (auto& t : list) t = text::Pad(t, Text_Length);

    // The old crystal system sets the limits for this first pass, because the new one is not known
    // until the surviving rotations are classified.
    Bounds bounds = Of_Text(system, letter);
    const int n_red = std::min<int>(spg.Num_Reduced_Ops, static_cast<int>(spg.Ops.size()));
    for (int m = 1; m < n_red && list.size() < Max_Generators; ++m) {
        const auto& op = spg.Ops[static_cast<std::size_t>(m)];
        math3d::Mat3_SP r{};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) {
                float s = 0.0f;
                for (std::size_t k = 0; k < 3; ++k)
                    for (std::size_t l = 0; l < 3; ++l) s += pinv[i][k] * static_cast<float>(op.Rot[k][l]) * p[l][j];
                r[i][j] = s;
            }
        math3d::Mat3_I ri{};
        // A conventional operator has only -1, 0 and 1 in its matrix. For a' = 2a a fourfold axis
        // along c turns into entries -1/2 and 2, so it is dropped, while a twofold axis along c
        // keeps its diagonal matrix and stays.
        bool reject = !mathgen::Is_Integer_Matrix(r);
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) {
                ri[i][j] = mathgen::Nint(r[i][j]);
                if (std::abs(ri[i][j]) > 1) reject = true;
            }
        if (reject) continue;
        const auto t = Setting_Translation(pinv, op.Rot, op.Tr, orig);
        bool ok = true;
        for (float x : t) ok = ok && Acceptable(x, bounds);
        if (!ok) continue;
        list.push_back(Text_Of(ri, t));
    }

    // The crystal system of what survived decides the final tests.
    std::vector<Generator> gens;
    for (const auto& t : list) gens.push_back(Read(t));
    std::vector<math3d::Mat3_I> rots;
    for (const auto& g : gens) rots.push_back(g.rot);
    int number = 0;
    char family = ' ';
    Crystal_System_From_Rotations(static_cast<int>(rots.size()), rots, number, family);
    // Clears the flag left by the lattice naming and the classification, so that what the caller
    // finds comes from the steps after this point.
    Symmetry_Error = false;
    bounds = Of_Number(number, letter);
    std::vector<std::string> kept;
    // The centring generators pass through the same test: under monoclinic limits the R
    // translation 2/3 is outside 0.5 to 0.5 and is dropped.
    for (const auto& g : gens) {
        bool drop = false;
        for (float x : g.tr) drop = drop || !Acceptable(x, bounds);
        const std::string t(text::Trimmed(g.text));
        const std::size_t first = t.find(','), last = t.rfind(',');
        const std::string f1 = t.substr(0, first), f2 = t.substr(first + 1, last - first - 1), f3 = t.substr(last + 1);
        // Up to orthorhombic each coordinate may depend on itself alone; for systems 4 to 6 x and
        // y may mix but z may not. So "-y,x,z" falls under system 3 and stays under 4, while
        // "z,x,y" falls under 4 and stays under 7.
        if (number >= 1 && number <= 3)
            drop = drop || Holds_Any(f1, "yz") || Holds_Any(f2, "xz") || Holds_Any(f3, "xy");
        else if (number >= 4 && number <= 6)
            drop = drop || Holds_Any(t.substr(0, last), "z") || Holds_Any(f3, "xy");
        if (!drop) kept.push_back(g.text);
    }

    if (spg.Centring_Kind != 1 && spg.Num_Reduced_Ops >= 0 && static_cast<std::size_t>(spg.Num_Reduced_Ops) < spg.Ops.size() &&
        kept.size() < Max_Generators) {
        const auto& inv = spg.Ops[static_cast<std::size_t>(spg.Num_Reduced_Ops)];
        auto t = Setting_Translation(pinv, inv.Rot, inv.Tr, orig);
        // A translation that belongs to the lattice is replaced by zero, which puts the centre at
        // the origin: with letter C, (1/2,1/2,0) becomes (0,0,0).
        if (Is_Lattice_Vector(t, std::string_view(&letter, 1))) t = {0, 0, 0};
        bool ok = true;
        for (float x : t) ok = ok && Acceptable(x, bounds);
        // Added after the filtered operators, which makes the inversion the first generator to go
        // in the loop below.
        if (ok) kept.push_back(Text_Of({{{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, t));
    }

    // Drop generators from the end until no translation of the group is foreign to its lattice.
    while (true) {
        // Each pass builds the whole group anew. One generator leaves per failed pass and an empty
        // list ends the loop, so it terminates.
        Set_SpaceGroup(" ", spgs, std::span<const std::string>(kept), static_cast<int>(kept.size()), "GEN");
        bool foreign = false;
        const std::string lat(spgs.Lattice_Letter.trimmed());
        for (int k = 0; k < spgs.Multiplicity && static_cast<std::size_t>(k) < spgs.Ops.size() && !foreign; ++k) {
            const auto& op = spgs.Ops[static_cast<std::size_t>(k)];
            std::string s(40, ' ');
            Get_Symmetry_Symbol_Matrix(op.Rot, op.Tr, s);
            const std::string left = text::Adjust_Left(s);
            // A symbol beginning with "t" is read as a pure translation. If the lattice letter
            // found for the built group does not cover it, the generators imply a finer lattice
            // than that letter describes.
            if (!left.empty() && left[0] == 't' && !Is_Lattice_Vector(op.Tr, lat.empty() ? "P" : lat)) foreign = true;
        }
        if (!foreign || kept.empty()) break;
        kept.pop_back();
    }

    // The texts are set after the loop because each build fills the record again. The requested
    // lattice text is quoted in full here, though only its first character was used.
    std::string hm = "From(" + symbol + ")";
    if (latt.has_value()) hm = "From(" + symbol + ") Lat:" + std::string(*latt);
    spgs.HM_Symbol = hm;
    Derive_Hall_Symbol(spgs);
    spgs.Setting_Type = basis;
}

}  // namespace halvane::symmetry
