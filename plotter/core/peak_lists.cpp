// The peak and background lists, each built in memory and written whole once the user confirmed
// the dialog, the selector and any overwrite question.
#include "plotter/core/peak_lists.h"

#include <array>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/sysutil.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "kit/kit.h"
#include "plotter/core/axis_titles.h"
#include "plotter/core/file_choice.h"
#include "plotter/core/profiles.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/peak_detection.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/file_dialogs.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;

namespace {

constexpr std::string_view Cancelled = "Cancelled";
constexpr std::string_view Peaks_Unwritable = "Unable to write peaks data file!";

// Names and dialog texts held for the whole run in texts of fixed length. The line builders store
// what the user typed here before composing their records from it.
struct Peak_List_State {
    text::Fixed_Text<200> Output_Name;
    text::Fixed_Text<200> Background_Name;
    std::array<text::Fixed_Text<80>, 6> Propfind_Settings;  // title, lattice, cell, tolerance, k range, k divisions
    text::Fixed_Text<80> Propfind_Wavelength;
    text::Fixed_Text<80> Indexing_Title;  // the indexing programs' title lines hold 80 characters
};
Peak_List_State& State()
{
    static Peak_List_State s;
    return s;
}

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// The headers, titles and wavelengths of the lists come from the first loaded profile, whichever
// profile is on top of the plot.
const Diffraction_Pattern_Type& First() { return Loaded().Profiles[0]; }
const Profile_Info& First_Info() { return Loaded().Profile_Infos[0]; }
// The first conversion constant is used as the wavelength wherever the peak type asks for the
// pattern's own.
float Lambda1() { return First().Conversion_Constants[0]; }

std::string Data_File_Line()
{
    return "! Data file : " + Trim(First_Info().Directory) + std::string(1, Start_Config().Separator) +
           Trim(First_Info().File_Name.str());
}

std::string Date_Text()
{
    const halvane::sysutil::Date_Time t = halvane::sysutil::Clock_Date_Time();
    // i2 fills with a blank and not with a zero, so minute 5 comes out as " 5".
    return io::Format("(i2,a,i2,a,i4,a,i2,a,i2,a,i2,a)",
                      {t.day, "/", t.month, "/", t.year, " at ", t.hour, ":", t.minute, ":", t.second, " "});
}

// λ1, λ2 and their ratio of the picked doublet, and the wavelength the dialogs propose.
struct Wavelengths {
    float l1, l2, ratio, proposed;
};
Wavelengths Doublet()
{
    // Type 1 takes the pattern's own wavelength for both members with a ratio of 1. Types 2 to 4
    // are fixed pairs with a ratio of 0.5. Another type gives zeros for the pair but still a value
    // for the dialogs to propose.
    switch (Detection().peak_type) {
    case 1:
        return {Lambda1(), Lambda1(), 1.0f, Lambda1()};
    case 2:
        return {1.540599f, 1.544390f, 0.5f, 1.540599f};
    case 3:
        return {0.709260f, 0.713540f, 0.5f, 0.709260f};
    case 4:
        return {1.788920f, 1.792850f, 0.5f, 1.788920f};
    default:
        return {0.0f, 0.0f, 0.0f, 1.540599f};
    }
}

std::string Wave_Line()
{
    const Wavelengths w = Doublet();
    // Each number takes a blank and eight places with five decimals, so type 2 gives 1.54060,
    // 1.54439 and 0.50000.
    return "! WAVE: " + io::Format("(3(1x,f8.5))", {w.l1, w.l2, w.ratio});
}

// The first profile's file name with extension in place of its own.
std::string Input_Name(std::string_view extension)
{
    std::string name = First_Info().File_Name.str().substr(0, 200);
    name = Trim(name);
    // Only the last extension is replaced: "scan.01.dat" with ".dic" becomes "scan.01.dic". A name
    // without a point just gets the extension added.
    const std::size_t point = name.rfind('.');
    return (point == std::string::npos ? name : name.substr(0, point)) + std::string(extension);
}

// The peak positions stand in the plot's x-space; the indexing programs read 2theta or d only.
bool Indexable(std::string& message)
{
    // Three x-spaces are refused by name and all others pass, the unset "----" among them. On a
    // refusal the message is already filled, so the caller can return at once.
    const auto& x = Plot_State().XSpace;
    if (!(x == "TOF" || x == "q-space" || x == "s-space")) return true;
    text::Assign(message, "The indexing programs take peak positions in 2theta or d-spacing, not in " + Trim(x.str()));
    return false;
}

// Turns the identifier of a chosen button into its place in the group, counted from 1 as the input
// files number their options; 0 means that none matched.
int Position_Of(std::span<const int> buttons, int chosen)
{
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == chosen) return static_cast<int>(i) + 1;
    return 0;
}

std::string Text_Field(int field)
{
    std::string t;
    kit::WDialogGetString(field, t);
    return t;
}

// Shows the loaded dialog; false (unloaded) when cancelled. The caller reads it, then unloads.
bool Confirmed(int dialog)
{
    // On true the dialog is still loaded, because its fields can be read only until the unload,
    // which is then the caller's duty. On false there is nothing left to release.
    if (Show_File_Dialog(dialog)) return true;
    kit::WDialogUnload(dialog);
    return false;
}

// Position, intensity and background of each peak, in the column order announced by the comment
// line that both the Propfind and the free list put above them.
void Add_Peak_Lines(std::vector<std::string>& lines)
{
    const Peak_List& p = Peaks();
    for (int i = 0; i < p.npeaks; ++i)
        lines.push_back(io::Format("(3f15.5)", {p.peak_x[static_cast<std::size_t>(i)],
                                                p.peak_y[static_cast<std::size_t>(i)],
                                                p.peak_bg[static_cast<std::size_t>(i)]}));
}

bool Propfind_Lines(std::vector<std::string>& lines)
{
    Peak_List_State& s = State();
    Load_File_Dialog(res::Dialog_Propfind);
    const std::string title = Trim(First().Title.str());
    std::string lattice = " P", cell = "   5.5000  5.5000  6.0000   90.0   90.0   90.0";
    // The title may carry a cell and a space group after these marks. Index counts from 1 and
    // gives 0 for no match, so the text after a five-letter mark starts at the result plus 4 when
    // counted from 0.
    const std::size_t spgr = text::Index(title, "SPGR:"), at_cell = text::Index(title, "CELL:");
    if (spgr != 0) lattice = title.substr(spgr + 4).substr(0, 80);
    if (at_cell != 0) {
        const std::size_t from = at_cell + 4;
        if (spgr == 0)
            cell = title.substr(std::min(from, title.size())).substr(0, 60);
        else
            cell = spgr - 1 > from ? title.substr(from, spgr - 1 - from) : "";
    }
    // Only the text before the cell mark is offered as the title: "NiO " in a title such as "NiO
    // CELL: 4 4 4".
    const std::string shown = at_cell != 0 ? title.substr(0, at_cell - 1) : title;
    const std::string& variable = First().Scattering_Variable.str();
    kit::WDialogPutString(res::Propfind_Title, shown);
    kit::WDialogPutString(res::Propfind_Lattice, text::Trimmed(lattice));
    kit::WDialogPutString(res::Propfind_Cell, cell);
    // The proposed tolerance depends on the unit of the pattern's own variable; for a variable
    // other than these two the field starts empty.
    kit::WDialogPutString(res::Propfind_Tolerance,
                          text::Equal(variable, "2theta") ? "  0.300 " : text::Equal(variable, "TOF") ? " 2000.00 " : "");
    kit::WDialogPutString(res::Propfind_K_Range, "   0.0  0.5    0.0  0.5    0.0  0.5 ");
    kit::WDialogPutString(res::Propfind_K_Divisions, "      100         100         100 ");
    kit::WDialogPutString(res::Propfind_Wavelength, text::Trimmed(io::Format("(f14.5)", {Lambda1()})));
    kit::WDialogPutRadioButton(res::Propfind_Output[0]);
    if (!Confirmed(res::Dialog_Propfind)) return false;
    // This order is also the order of Propfind_Settings, which setting(0) to setting(5) rely on
    // further down.
    const int fields[] = {res::Propfind_Title,     res::Propfind_Lattice,  res::Propfind_Cell,
                          res::Propfind_Tolerance, res::Propfind_K_Range, res::Propfind_K_Divisions};
    for (std::size_t i = 0; i < 6; ++i) s.Propfind_Settings[i] = Text_Field(fields[i]);
    s.Propfind_Wavelength = Text_Field(res::Propfind_Wavelength);
    int chosen = 0;
    bool special = false;
    kit::WDialogGetRadioButton(res::Propfind_Output[0], chosen);
    kit::WDialogGetCheckBox(res::Propfind_Special_K, special);
    kit::WDialogUnload(res::Dialog_Propfind);
    const auto setting = [&](int i) { return Trim(s.Propfind_Settings[static_cast<std::size_t>(i)].str()); };
    lines = {"! Input file for Propfind", "! created by Pendrake-2006:" + Trim(Date_Text()), Data_File_Line(),
             "TITLE " + setting(0), "SPGR    " + setting(1), "CELL    " + setting(2)};
    const char* outputs[] = {"SHORT-OUTPUT", "LONG-OUTPUT", "NO-OUTPUT"};
    // The words stand in the order of the buttons. If no button matches, the position is 0 and no
    // output line is written.
    if (const int k = Position_Of(res::Propfind_Output, chosen); k >= 1) lines.emplace_back(outputs[k - 1]);
    if (special) lines.emplace_back("K_COMMENSURATE");
    const std::string pair = Trim(s.Propfind_Wavelength.str()) + "  " + setting(3);
    // The tolerance line follows the variable the pattern was measured in, and a variable other
    // than these two gets none.
    if (text::Equal(variable, "2theta")) lines.push_back("CWTOL " + pair);
    if (text::Equal(variable, "TOF")) lines.push_back("TOFTOL " + pair);
    lines.push_back("K_RANGE " + setting(4));
    lines.push_back("K_DIV   " + setting(5));
    lines.emplace_back("! peak_position  peak_intensity  peak_background");
    // The list keyword follows the plot's x-space instead, since the peak positions were taken in
    // it. An unset x-space counts as 2theta; for an unknown one the keyword and count are left
    // out.
    const auto& x = Plot_State().XSpace;
    const char* keyword = x == "2theta" || x == "----" ? "2THETA_LIST  "
                          : x == "TOF"                 ? "TOF_LIST  "
                          : x == "d-space"             ? "D_LIST  "
                          : x == "q-space"             ? "Q_LIST  "
                          : x == "s-space"             ? "D*_LIST  "
                                                       : nullptr;
    if (keyword) lines.push_back(keyword + io::Format("(i5)", {Peaks().npeaks}));
    Add_Peak_Lines(lines);
    return true;
}

bool Dicvol_Lines(std::vector<std::string>& lines)
{
    const Wavelengths w = Doublet();
    Load_File_Dialog(res::Dialog_Dicvol);
    kit::WDialogPutString(res::Dicvol_Title, First().Title.trimmed());
    kit::WDialogPutInteger(res::Dicvol_Lines, Peaks().npeaks);
    // The second button stands for 2theta and the third for d-spacing, so they are written below
    // as ITYPE 2 and 3. In another x-space the dialog keeps its own preset.
    if (Plot_State().XSpace == "2theta") kit::WDialogPutRadioButton(res::Dicvol_Spacing[1]);
    if (Plot_State().XSpace == "d-space") kit::WDialogPutRadioButton(res::Dicvol_Spacing[2]);
    // The first four systems start ticked and the last two do not; their order is that of JC, JT,
    // JH, JO, JM, JTR on the record.
    for (int i = 0; i < 6; ++i) kit::WDialogPutCheckBox(res::Dicvol_Systems[i], i < 4);
    // The order is that of the dialog's fields: three cell edges, two angles, two volumes, the
    // wavelength at index 7 with its finer format, three values for molecule and density, then EPS
    // and FOM. The same indices are used to read them back into v.
    const double reals[] = {25.0, 25.0, 25.0, 90.0, 125.0, 0.0, 2500.0, w.proposed, 0.0, 0.0, 0.0, 0.03, 10.0};
    for (int i = 0; i < 13; ++i) kit::WDialogPutReal(res::Dicvol_Reals[i], reals[i], i == 7 ? "(f10.5)" : "(f10.3)");
    kit::WDialogPutInteger(res::Dicvol_Impurities, 0);
    kit::WDialogPutCheckBox(res::Dicvol_Zero_Search, false);
    kit::WDialogPutCheckBox(res::Dicvol_Zero_Refinement, true);
    kit::WDialogPutCheckBox(res::Dicvol_Option, false);
    if (!Confirmed(res::Dialog_Dicvol)) return false;
    State().Indexing_Title = Text_Field(res::Dicvol_Title);
    int n = 0, chosen = 0, impurities = 0;
    kit::WDialogGetInteger(res::Dicvol_Lines, n);
    kit::WDialogGetRadioButton(res::Dicvol_Spacing[0], chosen);
    std::array<int, 6> systems{};
    for (int i = 0; i < 6; ++i) {
        bool on = false;
        kit::WDialogGetCheckBox(res::Dicvol_Systems[i], on);
        systems[static_cast<std::size_t>(i)] = on ? 1 : 0;
    }
    std::array<float, 13> v{};
    for (int i = 0; i < 13; ++i) kit::WDialogGetReal(res::Dicvol_Reals[i], v[static_cast<std::size_t>(i)]);
    kit::WDialogGetInteger(res::Dicvol_Impurities, impurities);
    std::array<int, 3> zero{};
    const int flags[] = {res::Dicvol_Zero_Search, res::Dicvol_Zero_Refinement, res::Dicvol_Option};
    for (int i = 0; i < 3; ++i) {
        bool on = false;
        kit::WDialogGetCheckBox(flags[i], on);
        zero[static_cast<std::size_t>(i)] = on ? 1 : 0;
    }
    kit::WDialogUnload(res::Dialog_Dicvol);
    // The user may ask for fewer lines than there are peaks but not for more. The peak records
    // below are written for all of them, whatever N says.
    n = std::min(n, Peaks().npeaks);
    const int itype = Position_Of(res::Dicvol_Spacing, chosen);
    // The records are positional, so their order and field widths are what the indexing program
    // goes by; the text after each exclamation mark only names the fields. The volumes v[5] and
    // v[6] go before the angles v[3] and v[4], unlike in the dialog.
    lines = {"# Input file for WDICVOL06",
             "# created by Pendrake-2006:" + Trim(Date_Text()),
             "! DATA FILE: " + Trim(First_Info().File_Name.str()),
             "! INSTRM: " + Trim(First().Instrument_Text.str()),
             Wave_Line(),
             " " + Trim(State().Indexing_Title.str()),
             io::Format("(8(1x,i3),22x,a)", {n, itype, systems[0], systems[1], systems[2], systems[3], systems[4],
                                             systems[5], "! N,ITYPE,JC,JT,JH,JO,JM,JTR"}),
             io::Format("(3f6.1,2f9.1,2f6.1,6x,a)", {v[0], v[1], v[2], v[5], v[6], v[3], v[4],
                                                      "! AMAX,BMAX,CMAX,VOLMIN,VOLMAX,BEMIN,BEMAX"}),
             io::Format("(1x,f8.5,3(1x,f8.3),18x,a)", {v[7], v[8], v[9], v[10], "! WAVE,POIMOL,DENS,DELDEN"}),
             io::Format("(2(1x,f8.3),5i4,16x,a)",
                        {v[11], v[12], impurities, zero[0], zero[1], zero[2], 2,
                         "! EPS,FOM, N_IMP, ZERO_search, ZERO_refinement, DICVOL06_OPTION, ISUP"})};
    const Peak_List& p = Peaks();
    for (int i = 0; i < p.npeaks; ++i)
        lines.push_back(io::Format("(f14.5,2f16.3)", {p.peak_x[static_cast<std::size_t>(i)],
                                                      p.peak_y[static_cast<std::size_t>(i)],
                                                      p.peak_bg[static_cast<std::size_t>(i)]}));
    return true;
}

bool Ito_Lines(std::vector<std::string>& lines)
{
    const int type = Detection().peak_type;
    const float proposed = type == 1 ? Lambda1() : type == 3 ? 0.71354f : type == 4 ? 1.79278f : 1.540599f;
    Load_File_Dialog(res::Dialog_Ito);
    kit::WDialogPutString(res::Ito_Title, First().Title.trimmed());
    kit::WDialogPutReal(res::Ito_Wavelength, proposed, "(f10.5)");
    kit::WDialogPutReal(res::Ito_Zero, 0.0, "(f10.5)");
    if (!Confirmed(res::Dialog_Ito)) return false;
    std::string title = Text_Field(res::Ito_Title);
    // The title has a line of its own at the head of the file, so a blank one is replaced by a
    // standing text.
    State().Indexing_Title = text::Is_Blank(title) ? "ITO input parameters" : title;
    float lambda = 0, zero = 0;
    kit::WDialogGetReal(res::Ito_Wavelength, lambda);
    kit::WDialogGetReal(res::Ito_Zero, zero);
    kit::WDialogUnload(res::Dialog_Ito);
    lines = {Trim(State().Indexing_Title.str())};
    // Without a usable wavelength the record is a lone 9. Otherwise every field has a fixed width
    // and only lambda varies: 1.5406 fills its ten places as "   1.54060". The eighteen items must
    // match the format one by one.
    lines.push_back(lambda < 0.001f ? std::string("9")
                                    : io::Format("(i1,2a,i1,3i2,2f5.2,f10.5,i2,2i1,5i2)",
                                                 {0, "0", " ", 4, 0, 0, 0, 3.0f, 4.5f, lambda, 0, 0, 0, 3, 6, 6, 6, 0}));
    lines.push_back(io::Format("(4f10.5)", {zero, 4.0f, 14.0f, 0.0f}));
    // Positions alone are written, without intensity or background, unlike in the other lists.
    for (int i = 0; i < Peaks().npeaks; ++i)
        lines.push_back(io::Format("(f10.5)", {Peaks().peak_x[static_cast<std::size_t>(i)]}));
    // No record above holds the number of peaks, so these two lines mark where the list stops.
    lines.emplace_back("0.0 ");
    lines.emplace_back("END");
    return true;
}

bool Treor_Lines(std::vector<std::string>& lines)
{
    Load_File_Dialog(res::Dialog_Treor);
    kit::WDialogPutString(res::Treor_Title, First().Title.trimmed());
    // Counted from 0: the third button for d-spacing, the second for every other x-space that
    // Indexable let through.
    kit::WDialogPutRadioButton(res::Treor_Spacing[Plot_State().XSpace == "d-space" ? 2 : 1]);
    kit::WDialogPutReal(res::Treor_Cell_Edge, 20.0, "(f10.2)");
    kit::WDialogPutReal(res::Treor_Volume, 1500.0, "(f10.2)");
    kit::WDialogPutReal(res::Treor_Beta, 125.0, "(f10.2)");
    kit::WDialogPutReal(res::Treor_Wavelength, Doublet().proposed, "(f10.5)");
    kit::WDialogPutReal(res::Treor_Zero, 0.0, "(f10.5)");
    kit::WDialogPutReal(res::Treor_Merit, 10.0, "(f10.2)");
    if (!Confirmed(res::Dialog_Treor)) return false;
    std::string title = Text_Field(res::Treor_Title);
    State().Indexing_Title = text::Is_Blank(title) ? "Treor input parameters" : title;
    int chosen = 0;
    float edge = 0, volume = 0, beta = 0, lambda = 0, zero = 0, merit = 0;
    kit::WDialogGetRadioButton(res::Treor_Spacing[0], chosen);
    kit::WDialogGetReal(res::Treor_Cell_Edge, edge);
    kit::WDialogGetReal(res::Treor_Volume, volume);
    kit::WDialogGetReal(res::Treor_Beta, beta);
    kit::WDialogGetReal(res::Treor_Wavelength, lambda);
    kit::WDialogGetReal(res::Treor_Zero, zero);
    kit::WDialogGetReal(res::Treor_Merit, merit);
    kit::WDialogUnload(res::Dialog_Treor);
    (void)zero;  // asked for, but no line of the input holds it
    // An edge left at zero or below would leave no room for a cell, so the proposed 20 is put
    // back.
    if (edge <= 0.001f) edge = 20.0f;
    lines = {"! DATA FILE: " + Trim(First_Info().File_Name.str()), "! INSTRM: " + Trim(First().Instrument_Text.str()),
             Wave_Line(), Trim(State().Indexing_Title.str())};
    const Peak_List& p = Peaks();
    for (int i = 0; i < p.npeaks; ++i)
        lines.push_back(io::Format("(3(2x,f12.5))", {p.peak_x[static_cast<std::size_t>(i)],
                                                     p.peak_y[static_cast<std::size_t>(i)],
                                                     p.peak_bg[static_cast<std::size_t>(i)]}));
    // The blank record parts the peaks from the keywords that follow.
    lines.emplace_back(" ");
    // CHOICE runs one ahead of the button's position: the second button, 2theta, gives 3 and the
    // third, d-spacing, gives 4.
    lines.push_back(io::Format("(2x,a,i1,a)", {"CHOICE=", Position_Of(res::Treor_Spacing, chosen) + 1, ","}));
    lines.push_back(io::Format("(2x,a,f8.5,a)", {"WAVE=", lambda, ","}));
    // The angle is optional: a value of zero or less leaves the MONO keyword out altogether.
    if (beta > 0.0f) lines.push_back(io::Format("(2x,a,f6.2,a)", {"MONO=", beta, ","}));
    lines.push_back(io::Format("(2x,a,f7.0,a)", {"VOL=", volume, ","}));
    lines.push_back(io::Format("(2x,a,f5.0,a)", {"CEM=", edge, ","}));
    // Left out likewise when no figure of merit was given.
    if (merit > 0.001f) lines.push_back(io::Format("(2x,a,f5.0,a)", {"MERIT=", merit, ","}));
    lines.emplace_back("  END*");
    return true;
}

std::vector<std::string> Free_Lines()
{
    std::vector<std::string> lines = {Data_File_Line(), "! Format    : " + Trim(First().Instrument_Text.str()),
                                      "! peak_position   peak_intensity    peak_background"};
    Add_Peak_Lines(lines);
    return lines;
}

// The common end of every list: the selector, the overwrite question and the whole write.
void Save(text::Fixed_Text<200>& name, std::string_view filter, std::string_view title, std::string_view unwritable,
          const std::vector<std::string>& lines, int& status, std::string& message)
{
    // name brings in the proposal and takes back the user's choice. status is touched only at the
    // very end, so the caller must have set it to a failure beforehand.
    std::string chosen(text::Trimmed(name.str()));
    // A name typed without an extension gets the offered one, which the reading program expects.
    const std::size_t point = halvane::strings::Extension_Dot(chosen);
    // Taken from the proposal before the selector changes it: "scan.dic" passes on ".dic".
    const std::string extension = point == std::string::npos ? std::string() : chosen.substr(point);
    if (!Choose_Output_File(filter, title, chosen, "Over Write this file?", extension)) {
        text::Assign(message, Cancelled);
        return;
    }
    name = chosen;
    if (io::Write_Whole_File(name.trimmed(), lines) != 0) {
        // The whole reason, however long the caller's text was made.
        message = std::string(unwritable) + "\n" + io::Write_Failure_Message(name.trimmed());
        return;
    }
    // Reached only after the whole file was written; the message then holds the file's name
    // instead of a reason.
    status = 0;
    text::Assign(message, name.trimmed());
}

}  // namespace

void Write_Peak_List(std::string_view format, int& status, std::string& message, std::string* file_name)
{
    // Counts as failed until Save has written the file, so the early returns below need only set
    // the message.
    status = -1;
    if (file_name) text::Assign(*file_name, "");
    if (Peaks().npeaks < 1) return text::Assign(message, "No peaks has been selected");
    Peak_List_State& s = State();
    std::vector<std::string> lines;
    if (format == "FreeFormat") {
        s.Output_Name = "peak.aps";
        return Save(s.Output_Name, "Peaks data file (*.*)|*.*|", "Save Peaks Data File", Peaks_Unwritable, Free_Lines(),
                    status, message);
    }
    struct Program {
        std::string_view word;
        // Asks the program's dialog and fills the records; false means that the user cancelled and
        // the dialog is already unloaded.
        bool (*lines)(std::vector<std::string>&);
        // Marks the programs that search for a cell from the peaks: their x-space is checked
        // first, and their file is named after the pattern.
        bool indexing;
        std::string_view extension, filter, title, unwritable;
    };
    // Each row ties a format word to its line builder and the texts of its selector, so a further
    // program needs a builder and a row here. The words are matched exactly, case included.
    static constexpr Program programs[] = {
        {"propfindFormat", Propfind_Lines, false, "", "propfind data file (*.sat)|*.sat|", "Save Satellites Data File",
         "Unable to write Satellites data file!"},
        {"DicvolFormat", Dicvol_Lines, true, ".dic", "DicVol06 data file (*.dic)|*.dic;*.dic04;*.dic06|",
         "DicVol06 Data File", Peaks_Unwritable},
        {"ItoFormat", Ito_Lines, true, ".ito", "Ito 15 data file (*.ito)|*.ito|", "Ito15 Data File", Peaks_Unwritable},
        {"TreorFormat", Treor_Lines, true, ".inp", "Treor90 data file (*.inp)|*.inp|", "Treor90 Data File",
         Peaks_Unwritable},
    };
    for (const Program& p : programs) {
        if (format != p.word) continue;
        // Checked before the dialog opens, so that nobody fills it in for positions the program
        // could not take.
        if (p.indexing && !Indexable(message)) return;
        if (!p.lines(lines)) return text::Assign(message, Cancelled);
        // Set anew on each call, so the proposal follows the pattern now loaded and not the name
        // chosen last time.
        s.Output_Name = p.indexing ? Input_Name(p.extension) : "propfind.sat";
        Save(s.Output_Name, p.filter, p.title, p.unwritable, lines, status, message);
        if (status == 0 && file_name) text::Assign(*file_name, s.Output_Name.trimmed());
        return;
    }
    // Reached only when no row of the table matched the word; status is still -1.
    text::Assign(message, "File format unknow!");
}

void Write_Background_Points(int& status, std::string& message)
{
    // The same contract as for the peak lists: -1 until Save succeeds, with the reason or the file
    // name in message.
    status = -1;
    const Background_Points& b = Background();
    if (b.nbkg < 1) return text::Assign(message, "No background points has been selected");
    std::vector<std::string> lines = {Data_File_Line(), "! Format    : " + Trim(First().Instrument_Text.str()),
                                      "! Position      Background_value"};
    for (int i = 0; i < b.nbkg; ++i)
        lines.push_back(io::Format("(2f15.5)", {b.bkg_x[static_cast<std::size_t>(i)], b.bkg_y[static_cast<std::size_t>(i)]}));
    // The standing name is put back before each save, so a name chosen earlier is not offered
    // again.
    State().Background_Name = "background.bgr";
    Save(State().Background_Name, "Background points data file (*.bgr)|*.bgr|", "Save Background Points Data File",
         "Unable to write background points data file!", lines, status, message);
}

}  // namespace bremtok::pendrake
