// The Reflections menu and its six tools over a space group typed by the user.
#pragma once

#include "tools/keltam/console.h"

namespace bremtok::keltam {

void Reflections_Menu(Console& con);

void Reciprocal_Asu_Tool(Console& con);            // [1]
void Reflection_To_Asu_Tool(Console& con);         // [2]
void Systematic_Absence_Tool(Console& con);        // [3]
void Equivalent_Reflections_Tool(Console& con);    // [4]
void Unique_Reflections_File_Tool(Console& con);   // [5]
void Reflection_Multiplicity_Tool(Console& con);   // [6]

}  // namespace bremtok::keltam
