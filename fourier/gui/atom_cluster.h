// The atom cluster of Quenmap's isosurface view: the code.enl file of entries (an atom moved by
// a symmetry operator, and the entries bonded to it), their place about the cluster's centre
// with the plot box, the rotation of the scene by its frame, and the bonds drawn.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fourier/gui/section_geometry.h"
#include "halvane/base/reading.h"

namespace bremtok::quenmap {

inline constexpr int Cluster_Max_Neighbours = 10;

// Reads code.enl and places the cluster. A file of fewer than two lines leaves the cluster as
// it was; comments ("!" first) and blank lines are no entries. An entry naming an atom or an
// operator the map does not hold, more than ten neighbours or a neighbour that is no entry is
// skipped, with one message for the file; the bonds to it go with it. A file of no text, or an
// entry holding a word, a number that is not whole or fewer values than it gives, is refused
// whole with a box naming the file, the line and the word (the cluster as it was).
void Read_Cluster_File();
// Read_Cluster_File over the file already read; false when it was refused.
bool Read_Cluster_Lines(const halvane::reading::Text_File& f);

// Cluster_Cart from Cluster_Frac about their mean (Cluster_Centre), and the plot box with 20 %
// of the extent on each side.
void Place_Cluster();
// The scene's frame (Scene_Axis, its columns) applied to the cluster and to the isosurface points in use.
void Rotate_Scene();
// Every Cartesian position of a loaded cluster through the transform (the mouse's turns).
void Transform_Cluster(const std::function<Point3(const Point3&)>& transform);
// The bonds in the foreground colour, each from its lower end, the entries taken by depth.
void Draw_Cluster_Bonds();

}  // namespace bremtok::quenmap
