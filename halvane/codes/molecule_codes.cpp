// Fix and vary on molecules and molecular crystals, over one view of an atom's coded fields.
#include "halvane/codes/molecule_codes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/codes/code_groups.h"
#include "halvane/codes/code_removal.h"
#include "halvane/codes/codes_error.h"
#include "halvane/codes/refinement_code_tables.h"

namespace halvane::codes {

namespace {

// Field numbers of an atom: 0..2 coordinates, 3 occupancy, 4 Biso, 5..10 anisotropic.
constexpr int F_Occ = 3;
constexpr int F_Biso = 4;
// Base of the anisotropic fields: field 5 + j is component j of U_Codes, so field 7 is component
// 2.
constexpr int F_U11 = 5;

// The coded fields of one atom, free or in a molecule; free is set for a free atom only.
struct Atom_View {
    // The pointers are borrowed from the atom or molecule record. A view must not outlive that
    // record or a resize of its arrays.
    const math3d::Vec3_SP* x = nullptr;
    math3d::Vec3_I* x_codes = nullptr;
    math3d::Vec3_SP* x_mult = nullptr;
    float* occ = nullptr;
    std::int32_t* occ_code = nullptr;
    float* occ_mult = nullptr;
    float* biso = nullptr;
    std::int32_t* biso_code = nullptr;
    float* biso_mult = nullptr;
    // Null for an atom in a molecule. Code_Of and Vary_Tensor reach the anisotropic fields through
    // it, so callers must keep fields 5 to 10 away from such a view.
    atoms::Atom_Type* free = nullptr;
    std::string label;
    int number = 0;    // Param_Atom of its parameters
    bool site = true;  // coordinates are fractional
};

Atom_View View_Of(atoms::Atom_Type& a, int number)
{
    // The values are matched to the members of Atom_View by position, so a change in the order of
    // its members must be made here and in the other View_Of too.
    return {&a.X, &a.X_Codes, &a.X_Mult, &a.Occ, &a.Occ_Code, &a.Occ_Mult, &a.Biso, &a.Biso_Code, &a.Biso_Mult,
            &a, std::string(a.Label.trimmed()), number, true};
}

Atom_View View_Of(molecules::Molecule_Type& m, std::size_t a, int number)
{
    // a is the 0-based place in the molecule, while number is what the parameters record. In a
    // crystal with 4 free atoms, the second atom of the first molecule has a = 1 and number = 6.
    return {&m.Coords[a], &m.Coords_Codes[a], &m.Coords_Mult[a], &m.Occ[a], &m.Occ_Code[a], &m.Occ_Mult[a],
            &m.Biso[a], &m.Biso_Code[a], &m.Biso_Mult[a], nullptr, std::string(m.Atom_Label[a].trimmed()), number,
            text::Equal(m.Coord_Kind.str(), "F")};
}

// Atoms whose every per-atom array is there.
std::size_t Atom_Count(const molecules::Molecule_Type& m)
{
    // The shortest array sets the count, so View_Of can index all of them without a check. With
    // N_Atoms 8 and only 5 entries in Occ_Mult, the result is 5.
    return std::min({static_cast<std::size_t>(std::max(m.N_Atoms, 0)), m.Atom_Label.size(), m.Coords.size(),
                     m.Coords_Codes.size(), m.Coords_Mult.size(), m.Biso.size(), m.Biso_Code.size(),
                     m.Biso_Mult.size(), m.Occ.size(), m.Occ_Code.size(), m.Occ_Mult.size()});
}

// Returns the stored code itself, not a copy, so a later call sees any renumbering done in
// between.
std::int32_t& Code_Of(Atom_View& v, int f)
{
    if (f < 3) return (*v.x_codes)[static_cast<std::size_t>(f)];
    if (f == F_Occ) return *v.occ_code;
    if (f == F_Biso) return *v.biso_code;
    return v.free->U_Codes[static_cast<std::size_t>(f - F_U11)];
}

void Fail(std::string_view message) { Set_Error(Codes_Error, Codes_Error_Message, message); }

// Each number is read only when its turn comes: the removals before it renumber it.
template <class Codes>
void Give_Back(const Codes& codes_in_turn, const std::function<void(int)>& remove)
{
    // The entries are callables, each run just before its own removal. If codes 4 and 6 were read
    // beforehand and removing 4 turned 6 into 5, the second removal would ask for the wrong
    // number.
    for (const auto& code : codes_in_turn) {
        const int k = code();
        if (k != 0) remove(k);
        if (Codes_Error) return;
    }
}

// Fix or vary the fields of one atom (all_u: the six anisotropic ones together after them).
void Atom_Fields(Atom_View& v, const std::vector<int>& fields, bool all_u, bool fix,
                 const symmetry::Space_Group_Type& spg, const Limits& lim, const std::function<void(int)>& remove)
{
    // Used by fix only, where the six anisotropic codes are given back one by one. Vary goes
    // through fields and frees the six together at the end.
    std::vector<int> walk = fields;
    if (all_u)
        for (int j = 0; j < 6; ++j) walk.push_back(F_U11 + j);
    if (fix) {
        std::vector<std::function<int()>> codes;
        // f is captured by value because it changes with each turn. v can be held by reference, as
        // the callables are used up before this function returns.
        for (const int f : walk) codes.push_back([&v, f] { return Code_Of(v, f); });
        Give_Back(codes, remove);
        return;
    }
    for (const int f : fields) {
        // The space group is passed only when the coordinates are fractional; otherwise the call
        // gets null in its place.
        if (f < 3) Vary_Coordinate(*v.x, *v.x_codes, *v.x_mult, f, v.label, v.number, v.site ? &spg : nullptr, lim);
        else if (f == F_Occ) Vary_Plain(*v.occ, *v.occ_code, *v.occ_mult, "Occ_", v.label, v.number, lim);
        else if (f == F_Biso) Vary_Plain(*v.biso, *v.biso_code, *v.biso_mult, "B_", v.label, v.number, lim);
        else Vary_Tensor(*v.free, v.number, f - F_U11, spg, lim);
        if (Codes_Error) return;
    }
    // No component number means the whole tensor. It needs v.free, so all_u may be true only for a
    // free atom.
    if (all_u) Vary_Tensor(*v.free, v.number, std::nullopt, spg, lim);
}

// One molecule-level field: component i (0..2) of the centre or of the orientation.
struct Mol_Field {
    bool orient = false;
    int i = 0;
};

void Molecule_Field(molecules::Molecule_Type& m, Mol_Field f, bool fix, std::string_view suffix, int atom,
                    const Limits& lim, const std::function<void(int)>& remove)
{
    const std::size_t i = static_cast<std::size_t>(f.i);
    // A reference, so that Vary_Plain can write the new number into the molecule.
    std::int32_t& code = f.orient ? m.Orient_Codes[i] : m.Centre_Codes[i];
    if (fix) {
        if (code != 0) remove(code);
        return;
    }
    // Entries 12 to 14 of Code_Names belong to the centre and 15 to 17 to the orientation.
    // Orientation component 1 takes entry 16, which is code-name number 17, in step with
    // Molecule_Fields_Of.
    Vary_Plain(f.orient ? m.Orient[i] : m.Centre[i], code, f.orient ? m.Orient_Mult[i] : m.Centre_Mult[i],
               Code_Names[static_cast<std::size_t>((f.orient ? 15 : 12) + f.i)], suffix, atom, lim);
}

// The atom fields of a key (0: code-name name_no, 1..12); false when the key has none.
bool Atom_Fields_Of(int key, int name_no, std::vector<int>& fields, bool& all_u)
{
    all_u = false;
    // Yields the same field list for fix and vary. False means that the key has only
    // molecule-level fields or none, and the caller then skips the atom.
    switch (key) {
    case 0:
        if (name_no < 1 || name_no > 12) return false;
        // Names 4 and 5 run opposite to the field numbers: 4 is Biso and 5 the occupancy. Name 8
        // gives field 5 + 8 - 6 = 7, and name 12 stands for all six anisotropic fields.
        if (name_no <= 3) fields = {name_no - 1};
        else if (name_no == 4) fields = {F_Biso};
        else if (name_no == 5) fields = {F_Occ};
        else if (name_no <= 11) fields = {F_U11 + name_no - 6};
        else all_u = true;
        return true;
    case 1: fields = {0, 1, 2}; return true;
    case 2: fields = {F_Occ}; return true;
    case 3: fields = {F_Biso}; return true;
    case 4: all_u = true; return true;
    case 5:
        fields = {0, 1, 2, F_Occ, F_Biso};
        all_u = true;
        return true;
    default: return false;
    }
}

// The molecule-level fields of a key, in order.
std::vector<Mol_Field> Molecule_Fields_Of(int key, int name_no)
{
    std::vector<Mol_Field> out;
    // Name 14 gives centre component 1, and name 16 gives orientation component 0.
    if (key == 0 && name_no >= 13 && name_no <= 18) out.push_back({name_no >= 16, (name_no - 13) % 3});
    // Key 5 passes both tests, so its centre fields come before its orientation fields. Callers
    // handle the fields in this order.
    if (key == 5 || key == 6)
        for (int i = 0; i < 3; ++i) out.push_back({false, i});
    if (key == 5 || key == 7)
        for (int i = 0; i < 3; ++i) out.push_back({true, i});
    return out;
}

}  // namespace

void Set_Molecule_Codes(int atom, int key, std::string_view mode, int name_no, float low, float high, float step,
                        int condition, molecules::Molecule_Type& m, const symmetry::Space_Group_Type& spg)
{
    Clear_Codes_Error();
    const int count = static_cast<int>(Atom_Count(m));
    // Applies to every key, so a valid atom number is needed even for keys 6 and 7, which touch
    // only the molecule.
    if (atom < 1 || atom > count) return Fail("Number of atom no defined");
    const bool fix = mode == "fix";
    if (!fix && mode != "var") return;
    if (key < 0 || key > 8 || key == 8) return;
    // The anisotropic choices are refused before a view is made, since a molecule's atom has no
    // free record to hold them.
    if (key == 4 || (key == 0 && (name_no == 0 || (name_no >= 6 && name_no <= 12))))
        return Fail("Option not defined");
    if (key == 0 && (name_no < 0 || name_no > 18)) return;

    const Limits lim{low, high, step, condition};
    const auto remove = [&m](int k) { Delete_Molecule_Code(k, m); };
    std::vector<int> fields;
    bool all_u = false;
    if (Atom_Fields_Of(key, name_no, fields, all_u)) {
        Atom_View v = View_Of(m, static_cast<std::size_t>(atom - 1), atom);
        // all_u is passed as false, so key 5 handles the coordinates, occupancy and Biso here and
        // leaves out the anisotropic fields.
        Atom_Fields(v, fields, false, fix, spg, lim, remove);
        if (Codes_Error) return;
    }
    for (const Mol_Field f : Molecule_Fields_Of(key, name_no)) {
        const bool by_all = key == 5;
        Limits l = lim;
        // An orientation reached by key 0 or key 5 gets condition 0 whatever the caller gave; key
        // 7 keeps the caller's. The change is made on a copy, so the centre fields are unaffected.
        if (f.orient && (key == 0 || by_all)) l.condition = 0;
        const char* suffix = by_all ? (f.orient ? "Orient_Mol" : "entre_Mol") : "Mol";
        Molecule_Field(m, f, fix, suffix, 0, l, remove);
        if (Codes_Error) return;
    }
}

void Set_Molecular_Crystal_Codes(int key, std::string_view mode, int atom, int name_no, float low, float high,
                                 float step, int condition, molecules::Molecular_Crystal_Type& crystal, int mol)
{
    Clear_Codes_Error();
    // Only the lower end is checked here. The upper end shows in the walk over the molecules
    // below.
    if (atom < 1) return Fail("Number of atom no defined");
    const bool fix = mode == "fix";
    if (!fix && mode != "var") return;
    if (key < 0 || key > 8) return;
    // Names 19 to 21 pass this test but have neither atom nor molecule fields, so the call ends
    // without a change or an error.
    if (key == 0 && (name_no < 0 || name_no > 21)) return;
    if (key == 0 && name_no == 0) return Fail("Option Not defined");

    const Limits lim{low, high, step, condition};
    const auto remove = [&crystal](int k) { Delete_Molecular_Crystal_Code(k, crystal); };
    // Limits the declared count to the atoms stored and takes a negative count as 0. The running
    // number depends on it, as molecule atoms are counted after the free ones.
    const std::size_t n_free = std::min(crystal.Free_Atoms.size(), static_cast<std::size_t>(std::max(crystal.N_Free, 0)));
    const std::size_t n_mol = std::min(crystal.Molecules.size(), static_cast<std::size_t>(std::max(crystal.N_Mol, 0)));

    std::vector<int> fields;
    bool all_u = false;
    if (Atom_Fields_Of(key, name_no, fields, all_u)) {
        // The atom behind the running number, if any.
        std::size_t rest = static_cast<std::size_t>(atom);
        if (rest <= n_free) {
            Atom_View v = View_Of(crystal.Free_Atoms[rest - 1], atom);
            Atom_Fields(v, fields, all_u, fix, crystal.Group, lim, remove);
        } else {
            rest -= n_free;
            // With 4 free atoms and molecules of 3 and 5 atoms, atom 9 leaves rest = 5, then 2
            // after the first molecule: the second atom of the second one. A number past the last
            // atom ends the loop with nothing changed and no error.
            for (std::size_t k = 0; k < n_mol; ++k) {
                molecules::Molecule_Type& m = crystal.Molecules[k];
                const std::size_t n = Atom_Count(m);
                if (rest > n) {
                    rest -= n;
                    continue;
                }
                // Anisotropic fields belong to free atoms only; key 5 passes them over.
                if (key == 4 || (key == 0 && name_no >= 6)) return Fail("Option Not defined");
                // rest - 1 finds the atom within its molecule, while the parameters record the
                // running number.
                Atom_View v = View_Of(m, rest - 1, atom);
                Atom_Fields(v, fields, false, fix, crystal.Group, lim, remove);
                break;
            }
        }
        if (Codes_Error) return;
    }

    const std::vector<Mol_Field> mol_fields = Molecule_Fields_Of(key, name_no);
    // Keys 1 to 4 and the atom code-names end here, so mol is not looked at for them.
    if (mol_fields.empty()) return;
    if (mol == -1) return Fail("Option Not defined");
    if (mol > static_cast<int>(n_mol)) return Fail("Option no valid");
    if (mol < -1) return;
    std::vector<int> selected;
    // 0 selects every molecule in order, and none when the crystal has no molecules.
    if (mol == 0)
        for (int k = 1; k <= static_cast<int>(n_mol); ++k) selected.push_back(k);
    else
        selected.push_back(mol);

    auto one = [&](int k, Mol_Field f) {
        // Only the text of the name is limited to two digits: molecule 100 is written as "**".
        const std::string number = k > 99 ? "**" : std::to_string(k);
        const char* suffix = f.orient ? "Orient_Mol" : (key == 0 && mol == 0 ? "Mol" : "entre_Mol");
        // The negative molecule number goes where atoms give their positive running number, so the
        // two cannot be confused. The orientation of molecule 3 gets the suffix "Orient_Mol3" and
        // the number -3.
        Molecule_Field(crystal.Molecules[static_cast<std::size_t>(k - 1)], f, fix, suffix + number, -k, lim, remove);
    };
    if (key == 5 && mol == 0 && !fix) {
        // All centres first, then all orientations.
        for (const bool orient : {false, true})
            for (const int k : selected)
                for (const Mol_Field f : mol_fields) {
                    if (f.orient != orient) continue;
                    one(k, f);
                    if (Codes_Error) return;
                }
        return;
    }
    // Serves every fix, a single molecule and keys other than 5. It takes the molecules in turn
    // and stops at the first error, leaving earlier changes in place.
    for (const int k : selected)
        for (const Mol_Field f : mol_fields) {
            one(k, f);
            if (Codes_Error) return;
        }
}

}  // namespace halvane::codes
