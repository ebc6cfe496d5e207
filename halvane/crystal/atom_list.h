// Counted atom and magnetic-atom lists, the whole-cell atom record with neighbour lists, the
// species-pair labels of interatomic distances, and equivalent U values of a list.
//
// Lists own their records; a list allocated here holds max(Num_Atoms, 0) records. Failures
// that these routines detect (an allocation that cannot be made, a caller's record too small
// for the atoms asked of it) are reported through the atom module's error pair (atom_type.h),
// but for Allocate_Atom_List, which reports through its status; each routine says what it
// leaves behind.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "halvane/crystal/atom_type.h"
#include "halvane/crystal/cell_type.h"

namespace halvane::atoms {

struct Atom_List_Type {
    std::int32_t Num_Atoms = 0;
    std::vector<Atom_Type> Atoms;  // Atoms[i] is atom i+1
};

struct Magnetic_Atom_List_Type {
    std::int32_t Num_Atoms = 0;
    bool Field_Applied = false;      // structure induced by an applied field
    float Field = 0.0f;              // tesla
    Vec3_SP Field_Dir{0, 0, 1};      // crystal-axis components
    std::vector<Magnetic_Atom_Type> Atoms;
};

inline constexpr int Cell_Free_Values = 10;

// The atoms of a whole unit cell with their neighbours. n = Num_Atoms, m = Max_Neighbours;
// the (m, n) arrays keep the neighbour index fastest: neighbour j of atom i (both 0-based) is
// at [j + m * i]. Distances and Distance_Labels hold n * m entries, Num_Distances in use;
// a label carries the species pair of its distance in its first 8 characters.
struct Cell_Atom_Neighbours_Type {
    std::int32_t Num_Atoms = 0;
    std::int32_t Max_Neighbours = 0;
    std::vector<Fixed_Text<20>> Names;
    std::vector<Vec3_SP> Coords;
    std::vector<float> Charges;
    std::vector<float> Moments;
    std::vector<std::array<float, Cell_Free_Values>> Free_Values;
    std::vector<std::int32_t> Num_Neighbours;
    std::vector<std::int32_t> Neighbour_Index;
    std::vector<float> Neighbour_Distance;
    std::vector<Vec3_SP> Neighbour_Translation;
    std::int32_t Num_Distances = 0;
    std::vector<float> Distances;
    std::vector<Fixed_Text<20>> Distance_Labels;
};

// Two species of 4 characters each: characters 1-4 and 5-8.
using Species_Pair = Fixed_Text<8>;

// Num_Atoms = n and n default records (none for n <= 0). Status 0, or -1 when the records
// cannot be allocated (then Num_Atoms = 0; the status is the report, the error pair is untouched).
void Allocate_Atom_List(std::int32_t n, Atom_List_Type& a, int* status = nullptr);

// Num_Atoms = n, no applied field along (0, 0, 1), n default records; the field value and
// direction when given. A failed allocation leaves Num_Atoms 0 and sets the error pair.
void Allocate_Mag_Atom_List(std::int32_t n, Magnetic_Atom_List_Type& l,
                            std::optional<float> field_value = std::nullopt,
                            std::optional<Vec3_SP> direction = std::nullopt);

// Release the records; the counts and field values stay.
void Deallocate_Atom_List(Atom_List_Type& a);
void Deallocate_Mag_Atom_List(Magnetic_Atom_List_Type& l);

// Dest becomes a copy of the first Num_Atoms records of Source. A source holding fewer
// records than its count, or a failed allocation, gives an empty Dest with Num_Atoms 0 and
// the error pair set.
void Copy_Atom_List(const Atom_List_Type& source, Atom_List_Type& dest);

// U_Equiv of every atom from its six U values (taken as U whatever U_Kind says). A list holding
// fewer records than its count is left unchanged with the error pair set.
void Set_U_Equivalents(const cells::Cell_Type& cell, Atom_List_Type& a);

// The species part of a label is the text before its first "_". True when the two species
// parts begin the two members of the pair, in either order; false when a label has no "_".
// A species part is compared on at most its first 4 characters, as Get_Species_Pair keeps it.
bool Match_Species_Pair(std::string_view label_1, std::string_view label_2, std::string_view pair);

// The pair of the two species parts (or of the first 4 characters of a label without "_").
Species_Pair Get_Species_Pair(std::string_view label_1, std::string_view label_2);

// Sizes the record for n = n_asym * n_mult atoms and max(nint(0.74048 (dmax / 1.1)^3), n)
// neighbours each, every array resized to those sizes and cleared; Num_Distances stays.
// Sizes that cannot be held (or a dmax that is not finite) leave the record freed with
// Num_Atoms 0 and set the error pair.
void Allocate_Cell_Atom_Neighbours(std::int32_t n_asym, std::int32_t n_mult, float dmax,
                                   Cell_Atom_Neighbours_Type& c);

// Releases every array; the counts stay.
void Free_Cell_Atom_Neighbours(Cell_Atom_Neighbours_Type& c);

// Fills the first C.Num_Atoms records of A (which must already hold them) from the cell atoms:
// label, symbol, coordinates, occupancy 1, Biso 0, Mult 1, Atomic_Number 0, the ten free
// values, charge and moment; everything else is kept. Too few records in A or arrays in C:
// nothing changes and the error pair is set.
void Cell_Atom_Neighbours_To_Atom_List(const Cell_Atom_Neighbours_Type& c, Atom_List_Type& a);

// Names, coordinates and the first ten free values of C from the atoms of A; C must already be
// sized for them. Too few records in A or arrays in C: nothing changes and the error pair is set.
void Atom_List_To_Cell_Atom_Neighbours(const Atom_List_Type& a, Cell_Atom_Neighbours_Type& c);

}  // namespace halvane::atoms
