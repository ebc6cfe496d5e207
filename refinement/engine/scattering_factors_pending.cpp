// Placeholder of the scattering-factor tables: the supplied entries are copied as they are and
// kind-2 entries are not completed.
#include <cstdlib>

#include "refinement/engine/scattering_factors.h"

namespace bremtok::engine {

void Set_User_Scattering_Entries(Integer pattern)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Scattering_Tables& t = m.Scattering;
    const Integer nsc = std::abs(ps.Nsc(pattern)) < N_SPE ? std::abs(ps.Nsc(pattern)) : N_SPE;
    for (Integer j = 1; j <= nsc; ++j) {
        t.Species_Name(j, pattern) = ps.Scat_Name(j, pattern).value;
        t.Scatt_Real(j, pattern) = ps.Scat_Value(1, j, pattern);
        t.Scatt_Imag(j, pattern) = ps.Scat_Value(2, j, pattern);
        t.Species_Kind(j, pattern) = ps.Scat_Type(j, pattern);
        t.Form_Table_Count(j, pattern) = ps.Scat_Count(j, pattern);
        for (Integer i = 1; i <= N_FORM; ++i) {
            t.Form_Coeff(i, j, pattern) = ps.Scat_Coef(i, j, pattern);
            t.Form_Table_X(i, j, pattern) = ps.Scat_X(i, j, pattern);
        }
    }
}

void Set_Xray_Form_Factor(Integer, Integer) {}

}  // namespace bremtok::engine
