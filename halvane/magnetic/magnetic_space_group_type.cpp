// The reset of the magnetic space-group record.
#include "halvane/symmetry/magnetic_space_group_type.h"

namespace halvane::magnetic {

// Puts the identification, flags and counts back to defaults in place; lists such as Ops and
// Centring_Vectors keep their contents, so a zero Multiplicity, not an empty list, shows the
// reset.
void Reset_Magnetic_Space_Group(Magnetic_Space_Group_Type& g)
{
    g.Shubnikov_Number = 0;
    g.BNS_Number = "";
    g.OG_Number = "";
    g.BNS_Symbol = "";
    g.OG_Symbol = "";
    g.Mag_Type = 0;
    g.Parent_Number = 0;
    g.Parent_Symbol = "";
    g.Standard_Setting = false;
    g.MxMyMz_Notation = true;
    g.Magnetic_Cell = false;
    g.Constraints_Given = false;
    g.Trn_From_Parent = "";
    g.Trn_To_Standard = "";
    g.Multiplicity = 0;
    g.Num_Kvec = 0;
}

}  // namespace halvane::magnetic
