// The scattering-factor file: atom types, their scattering data and the listing of legal labels.
#include "stacking/sfc_file.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/suite_directory.h"
#include "halvane/base/units.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

// The widest format read from a line takes 4 + 99 + 11 + 3 = 117 columns, so this length covers
// every field.
constexpr std::size_t Line_Length = 120;

// For messages only: the path is cut at its first blank, so a directory name with a blank in it is
// shown shortened.
std::string Shown_Path(const Stacking_Model& m)
{
    return m.sfc_path.substr(0, static_cast<std::size_t>(Word_Length(m.sfc_path)));
}

// Used for opening the file: only trailing blanks are dropped, and blanks inside the path stay.
std::string Opened_Path(const Stacking_Model& m)
{
    return m.sfc_path.substr(0, halvane::text::Len_Trim(m.sfc_path));
}

void Say(std::string_view text) { io::Write_Record(io::Console_Out, text); }

// The first four characters of a line, blank-padded.
std::string Label_Of(std::string_view line)
{
    std::string label(line.substr(0, std::min<std::size_t>(4, line.size())));
    label.resize(4, ' ');
    return label;
}

// Closes the file; false after the message when that fails.
bool Close_File(const Stacking_Model& m)
{
    if (io::Close_Unit(SFC_UNIT) == 0) return true;
    Say(" => Unable to close scattering factor file '" + Shown_Path(m) + "'.");
    return false;
}

// Called when count has just gone past MAX_TA. The label that did not fit was not stored, so the
// list shows the MAX_TA types before it.
void Too_Many_Types(const Stacking_Model& m, int layer)
{
    io::Write_Formatted(io::Console_Out, "(a,i2)", {" => There are too many types of atoms in layer ", layer});
    Say(" => Atoms recorded so far are:");
    for (int t = 1; t <= MAX_TA; ++t)
        io::Write_Formatted(io::Console_Out, "(1x,a,i2,3x,a)", {"       Atom type ", t, m.type_name(t)});
    io::Write_Formatted(io::Console_Out, "(a,i2)", {" => Maximum number of types allowed is ", MAX_TA});
}

// Reads the data of type t from its line for the radiation; false when a field is unreadable.
bool Read_Type_Data(Stacking_Model& m, int t, const std::string& line)
{
    // Fields that the chosen radiation does not read stay zero and so pass the finite test below.
    std::array<double, 9> c{};
    double b = 0.0;
    int z = 0;
    int status = 0;
    switch (m.rad_type) {
    case X_RAY:
        status = io::Read_Internal(line, "(4x,9f11.6)", {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8]});
        break;
    case NEUTRON:
        // The 103 skipped columns are the label and the nine coefficients, 4 + 9 * 11.
        status = io::Read_Internal(line, "(103x,f11.6)", {b});
        break;
    case ELECTRON:
        status = io::Read_Internal(line, "(4x,9f11.6,f11.6,i3)", {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], b, z});
        break;
    default: break;
    }
    // A field that is no finite number (NaN, an overflow) would spread over every intensity.
    if (status != 0 || !std::isfinite(b) || !std::all_of(c.begin(), c.end(), [](double x) { return std::isfinite(x); })) return false;
    // The model is written only after the whole line has passed, so a rejected line leaves the
    // type's earlier values in place.
    if (m.rad_type == NEUTRON) {
        m.neutron_b(t) = b;
    } else if (m.rad_type == X_RAY || m.rad_type == ELECTRON) {
        for (int k = 1; k <= 9; ++k) m.xray_coef(k, t) = c[static_cast<std::size_t>(k - 1)];
        if (m.rad_type == ELECTRON) m.electron_z(t) = z;
    }
    return true;
}

}  // namespace

int Word_Length(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return static_cast<int>(halvane::text::Len_Trim(text));
    return static_cast<int>(blank);
}

std::string Scattering_Factor_Path(std::string_view dir)
{
    if (dir.empty()) return "data.sfc";
    std::string path(dir);
    if (path.back() != '/') path += '/';
    return path + "data.sfc";
}

void Set_Scattering_Factor_Path(Stacking_Model& m)
{
    m.sfc_path = Scattering_Factor_Path(halvane::suite::Suite_Directory());
}

bool Open_Scattering_Factor_File(const Stacking_Model& m)
{
    if (io::Open_Unit(SFC_UNIT, Opened_Path(m), {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) == 0)
        return true;
    Say(" => ERROR: Unable to open scattering factor file '" + Shown_Path(m) + "'.");
    return false;
}

// The unit must already be open, as Open_Scattering_Factor_File leaves it. The first pass numbers
// the types from the atom labels alone, the second scans the file once and fills their data. Each
// return path closes the unit or tries to, so a caller need not close it after a failure.
bool READ_SFC_FILE(Stacking_Model& m)
{
    Say(" => Reading scattering factor datafile'" + Shown_Path(m) + "'. . .");
    if (!Check_Stacking_Capacities(m)) {
        io::Close_Unit(SFC_UNIT);
        return false;
    }
    m.type_name.fill(std::string(4, ' '));
    // Indexed by type number from 1; element 0 is unused.
    std::array<bool, MAX_TA + 1> found{};

    int count = 0;
    for (int f = 1; f <= m.n_unique_layers; ++f) {
        for (int k = 1; k <= m.n_layer_atoms(f); ++k) {
            std::string buffer = Label_Of(m.atom_name(k, f));
            halvane::strings::U_Case_In_Place(buffer);
            int t = 0;
            // Compares with the types recorded so far; t stays 0 for a new label. Atoms labelled
            // "Fe", "O" and "FE" get types 1, 2 and 1.
            for (int u = 1; u <= count && t == 0; ++u)
                if (m.type_name(u) == buffer) t = u;
            if (t == 0) {
                // The limit is tested before the label is stored, which keeps the write inside
                // type_name.
                if (++count > MAX_TA) {
                    Too_Many_Types(m, f);
                    io::Close_Unit(SFC_UNIT);
                    return false;
                }
                m.type_name(count) = buffer;
                t = count;
            }
            m.atom_type(k, f) = t;
        }
    }
    m.n_atom_types = count;

    std::string line;
    for (int number = 1;; ++number) {
        const int status = io::Read_Record(SFC_UNIT, line);
        if (status == io::Iostat_End) break;
        if (status != 0) {
            Say(" => Scattering factor file '" + Shown_Path(m) + "' DEFECTIVE.");
            Close_File(m);
            return false;
        }
        // Short lines are padded so that the fixed columns exist, and anything past column 120 is
        // cut off.
        line.resize(Line_Length, ' ');
        std::string label = Label_Of(line);
        halvane::strings::U_Case_In_Place(label);
        int t = 0;
        for (int u = 1; u <= m.n_atom_types && t == 0; ++u)
            if (m.type_name(u) == label) t = u;
        // The scan ends once every type has its data. As the test comes before the current line is
        // used, one more line is read after the last match. With no atom types the range is empty,
        // the test is true and the scan ends at the first line.
        if (std::all_of(found.begin() + 1, found.begin() + 1 + m.n_atom_types, [](bool b) { return b; })) break;
        // A repeated label is skipped before its fields are read, so unreadable data on a later
        // duplicate does no harm.
        if (t == 0 || found[static_cast<std::size_t>(t)]) continue;
        found[static_cast<std::size_t>(t)] = true;
        if (!Read_Type_Data(m, t, line)) {
            // The message gives the line's number in the file, counted from 1 with headers and
            // skipped lines included.
            Say(" => ERROR reading scattering factor data: " + halvane::reading::Where(Shown_Path(m), number) + ": \"" +
                std::string(halvane::text::Trimmed(line)) + "\"");
            Close_File(m);
            return false;
        }
    }
    // The file has to be closed before the loop below, because LIST_SFC_TYPES opens it again on
    // the same unit.
    if (!Close_File(m)) return false;

    bool all = true;
    for (int t = 1; t <= m.n_atom_types; ++t) {
        if (found[static_cast<std::size_t>(t)]) continue;
        // The loop goes on after a miss, so one run names every missing type.
        all = false;
        Say(" => ERROR: Data for atom '" + m.type_name(t) + "' NOT FOUND IN FILE '" + Shown_Path(m) + "'");
        LIST_SFC_TYPES(m);
    }
    if (all) Say(" => Scattering factor data read in.");
    return all;
}

// Works on its own opening of the file and expects SFC_UNIT to be free. If the file cannot be
// opened it returns without a message.
void LIST_SFC_TYPES(const Stacking_Model& m)
{
    if (io::Open_Unit(SFC_UNIT, Opened_Path(m), {io::Open_Status::Old, io::Open_Action::Read, io::Open_Position::Rewind}) != 0)
        return;
    Say(" Legal atom types are: ");
    std::string line;
    bool at_hydrogen = false;
    while (io::Read_Record(SFC_UNIT, line) == 0) {
        if (Label_Of(line) == "H   ") {
            at_hydrogen = true;
            break;
        }
    }
    // A file without a hydrogen line has no labels to list.
    if (at_hydrogen && io::Backspace_Unit(SFC_UNIT) != 0) {
        Say(" ERROR in ATOMS: Unable to backspace scattering factor file '" + Shown_Path(m) + "'.");
        io::Close_Unit(SFC_UNIT);
        return;
    }
    if (at_hydrogen) {
        std::string entries;
        while (io::Read_Record(SFC_UNIT, line) == 0) {
            entries += "'" + Label_Of(line) + "' ";
            // Each entry is 7 characters long, two quotes, four label characters and a blank, so
            // ten entries make exactly 70. The equality test depends on that fixed width.
            if (entries.size() == 70) {
                Say("  " + entries);
                entries.clear();
            }
        }
        // Prints the last row when it has fewer than ten labels.
        if (!entries.empty()) Say("  " + entries);
    }
    if (io::Close_Unit(SFC_UNIT) != 0)
        Say(" ERROR in ATOMS: Unable to close scattering factor file '" + Shown_Path(m) + "'.");
}

}  // namespace bremtok::stacking
