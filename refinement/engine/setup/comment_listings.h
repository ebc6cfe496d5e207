// Fixed explanatory texts of the set-up's phase listing (shift model, rigid bodies, conical
// magnetic model) and the orthonormal frame of two vectors.
#pragma once

#include "halvane/base/vector3d.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The text of hkl-dependent shift model ishif, to the listing.
void List_Shift_Model(Integer ishif);
void List_Rigid_Body_Comment(Integer ph);
void List_Conical_Comment(Integer ph);

// u along the first input, w normal to the plane of u and v, v completing the right-handed
// frame. ierr 1 when u or u x v is shorter than 1e-7 (what was not yet formed is left alone).
void Orthonormal_Frame(halvane::math3d::Vec3_SP& u, halvane::math3d::Vec3_SP& v, halvane::math3d::Vec3_SP& w,
                       Integer& ierr);

}  // namespace bremtok::engine
