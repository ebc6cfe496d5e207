// Placeholder of the scattering-factor tables: supplied species are left as the control file gave them.
#include "refinement/engine/scattering_tables.h"

namespace bremtok::engine {

void Set_Xray_Form_Factor(Integer, Integer) {}

}  // namespace bremtok::engine
