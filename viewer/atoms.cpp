// Atom nodes, their sphere lists and the ATOM lines they are written back as.
#include "viewer/atoms.h"

#include "halvane/base/format.h"
#include "viewer/element_defaults.h"
#include "viewer/primitives.h"
#include "viewer/scene.h"

namespace bremtok::vistrom {

namespace gl = kit::gl;
using math3d::Vec3_SP;

// Keeps two levels of display lists: one list of spheres per atom, and a combined list that calls
// those of the atoms not hidden. A new position, radius or colour recompiles the atom's own list;
// adding, deleting, hiding or showing recompiles the combined one. An atom's own list must be
// compiled before the combined list collects its number. Draw_Atoms follows the scene's change
// flags and refreshes the atom lists before calling the combined one. The functions share the
// single store returned here.
Atom_Store& Atom_List() {
    static Atom_Store s;
    return s;
}

namespace {

// Numbers count from 1: with 3 atoms, n = 3 gives index 2, while 0 and 4 give null. The pointer
// leads into the vector and holds only until an atom is added or erased.
Viewer_Atom_Type* Nth(int n) {
    auto& a = Atom_List().Atoms;
    if (n < 1 || n > static_cast<int>(a.size())) return nullptr;
    return &a[static_cast<std::size_t>(n - 1)];
}

void Sphere_At(const Viewer_Atom_Type& atom, const Vec3_SP& p) {
    const Vec3_SP c = To_Cartesian(p);
    gl::Push_Matrix();
    gl::Translate(c[0], c[1], c[2]);
    // Given after the translation, the scale acts on the sphere alone and leaves its centre in
    // place.
    gl::Scale(atom.Data.Radius, atom.Data.Radius, atom.Data.Radius);
    gl::Call_List(Primitives().Sphere_List.Id());
    gl::Pop_Matrix();
}

template <class Match>
std::vector<Found_Atom> Find_Atoms(Match match, bool& found) {
    std::vector<Found_Atom> out;
    for (const Viewer_Atom_Type& a : Atom_List().Atoms)
        if (match(a))
            out.push_back(a.Data);
    found = !out.empty();
    return out;
}

}  // namespace

void Add_Atom(std::string_view label, std::string_view species, const Vec3_SP& position, float atom_parameter,
              float radius, bool hidden, std::optional<Rgba> colour) {
    // The atom's list records a call to the shared sphere's number, so the sphere has to exist
    // first; it can't be compiled inside the atom's own New_List.
    if (!Primitives().Sphere_List.Held()) Build_Atom_Sphere_List();
    Viewer_Atom_Type& atom = Atom_List().Atoms.emplace_back();
    const text::Fixed_Text<2> sp = species;
    Make_Scene_Atom(label, species, position, atom_parameter, radius, colour ? *colour : Default_Element_Colour(sp),
                    Viewer_SpaceGroup(), atom.Data);
    atom.Data.Species_Colour_Used = !colour;
    atom.Hidden = hidden;
    Build_Atom_List(atom);
    Rebuild_Atoms_List();
}

void Delete_Atom(int n) {
    if (!Nth(n)) return;
    auto& a = Atom_List().Atoms;
    a.erase(a.begin() + (n - 1));
    Rebuild_Atoms_List();
}

void Clear_Atoms() {
    Atom_List().Atoms.clear();
    Atom_List().Atoms_List.Release();
}

void Draw_Atoms() {
    const Scene_State& s = Scene();
    // A cell change moves the Cartesian centres, a box change alters which copies fit, a group
    // change alters the orbit. Hidden atoms are recompiled too, so showing them later needs only
    // the combined list.
    if (s.Box_Changed || s.Cell_Changed || s.Group_Changed)
        for (Viewer_Atom_Type& a : Atom_List().Atoms) Build_Atom_List(a);
    if (Atom_List().Atoms_List.Held()) gl::Call_List(Atom_List().Atoms_List.Held());
}

void Build_Atom_List(Viewer_Atom_Type& atom) {
    if (!Scene().Box_Limits) Reset_Box();
    // A group change reaches the orbits here, so code that reads Orbit afterwards, as the bond
    // search does, depends on this having run.
    if (Scene().Group_Changed) Regenerate_Atom_Positions(atom.Data, Viewer_SpaceGroup());
    gl::New_List(atom.Atom_List.Id());
    const float colour[4] = {atom.Data.Colour[0], atom.Data.Colour[1], atom.Data.Colour[2], atom.Data.Colour[3]};
    gl::Material(gl::Front_And_Back, gl::Ambient_And_Diffuse, colour);
    if (Settings().Molecule_Mode) {
        Sphere_At(atom, atom.Data.Orbit.front());
    } else {
        const auto& b = *Scene().Box_Limits;
        // One more cell on both sides reaches orbit positions outside 0 to 1: x = 1.1 appears at
        // 0.1 only with i = -1. If Box_Cell gives 0 and 1 for the two limits, i runs from -1 to 2,
        // and Is_Inside_Box drops the copies that fall outside.
        for (int i = Box_Cell(b[0]) - 1; i <= Box_Cell(b[1]) + 1; ++i)
            for (int j = Box_Cell(b[2]) - 1; j <= Box_Cell(b[3]) + 1; ++j)
                for (int k = Box_Cell(b[4]) - 1; k <= Box_Cell(b[5]) + 1; ++k)
                    for (const Vec3_SP& p : atom.Data.Orbit) {
                        const Vec3_SP q{p[0] + static_cast<float>(i), p[1] + static_cast<float>(j),
                                        p[2] + static_cast<float>(k)};
                        if (Is_Inside_Box(q)) Sphere_At(atom, q);
                    }
    }
    gl::End_List();
}

void Rebuild_Atoms_List() {
    std::vector<int> shown;
    for (const Viewer_Atom_Type& a : Atom_List().Atoms)
        if (!a.Hidden) shown.push_back(a.Atom_List.Held());
    Compile_Combined_List(Atom_List().Atoms_List, !Atom_List().Atoms.empty(), shown);
}

void Set_Atoms_Hidden(bool hidden) {
    for (Viewer_Atom_Type& a : Atom_List().Atoms) a.Hidden = hidden;
    Rebuild_Atoms_List();
}

void Set_Hydrogens_Hidden(bool hidden) {
    for (Viewer_Atom_Type& a : Atom_List().Atoms)
        if (std::string_view(a.Data.Species) == "H " || std::string_view(a.Data.Species) == "D ") a.Hidden = hidden;
    Rebuild_Atoms_List();
}

Atom_Fields Get_Atom(int n) {
    const Viewer_Atom_Type* a = Nth(n);
    if (!a) return {};
    const Atom_Data& d = a->Data;
    return {std::string(std::string_view(d.Label)), std::string(std::string_view(d.Species)), d.Position,
            d.Atom_Parameter, d.Radius, a->Hidden, d.Colour, d.Multiplicity, d.Species_Colour_Used};
}

void Set_Atom(int n, const Atom_Changes& c) {
    Viewer_Atom_Type* a = Nth(n);
    if (!a) return;
    if (c.Label) a->Data.Label = *c.Label;
    if (c.Species) a->Data.Species = *c.Species;
    if (c.Atom_Parameter) a->Data.Atom_Parameter = *c.Atom_Parameter;
    if (c.Hidden) {
        a->Hidden = *c.Hidden;
        Rebuild_Atoms_List();
    }
    // Label, species, atom parameter and visibility don't alter the spheres, so a change of these
    // alone ends here without recompiling the atom's list.
    if (!c.Radius && !c.Position && !c.Colour && !c.Species_Colour) return;
    if (c.Radius) a->Data.Radius = *c.Radius;
    if (c.Position) {
        a->Data.Position = *c.Position;
        Regenerate_Atom_Positions(a->Data, Viewer_SpaceGroup());
    }
    if (c.Colour) {
        a->Data.Colour = *c.Colour;
        a->Data.Species_Colour_Used = false;
    }
    if (c.Species_Colour) {
        // The species was replaced above, so a call that gives both Species "O" and Species_Colour
        // gets oxygen's 0.8, 0.1, 0.1.
        a->Data.Colour = Default_Element_Colour(a->Data.Species);
        a->Data.Species_Colour_Used = true;
    }
    // The combined list calls this one by number and so shows the new contents without being
    // recompiled.
    Build_Atom_List(*a);
}

std::vector<Found_Atom> Find_Atoms_By_Label(std::string_view label, bool& found) {
    const text::Fixed_Text<20> l = label;
    return Find_Atoms([&](const Viewer_Atom_Type& a) { return text::Equal(a.Data.Label, l); }, found);
}

std::vector<Found_Atom> Find_Atoms_By_Species(std::string_view species, bool& found) {
    const text::Fixed_Text<2> s = species;
    return Find_Atoms([&](const Viewer_Atom_Type& a) { return text::Equal(a.Data.Species, s); }, found);
}

// "species label" in a column of 13 characters at least: a longer label is shown whole.
std::vector<std::string> Atom_Name_List() {
    const auto entry = [](std::string t) {
        if (t.size() < 13) t.resize(13, ' ');
        return t;
    };
    std::vector<std::string> out;
    for (const Viewer_Atom_Type& a : Atom_List().Atoms)
        out.push_back(entry(std::string(text::Trimmed(a.Data.Species)) + " " + std::string(text::Trimmed(a.Data.Label))));
    // With 2 atoms this is entry 3, and Get_Atom(3) returns the defaults of a new atom.
    out.push_back(entry("-New atom-"));
    return out;
}

void Write_Atoms(int unit) {
    for (const Viewer_Atom_Type& a : Atom_List().Atoms) {
        const std::string tail = a.Hidden ? " NODISPLAY" : "          ";
        const Atom_Data& d = a.Data;
        // A label of the whole field's width stays apart from its species.
        const std::string label(text::Trimmed(d.Label));
        // The label fills 10 columns: "Fe1" gets 7 blanks, a 12-character label gets 1.
        const std::string head = "ATOM " + label + std::string(label.size() < 10 ? 10 - label.size() : 1, ' ') +
                                 std::string(std::string_view(d.Species));
        if (d.Species_Colour_Used)
            halvane::io::Write_Formatted(unit, "(a,3f9.5,a,f6.3,a)",
                                         {head, d.Position[0], d.Position[1], d.Position[2], " RADIUS", d.Radius, tail});
        else
            halvane::io::Write_Formatted(unit, "(a,3f9.5,a,4f6.3,a,f6.3,a)",
                                         {head, d.Position[0], d.Position[1], d.Position[2], " COLOR", d.Colour[0],
                                          d.Colour[1], d.Colour[2], d.Colour[3], " RADIUS", d.Radius, tail});
    }
}

}  // namespace bremtok::vistrom
