// Allocation and release of labelled point lists.
#include "halvane/structure/labelled_points.h"

namespace halvane::geometry {

void Allocate_Labelled_Points(int n, Labelled_Points_Type& points, int& status)
{
    if (n < 1) {
        status = 1;
        return;
    }
    status = 0;
    if (!points.Point_Labels.allocated() && !points.Point_Labels.allocate(n)) status = 2;
    if (!points.Point_Tags.allocated() && !points.Point_Tags.allocate(n)) status = 2;
    if (!points.Point_Coords.allocated() && !points.Point_Coords.allocate(3, n)) status = 2;
    points.Point_Labels.fill(text::Fixed_Text<12>());
    points.Point_Tags.fill(0);
    points.Point_Coords.fill(0.0f);
    points.Point_Count = 0;
}

void Deallocate_Labelled_Points(Labelled_Points_Type& points)
{
    points.Point_Labels.deallocate();
    points.Point_Tags.deallocate();
    points.Point_Coords.deallocate();
    points.Point_Count = 0;
}

}  // namespace halvane::geometry
