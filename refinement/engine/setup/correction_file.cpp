// Reading of the intensity-correction file of a pattern.
#include "refinement/engine/setup/correction_file.h"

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

constexpr int Correction_Unit = 25;

std::string File_Name() { return std::string(Job().Error.Last_File_Name.trimmed()); }

void Refuse(std::string_view what, Integer p)
{
    Set_Pcr_Error({" => Error reading the intensity-correction file: " + File_Name(), "    " + std::string(what) + Pattern_Tag(p)});
}

// Cor 1: pairs (abscissa, value), one record each, up to the end of the file or NPRC pairs.
void Read_Pairs(Integer p)
{
    Setup_Work_Tables& w = Job().Setup_Work;
    w.Cor_Count(p) = 0;
    for (Integer i = 1; i <= NPRC; ++i) {
        const int status = io::Read_List(Correction_Unit, {w.Cor_Second(i, p), w.Cor_Value(i, p)});
        if (status == io::Iostat_End) return;
        if (status != 0) {
            Refuse("at the abscissa and value of correction no." + I_Text(i, "(i4)"), p);
            return;
        }
        w.Cor_Count(p) = i;
    }
}

// Cor 2: kind, model and count, then the coefficients in one read over as many lines as needed.
void Read_Coefficients(Integer p)
{
    Setup_Work_Tables& w = Job().Setup_Work;
    if (io::Read_List(Correction_Unit, {w.Cor_Kind(p), w.Cor_Model(p), w.Cor_Count(p)}) != 0) {
        Refuse("in its line of kind, model and number of coefficients", p);
        return;
    }
    const Integer n = w.Cor_Count(p);
    if (n < 0 || n > NPRC) {
        Set_Pcr_Error({" => Number of coefficients in the intensity-correction file " + File_Name() + ":" +
                           I_Text(n, "(i8)") + "  (0 to" + I_Text(NPRC, "(i4)") + ")",
                       Pattern_Tag(p)});
        return;
    }
    const Integer kind = w.Cor_Kind(p);
    if (kind != 1 && kind != 2) return;
    if (kind == 2 && w.Cor_Model(p) == 1 && n < 1) {
        Set_Pcr_Error({" => The polynomial correction of file " + File_Name() + " has no coefficient:",
                       "    it would divide every intensity by zero" + Pattern_Tag(p)});
        return;
    }
    std::vector<io::In_Item> items;
    for (Integer i = 1; i <= n; ++i) {
        items.emplace_back(w.Cor_Value(i, p));
        if (kind == 2) items.emplace_back(w.Cor_Second(i, p));
    }
    if (items.empty()) return;
    if (io::Read_List(Correction_Unit, std::span<const io::In_Item>(items)) != 0)
        Refuse("in its" + I_Text(n, "(i4)") + (kind == 2 ? " pairs of coefficient and deviation" : " coefficients"), p);
}

}  // namespace

void Read_Correction_File(Integer p)
{
    Open_Files(21, p, 1);
    if (Job().Error.Error_Flag) return;
    std::string title;
    if (io::Read_Record(Correction_Unit, title) == 0) {
        if (Job().Patterns.Cor(p) == 1)
            Read_Pairs(p);
        else if (Job().Patterns.Cor(p) == 2)
            Read_Coefficients(p);
    } else if (Job().Patterns.Cor(p) == 1) {
        Job().Setup_Work.Cor_Count(p) = 0;
    } else if (Job().Patterns.Cor(p) == 2) {
        Refuse("the file is empty", p);
    }
    io::Close_Unit(Correction_Unit);
}

}  // namespace bremtok::engine
