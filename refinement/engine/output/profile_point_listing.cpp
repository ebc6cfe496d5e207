// The profile-point table of the listing: pages of 60 lines of four point groups.
#include "refinement/engine/output/profile_point_listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

// Prints a pattern's points as a paged table in which consecutive points run down a column of 60
// and then on to the next of four columns. The point count is clamped to the arrays, full pages of
// 240 points go out first and a shorter page takes the remainder; a pattern without points prints
// nothing.
constexpr Integer Lines_Per_Page = 60;
constexpr Integer Points_Per_Page = 4 * Lines_Per_Page;

}  // namespace

void List_Profile_Points(Integer n)
{
    const Job_Model& m = Job();
    const Pattern_Points& pt = m.Points;
    if (n < 1 || n > NPATT || n > static_cast<Integer>(pt.TXV.upper(2))) return;
    const Integer uni = m.Patterns.Uni(n);
    const Integer npts = std::clamp<Integer>(m.Patterns.NPTS(n), 0, static_cast<Integer>(pt.TXV.upper(1)));
    const bool wide_x = uni == 1 || uni == 2;
    const std::string column = uni == 1   ? "T.O.F.   YOBS    YCALC VARIANCE "
                               : uni == 2 ? "Energy   YOBS    YCALC VARIANCE "
                                          : "2THETA   YOBS    YCALC VARIANCE ";
    const std::string header = "1 " + column + column + column + column;
    const std::string format = wide_x ? "(4(1x,f7.0,3f8.0))" : "(4(1x,f7.3,3f8.0))";

    // Line l of the page starting after point first: the points l, 60 + l, ... that exist.
    auto page_line = [&](Integer first, Integer l, Integer last) {
        std::vector<io::Out_Item> items;
        for (Integer g = 0; g < 4; ++g) {
            const Integer i = first + g * Lines_Per_Page + l;
            if (i > last) break;
            items.insert(items.end(), {pt.TXV(i, n), pt.Y(i, n), pt.YC(i, n), pt.VAR(i, n)});
        }
        io::Write_Formatted(Listing_Unit, format, items);
    };
    Integer first = 0;
    for (; first + Points_Per_Page <= npts; first += Points_Per_Page) {
        io::Write_Formatted(Listing_Unit, "(a)", {header});
        for (Integer l = 1; l <= Lines_Per_Page; ++l) page_line(first, l, npts);
        io::Write_Formatted(Listing_Unit, "(a)", {""});
    }
    // An exact multiple of 240 ends here without an empty page; 250 points leave first at 240 and
    // 10 for the last page.
    if (first == npts) return;
    io::Write_Formatted(Listing_Unit, "(a)", {""});
    io::Write_Formatted(Listing_Unit, "(a)", {header});
    for (Integer l = 1; l <= Lines_Per_Page; ++l) page_line(first, l, npts);
}

}  // namespace bremtok::engine
