// The four unit display lists the viewer places, turns and scales: atom sphere, moment arrow,
// axis arrow and bond cylinder, all along +x, and the settings that shape them.
#pragma once

#include "kit/gl.h"

namespace bremtok::vistrom {

struct Primitive_Settings {
    bool Fine = true;
    double Sphere_Radius = 0.3;
    int Sphere_Slices = 20;
    int Sphere_Stacks = 20;
    double Cylinder_Radius = 0.05;
    int Cylinder_Slices = 20;
    int Cylinder_Stacks = 1;
    double Shaft_Radius = 0.07;
    double Head_Radius = 0.27;
    double Shaft_Fraction = 0.7;
    int Arrow_Slices = 20;
    int Arrow_Stacks = 1;
    int Fine_Sphere = 20;
    int Fine_Cylinder_Slices = 20;
    int Fine_Cylinder_Stacks = 1;
    int Fine_Arrow_Slices = 20;
    int Fine_Arrow_Stacks = 1;
    kit::gl::List Sphere_List;
    kit::gl::List Arrow_List;
    kit::gl::List Cylinder_List;
    kit::gl::List Axis_Arrow_List;
};
Primitive_Settings& Primitives();

void Build_Atom_Sphere_List();
void Build_Moment_Arrow_List();
void Build_Bond_Cylinder_List();
void Build_Axis_Arrow_List();
void Set_Fine_Primitives();
void Set_Coarse_Primitives();
// Each ignores a value outside its limits.
void Set_Primitive_Slices(int n);
void Set_Arrow_Shaft_Radius(int n);
void Set_Arrow_Head_Radius(int n);
// The head's share of the arrow in hundredths: the shaft keeps the rest.
void Set_Arrow_Head_Length(int n);

}  // namespace bremtok::vistrom
