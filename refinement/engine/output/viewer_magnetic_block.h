// The magnetic block of a viewer structure file: lattice, propagation vectors, magnetic symmetry and the moment of every magnetic atom.
#pragma once

#include <optional>

#include "halvane/base/vector3d.h"
#include "refinement/engine/output/viewer_texts.h"

namespace bremtok::engine::viewer {

// Where the block stands: in the file of a magnetic phase, appended to a linked nuclear
// phase's file, after the nuclear lines of the same phase, or in a domain file.
enum class Block_Place { Magnetic, Appended, Combined, Domain };

// A magnetic domain: its matrix turns every moment, and with translate set also carries the
// positions, q = M q + t (not brought back into the cell).
struct Domain_Turn {
    halvane::math3d::Mat3_SP matrix{};
    halvane::math3d::Vec3_SP translation{};
    bool translate = false;
};

// Appends the block of phase iph (atoms natoff + 1 on) to out. A domain file needs domain.
void Magnetic_Block(Lines& out, Integer iph, Integer natoff, Block_Place where,
                    const std::optional<Domain_Turn>& domain = std::nullopt);

}  // namespace bremtok::engine::viewer
