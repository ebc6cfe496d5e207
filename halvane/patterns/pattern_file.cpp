// Reading a pattern file by format name: the format table, the texts it sets, standard deviations.
#include "halvane/patterns/pattern_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/patterns/data_records.h"
#include "halvane/patterns/pattern_readers.h"

namespace halvane::patterns {

namespace {

// Reads an observed pattern by turning a format name into one reader call, then stamping the
// pattern with the legends, kind and tag of that format. Read_Pattern_File clears the shared error
// pair, opens the unit, names the pattern and normalises the format name, and Read_By_Name picks
// the reader. Failures travel through Patterns_Error, not through return values, so later steps
// test it. After reading, the values are checked, the unit is closed and Sigma may be converted to
// standard deviations.
void Set_Texts(Diffraction_Pattern_Type& p, std::string_view kind, std::string_view tag_prefix, std::string_view mode,
               bool tof = false)
{
    p.Diffraction_Kind = kind;
    p.Scattering_Variable = tof ? "TOF" : "2theta";
    p.X_Label = tof ? "TOF(micro-seconds)" : "2theta(degrees)";
    p.Y_Label = "Intensity (arb. units)";
    p.Instrument_Text = std::string(tag_prefix) + std::string(mode);
}

void Name_Pattern(Diffraction_Pattern_Type& p, std::string_view file_name)
{
    std::string file, path;
    Split_File_Name(file_name, file, path);
    p.File_Name = file;
    p.File_Path = path;
}

// The last position beyond 180 reads as time of flight.
bool Last_Beyond_180(const Diffraction_Pattern_Type& p)
{
    // The count is tested before indexing, so an empty pattern never reads position -1. A last
    // position of exactly 180 still counts as 2theta.
    return p.Num_Points >= 1 && static_cast<std::size_t>(p.Num_Points) <= p.X.size() &&
           p.X[static_cast<std::size_t>(p.Num_Points - 1)] > 180.0f;
}

// The name arrives in capitals, while mode is the caller's own spelling and goes only into the
// tag. A name that matches no branch is read as free format, without an error.
void Read_By_Name(int unit, std::string_view file_name, Diffraction_Pattern_Type& p, const std::string& name,
                  std::string_view mode, const std::string& selector, std::string* header)
{
    auto one_of = [&](std::initializer_list<std::string_view> names) {
        for (std::string_view n : names)
            if (text::Equal(name, n)) return true;
        return false;
    };
    if (one_of({"R7M", "M73"})) {
        Read_Pattern_R7M(unit, p);
        Set_Texts(p, "neutrons_cw", "  3  - ", mode);
        // Set after the reader returns, so it replaces whatever the reader stored.
        p.Constant_Step = true;
    } else if (one_of({"NLS"})) {
        Read_Pattern_NLS(unit, p);
        Set_Texts(p, "xrays_cw", "  4  - ", mode);
        p.Constant_Step = true;
    } else if (one_of({"H97"})) {
        Read_Pattern_H97(unit, p);
        Set_Texts(p, "neutrons_cw", "  5  - ", mode);
        p.Constant_Step = true;
    } else if (one_of({"W4K", "H6W", "9K5", "H95"})) {
        Read_Pattern_W4K(unit, p);
        Set_Texts(p, "neutrons_cw", "  6  - ", mode);
        p.Constant_Step = true;
    } else if (one_of({"W4KPRE", "H6WPRE", "PREW4K", "PREH6W"})) {
        Read_Pattern_W4K_Old(unit, p);
        Set_Texts(p, "neutrons_cw", "  1  - ", mode);
        p.Constant_Step = true;
    } else if (one_of({"DMC", "HRPT"})) {
        Read_Pattern_DMC(unit, p);
        Set_Texts(p, "neutrons_cw", "  8  - ", mode);
        p.Constant_Step = true;
    } else if (one_of({"SOCABIM"})) {
        Read_UXD_Pattern(unit, p);
        Set_Texts(p, "xrays_cw", "  9  - ", mode);
        p.Constant_Step = true;
    } else if (one_of({"XYSIGMA"})) {
        const std::string file(p.File_Name.trimmed());
        const std::size_t dot = file.rfind('.');
        // The comparison is case sensitive and takes three characters from the last dot: "a.b.gr"
        // selects G(r), "a.GR" does not.
        const bool gr = dot != std::string::npos && file.compare(dot, 3, ".gr") == 0;
        Read_Pattern_XYSigma(unit, p, gr, header);
        if (!gr) {
            p.Diffraction_Kind = "unknown";
            p.Instrument_Text = " 10  - " + std::string(mode);
        }
        // A variable found by the reader wins; the last position decides only when it is blank.
        if (!Patterns_Error && p.Scattering_Variable.blank())
            p.Scattering_Variable = Last_Beyond_180(p) ? "TOF" : "2theta";
    } else if (one_of({"GSAS"})) {
        Read_Pattern_GSAS(unit, p);
        Set_Texts(p, "constant_wavelength", " 12  - ", mode);
    } else if (one_of({"GSASTOF"})) {
        // The selector's presence is what asks this reader for time of flight; the GSAS branch
        // above omits it.
        Read_Pattern_GSAS(unit, p, selector);
        Set_Texts(p, "neutrons_tof", " 12  - ", mode, true);
    } else if (one_of({"PANALYTICAL"})) {
        Set_Texts(p, "xrays_cw", " 13  - ", mode);
        const std::string_view trimmed = text::Trimmed(file_name);
        const std::size_t dot = trimmed.rfind('.');
        if (dot == std::string_view::npos) return;
        // Capitals let ".csv" and ".CSV" reach the same reader, and the last dot decides:
        // "scan.2.xrdml" gives ".XRDML".
        const std::string ext = text::Pad(strings::U_Case(trimmed.substr(dot)), 6);
        if (text::Equal(ext, ".CSV")) Read_CSV_Pattern(unit, p);
        else if (text::Equal(ext, ".UDF")) Read_UDF_Pattern(unit, p);
        else if (text::Equal(ext, ".JCP")) Read_JCP_Pattern(unit, p);
        else if (text::Equal(ext, ".XRDML")) Read_XRDML_Pattern(unit, p);
    } else if (one_of({"TIMEVARIABLE"})) {
        Read_Time_Variable_Pattern(unit, p);
        Set_Texts(p, "xrays_cw", " 11  - ", mode);
    } else {
        Read_Pattern_Free(unit, p);
        // After a failure the points cannot be relied on to guess the variable, so no legends are
        // set.
        if (Patterns_Error) return;
        p.Diffraction_Kind = "unknown";
        p.Instrument_Text = "  0  - Free format";
        p.Constant_Step = true;
        if (p.Y_Label.blank()) p.Y_Label = "Intensity (arb. units)";
        // Without a legend the last position decides: 160 gives 2theta, 20000 gives TOF. With a
        // legend but no variable, 2theta is assumed without looking at the positions.
        if (p.X_Label.blank()) {
            const bool tof = Last_Beyond_180(p);
            p.Scattering_Variable = tof ? "TOF" : "2theta";
            p.X_Label = tof ? "TOF(micro-seconds)" : "2theta(degrees)";
        } else if (p.Scattering_Variable.blank()) {
            p.Scattering_Variable = "2theta";
        }
    }
}

}  // namespace

void Read_Pattern_File(std::string_view file_name, Diffraction_Pattern_Type& p, std::optional<std::string_view> mode,
                       std::string* header, bool sig)
{
    Clear_Patterns_Error();
    const std::string name_trimmed(text::Trimmed(file_name));
    const int unit = Open_Data_File(name_trimmed, " Error opening the file: ");
    if (unit == 0) return;
    // On this early return the unit is already open, so it must be closed here.
    if (!Begin_Pattern_Text(name_trimmed)) {
        io::Close_Unit(unit);
        return;
    }
    // The name must be stored before reading, because the XYSIGMA branch takes the extension from
    // File_Name.
    Name_Pattern(p, name_trimmed);

    std::string name = "DEFAULT";
    std::string selector;
    const std::string_view given = mode ? *mode : std::string_view{};
    if (mode) name = text::Pad(strings::U_Case(*mode), 12);
    if (name.compare(0, 7, "GSASTOF") == 0) {
        // The eighth character carries the bank: "gsastof3" becomes "TOF3", and plain "GSASTOF"
        // becomes "TOF ", which the reader takes as bank 1. The name is then cut back to match its
        // branch.
        selector = text::Len_Trim(name) > 7 ? std::string("TOF") + name[7] : std::string("TOF ");
        name = "GSASTOF";
    }
    Read_By_Name(unit, name_trimmed, p, name, given, selector, header);
    // A point that is not a finite number would reach every plot and sum as one.
    const auto points = std::min({static_cast<std::size_t>(std::max(p.Num_Points, 0)), p.X.size(), p.Y.size(), p.Sigma.size()});
    // The scan is skipped when the reader failed, which keeps the reader's message, and it ends at
    // the first bad point, counted from 1.
    for (std::size_t i = 0; i < points && !Patterns_Error; ++i)
        if (!std::isfinite(p.X[i]) || !std::isfinite(p.Y[i]) || !std::isfinite(p.Sigma[i]))
            Set_Patterns_Error(" Error in Intensity file, a value of point " + std::to_string(i + 1) +
                               " is not a finite number!");

    // The unit is closed even after a reading error; the result is kept and reported below.
    const bool close_failed = io::Close_Unit(unit) != 0;
    if (sig) {
        // A variance is never negative; the magnitude guards a caller's own negative entries.
        for (float& s : p.Sigma) s = std::sqrt(std::abs(s));
        // The flag must change together with the values: the writers take another root while it is
        // true. A variance of 400 becomes 20 here and must stay 20.
        p.Sigma_Is_Variance = false;
    }
    if (close_failed) Set_Patterns_Error(" Problems closing the data file: " + name_trimmed);
    End_Pattern_Text();
}

}  // namespace halvane::patterns
