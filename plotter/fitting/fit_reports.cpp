// The fits' listings, reports, resolution and single-peak files.
#include "plotter/fitting/fit_reports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/base/value_sigma.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/lsq/lsq_listings.h"
#include "halvane/fitting/message_boxes.h"
#include "kit/kit.h"
#include "plotter/core/start_config.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace boxes = halvane::message_boxes;

namespace {

// Turns the int counters used here into vector subscripts. A negative i would wrap to a huge
// subscript, so counts are clamped before they get here.
std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// What differs between the two kinds beyond the listing banner.
struct Kind_Layout {
    // The vector holds the globals, then one value per background point, then block values per
    // used peak. With 9 globals, 5 background points and blocks of 4, the second peak takes
    // entries 19 to 22, counted from 1.
    int globals, block;
    std::span<const char* const> report_globals;
    const char* report_background;
    const char* listing_peaks;
    const char* report_peaks;
    // It must list block values followed by block flags, because Peak_Rows passes its items in
    // that order.
    const char* peak_format;  // the listing's peak row
};

// In the order of the vector's first nine entries, since Fit_Report_Lines pairs label j with entry
// j. The labels are padded to 21 characters so that the values appended to them line up.
constexpr std::array<const char*, Cw_Globals> Cw_Report_Globals = {
    "Kalph2/Kalph1 ratio: ", "Asymmetry-1(S_L)   : ", "Asymmetry-2(D_L)   : ",
    "  U-Caglioti       : ", "  V-Caglioti       : ", "  W-Caglioti       : ",
    "  Z-(Z/cosTheta)   : ", "  Eta0(PV-function): ", "X(Eta=Eta0+X 2Theta: "};
// Same pairing and padding as the constant-wavelength labels, for the six time-of-flight globals.
constexpr std::array<const char*, Tof_Globals> Tof_Report_Globals = {
    "     Global-Alpha  : ", "     Global-Beta   : ", "        Sig-2      : ",
    "        Sig-1      : ", "        Sig-0      : ", "  Eta (PV-function): "};

// The one place where the reports choose their columns by kind. The label span points into the
// constant tables above, so the returned copy may outlive the call. A change of block size needs
// the peak format and both peak headings changed with it.
Kind_Layout Layout(Fit_Kind kind)
{
    if (kind == Fit_Kind::Time_Of_Flight)
        return {Tof_Globals, Tof_Peak_Block, Tof_Report_Globals, "        TOF        Background ",
                "    Position            Area    Shift-Sigma   Shift-alpha    Shift-beta    Shift-Eta       Flags",
                "         TOF-Bragg              Area       Shift-sigma       Shift-alpha        Shift-beta         Shift-eta",
                "(f14.6,f14.2,4f14.6,5x,6i2)"};
    return {Cw_Globals, Cw_Peak_Block, Cw_Report_Globals, "       2Theta        Background ",
            "      Position  Area Ka1+Ka2      D-Gamma         D-Eta          Flags",
            "            2Theta      Area Ka1+Ka2        Shift-FWHM         Shift-Eta",
            "(f14.6,f14.2,2f14.6,5x,4i3)"};
}

// Value, Sigma and Code count entries from 1, as the listing does, and shift to the vector's base
// of 0. They check no bounds, so the vector must already be laid out for the kind being reported.
float Value(int k) { return Fit_Vector().Value[Index(k - 1)]; }
float Sigma(int k) { return Fit_Vector().Std_Dev[Index(k - 1)]; }
int Code(int k) { return Fit_Vector().Code[Index(k - 1)]; }

// The text is written into a field of 40 blanks and keeps its padding. Callers trim it, or cut it
// to their own column width.
std::string Value_Sigma(float value, float sigma)
{
    std::string t(40, ' ');
    halvane::strings::Get_Value_Sigma_Text(value, sigma, t);
    return t;
}

void Put(int u, std::string_view format, std::initializer_list<io::Out_Item> items) { io::Write_Formatted(u, format, items); }

// Parameter values and flags are taken from the vector, not from the job's own fields, so the
// banner shows what the least squares starts from. The vector therefore has to be laid out before
// the listing is opened.
void Banner_Peklor(int u, std::string_view title, int npk)
{
    const Fit_Job& j = Job();
    const Fit_Region& g = Fit_Peaks().region;
    for (const char* line : {" ", " ", "            ------------------------------------ ",
                             "     --- PROGRAM: Peklor (Embedded in Pendrake-2006 ---",
                             "                (version 5.0 November - 2015) ", "            ------------------------------------ "})
        Put(u, "(a)", {line});
    Put(u, "(/,a,a)", {" => TITLE: ", title});
    Put(u, "(/,a)", {" => 2Theta range, peaks and cycles read "});
    Put(u, "(a,1x,f12.6)", {" => 2Theta(init)    :", g.xl_fit});
    Put(u, "(a,1x,f12.6)", {" => 2Theta(fin )    :", g.xr_fit});
    Put(u, "(a,1x,i5)", {" => Number of peaks :", npk});
    Put(u, "(a,1x,i5)", {" => Number of background points :", j.nbac});
    Put(u, "(a,1x,i5)", {" => Number of cycles:", Fit_Conditions().Maxfun});
    Put(u, "(a,2f14.6)", {" => Wave (A)               :", j.lambda[0], j.lambda[1]});
    Put(u, "(/,a)", {" => Global parameters                 Flag"});
    Put(u, "(a,f14.6,i3)", {" => Kalph2/Kalph1 ratio    :", Value(1), Code(1)});
    Put(u, "(a,f14.6,i3)", {" => Asymmetry parameter S_L:", Value(2), Code(2)});
    Put(u, "(a,f14.6,i3)", {" => Asymmetry parameter D_L:", Value(3), Code(3)});
    Put(u, "(/,a)", {"      Profile Parameters for Pseudo-Voigt"});
    Put(u, "(a)", {"        pV(x) = ETA* L(x) + (1-ETA)* G(x)"});
    Put(u, "(a)", {"    FWHM = SQRT((U tanT + V) tanT + W) + Z/cosT"});
    Put(u, "(a,/)", {"    ETA  = Eta0 + X * 2T "});
    static constexpr std::array<const char*, 6> labels = {
        " => Parameter  U           :", " => Parameter  V           :", " => Parameter  W           :",
        " => Parameter  Z           :", " => Parameter Eta0         :", " => Parameter  X           :"};
    // Entries 4 to 9 are U, V, W, Z, Eta0 and X; entry 4 takes label 0 and entry 9 takes label 5.
    for (int k = 4; k <= 9; ++k) Put(u, "(a,f14.6,i3)", {labels[Index(k - 4)], Value(k), Code(k)});
}

// The time-of-flight counterpart of Banner_Peklor. There is no ratio or asymmetry in this vector,
// so the six globals start at entry 1.
void Banner_Tomvik(int u, std::string_view title, int npk)
{
    const Fit_Region& g = Fit_Peaks().region;
    for (const char* line : {" ", "            ------------------------------------ ",
                             "                  --- PROGRAM: Tomvik ---", "                 (version 4.0 June - 2015) ",
                             "            ------------------------------------ "})
        Put(u, "(a)", {line});
    Put(u, "(/,a,a)", {" => TITLE: ", title});
    Put(u, "(/,a)", {" => TOF range, peaks and cycles read "});
    Put(u, "(a,f14.3)", {" => TOF(init)       : ", g.xl_fit});
    Put(u, "(a,f14.3)", {" => TOF(fin )       : ", g.xr_fit});
    Put(u, "(a,i5)", {" => Number of peaks : ", npk});
    Put(u, "(a,i5)", {" => Number of background points : ", Job().nbac});
    Put(u, "(a,i5)", {" => Number of cycles: ", Fit_Conditions().Maxfun});
    Put(u, "(/,a)", {" => Global parameters          Flag"});
    static constexpr std::array<const char*, Tof_Globals> labels = {" => Global-Alpha", " => Global-Beta ", " => Sig-2       ",
                                                                    " => Sig-1       ", " => Sig-0       ", " => Global-Eta  "};
    for (int k = 1; k <= Tof_Globals; ++k) Put(u, "(a,f14.6,i3)", {labels[Index(k - 1)], Value(k), Code(k)});
}

// The peaks' rows of the listing as the vector holds them now.
void Peak_Rows(int u, const Kind_Layout& l, int npk)
{
    // The report functions clamp the background count in the same way wherever they work out where
    // the peaks begin. If one of them differed, its peak columns would shift against the others.
    const int nbac = std::clamp(Job().nbac, 0, Max_Job_Background);
    for (int m = 0; m < npk; ++m) {
        // The entry just before this peak's block. For constant wavelength with 5 background
        // points and m = 1 it is 9 + 5 + 4 = 18, so c = 1 reads entry 19.
        const int f = l.globals + nbac + l.block * m;
        std::vector<io::Out_Item> items;
        for (int c = 1; c <= l.block; ++c) items.emplace_back(Value(f + c));
        for (int c = 1; c <= l.block; ++c) items.emplace_back(Code(f + c));
        io::Write_Formatted(u, l.peak_format, items);
    }
}

// The background and peak sections, alike for both kinds but for the peak columns.
void Summary_Tail(int u, const Kind_Layout& l, int npk)
{
    // Abscissas come from the background table, because the vector holds just the levels and their
    // codes. Both are in the same order, so point k goes with entry globals + k.
    const Background_Points& b = Background();
    const int nbac = std::clamp(Job().nbac, 0, Max_Job_Background);
    Put(u, "(/,a)", {" => Background parameters"});
    Put(u, "(a)", {"      Scatt. Variable     Background  Flag"});
    for (int k = 1; k <= nbac; ++k) Put(u, "(2f18.4,i4)", {b.bkg_x[Index(k - 1)], Value(l.globals + k), Code(l.globals + k)});
    Put(u, "(/,a,/)", {l.listing_peaks});
    Peak_Rows(u, l, npk);
    // Num_Free is read from the conditions and not counted here, so it must be set before the
    // listing is opened.
    Put(u, "(/,a,i4,/)", {" => Total number of refined parameters: ", Fit_Conditions().Num_Free});
}

void Console(std::string_view line) { io::Write_Formatted(io::Console_Out, "(a)", {line}); }

// substr throws when it starts past the end of the text, so a message shorter than from gives an
// empty string instead. A count that runs past the end is simply cut.
std::string Chars(std::string_view m, std::size_t from, std::size_t count)
{
    return from < m.size() ? std::string(m.substr(from, count)) : std::string();
}

// Convergence says nothing of a peak refined to a negative area or to one its deviation
// swallows: such a fit is no result to take on trust. Its lines, none for a sound fit.
std::vector<std::string> Doubtful_Areas(const Kind_Layout& l, int npk)
{
    // Returns an empty list when no peak is in doubt, and Close_Fit_Report uses that to choose
    // between an information box and a warning box.
    const int nbac = std::clamp(Job().nbac, 0, Max_Job_Background);
    std::vector<std::string> lines;
    for (int m = 0; m < npk; ++m) {
        // The area is the second value of a block in both kinds, after the position.
        const int k = l.globals + nbac + l.block * m + 2;
        const float area = Value(k), esd = Sigma(k);
        // An area of 50 with an esd of 60 counts as swallowed, and one of -10 with an esd of 3 as
        // negative. An area of -10 with an esd of 12 is both, and its line gives both reasons. An
        // esd equal to the size of the area passes.
        const bool negative = area < 0.0f, swallowed = esd > std::fabs(area);
        if (!negative && !swallowed) continue;
        std::string why = negative ? " is negative" : "";
        if (swallowed) why += negative ? " and its esd is larger than its value" : " has an esd larger than its value";
        const std::string value(text::Trimmed(text::Adjust_Left(Value_Sigma(area, esd))));
        lines.push_back(io::Format("(a,i4,a)", {" => Peak #", m + 1, ": area "}) + value + why);
    }
    // The heading goes in last, and just when a peak was listed, so that an empty result still
    // means no doubts.
    if (!lines.empty()) lines.insert(lines.begin(), " => DOUBTFUL RESULT: check these peaks before using the fit");
    return lines;
}

}  // namespace

// A listing that cannot be opened does not stop the fit here: the caller gets unit -1 and the
// message. On success the banner and the table of starting values are written at once, before the
// least squares changes the vector.
Fit_Listing Open_Fit_Listing(Fit_Kind kind, std::string_view stem, std::string_view title, int npk)
{
    Fit_Listing listing;
    listing.file = std::string(stem) + "_pf.out";
    int u = -1;
    halvane::strings::Get_Free_Unit(u);
    // Without a free unit the open is not tried. Both failures leave listing.unit at -1, which
    // Close_Fit_Report tests.
    if (u < 0 || io::Open_Whole_File(u, listing.file) != 0) {
        listing.message = "The fit listing could not be written: " + listing.file + "\r" + io::Write_Failure_Message(listing.file);
        return listing;
    }
    listing.unit = u;
    // Kept so that the refined table at the close has as many rows as the starting one.
    listing.npk = npk;
    if (kind == Fit_Kind::Time_Of_Flight) Banner_Tomvik(u, title, npk);
    else Banner_Peklor(u, title, npk);
    Summary_Tail(u, Layout(kind), npk);
    return listing;
}

// A normal line has 22 + 6 + 7 + 16 = 51 characters. The min keeps resize from padding a short
// line up to the limit of 132.
std::string Iteration_Line(int nfev, float chi2)
{
    std::string line = io::Format("(a,i6,a,f16.6)", {" => Iteration number: ", nfev, "  Chi2=", chi2});
    line.resize(std::min<std::size_t>(line.size(), 132));
    return std::string(text::Trimmed(line));
}

void Show_Iteration(int nfev, float chi2)
{
    // The line is appended before repaints are served, so that a repaint made now can already show
    // it.
    boxes::Write_Info_Window(Iteration_Line(nfev, chi2));
    kit::Serve_Repaints_After_Step();
}

void Start_Paced_Lines() { kit::Serve_Repaints_After_Step(); }

std::string Fit_Line_Break() { return Start_Config().OS_Tag.trimmed() == "WIND" ? "\r\n" : "\n"; }

// The box, the console and the information window are served first and need no listing; the
// listing's own end comes last. The vector must still hold the refined values, because the doubts,
// the report and the refined table all read it.
void Close_Fit_Report(Fit_Kind kind, Fit_Listing& listing, std::string_view lsq_message, float chi2,
                      const Fit_Observations& obs)
{
    const std::string nl = Fit_Line_Break();
    const std::string final_chi2 = io::Format("(a,f15.5)", {" => Final   Chi2:", chi2});
    // The least-squares message is read as fixed columns: the first 26 characters are the head,
    // and the reason runs from offset 30 for at most 226, which ends at 256. The four characters
    // between them appear in neither part, though the constant-wavelength box shows the whole
    // message.
    const std::string head = Chars(lsq_message, 0, 26);
    const std::string reason(text::Trimmed(Chars(lsq_message, 30, 226)));
    const Kind_Layout l = Layout(kind);
    const std::vector<std::string> doubts = Doubtful_Areas(l, Used_Fit_Peaks());
    std::string box = kind == Fit_Kind::Time_Of_Flight ? head + nl + reason + nl + final_chi2
                                                       : std::string(text::Trimmed(lsq_message)) + nl + final_chi2;
    // The doubts are added to the same box, so the user sees them together with the final
    // chi-square and has a single box to close.
    for (const std::string& d : doubts) box += nl + d;
    if (doubts.empty()) boxes::Info_Message(box);
    else boxes::Warning_Message(box);
    Console(" => " + head);
    Console(" => " + reason);
    if (kind == Fit_Kind::Time_Of_Flight) Report_Tomvik_Results();
    else Report_Peklor_Results();
    Console(final_chi2);
    for (const std::string& d : doubts) Console(d);
    // With no listing open the work ends here, after everything shown on the screen has been done.
    if (listing.unit < 0) return;
    io::Write_Formatted(listing.unit, "(a)", {final_chi2});
    for (const std::string& d : doubts) io::Write_Formatted(listing.unit, "(a)", {d});
    // The table above holds the start; the user reads the refined peaks here.
    Put(listing.unit, "(/,a,/,a,/)", {" => Refined peak parameters", l.listing_peaks});
    Peak_Rows(listing.unit, l, listing.npk);
    halvane::lsq::Write_Fit_Results(chi2, 0.0f, obs.Count(), obs.x, obs.y, obs.yc, obs.w, listing.unit, Fit_Conditions(),
                                    Fit_Vector());
    // The listing is put in its place by the close, so a write failure can still come up here and
    // is reported. Setting the unit to -1 afterwards makes a second call stop at the test above
    // instead of writing to a closed unit.
    if (io::Close_Unit(listing.unit) != 0) boxes::Error_Message(io::Write_Failure_Message(listing.file));
    listing.unit = -1;
}

// Builds the report purely from the vector, the background table and the counts, and changes none
// of them. The lines can therefore be asked for without touching the information window.
std::vector<std::string> Fit_Report_Lines(Fit_Kind kind)
{
    const Kind_Layout l = Layout(kind);
    const Background_Points& b = Background();
    const int nbac = std::clamp(Job().nbac, 0, Max_Job_Background);
    const int npk = Used_Fit_Peaks();
    std::vector<std::string> out = {"  ----------------------------------------", "  Final parameters and Standard Deviations",
                                    "  ----------------------------------------", "  ", "  Global Profile Parameters:  "};
    for (int j = 1; j <= l.globals; ++j) out.push_back(l.report_globals[Index(j - 1)] + Value_Sigma(Value(j), Sigma(j)));
    out.insert(out.end(), {" ", "  Background Parameters:", l.report_background});
    for (int k = 1; k <= nbac; ++k)
        out.push_back(io::Format("(f14.4)", {b.bkg_x[Index(k - 1)]}) + "   " + Value_Sigma(Value(l.globals + k), Sigma(l.globals + k)));
    const int first = l.globals + nbac;
    // Starting at 10000 means that areas are scaled down but not up. With a largest area of 25000,
    // s is 0.4, and an area of 5000 with an esd of 50 is printed as 2000 with 20. The vector
    // itself keeps the unscaled numbers.
    float largest = 10000.0f;
    for (int m = 0; m < npk; ++m) largest = std::max(largest, Value(first + l.block * m + 2));
    float s = 1.0f;
    if (largest > 10000.0f) {
        s = 10000.0f / largest;
        out.insert(out.end(), {" ", io::Format("(a,f12.7)", {"  Scale factor applied to all integrated intensities:", s}), " "});
    }
    out.insert(out.end(), {" ", "  Reflection Parameters:", l.report_peaks});
    for (int m = 0; m < npk; ++m) {
        const int f = first + l.block * m;
        std::string line;
        for (int c = 1; c <= l.block; ++c) {
            // Column 2 is the area. Value and deviation take the same factor, so their ratio stays
            // as refined; positions and shifts are not scaled.
            const float scale = c == 2 ? s : 1.0f;
            std::string field = Value_Sigma(scale * Value(f + c), scale * Sigma(f + c));
            // Each heading over these columns is 18 characters wide. The fields are padded or cut
            // to that width to stay under them.
            field.resize(18, ' ');
            line += field;
        }
        out.push_back(line);
    }
    for (std::string& line : out) line = std::string(text::Trimmed(line));
    return out;
}

namespace {
// The lines in one append, each ended as the window ends its lines: the same text as a call per
// line, without the window's refresh after every one of them.
void Report(Fit_Kind kind)
{
    const std::vector<std::string> lines = Fit_Report_Lines(kind);
    std::string text;
    // Breaks go between the lines and none after the last, because the window ends the appended
    // text itself.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? "" : "\r\n") + lines[i];
    boxes::Write_Info_Window(text);
    // Marks the job as having fitted intensities once the report is out, whichever kind of fit
    // made it.
    Job().int_fitted = true;
}
}  // namespace

void Report_Peklor_Results() { Report(Fit_Kind::Constant_Wavelength); }
void Report_Tomvik_Results() { Report(Fit_Kind::Time_Of_Flight); }

// Works on records in memory alone and returns the whole new content, so the rules for the header
// and the count stay apart from the file handling in Write_Resolution_File.
std::vector<std::string> Resolution_Records(std::span<const std::string> old_records,
                                            std::span<const Resolution_Line> lines, float s_l, float d_l)
{
    std::vector<std::string> out(old_records.begin(), old_records.end());
    const auto count_line = [](int n) {
        return io::Format("(5x,i3,a)", {n, "    <<<< Include number of points in the following list"});
    };
    if (out.empty()) {
        out.emplace_back("! Resolution function (IRESO=8) : 2theta(deg.)   HG(deg.)   HL(deg.)   S_L   D_L");
        out.push_back(count_line(static_cast<int>(lines.size())));
    } else {
        // The count stands on the line after the header; a file without one is only grown.
        int n = 0;
        // A file of fewer than two records has no count line, so its word list is left empty and
        // out[1] is not touched.
        const std::vector<halvane::reading::Word> count = out.size() >= 2 ? halvane::reading::Words(out[1])
                                                                          : std::vector<halvane::reading::Word>{};
        // The second line is taken for a count when the first begins with "!" and its own first
        // word reads as a number. The number n is just a test, since the new count comes from the
        // records themselves.
        const bool counted = !out[0].empty() && out[0][0] == '!' && !count.empty() &&
                             halvane::reading::Number_Problem(count[0].text, n).empty();
        // Has to run before the new lines are appended. An old file of 7 records holds 5 peak
        // lines, and 3 more make the count 5 + 3 = 8.
        if (counted) out[1] = count_line(static_cast<int>(out.size() - 2 + lines.size()));
    }
    for (const Resolution_Line& r : lines) {
        // A peak without a valid split keeps its line, with asterisks for both widths. It must not
        // be skipped, because the count above already includes it.
        if (r.split) out.push_back(io::Format("(1x,f12.6,1x,4f12.6)", {r.position, r.hg, r.hl, s_l, d_l}));
        else out.push_back(io::Format("(1x,f12.6,1x,2a,2f12.6)", {r.position, "    ******", "    ******", s_l, d_l}));
    }
    return out;
}

Pik_Written Write_Resolution_File(std::string_view stem, std::span<const Resolution_Line> lines, float s_l, float d_l)
{
    const std::string file = std::string(stem) + "_pf.irf";
    // The old lines kept as they are; a file of no text is not grown (its bytes are no lines).
    halvane::reading::Text_File old;
    std::error_code ec;
    // An existing file that cannot be read ends the call before anything is written, so its
    // content is not replaced by a fresh header. A file that is not there leaves old empty, which
    // makes Resolution_Records start a new one.
    if (std::filesystem::exists(file, ec))
        if (const std::string why = halvane::reading::Read_Text_File(file, old); !why.empty())
            return {false, file, "The resolution file could not be written: " + file + "\r" + why};
    for (std::string& l : old.lines)
        while (!l.empty() && l.back() == '\r') l.pop_back();  // every carriage return ending a line is its end
    if (io::Write_Whole_File(file, Resolution_Records(old.lines, lines, s_l, d_l)) != 0)
        return {false, file, "The resolution file could not be written: " + file + "\r" + io::Write_Failure_Message(file)};
    return {true, file, {}};
}

// One row per point of profile 1. With four profiles loaded a row holds six numbers: X, Y, Ycalc
// and the Y of profiles 2, 3 and 4.
Pik_Written Write_Single_Peak_File()
{
    const Loaded_Profiles& l = Loaded();
    const Diffraction_Pattern_Type& p = l.Profiles[0];
    // Profile 1 and at most 15 single peaks: 17 values after the abscissa.
    const int profiles = std::clamp(l.nperfiles, 1, 16);
    std::vector<std::string> lines;
    // A negative point count would turn into an enormous reservation, so it is raised to 0; the
    // loop below then writes no rows.
    lines.reserve(Index(std::max(p.Num_Points, 0)));
    for (int i = 0; i < p.Num_Points; ++i) {
        const std::size_t k = Index(i);
        // Curves shorter than profile 1 are filled up with 0, so that every row has the same
        // number of columns.
        std::vector<io::Out_Item> items = {p.X[k], p.Y[k], k < p.Ycalc.size() ? p.Ycalc[k] : 0.0f};
        for (int c = 1; c < profiles; ++c) {
            const std::vector<float>& y = l.Profiles[Index(c)].Y;
            items.emplace_back(k < y.size() ? y[k] : 0.0f);
        }
        lines.push_back(io::Format("(f12.4,17f12.2)", items));
    }
    const std::string file = "peklor_obscalc.xyy";
    if (io::Write_Whole_File(file, lines) != 0) return {false, file, "The single-peak file could not be written: " + file + "\r" + io::Write_Failure_Message(file)};
    return {true, file, {}};
}

}  // namespace bremtok::pendrake
