// The unit primitives, compiled from quadrics; a quadric's z axis is turned onto x.
#include "viewer/primitives.h"

#include "viewer/model.h"

namespace bremtok::vistrom {

namespace gl = kit::gl;

// Compiles the unit shapes into display lists from one shared set of sizes and slice counts. A
// setter that accepts its value changes the numbers and at once recompiles the lists that depend
// on them. The lists turn or shift the current matrix without restoring it, so a caller has to
// wrap each call in Push_Matrix and Pop_Matrix.
Primitive_Settings& Primitives() {
    static Primitive_Settings p;
    return p;
}

namespace {

// A shaft closed at its tail and a cone on it, from start along +x.
void Arrow(float start, double shaft_radius, double tail_radius, double head_radius, double fraction, int slices,
           int stacks) {
    gl::Translate(start, 0.0f, 0.0f);
    gl::Rotate(90.0f, 0.0f, 1.0f, 0.0f);
    gl::Disk(0.0, tail_radius, slices, stacks, true);
    gl::Cylinder(shaft_radius, shaft_radius, fraction, slices, stacks);
    // The head starts where the shaft ends and takes the rest of a unit length: with start -0.5
    // and fraction 0.7 the shaft runs to 0.2 and the head to 0.5.
    gl::Translate(0.0f, 0.0f, static_cast<float>(fraction));
    gl::Disk(0.0, head_radius, slices, stacks, true);
    gl::Cylinder(head_radius, 0.005, 1.0 - fraction, slices, stacks);
}

// The axis arrow is left out because its shape is fixed in Build_Axis_Arrow_List and follows no
// setting.
void Rebuild_Three() {
    Build_Atom_Sphere_List();
    Build_Moment_Arrow_List();
    Build_Bond_Cylinder_List();
}

}  // namespace

void Build_Atom_Sphere_List() {
    Primitive_Settings& p = Primitives();
    gl::New_List(p.Sphere_List.Id());
    gl::Rotate(90.0f, 0.0f, 1.0f, 0.0f);
    gl::Sphere(p.Sphere_Radius, p.Sphere_Slices, p.Sphere_Stacks);
    gl::End_List();
}

void Build_Moment_Arrow_List() {
    Primitive_Settings& p = Primitives();
    gl::New_List(p.Arrow_List.Id());
    // The displacement is read while compiling, so a new value shows only after this list is built
    // again.
    Arrow(Settings().Arrow_Displacement, p.Shaft_Radius, p.Shaft_Radius, p.Head_Radius, p.Shaft_Fraction,
          p.Arrow_Slices, p.Arrow_Stacks);
    gl::End_List();
}

void Build_Bond_Cylinder_List() {
    Primitive_Settings& p = Primitives();
    gl::New_List(p.Cylinder_List.Id());
    gl::Rotate(90.0f, 0.0f, 1.0f, 0.0f);
    gl::Disk(0.0, p.Cylinder_Radius, p.Cylinder_Slices, p.Cylinder_Stacks, true);
    gl::Cylinder(p.Cylinder_Radius, p.Cylinder_Radius, 1.0, p.Cylinder_Slices, p.Cylinder_Stacks);
    gl::Translate(0.0f, 0.0f, 1.0f);
    gl::Disk(0.0, p.Cylinder_Radius, p.Cylinder_Slices, p.Cylinder_Stacks, true);
    gl::End_List();
}

void Build_Axis_Arrow_List() {
    gl::New_List(Primitives().Axis_Arrow_List.Id());
    Arrow(-0.5f, 0.07, 0.05, 0.27, 0.7, 15, 1);
    gl::End_List();
}

void Set_Fine_Primitives() {
    Primitive_Settings& p = Primitives();
    p.Sphere_Slices = p.Sphere_Stacks = p.Fine_Sphere;
    p.Cylinder_Slices = p.Fine_Cylinder_Slices;
    p.Cylinder_Stacks = p.Fine_Cylinder_Stacks;
    p.Arrow_Slices = p.Fine_Arrow_Slices;
    p.Arrow_Stacks = p.Fine_Arrow_Stacks;
    p.Fine = true;
    Rebuild_Three();
}

// The Fine_ values are left alone, so that Set_Fine_Primitives can bring the finer shapes back.
void Set_Coarse_Primitives() {
    Primitive_Settings& p = Primitives();
    p.Sphere_Slices = p.Sphere_Stacks = 6;
    p.Arrow_Slices = 6;
    p.Arrow_Stacks = 1;
    p.Cylinder_Slices = 2;
    p.Cylinder_Stacks = 1;
    p.Fine = false;
    Rebuild_Three();
}

void Set_Primitive_Slices(int n) {
    if (n < 6 || n > 60) return;
    Primitive_Settings& p = Primitives();
    p.Sphere_Slices = p.Sphere_Stacks = p.Arrow_Slices = p.Cylinder_Slices = n;
    // Stored as the fine values too, so that a switch to coarse and back returns to n.
    p.Fine_Sphere = p.Fine_Arrow_Slices = p.Fine_Cylinder_Slices = n;
    p.Fine = true;
    Rebuild_Three();
}

void Set_Arrow_Shaft_Radius(int n) {
    if (n < 5) return;
    Primitives().Shaft_Radius = n / 100.0;
    Build_Moment_Arrow_List();
}

void Set_Arrow_Head_Radius(int n) {
    // With a shaft of 0.07, 6 is refused and 7 accepted, so this call cannot make the head thinner
    // than the shaft.
    if (n < 5 || n / 100.0 < Primitives().Shaft_Radius) return;
    Primitives().Head_Radius = n / 100.0;
    Build_Moment_Arrow_List();
}

void Set_Arrow_Head_Length(int n) {
    // The limits leave shaft and head at least 0.05 long each; n = 30 gives a shaft of 0.7.
    if (n < 5 || n > 95) return;
    Primitives().Shaft_Fraction = 1.0 - n / 100.0;
    Build_Moment_Arrow_List();
}

}  // namespace bremtok::vistrom
