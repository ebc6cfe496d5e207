// Small functions over operators and space groups: images of points, site multiplicities and
// occupancy factors, Laue-class and point-group numbers, group and operator comparisons,
// products, and the character tests of the symbol readers.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Rot p + Tr, not reduced into the cell.
math3d::Vec3_SP Apply_Symmetry_Operator(const Symmetry_Operator_Type& op, const math3d::Vec3_SP& p);

// Distinct images of p modulo the group's lattice, times Num_Centring. Counted with the general
// tolerance at 0.001; it is left at its default 1e-5 afterwards.
int Get_Site_Multiplicity(const math3d::Vec3_SP& p, const Space_Group_Type& spg);

// Get_Site_Multiplicity of many points of one group (a file's atoms), the same values: the
// operators are laid out once, each by a row that moves points and by all three rows, and each
// point meets all its operators in a few vector steps: by that row, then those that pass it (many,
// on a special position) by all three. The group is held by reference: it must outlive this and
// stay as it was.
class Site_Multiplicities {
public:
    explicit Site_Multiplicities(const Space_Group_Type& spg);
    int Of(const math3d::Vec3_SP& p) const;

    // The lattice's translations by the distinct values of each component: Values[i][v], v <
    // Count[i], v = 0 for 0 (the whole cells' component); per translation t (t = 0 the whole
    // cells) the index of each of its components. Count[0] = 0 when the translations do not fit:
    // every candidate is then tested one by one.
    static constexpr int Max_Values = 8;
    struct Translation_Table {
        int Count[3] = {0, 0, 0};
        float Values[3][Max_Values] = {};
        int Translations = 0;
        std::uint8_t Index[64][3] = {};
    };

private:
    const Space_Group_Type& spg_;
    std::string letter_;
    int n_ = 0;
    // Per block of eight operators, eight lanes each of the row an operator is first tested by
    // (Rot[f][0..2], Tr[f]), then of the masks of f = 0, 1, 2, of the operators always tested and
    // of those counted.
    std::vector<float> rows_;
    std::vector<std::int32_t> masks_;
    // Per block, eight lanes each of Rot[i][0..2], Tr[i] for i = 0, 1, 2: the full test.
    std::vector<float> full_;
    Translation_Table table_;
};

// Site multiplicity / Multiplicity (1 for a general position); 0 for an empty group.
float Get_Site_Occupancy_Factor(const math3d::Vec3_SP& p, const Space_Group_Type& spg);

// 1 "-1" .. 14 "m-3m" (the older "m3" and "m3m" give 13 and 14); 0 for no symbol. Leading
// blanks are ignored, case is not.
int Laue_Class_Number(std::string_view laue);
// 1 "1" .. 39 "m-3m" ("m3" gives 36, "m3m" 39); 0 for no symbol.
int Point_Group_Number(std::string_view point_group);

// False for an empty group or different multiplicities; otherwise whether every operator text
// of a occurs among those of b (two settings of one group are different groups here).
bool Same_SpaceGroup(const Space_Group_Type& a, const Space_Group_Type& b);

// Equal rotations and translations within 2e-4 (translations differing by 1 are different).
bool Equal_Symmetry_Operators(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b);
// Equal rotations and translations differing by a lattice vector of the letter.
bool Equivalent_Symmetry_Operators(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b,
                                   std::string_view lattice);
// True when n <= 0 or no operator of list[0..n-1] equals op; n is cut to the list's size.
bool Is_New_Symmetry_Operator(const Symmetry_Operator_Type& op, int n, std::span<const Symmetry_Operator_Type> list);

// A applied after B: rotation A.Rot B.Rot, translation A.Rot B.Tr + A.Tr, not reduced.
Symmetry_Operator_Type Multiply_Symmetry_Operators(const Symmetry_Operator_Type& a, const Symmetry_Operator_Type& b);

// The Hexagonal_Ops test over rotations[0..n-1] (n cut to the list's size).
bool Is_Hexagonal_Rotation_Set(int n, std::span<const math3d::Mat3_I> rotations);

// Whole-text tests, the text blank-padded: "1".."6"; one of A B C D M N (upper case); x, y, z in
// either case; and a text occurring within "0123456789".
bool Is_Digit_One_To_Six(std::string_view s);
bool Is_Glide_Plane_Letter(std::string_view s);
bool Is_Xyz_Letter(std::string_view s);
bool Is_Decimal_Digit(std::string_view s);

}  // namespace halvane::symmetry
