// Atom lists, the whole-cell atom record and species pairs.
#include "halvane/crystal/atom_list.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>

#include "halvane/crystal/cell_vectors.h"

namespace halvane::atoms {

namespace {

// Allocates, copies and frees counted atom lists and the whole-cell atom record, moves atoms
// between the two, and builds or matches species pairs. Counts are signed and kept apart from the
// vectors, so routines that index records by a count first compare it with the stored size.
// Failures go through Fail into the shared error pair, except in Allocate_Atom_List, which answers
// through its status. The whole-cell record must be sized by Allocate_Cell_Atom_Neighbours before
// atoms are copied into it, because the conversions do not resize anything.
void Fail(std::string_view message) { Set_Error(Atom_Error, Atom_Error_Message, message); }

// Clamps before the conversion: a negative count turned straight into std::size_t would become a
// huge size.
std::size_t Count(std::int64_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Allocates n default records into v; false when they cannot be held.
template <class Record>
bool Fresh_Records(std::vector<Record>& v, std::int32_t n)
{
    // The old records go first, so old and new storage are not held together, and v is empty if
    // the allocation then fails.
    std::vector<Record>().swap(v);
    try {
        v = std::vector<Record>(Count(n));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// True when every array of the record has room for n atoms and their neighbours.
bool Holds_Atoms(const Cell_Atom_Neighbours_Type& c, std::int32_t n)
{
    const std::size_t k = Count(n);
    // The neighbour arrays are checked against the record's own Max_Neighbours, the stride of
    // their layout.
    const std::size_t kn = k * Count(c.Max_Neighbours);
    return c.Names.size() >= k && c.Coords.size() >= k && c.Charges.size() >= k && c.Moments.size() >= k &&
           c.Free_Values.size() >= k && c.Num_Neighbours.size() >= k && c.Neighbour_Index.size() >= kn &&
           c.Neighbour_Distance.size() >= kn && c.Neighbour_Translation.size() >= kn;
}

// Species part of a label (cut to 4) or, without "_", its first 4 characters; blank-padded.
std::string Species_Member(std::string_view label)
{
    // Index counts from 1 and gives 0 when there is no "_". For "Fe_oct" u is 3, the part is "Fe"
    // and the member becomes "Fe" with two blanks.
    const std::size_t u = text::Index(label, "_");
    const std::string_view part = u > 0 ? label.substr(0, u - 1) : label;
    return text::Pad(part.substr(0, std::min<std::size_t>(part.size(), 4)), 4);
}

}  // namespace

void Allocate_Atom_List(std::int32_t n, Atom_List_Type& a, int* status)
{
    a.Num_Atoms = n;
    if (status) *status = 0;
    if (!Fresh_Records(a.Atoms, n)) {
        a.Num_Atoms = 0;
        if (status) *status = -1;
    }
}

void Allocate_Mag_Atom_List(std::int32_t n, Magnetic_Atom_List_Type& l, std::optional<float> field_value,
                            std::optional<Vec3_SP> direction)
{
    l.Num_Atoms = n;
    l.Field_Applied = false;
    l.Field = 0.0f;
    l.Field_Dir = {0.0f, 0.0f, 1.0f};
    if (!Fresh_Records(l.Atoms, n)) {
        l.Num_Atoms = 0;
        Fail(" Not enough memory for the magnetic atom list");
    }
    // Reached after a failed allocation too, so the field settings are stored even when the list
    // is empty.
    if (field_value) {
        l.Field_Applied = true;
        l.Field = *field_value;
    }
    if (direction) l.Field_Dir = *direction;
}

void Deallocate_Atom_List(Atom_List_Type& a) { std::vector<Atom_Type>().swap(a.Atoms); }

void Deallocate_Mag_Atom_List(Magnetic_Atom_List_Type& l) { std::vector<Magnetic_Atom_Type>().swap(l.Atoms); }

void Copy_Atom_List(const Atom_List_Type& source, Atom_List_Type& dest)
{
    const std::int32_t n = source.Num_Atoms;
    const std::size_t k = Count(n);
    std::vector<Atom_Type> copy;
    // Tested before the range is formed, since begin() + k past the end would be undefined.
    bool ok = source.Atoms.size() >= k;
    if (!ok) {
        Fail(" Atom list holds fewer atoms than its count");
    } else {
        try {
            copy.assign(source.Atoms.begin(), source.Atoms.begin() + static_cast<std::ptrdiff_t>(k));
        } catch (const std::bad_alloc&) {
            ok = false;
            Fail(" Not enough memory for the atom list");
        }
    }
    // Built apart first, so that a list copied onto itself stays whole.
    dest.Atoms = std::move(copy);
    dest.Num_Atoms = ok ? n : 0;
}

void Set_U_Equivalents(const cells::Cell_Type& cell, Atom_List_Type& a)
{
    if (a.Num_Atoms <= 0) return;
    if (a.Atoms.size() < Count(a.Num_Atoms)) {
        Fail(" Atom list holds fewer atoms than its count");
        return;
    }
    for (std::size_t i = 0; i < Count(a.Num_Atoms); ++i)
        a.Atoms[i].U_Equiv = cells::Get_U_Equivalent(cell, a.Atoms[i].U);
}

bool Match_Species_Pair(std::string_view label_1, std::string_view label_2, std::string_view pair)
{
    const std::size_t u1 = text::Index(label_1, "_");
    const std::size_t u2 = text::Index(label_2, "_");
    if (u1 == 0 || u2 == 0) return false;
    // Padding gives a short pair its full 8 characters, so the view of characters 5 to 8 stays
    // inside the string. Both views point into p, which must outlive them.
    const std::string p = text::Pad(pair, 8);
    const std::string_view first(p.data(), 4), second(p.data() + 4, 4);
    const std::string_view s1 = label_1.substr(0, std::min<std::size_t>(u1 - 1, 4));
    const std::string_view s2 = label_2.substr(0, std::min<std::size_t>(u2 - 1, 4));
    // Only the start of a member is compared, so its trailing blanks do not matter. "O_2" and
    // "Fe_1" against "Fe  O   " fail here and match in the swapped order below.
    if (first.starts_with(s1) && second.starts_with(s2)) return true;
    return second.starts_with(s1) && first.starts_with(s2);
}

Species_Pair Get_Species_Pair(std::string_view label_1, std::string_view label_2)
{
    return Species_Member(label_1) + Species_Member(label_2);
}

void Allocate_Cell_Atom_Neighbours(std::int32_t n_asym, std::int32_t n_mult, float dmax,
                                   Cell_Atom_Neighbours_Type& c)
{
    constexpr std::int64_t int_max = std::numeric_limits<std::int32_t>::max();
    // Multiplied in 64 bits, because the product of two 32-bit counts can overflow 32 bits.
    const std::int64_t n = static_cast<std::int64_t>(n_asym) * n_mult;
    // Spheres of radius 1.1 angstrom that close packing puts in a sphere of radius dmax.
    const float q = dmax / 1.1f;
    const float close_packed = 0.74048f * (q * q * q);
    // The range test must come before lround, whose result is unspecified for a value that long
    // cannot hold. Staying below 2.0e9 also keeps m within 32 bits for the cast to Max_Neighbours.
    bool ok = std::isfinite(close_packed) && std::fabs(close_packed) < 2.0e9f && n >= -int_max && n <= int_max;
    if (ok) {
        // With dmax 4.4, q is 4 and close_packed about 47.39, so 47 neighbours are reserved per
        // atom, or n if the cell has more atoms than that.
        const std::int64_t m = std::max<std::int64_t>(std::lround(close_packed), n);
        const std::size_t k = Count(n);
        const std::size_t km = k * Count(m);
        try {
            c.Names.assign(k, Fixed_Text<20>());
            c.Coords.assign(k, Vec3_SP{});
            c.Charges.assign(k, 0.0f);
            c.Moments.assign(k, 0.0f);
            c.Free_Values.assign(k, {});
            c.Num_Neighbours.assign(k, 0);
            c.Neighbour_Index.assign(km, 0);
            c.Neighbour_Distance.assign(km, 0.0f);
            c.Neighbour_Translation.assign(km, Vec3_SP{});
            c.Distances.assign(km, 0.0f);
            c.Distance_Labels.assign(km, Fixed_Text<20>());
            // The counts are written only once every array has its size, so they do not promise
            // room that is missing.
            c.Num_Atoms = static_cast<std::int32_t>(n);
            c.Max_Neighbours = static_cast<std::int32_t>(m);
            return;
        } catch (const std::bad_alloc&) {
            ok = false;
        } catch (const std::length_error&) {
            ok = false;
        }
    }
    // An allocation that fails midway leaves some arrays resized and others not; freeing them all
    // restores a consistent record. The counts survive the free and are zeroed separately.
    Free_Cell_Atom_Neighbours(c);
    c.Num_Atoms = 0;
    c.Max_Neighbours = 0;
    Fail(" Cell atom record cannot be sized for these atoms and distance");
}

void Free_Cell_Atom_Neighbours(Cell_Atom_Neighbours_Type& c)
{
    // Saved first, because assigning a fresh record resets the counts together with the arrays.
    const std::int32_t n = c.Num_Atoms, m = c.Max_Neighbours, d = c.Num_Distances;
    c = Cell_Atom_Neighbours_Type{};
    c.Num_Atoms = n;
    c.Max_Neighbours = m;
    c.Num_Distances = d;
}

void Cell_Atom_Neighbours_To_Atom_List(const Cell_Atom_Neighbours_Type& c, Atom_List_Type& a)
{
    const std::int32_t n = c.Num_Atoms;
    if (n <= 0) {
        a.Num_Atoms = n;
        return;
    }
    // Both sides are checked before the first write, including the count, so a refusal leaves the
    // list as it was.
    if (a.Atoms.size() < Count(n) || !Holds_Atoms(c, n)) {
        Fail(" Atom list or cell atom record too small for the atoms of the cell");
        return;
    }
    a.Num_Atoms = n;
    for (std::size_t i = 0; i < Count(n); ++i) {
        Atom_Type& t = a.Atoms[i];
        t.Label = c.Names[i].str();
        t.Chem_Symbol = c.Names[i].str().substr(0, 2);
        t.X = c.Coords[i];
        t.Occ = 1.0f;
        t.Biso = 0.0f;
        t.Mult = 1;
        t.Atomic_Number = 0;
        // Fills the first ten free variables; later entries of Free_Vars keep their values.
        std::copy(c.Free_Values[i].begin(), c.Free_Values[i].end(), t.Free_Vars.begin());
        t.Charge = c.Charges[i];
        t.Moment = c.Moments[i];
    }
}

void Atom_List_To_Cell_Atom_Neighbours(const Atom_List_Type& a, Cell_Atom_Neighbours_Type& c)
{
    const std::int32_t n = a.Num_Atoms;
    if (n <= 0) {
        c.Num_Atoms = n;
        return;
    }
    if (a.Atoms.size() < Count(n) || !Holds_Atoms(c, n)) {
        Fail(" Cell atom record or atom list too small for the atoms of the list");
        return;
    }
    c.Num_Atoms = n;
    for (std::size_t i = 0; i < Count(n); ++i) {
        const Atom_Type& t = a.Atoms[i];
        c.Names[i] = t.Label.str();
        c.Coords[i] = t.X;
        // Takes only the leading Cell_Free_Values entries, as the record has no room for more. Its
        // neighbour lists are not recomputed for the new coordinates.
        std::copy(t.Free_Vars.begin(), t.Free_Vars.begin() + Cell_Free_Values, c.Free_Values[i].begin());
    }
}

}  // namespace halvane::atoms
