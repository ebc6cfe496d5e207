// Test helper: atom lists made from a few atoms (crystal tests).
#pragma once

#include <utility>
#include <vector>

#include "halvane/crystal/atom_list.h"

namespace bremtok_test {

inline halvane::atoms::Atom_List_Type List_Of(std::vector<halvane::atoms::Atom_Type> atoms)
{
    halvane::atoms::Atom_List_Type l;
    l.Num_Atoms = static_cast<int>(atoms.size());
    l.Atoms = std::move(atoms);
    return l;
}

}  // namespace bremtok_test
