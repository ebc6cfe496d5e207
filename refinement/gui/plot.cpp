// Placeholder bodies until the live plot is drawn.
#include "refinement/gui/plot.h"

namespace bremtok::gui {

Plot_Limits& Limits()
{
    static Plot_Limits limits;
    return limits;
}

void GUI_Update_Plot(Integer) {}
void Mark_New_Run() {}
void Set_Plot_Limits() {}
void Set_Plot_Frame() {}
void Plot_Pattern(int) {}
void Copy_Plot_Bitmap() {}
void Begin_Zoom(float, float) {}
void Move_Zoom(float, float) {}
void End_Zoom(float, float) {}
void Restore_Full_Range() {}

}  // namespace bremtok::gui
