// A complete operator list as a file gives it (centrings included): read, tested for closure,
// compared with a group, and made into the group it is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Reads every text ("x,y,z", "-x+1/2,y,-z") into ops; false at the first that does not read,
// with the operator reader's error pair set.
bool Read_Listed_Operators(std::span<const std::string> texts, std::vector<Symmetry_Operator_Type>& ops);

// Drops each operator equal to an earlier one modulo whole cells (a line written twice): a list is
// counted and read without its repeats. Returns the first place (0-based) of each kept one.
std::vector<std::size_t> Drop_Repeated_Operators(std::vector<Symmetry_Operator_Type>& ops);

// Whether every rotation is one the closure and the searches below take: rows of at most 12 in
// size (a coefficient-2 shear of a hexagonal group reaches 11; one along two axes, 19).
bool Rotations_In_Reach(std::span<const Symmetry_Operator_Type> ops);

// True when no operator is listed twice and the product of any two listed operators is listed,
// translations compared modulo whole cells: the list is a whole group.
bool Operators_Form_Group(std::span<const Symmetry_Operator_Type> ops);

// True when each operator is one of the group's own (its Ops, centrings included), modulo whole
// cells.
bool Group_Holds_Operators(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops);

// True when the group's operators are exactly the listed ones.
bool Group_Is_Listed(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops);

// Operators_Form_Group(ops) && Group_Is_Listed(spg, ops) for a built group: a list that holds
// each of its operators once and no other is that group, and needs no products formed.
bool Lists_Whole_Group(const Space_Group_Type& spg, std::span<const Symmetry_Operator_Type> ops);

// The group the operators generate together with the lattice translations, each operator once
// modulo whole cells, the identity first: a file's coset representatives of any choice, with or
// without the centrings' own copies, give the whole group. False, with group empty, when a
// product leaves the grid of 24ths or the group would hold more than limit operators (the texts
// do not describe a space group).
bool Close_Listed_Operators(std::span<const Symmetry_Operator_Type> generators, std::size_t limit,
                            std::vector<Symmetry_Operator_Type>& group);

// A lattice translation of the closed group that the allowed operators' pure translations do not
// give (turned by the group's rotations, summed, modulo whole cells): two lines of one rotation
// whose translations differ by no centring make a cell smaller than the file's, so the group is
// no reading of the file. Nothing when every one is allowed.
std::optional<math3d::Vec3_SP> New_Lattice_Translation(std::span<const Symmetry_Operator_Type> group,
                                                       std::span<const Symmetry_Operator_Type> allowed);

// A table setting whose group is that of the list after a change of origin: the list's operator
// (R, t) is the setting's (R, t + (I - R) shift), so a point x of the list's frame lies at
// x + shift in the setting's. The smallest such shift over all settings is taken, the rows of IT
// number `number` winning ties; the table's extra origins outside International Tables ("P B N M:1")
// are never taken, the tables' own setting about another origin is. False, with spg and shift untouched, when no setting is the
// list's group so moved.
bool Find_Shifted_Setting(std::span<const Symmetry_Operator_Type> ops, int number, Space_Group_Type& spg,
                          math3d::Vec3_SP& shift);

// How a file's coordinates become those of the table setting found for its operators:
// x' = Basis x + Shift, Basis the identity when only the origin moves.
struct Listed_Carry {
    math3d::Mat3_SP Basis{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    math3d::Vec3_SP Shift{};
    bool Changes_Basis() const;
    // The table setting's axes in the file's (rows of P^T, P = Basis^-1) and its origin there.
    math3d::Mat3_SP Axes() const;
    math3d::Vec3_SP Origin() const;
    // "a'=-a+b, b'=-a-b, c'=c  -> Origin: (0,0,0)".
    std::string Text() const;
};

// The table setting whose operators are exactly those of a list that forms a group, once the
// list is carried by `carry`: the setting they are (zero shift), else the one they are about the
// smallest change of origin, else the one a change of basis (with det > 0) reaches, the rows of
// IT number `number` first, the table's extra origins never. The group is never named by a
// subgroup: false, with spg reset, when no table setting is reached.
bool Identify_Listed_Group(std::span<const Symmetry_Operator_Type> ops, int number, Space_Group_Type& spg,
                           Listed_Carry& carry);

// An operator with its translations in 24ths modulo 1 (0..23): the exact form of a listed
// operator whose translations lie on that grid.
struct Exact_Operator {
    std::array<int, 9> r{};
    std::array<int, 3> t{};
};

// A file's operator list with its exact forms and sorted keys made once: a reader asks several
// of the questions above of the same list, and each would make them again. The list must outlive
// this.
class Operator_List {
public:
    explicit Operator_List(std::span<const Symmetry_Operator_Type> ops);

    // Operators_Form_Group(ops), found at the first asking.
    bool Forms_Group() const;

    // Whether every operator has its exact form and none stands twice: Drop_Repeated_Operators
    // would keep the list as it is.
    bool Distinct() const { return distinct_; }

    // Lists_Whole_Group(spg, ops), and, when it is false, Group_Holds_Operators(spg, ops).
    struct Match {
        bool whole = false, held = false;
    };
    Match Against(const Space_Group_Type& spg) const;

    // Identify_Listed_Group(ops, number, spg, carry).
    bool Identify(int number, Space_Group_Type& spg, Listed_Carry& carry) const;

    // Forms_Group() && Identify(number, spg, carry), spg and carry untouched when the list is no
    // group. A list of distinct operators that one change of origin moves onto a setting's is a
    // group: then the products are never formed.
    bool Identify_If_Group(int number, Space_Group_Type& spg, Listed_Carry& carry) const;

    // The table setting of IT number `number` whose group holds every listed operator about the
    // smallest change of origin (none first; rows in table order win ties), the extra origins left
    // out: the setting of a list that lost lines or repeats them is the one its lines show. False,
    // with spg and carry untouched, when none holds them.
    bool Holding_Setting(int number, Space_Group_Type& spg, Listed_Carry& carry) const;

    // The table setting of IT number `number` whose group holds every listed operator but one
    // (odd, 0-based), about the smallest change of origin, when the list's others are at least
    // half the group: a line mistyped in a whole list. False, with spg, carry and odd untouched,
    // when none does.
    bool Setting_Of_All_But_One(int number, Space_Group_Type& spg, Listed_Carry& carry, std::size_t& odd) const;

private:
    bool Identify_From(bool try_shift, int number, Space_Group_Type& spg, Listed_Carry& carry) const;
    std::span<const Symmetry_Operator_Type> ops_;
    bool exact_ = false, distinct_ = false;
    std::vector<Exact_Operator> forms_;
    std::vector<std::uint64_t> keys_;  // sorted
    mutable std::optional<bool> group_;
};

// The group generator texts generate, closed exactly: the table setting when the closed list is
// one, else the closed list itself with the number of the table setting it is carried to, the
// carry in Setting_Type, "From:" and that setting's symbols, and its Wyckoff positions carried
// into the list's frame. False, with the error pair set, when the texts do not read or do not
// close into a space group.
bool Set_SpaceGroup_From_Generators(std::span<const std::string> texts, Space_Group_Type& spg);

}  // namespace halvane::symmetry
