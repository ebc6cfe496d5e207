// The space-group record that builders fill and nearly every program passes around: one
// operator, the Wyckoff positions, the whole group, and the name texts the builder copies in.
//
// Layout: a rotation is math3d::Mat3_I indexed [row][col] (element (i+1, j+1)), so Rot[i][j] is
// the coefficient of coordinate j+1 in component i+1 of the image; a translation or a centring
// vector is math3d::Vec3_SP. Centring_Vectors is the (3, Num_Centring) array, one vector per
// element, element 0 the origin. Asym_Unit[i][0] is the lower, Asym_Unit[i][1] the upper limit
// of coordinate i+1. Reals are single precision, as the records hold them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/symmetry_state.h"

namespace halvane::symmetry {

// x' = Rot x + Tr in fractional coordinates; the operator's x,y,z text is kept beside it in
// Op_Symbols of the space group, not here.
struct Symmetry_Operator_Type {
    math3d::Mat3_I Rot{};
    math3d::Vec3_SP Tr{};
};

inline constexpr int Max_Wyckoff_Orbits = 26;
inline constexpr int Max_Orbit_Positions = 48;
inline constexpr int Max_Lattice_Points = 192;
inline constexpr int Max_Work_Operators = 384;
inline constexpr std::size_t Op_Symbol_Length = 50;

// The texts hold no characters until written (blank to every comparison): of the 26 x 49 in a
// record a group fills few, and each record is reset and copied at every build and read.
struct Wyckoff_Orbit_Type {
    std::int32_t Multp = 0;
    text::Fixed_Text<6> Site;
    std::int32_t Num_Positions = 0;
    text::Lazy_Fixed_Text<40> Origin_Text;
    std::array<text::Lazy_Fixed_Text<40>, Max_Orbit_Positions> Positions{};
};

// The 26 orbits of a table, read as a std::array of them, held only up to the last one reached
// for writing: they would be most of a record (about 42 KB), and of the many records a run makes
// (one a phase slot of every job model) few hold positions, those few in their first orbits. An
// orbit not held reads blank; room for all 26 is taken at the first write, so an orbit once
// reached stays where it is.
class Wyckoff_Orbits {
public:
    using value_type = Wyckoff_Orbit_Type;
    using size_type = std::size_t;
    using iterator = Wyckoff_Orbit_Type*;

    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using value_type = Wyckoff_Orbit_Type;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const Wyckoff_Orbits* owner, std::size_t k) : owner_(owner), k_(k) {}
        const Wyckoff_Orbit_Type& operator*() const { return (*owner_)[k_]; }
        const Wyckoff_Orbit_Type* operator->() const { return &(*owner_)[k_]; }
        const_iterator& operator++() { ++k_; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++k_; return old; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.k_ == b.k_; }

    private:
        const Wyckoff_Orbits* owner_ = nullptr;
        std::size_t k_ = 0;
    };

    Wyckoff_Orbits() = default;
    Wyckoff_Orbits(const Wyckoff_Orbits& other);
    Wyckoff_Orbits(Wyckoff_Orbits&&) noexcept = default;
    Wyckoff_Orbits& operator=(const Wyckoff_Orbits& other);
    Wyckoff_Orbits& operator=(Wyckoff_Orbits&&) noexcept = default;
    ~Wyckoff_Orbits() = default;

    const Wyckoff_Orbit_Type& operator[](std::size_t k) const { return k < held_.size() ? held_[k] : Blank(); }
    Wyckoff_Orbit_Type& operator[](std::size_t k) { return k < held_.size() ? held_[k] : Own(k); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    iterator begin() { return &Own(size() - 1) - (size() - 1); }  // every orbit held from here on
    iterator end() { return begin() + size(); }
    static constexpr std::size_t size() { return Max_Wyckoff_Orbits; }
    // The orbits up to the last one reached for writing (0 when none was).
    std::size_t held() const { return held_.size(); }
    // Every orbit as a blank one reads, in what is held (its texts keep their storage).
    void clear() { Clear_From(0); }

private:
    static const Wyckoff_Orbit_Type& Blank();
    Wyckoff_Orbit_Type& Own(std::size_t k);
    void Clear_From(std::size_t first);
    std::vector<Wyckoff_Orbit_Type> held_;
};

struct Wyckoff_Type {
    std::int32_t Num_Orbits = 0;
    Wyckoff_Orbits Orbits;
};

struct Space_Group_Type {
    std::int32_t Spg_Number = 0;
    text::Fixed_Text<20> HM_Symbol;
    text::Fixed_Text<16> Hall_Symbol;
    text::Fixed_Text<90> Generalized_Hall;
    text::Fixed_Text<12> Crystal_System;
    text::Fixed_Text<5> Laue_Class;
    text::Fixed_Text<5> Point_Group;
    text::Fixed_Text<5> Setting_Choice;
    text::Fixed_Text<90> Setting_Type;
    bool Hexagonal_Ops = false;
    text::Fixed_Text<1> Lattice_Letter;
    text::Fixed_Text<2> Lattice_Symbol;
    std::int32_t Num_Centring = 0;
    std::vector<math3d::Vec3_SP> Centring_Vectors;
    text::Fixed_Text<51> Bravais_Text;
    text::Fixed_Text<80> Centre_Text;
    std::int32_t Centring_Kind = 0;
    math3d::Vec3_SP Centre_Coord{};
    std::int32_t Num_Reduced_Ops = 0;
    std::int32_t Multiplicity = 0;
    std::int32_t Num_Generators = 0;
    std::vector<Symmetry_Operator_Type> Ops;
    std::vector<text::Fixed_Text<Op_Symbol_Length>> Op_Symbols;
    Wyckoff_Type Wyckoff;
    std::array<std::array<float, 2>, 3> Asym_Unit{};
    // A build whose Wyckoff positions are found when asked for (Wyckoff_Positions) keeps the
    // table key and tolerance of its build here; blank when Wyckoff holds what the group has.
    text::Fixed_Text<12> Wyckoff_Key;
    float Wyckoff_Eps = 0.0f;
};

// Indexed by Crystal_System_Number - 1 (1 triclinic .. 7 cubic).
extern const std::array<text::Fixed_Text<12>, 7> Crystal_System_Names;
// Indexed by Lattice_Number - 1 (1 P, 2 A, 3 B, 4 C, 5 I, 6 R, 7 F, 8 Z).
extern const std::array<text::Fixed_Text<51>, 8> Bravais_Texts;
// Indexed by Centring_Kind (0 centric off the origin, 1 acentric, 2 centric at the origin).
extern const std::array<text::Fixed_Text<26>, 3> Centre_Texts;

// w as Wyckoff_Type{} reads, in place: of the 26 x 49 texts held only those written are touched.
void Clear_Wyckoff(Wyckoff_Type& w);

// The state a builder starts from: arrays released, numbers 0, texts blank, every orbit cleared,
// Asym_Unit from 0 to 1, and the module error cleared.
void Reset_SpaceGroup(Space_Group_Type& spg);

// The rule of Hexagonal_Ops over the first n operators of a reduced list: some operator other
// than the first has a first or second rotation column whose absolute entries sum to more
// than 1. An n beyond the list sets the error pair and gives false.
bool Has_Hexagonal_Ops(std::span<const Symmetry_Operator_Type> ops, int n);

}  // namespace halvane::symmetry
