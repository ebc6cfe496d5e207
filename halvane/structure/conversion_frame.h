// Inside the molecule module: the steps every coordinate conversion shares (output reset,
// kind and count tests, work copy, delivery), so each conversion states only its own step.
#pragma once

#include <string>
#include <string_view>

#include "halvane/structure/molecule_type.h"

namespace halvane::molecules::detail {

struct Conversion_Rule {
    std::string_view routine;  // "Spherical_to_Cartesian", named by the record test
    char source = ' ', target = ' ';
    std::string_view not_kind;         // message when Coord_Kind is not the source letter
    std::string_view no_atoms;         // message when N_Atoms <= 0
    std::string_view not_dimensioned;  // message of the delivery guard
};

// True when every per-atom array holds N_Atoms atoms; otherwise sets the error, naming routine.
bool Atom_Arrays_Match(const Molecule_Type& m, std::string_view routine);

// Two atoms closer than this (angstrom) give no direction to measure from.
inline constexpr float Min_Separation = 1.0e-4f;

// True when a and b, two vectors from one atom, are both longer than Min_Separation and
// apart by more than about 0.06 degrees from one line (|a x b| > 1e-3 |a| |b|): a frame or a
// torsion built on them is then defined to single precision.
bool Spans_Plane(const Vec3_SP& a, const Vec3_SP& b);

// Runs a conversion: a given output is emptied first (an output that is the input itself
// counts as none); then the tests, before(in) (false stops), step(work) on a full copy (false
// stops), the target letter, and delivery into the output or over the input. A failure leaves
// the input as before() left it and the output empty.
template <class Before, class Step>
void Run_Conversion(Molecule_Type& in, Molecule_Type* out, const Conversion_Rule& rule, Before&& before, Step&& step)
{
    if (out == &in) out = nullptr;
    if (out) Allocate_Molecule(*out);
    if (in.Coord_Kind[0] != rule.source) return Set_Molecule_Error(rule.not_kind);
    if (in.N_Atoms <= 0) return Set_Molecule_Error(rule.no_atoms);
    if (!Atom_Arrays_Match(in, rule.routine)) return;
    if (!before(in)) return;
    Molecule_Type work = in;
    if (!step(work)) return;
    work.Coord_Kind = std::string(1, rule.target);
    if (!out) {
        in = std::move(work);
        return;
    }
    Allocate_Molecule(*out, work.N_Atoms);
    if (out->N_Atoms <= 0) return Set_Molecule_Error(rule.not_dimensioned);
    *out = std::move(work);
}

}  // namespace halvane::molecules::detail
