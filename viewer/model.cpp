// The viewer's settings and magnetic store.
#include "viewer/model.h"

namespace bremtok::vistrom {

// Keeps one shared copy of the settings and one of the magnetic store, each created at its first
// use and handed out by reference, so that a change made through one caller is seen by the next.
// Storing a symmetry replaces the store as a whole, and its propagation vectors can then be edited
// in place. The combined list of a kind of object is compiled here too.
Viewer_Settings& Settings() {
    static Viewer_Settings s;
    return s;
}

void Reset_Read_Settings() {
    Viewer_Settings& s = Settings();
    s.Arrow_Displacement = -0.5f;
    s.Molecule_Mode = false;
    s.Max_Conn_Distance = 1.9f;
    // A minimum above the maximum stands for an empty extent.
    s.Atom_Extent_Min = {2.0f, 2.0f, 2.0f};
    s.Atom_Extent_Max = {-2.0f, -2.0f, -2.0f};
    s.View_Quaternion = {1.0f, 0.0f, 0.0f, 0.0f};
}

void Compile_Combined_List(kit::gl::List& combined, bool any_object, const std::vector<int>& shown) {
    if (!any_object && !combined.Held()) return;
    kit::gl::New_List(combined.Id());
    for (int list : shown) kit::gl::Call_List(list);
    kit::gl::End_List();
}

Magnetic_Symmetry_Store& Magnetic_Symmetry() {
    static Magnetic_Symmetry_Store m;
    return m;
}

void Store_Magnetic_Symmetry(std::string_view lattice, const std::vector<math3d::Vec3_SP>& k,
                             const std::vector<std::string>& operators,
                             const std::vector<std::vector<std::string>>& msym) {
    // The rows of Msym are appended below, so the old ones must go first. The arguments must not
    // refer to the store itself.
    Clear_Magnetic_Symmetry();
    Magnetic_Symmetry_Store& m = Magnetic_Symmetry();
    m.Lattice = lattice.substr(0, 1);
    m.Propagation_Vectors = k;
    m.Operators.assign(operators.begin(), operators.end());
    for (const auto& row : msym) m.Msym.emplace_back(row.begin(), row.end());
}

void Clear_Magnetic_Symmetry() { Magnetic_Symmetry() = {}; }

void Add_Propagation_Vector(const math3d::Vec3_SP& k) { Magnetic_Symmetry().Propagation_Vectors.push_back(k); }

void Delete_Propagation_Vector(int n) {
    auto& v = Magnetic_Symmetry().Propagation_Vectors;
    if (v.empty() || n < 1 || n > static_cast<int>(v.size())) return;
    // With three vectors, n = 2 erases index 1 and the third becomes number 2.
    v.erase(v.begin() + (n - 1));
}

void Set_Propagation_Vector(int n, const math3d::Vec3_SP& k) {
    auto& v = Magnetic_Symmetry().Propagation_Vectors;
    if (n < 1 || n > static_cast<int>(v.size())) return;
    v[static_cast<std::size_t>(n - 1)] = k;
}

}  // namespace bremtok::vistrom
