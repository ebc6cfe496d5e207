// Magnetic atoms: orbit and coefficients from the stored magnetic symmetry, once per atom; the
// moments of every cell from the current propagation vectors, on every rebuild.
#include "viewer/magnetic.h"

#include <cmath>
#include <numbers>

#include "halvane/base/integer_arith.h"
#include "halvane/symmetry/operator_text.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_codes.h"
#include "halvane/symmetry/symmetry_state.h"
#include "viewer/positions.h"
#include "viewer/primitives.h"
#include "viewer/scene.h"

namespace bremtok::vistrom {

namespace gl = kit::gl;
namespace sym = halvane::symmetry;
using math3d::Vec3_SP;
using cf = std::complex<float>;

// Keeps the magnetic atoms in one store and turns their Fourier coefficients into arrows and
// envelopes held in display lists. Adding an atom checks and reads the stored symmetry, carries
// position and coefficients through it, then compiles the atom's own block and the combined list.
// Building a block takes the box from the shared scene and asks Moment_At for the moment in each
// cell that lies inside. Draw_Moments recompiles the blocks when box or cell has changed and then
// calls the combined list. The compiling functions need a current GL context and must not run
// while another display list is open.
Magnetic_Atom_Store& Magnetic_Atoms() {
    static Magnetic_Atom_Store s;
    return s;
}

namespace {

constexpr float Two_Pi = 2.0f * std::numbers::pi_v<float>;

float Dot(const Vec3_SP& a, const Vec3_SP& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// From components along the cell axes to Cartesian ones; without a cell the components pass
// through unchanged.
Vec3_SP Unit_Axes_Times(const Vec3_SP& m) {
    return Scene().Cell ? math3d::Matrix_Times_Vector_SP(Scene().Cell->Unit_Axes, m) : m;
}

// The component's vector as the store holds it now; the one it had when the atom was added
// once the store no longer has that entry.
Vec3_SP K_Of(const Moment_Component_Type& c) {
    const auto& k = Magnetic_Symmetry().Propagation_Vectors;
    return c.K_Index >= 1 && c.K_Index <= static_cast<int>(k.size()) ? k[static_cast<std::size_t>(c.K_Index - 1)]
                                                                      : c.K_Stored;
}

Vec3_SP Real_Part(const Moment_Coefficients& s, cf factor) {
    return {(s[0] * factor).real(), (s[1] * factor).real(), (s[2] * factor).real()};
}

// One list for the moments, then one fan per position, or a fan and an edge for each. Four
// positions need 5 lists, or 9 with edges.
int Block_Size(bool envelope, bool edge, std::size_t npos) {
    const int n = static_cast<int>(npos);
    return envelope ? (edge ? 2 * n + 1 : n + 1) : 1;
}

// Turns the x axis into the direction of m and stretches it by the moment's length. The y and z
// scales stay 1, so long and short arrows are equally thick.
void Arrow(const Vec3_SP& m, float scale, const Rgba& colour) {
    const Vec3_SP rpt = Vector_To_Spherical(Unit_Axes_Times(m));
    gl::Push_Matrix();
    gl::Rotate(rpt[1], 0, 0, 1);
    // Negative because a positive turn about y carries +x towards -z, while a positive elevation
    // has to raise it.
    gl::Rotate(-rpt[2], 0, 1, 0);
    // A vanishing moment draws nothing, since a scale of zero along x would flatten the arrow.
    if (rpt[0] > 1e-4f) {
        const float c[4] = {colour[0], colour[1], colour[2], colour[3]};
        gl::Scale(rpt[0] * scale, 1, 1);
        gl::Material(gl::Front_And_Back, gl::Ambient_And_Diffuse, c);
        gl::Call_List(Primitives().Arrow_List.Id());
    }
    gl::Pop_Matrix();
}

void Material_Of(const Rgba& colour) {
    const float c[4] = {colour[0], colour[1], colour[2], colour[3]};
    gl::Material(gl::Front_And_Back, gl::Ambient_And_Diffuse, c);
}

}  // namespace

// Sums the real part of S exp(-2 pi i (k.t + phase)) over the components; p must index
// Per_Position. With k = (0.5,0,0), no phase and t = (1,0,0) the factor is -1, so the moment
// reverses from one cell to the next along the first axis.
Vec3_SP Moment_At(const Mag_Atom_Type& atom, std::size_t p, const Vec3_SP& t, std::optional<std::size_t> only) {
    Vec3_SP m{};
    for (std::size_t c = 0; c < atom.Components.size(); ++c) {
        if (only && *only != c) continue;
        const Moment_Component_Type& comp = atom.Components[c];
        const Vec3_SP r = Real_Part(comp.Per_Position[p], std::polar(1.0f, -Two_Pi * (Dot(K_Of(comp), t) + comp.Phase)));
        for (int i = 0; i < 3; ++i) m[i] += r[i];
    }
    return m;
}

// Lets one angle psi stand in for 2 pi k.t and run through a full turn, the same for all
// components. With a single component and no phase, j = 0 gives the real part of the coefficients
// and j = 50 the imaginary part, the two vectors that span the ellipse.
std::vector<Vec3_SP> Envelope_Points(const Mag_Atom_Type& atom, std::size_t p) {
    std::vector<Vec3_SP> out;
    out.reserve(201);
    // Point 200 repeats the angle of point 0 and so closes the fan and the line strip.
    for (int j = 0; j <= 200; ++j) {
        const float psi = -Two_Pi * static_cast<float>(j) / 200.0f;
        Vec3_SP m{};
        for (const Moment_Component_Type& c : atom.Components) {
            const Vec3_SP r = Real_Part(c.Per_Position[p], std::polar(1.0f, psi) * std::polar(1.0f, -Two_Pi * c.Phase));
            for (int i = 0; i < 3; ++i) m[i] += r[i];
        }
        for (float& v : m) v *= 0.5f * atom.Scale;
        out.push_back(Unit_Axes_Times(m));
    }
    return out;
}

bool Add_Magnetic_Atom(std::string_view label, std::string_view species, const Vec3_SP& position,
                       const std::vector<Moment_Component_Input>& components, float scale, bool hidden, bool group,
                       const Envelope_Options& envelope) {
    const Magnetic_Symmetry_Store& store = Magnetic_Symmetry();
    const std::size_t nsym = store.Operators.size();
    // The moment operator index has to exist for every symmetry operator, because the orbit loop
    // below reads one for each pair of operator and component.
    for (const Moment_Component_Input& c : components) {
        if (c.K_Index < 1 || c.K_Index > static_cast<int>(store.Propagation_Vectors.size())) return false;
        if (c.Msym_Index < 1 || store.Msym.size() < nsym) return false;
        for (std::size_t i = 0; i < nsym; ++i)
            if (c.Msym_Index > static_cast<int>(store.Msym[i].size())) return false;
    }
    // Operators and moment operators are read before anything is added.
    std::vector<math3d::Mat3_I> rot(nsym);
    std::vector<Vec3_SP> tr(nsym);
    for (std::size_t i = 0; i < nsym; ++i) {
        sym::Read_Xyz_Operator(std::string_view(store.Operators[i]), 1, rot[i], &tr[i]);
        // The readers report failure through this shared flag, so it is tested right after each
        // call.
        if (sym::Symmetry_Error) return false;
    }
    std::vector<std::vector<math3d::Mat3_I>> msym(nsym, std::vector<math3d::Mat3_I>(components.size()));
    std::vector<std::vector<float>> psi(nsym, std::vector<float>(components.size()));
    for (std::size_t i = 0; i < nsym; ++i)
        for (std::size_t c = 0; c < components.size(); ++c) {
            const auto& text = store.Msym[i][static_cast<std::size_t>(components[c].Msym_Index - 1)];
            sym::Read_Msym_Operator(std::string_view(text), msym[i][c], psi[i][c]);
            if (sym::Symmetry_Error) return false;
        }
    // The lattice letter as the group of the identity alone gives the centring translations.
    sym::Space_Group_Type lattice;
    // A blank lattice symbol counts as primitive.
    const std::string letter = std::string_view(store.Lattice) == " " ? "P" : std::string(std::string_view(store.Lattice));
    sym::Set_SpaceGroup(letter + " 1", lattice);
    if (sym::Symmetry_Error || lattice.Centring_Vectors.empty()) return false;

    auto& atoms = Magnetic_Atoms().Atoms;
    if (atoms.empty() && !Primitives().Arrow_List.Held()) Build_Moment_Arrow_List();
    // The reference stays valid because nothing below adds to the vector again.
    Mag_Atom_Type& a = atoms.emplace_back();
    a.Label = label;
    a.Species = species;
    a.Position = halvane::mathgen::Reduce_Into_Unit_Cell(position);
    a.Hidden = hidden;
    a.Group = group;
    a.Scale = scale;
    const Vec3_SP shift = math3d::Difference_SP(a.Position, position);
    for (const Moment_Component_Input& in : components) {
        Moment_Component_Type& c = a.Components.emplace_back();
        c.K_Index = in.K_Index;
        c.Msym_Index = in.Msym_Index;
        c.Coefficient = in.Coefficient;
        c.Colour = in.Colour;
        c.K_Stored = store.Propagation_Vectors[static_cast<std::size_t>(in.K_Index - 1)];
        // Keeps the moment where the file put it. Given x = 1.25 and k = (0.5,0,0), the position
        // becomes 0.25, the shift is -1 and the phase gains -0.5; in cell t = 1, which is x = 1.25
        // again, k.t cancels it.
        c.Phase = in.Phase + Dot(c.K_Stored, shift);
    }
    // Orbit and the Per_Position of each component grow together, so one index p serves both.
    // Positions that coincide on a symmetry element are not merged: 2 centrings and 4 operators
    // give 8 entries.
    for (const Vec3_SP& centring : lattice.Centring_Vectors)
        for (std::size_t i = 0; i < nsym; ++i) {
            Vec3_SP p = tr[i];
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 3; ++k) p[r] += static_cast<float>(rot[i][r][k]) * a.Position[k];
            const Vec3_SP q{p[0] + centring[0], p[1] + centring[1], p[2] + centring[2]};
            const Vec3_SP reduced = halvane::mathgen::Reduce_Into_Unit_Cell(q);
            a.Orbit.push_back(reduced);
            // Taken from p, before the centring was added, so delta holds the centring as well as
            // the step back into the cell. With k = (0,0,0.5) and a centring of (0.5,0.5,0.5) that
            // needs no reduction, k.delta is 0.25 cycles and the factor -i.
            const Vec3_SP delta = math3d::Difference_SP(reduced, p);
            for (std::size_t c = 0; c < a.Components.size(); ++c) {
                Moment_Component_Type& comp = a.Components[c];
                const auto& m = msym[i][c];
                // Uses the stored vector, as the phase does. A later change of the propagation
                // vector therefore acts through k.t in Moment_At and leaves these coefficients as
                // they are.
                const cf factor = std::polar(1.0f, -Two_Pi * (Dot(comp.K_Stored, delta) + psi[i][c]));
                Moment_Coefficients s{};
                for (int r = 0; r < 3; ++r) {
                    for (int k = 0; k < 3; ++k) s[r] += static_cast<float>(m[r][k]) * comp.Coefficient[k];
                    s[r] *= factor;
                }
                comp.Per_Position.push_back(s);
            }
        }
    if (envelope.Envelope.value_or(false)) {
        a.Envelope = true;
        a.Envelope_Colour = envelope.Envelope_Colour.value_or(
            components.empty() ? Rgba{0.4f, 0.4f, 0.0f, 0.5f}
                               : Rgba{components[0].Colour[0], components[0].Colour[1], components[0].Colour[2], 0.5f});
        a.Edge = envelope.Edge.value_or(false);
        a.Edge_Colour = envelope.Edge_Colour.value_or(Rgba{0, 0, 0, 1});
        a.Radius = envelope.Radius.value_or(2.0f);
    } else {
        a.Envelope_Colour = {0.4f, 0.4f, 0.0f, 0.5f};
        a.Edge_Colour = {0.0f, 0.4f, 0.0f, 1.0f};
        a.Radius = 1.0f;
    }
    // Allocated once the orbit and both flags are final, because Build_Magnetic_Atom_List derives
    // its list numbers from the same layout.
    a.Lists = gl::List_Block(Block_Size(a.Envelope, a.Edge, a.Orbit.size()));
    Build_Magnetic_Atom_List(a);
    Rebuild_Moments_List();
    return true;
}

// Recompiles into the list numbers the atom already holds. The envelopes come first because OpenGL
// does not allow one list to be opened inside another.
void Build_Magnetic_Atom_List(Mag_Atom_Type& atom) {
    const int first = atom.Lists.First();
    if (!first) return;
    if (atom.Envelope)
        for (std::size_t p = 0; p < atom.Orbit.size(); ++p) {
            const int n = static_cast<int>(p) + 1;
            const std::vector<Vec3_SP> points = Envelope_Points(atom, p);
            // With edges, fans take the odd offsets and edges the even ones: position 3 uses first
            // + 5 and first + 6. Without edges it uses first + 3.
            gl::New_List(atom.Edge ? first + 2 * n - 1 : first + n);
            Material_Of(atom.Envelope_Colour);
            gl::Begin(gl::Triangle_Fan);
            gl::Vertex(0, 0, 0);
            for (const Vec3_SP& v : points) gl::Vertex(v[0], v[1], v[2]);
            gl::End();
            gl::End_List();
            if (!atom.Edge) continue;
            gl::New_List(first + 2 * n);
            gl::Line_Width(atom.Radius);
            gl::Begin(gl::Line_Strip);
            gl::Colour(atom.Edge_Colour[0], atom.Edge_Colour[1], atom.Edge_Colour[2], atom.Edge_Colour[3]);
            for (const Vec3_SP& v : points) gl::Vertex(v[0], v[1], v[2]);
            gl::End();
            gl::End_List();
        }
    if (!Scene().Box_Limits) Reset_Box();
    const auto& b = *Scene().Box_Limits;
    gl::New_List(first);
    for (std::size_t p = 0; p < atom.Orbit.size(); ++p) {
        const int n = static_cast<int>(p) + 1;
        // The range reaches one cell beyond the box on either side; Is_Inside_Box decides, so a
        // surplus cell costs only the test.
        for (int i = Box_Cell(b[0]) - 1; i <= Box_Cell(b[1]) + 1; ++i)
            for (int j = Box_Cell(b[2]) - 1; j <= Box_Cell(b[3]) + 1; ++j)
                for (int k = Box_Cell(b[4]) - 1; k <= Box_Cell(b[5]) + 1; ++k) {
                    const Vec3_SP t{static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)};
                    const Vec3_SP& o = atom.Orbit[p];
                    const Vec3_SP r{o[0] + t[0], o[1] + t[1], o[2] + t[2]};
                    if (!Is_Inside_Box(r)) continue;
                    const Vec3_SP c = To_Cartesian(r);
                    gl::Push_Matrix();
                    gl::Translate(c[0], c[1], c[2]);
                    // Ungrouped, each component gets its own arrow in its own colour. Grouped,
                    // their sum gets one arrow in the first component's colour, and the envelope
                    // is drawn only here.
                    if (!atom.Group) {
                        for (std::size_t q = 0; q < atom.Components.size(); ++q)
                            Arrow(Moment_At(atom, p, t, q), atom.Scale, atom.Components[q].Colour);
                    } else {
                        Arrow(Moment_At(atom, p, t), atom.Scale,
                              atom.Components.empty() ? Rgba{} : atom.Components.front().Colour);
                        if (atom.Envelope) {
                            Material_Of(atom.Envelope_Colour);
                            if (atom.Edge) {
                                gl::Call_List(first + 2 * n - 1);
                                // The edge's plain colour would have no effect under lighting, so
                                // lighting is off for this call and restored after it.
                                gl::Push_Attrib(gl::Lighting_Bit);
                                gl::Disable(gl::Lighting);
                                const Rgba& e = atom.Edge_Colour;
                                gl::Colour(e[0], e[1], e[2], e[3]);
                                gl::Call_List(first + 2 * n);
                                gl::Pop_Attrib();
                            } else {
                                gl::Call_List(first + n);
                            }
                        }
                    }
                    gl::Pop_Matrix();
                }
    }
    gl::End_List();
}

// Hidden atoms are left out but keep their compiled blocks, so showing them again needs no more
// than this call.
void Rebuild_Moments_List() {
    std::vector<int> shown;
    for (const Mag_Atom_Type& a : Magnetic_Atoms().Atoms)
        if (!a.Hidden) shown.push_back(a.Lists.First());
    Compile_Combined_List(Magnetic_Atoms().Moments_List, !Magnetic_Atoms().Atoms.empty(), shown);
}

// n counts from 1, and a number out of range changes nothing. Later atoms move down by one number.
void Delete_Magnetic_Atom(int n) {
    auto& atoms = Magnetic_Atoms().Atoms;
    if (n < 1 || n > static_cast<int>(atoms.size())) return;
    atoms.erase(atoms.begin() + (n - 1));
    Rebuild_Moments_List();
}

void Set_Magnetic_Atoms_Hidden(bool hidden) {
    for (Mag_Atom_Type& a : Magnetic_Atoms().Atoms) a.Hidden = hidden;
    Rebuild_Moments_List();
}

// Covers hidden atoms too, so they are up to date when shown again. The combined list needs no
// rebuild, because the list numbers it calls stay the same.
void Refresh_Magnetic_Atom_Lists() {
    for (Mag_Atom_Type& a : Magnetic_Atoms().Atoms) Build_Magnetic_Atom_List(a);
}

void Clear_Magnetic_Atoms() {
    Magnetic_Atoms().Atoms.clear();
    Magnetic_Atoms().Moments_List.Release();
}

// Reads the change flags without clearing them. It may compile lists itself, so it must not be
// called while a list is being compiled.
void Draw_Moments() {
    Magnetic_Atom_Store& s = Magnetic_Atoms();
    if (!s.Moments_List.Held()) return;
    if (Scene().Box_Changed || Scene().Cell_Changed) Refresh_Magnetic_Atom_Lists();
    gl::Call_List(s.Moments_List.Held());
}

}  // namespace bremtok::vistrom
