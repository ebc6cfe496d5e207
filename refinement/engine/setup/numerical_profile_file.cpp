// Reading of the numerical peak-profile file: its head read as one list over as many records as
// it takes, then one list per point.
#include "refinement/engine/setup/numerical_profile_file.h"

#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "refinement/engine/control_file/pcr_lines.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/job/setup_lines.h"

namespace bremtok::engine {

namespace io = halvane::io;
using namespace setup_lines;

namespace {

constexpr int Profile_Unit = 24;

void Refuse(std::string_view first, std::string_view what)
{
    Set_Pcr_Error({std::string(first), "    File: " + std::string(Job().Error.Last_File_Name.trimmed()) + " " +
                                           std::string(what)});
}

void Refuse_Reading(std::string_view what) { Refuse(" => Error reading the numerical profile file", what); }

// One list read of the items from the records that follow, joined as the read goes on (the
// number of positions is known only once M is read). True when every item was read.
bool Read_Head(std::string& joined, std::span<const io::In_Item> items)
{
    for (;;) {
        const int status = io::Read_List_Internal(joined, items);
        if (status == 0) return true;
        if (status != io::Iostat_End) return false;
        std::string record;
        if (io::Read_Record(Profile_Unit, record) != 0) return false;
        joined += ' ';
        joined += record;
    }
}

bool Increasing(const Table<Real, 1>& v, Integer n)
{
    for (Integer i = 2; i <= n; ++i)
        if (!(v(i) > v(i - 1))) return false;
    return true;
}

void Read_Table()
{
    Profile_Work_Tables& w = Job().Profile_Work;
    w.Numprof_Points = w.Numprof_Columns = 0;
    std::string title;
    if (io::Read_Record(Profile_Unit, title) != 0) return Refuse_Reading("is empty");
    Integer n = 0, columns = 0;
    std::string joined;
    if (!Read_Head(joined, std::vector<io::In_Item>{n, columns}))
        return Refuse_Reading("in its numbers of points and columns");
    if (n > NPR) return Refuse(" => Too many points in numerical profile!", "N =" + I_Text(n, "(i8)") + "  (at most" + I_Text(NPR, "(i4)") + ")");
    if (n < 1) return Refuse_Reading("has no point: N =" + I_Text(n, "(i8)"));
    if (columns > INPR)
        return Refuse(" => Too many columns in numerical profile!",
                      "M =" + I_Text(columns, "(i8)") + "  (at most" + I_Text(INPR, "(i4)") + ")");
    if (columns < 0) columns = 0;
    Integer n_again = 0, columns_again = 0;  // the head read again with its positions
    std::vector<io::In_Item> head{n_again, columns_again};
    for (Integer j = 1; j <= columns; ++j) head.emplace_back(w.Numprof_Positions(j));
    if (!Read_Head(joined, head)) return Refuse_Reading("in its" + I_Text(columns, "(i3)") + " column positions");
    if (!Increasing(w.Numprof_Positions, columns)) return Refuse_Reading("has column positions that do not increase");
    for (Integer i = 1; i <= n; ++i) {
        std::vector<io::In_Item> row{w.Numprof_X(i)};
        for (Integer j = 1; j <= columns; ++j) {
            row.emplace_back(w.Numprof_Value(i, j));
            row.emplace_back(w.Numprof_Extra(i, j));
        }
        const int status = io::Read_List(Profile_Unit, std::span<const io::In_Item>(row));
        if (status == io::Iostat_End) return Refuse_Reading("ends before point no." + I_Text(i, "(i4)"));
        if (status != 0) return Refuse_Reading("at point no." + I_Text(i, "(i4)"));
    }
    if (!Increasing(w.Numprof_X, n)) return Refuse_Reading("has abscissae that do not increase");
    w.Numprof_Points = n;
    w.Numprof_Columns = columns;
}

}  // namespace

void Read_Numerical_Profile(Integer p)
{
    Open_Files(20, p, 1);
    if (Job().Error.Error_Flag) return;
    Read_Table();
    io::Close_Unit(Profile_Unit);
}

}  // namespace bremtok::engine
