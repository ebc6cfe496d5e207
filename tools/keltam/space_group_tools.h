// The Space Groups menu and its ten tools. Each tool keeps its answers in storage of its own and
// builds and releases its own space-group records.
#pragma once

#include "tools/keltam/console.h"

namespace bremtok::keltam {

void Space_Groups_Menu(Console& con);

void Space_Group_Information(Console& con);      // [ 1]
void List_Symmetry_Operators(Console& con);      // [ 2] (the file symoper.dat or the screen)
void Space_Group_From_Generators(Console& con);  // [ 3]
void Hall_Symbol_From_Generators(Console& con);  // [ 4]
void Compare_Space_Groups(Console& con);         // [ 5]
void Laue_Class_And_Point_Group(Console& con);   // [ 6]
void Symmetry_Operation_Symbols(Console& con);   // [ 7]
void Setting_Conversions(Console& con);          // [ 8]
void NonConventional_Space_Groups(Console& con); // [ 9]
void Space_Group_New_Basis(Console& con);        // [10]

}  // namespace bremtok::keltam
