// The fit job's record, its vector layout and its .pik job file.
#include "plotter/fitting/fit_job.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "halvane/fitting/message_boxes.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace boxes = halvane::message_boxes;

namespace {

// Keeps the program's one fit job, lays its tables out as the least-squares vector, and reads and
// writes the job as .pik text. The vector holds the global parameters, then the background
// ordinates, then one block for each used peak. Reading fills the job and tables, and
// Set_Fit_Vector_CW or Set_Fit_Vector_TOF then builds the vector from them. Writing takes
// parameter values and codes back from the vector, so it must have been built for the same kind,
// and the background count and use flags must not change in between.
constexpr std::size_t Line_Length = 150;

struct Job_Records {
    Fit_Job job;
    halvane::lsq::LSQ_Conditions_Type conditions;
    halvane::lsq::LSQ_State_Vector_Type vector;
};
// The record is created on the first call and lives until the program ends, so references from
// Job, Fit_Conditions and Fit_Vector stay valid and all refer to the same job.
Job_Records& Records()
{
    static Job_Records r;
    return r;
}

// A negative argument would wrap to a huge index, so callers clamp counts first and pass k - 1 for
// entries counted from 1.
std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// The job's counts as the tables can hold them.
int Job_Background() { return std::clamp(Job().nbac, 0, Max_Job_Background); }
// Clamped so that loops over the peaks stay inside the table whatever count it carries.
int Fit_Peak_Count() { return std::clamp(Fit_Peaks().npeaks_fit, 0, Max_Picks); }

// Vector entry k (from 1) set to a value, a code and a name.
void Put(int k, float value, int code, std::string_view name)
{
    halvane::lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    v.Value[Index(k - 1)] = value;
    v.Code[Index(k - 1)] = static_cast<std::int16_t>(code);
    v.Param_Name[Index(k - 1)] = name;
}

// Without this, names from a longer earlier job would remain beyond the new Num_Par. Values and
// codes there are left alone.
void Clear_Names()
{
    for (auto& n : Fit_Vector().Param_Name) n = "";
}

// The background block and the peak blocks after the globals; each peak gives its values and
// codes in block order under its names.
template <std::size_t N>
void Put_Background_And_Peaks(int globals, const std::array<const char*, N>& names,
                              float (*value)(const Fit_Peak&, std::size_t), int (*code)(const Fit_Peak&, std::size_t))
{
    const Fit_Job& j = Job();
    const Background_Points& b = Background();
    const int nbac = Job_Background();
    for (int i = 1; i <= nbac; ++i)
        Put(globals + i, b.bkg_y[Index(i - 1)], j.bg_code[Index(i - 1)], "background_" + std::to_string(i));
    const Fit_Peak_Table& t = Fit_Peaks();
    int k = 0;
    for (int i = 0; i < Fit_Peak_Count(); ++i) {
        const Fit_Peak& p = t.peaks[Index(i)];
        if (p.use == 0) continue;
        // The offset just before the peak's block. With 9 globals, 2 background points and blocks
        // of 4, the second used peak has k = 1 and first = 15, so it fills entries 16 to 19.
        const int first = globals + nbac + static_cast<int>(N) * k;
        // Counts used peaks, not table rows: if rows 1 and 3 are used, row 3 gets the names ending
        // in 2 and no gap is left in the vector.
        ++k;
        for (std::size_t c = 0; c < N; ++c) Put(first + static_cast<int>(c) + 1, value(p, c), code(p, c), names[c] + std::to_string(k));
    }
    Fit_Vector().Num_Par = globals + nbac + static_cast<int>(N) * k;
}

// Reads the job file's lines in order, each value through the reading layer; each failure's
// message says where it met it: the layer's refusal (the file, the line, the item and the word),
// or where the file ended before the line the reader wanted.
class Pik_Reader {
public:
    // The file's text is held by reference, so it must outlive the reader.
    explicit Pik_Reader(const halvane::reading::Text_File& f) : file_(f.name), f_(f) {}

    bool Data(std::initializer_list<io::In_Item> items)
    {
        // Cleared first, so that Fail cannot report a refusal from an earlier line when the file
        // ends here.
        why_.clear();
        ended_ = !Next_Data_Line(f_.lines, pos_, line_);
        return !ended_ && Read(items);
    }
    // The line's values in order; words after them (the labels of the format) are left.
    bool Read(std::initializer_list<io::In_Item> items)
    {
        std::vector<halvane::reading::Item> wanted;
        for (const io::In_Item& i : items) wanted.push_back({i});
        // The position already points past the line just read, which makes it that line's number
        // counted from 1.
        why_ = halvane::reading::Read_Items({file_, static_cast<int>(pos_), line_}, wanted);
        return why_.empty();
    }
    // Takes the very next line, even one starting with an exclamation mark, which Data would skip.
    // Read_Pik needs this for the column heading.
    bool Raw()
    {
        if (pos_ >= f_.lines.size()) return false;
        line_ = f_.lines[pos_++].substr(0, Line_Length);
        return true;
    }
    const std::string& Line() const { return line_; }
    std::size_t Number() const { return pos_; }

    // The message, the line's text after it when with_line, and the place: the layer's refusal,
    // the line read, or where the file ended; the cut a last line may show under it.
    std::string Fail(std::string_view message, bool with_line = false) const
    {
        std::string m(text::Trimmed(message));
        if (with_line && !ended_) m += " " + std::string(text::Trimmed(line_));
        // The place comes from one of three sources: where the file ended, the line number if the
        // values themselves were accepted, or the reading layer's own refusal.
        m += "\r" + (ended_ ? Ending() : why_.empty() ? At(pos_) : why_);
        const std::string note = halvane::reading::Cut_Note(f_);
        return note.empty() ? m : m + "\r" + note;
    }
    std::string At(std::size_t number) const { return "Line " + std::to_string(number) + " of " + file_; }

private:
    std::string Ending() const
    {
        return f_.lines.empty() ? file_ + " is empty" : file_ + " ends after line " + std::to_string(f_.lines.size());
    }

    std::string file_;
    const halvane::reading::Text_File& f_;
    std::size_t pos_ = 0;
    std::string line_;
    std::string why_;
    bool ended_ = false;
};

// Reads the job file; the message of the first failure, empty on success.
std::string Read_Pik(const std::string& name, std::string* warning = nullptr)
{
    std::error_code ec;
    if (!std::filesystem::exists(name, ec)) return "ERROR opening the file: " + std::string(text::Trimmed(name));
    halvane::reading::Text_File f;
    if (const std::string problem = halvane::reading::Read_Text_File(std::string(text::Trimmed(name)), f); !problem.empty())
        return problem;
    if (warning && f.unended && !text::Is_Blank(f.lines.back()))
        *warning = halvane::reading::Unended_Line_Warning(f.name, static_cast<int>(f.lines.size()));
    // Values go straight into the job and tables as their lines are read, so a failure part way
    // leaves the earlier ones changed. The two counts are the exception: they wait in locals until
    // checked.
    Pik_Reader r(f);
    Fit_Job& j = Job();
    Fit_Peak_Table& t = Fit_Peaks();
    Fit_Region& g = t.region;
    halvane::lsq::LSQ_Conditions_Type& c = Fit_Conditions();
    // Asks for no values: the first line that is not a comment is taken whole as the title.
    if (!r.Data({})) return r.Fail("  => Error in pik input file at reading TITLE !");
    j.title = r.Line();
    // The heading under the title decides the kind: with Ang_init the file is constant-wavelength,
    // otherwise time-of-flight. The two kinds differ in the lines and values that follow, so this
    // must be known before reading on.
    const bool cw = r.Raw() && r.Line().find("Ang_init") != std::string::npos;

    int nbac = j.nbac, npeaks = t.npeaks_fit, unused = 0, constr = 0;
    const bool counts_read = r.Data({g.xl_fit, g.xr_fit, nbac, npeaks, c.Maxfun, unused, j.jobt, unused, c.Weight,
                                     c.Corrmax, constr, c.Percent});
    if (!counts_read) return r.Fail(" => Error at reading: tof/2theta_ini, tof/2theta_fin, n_ba, etc ! ");
    // Saved now because the instrument line is read before the counts are checked, and a refusal
    // has to point back to this line.
    const std::string counts_line = r.At(r.Number());
    if (c.Corrmax < 1) c.Corrmax = 50;
    if (constr != 0) c.Constr = true;
    const bool instrument = cw ? r.Data({j.lambda[0], j.lambda[1]}) : r.Data({j.d2tof});
    if (!instrument) return r.Fail(" => Error at reading: Lambda1,Lambda2 or d2tof ! ");
    // Counts outside the tables are refused before anything is read into them.
    const auto refuse = [&counts_line](std::string_view message) { return std::string(message) + "\r" + counts_line; };
    if (nbac > Max_Job_Background) return refuse(" => Error: too many background parameters !");
    if (nbac < 0) return refuse(" => Error: negative number of background parameters !");
    if (npeaks > Max_Picks) return refuse(" => Error: too many peak parameters !");
    if (npeaks < 0) return refuse(" => Error: negative number of peak parameters !");
    j.nbac = nbac;
    t.npeaks_fit = npeaks;

    // These three lines exist only in constant-wavelength files. With the six globals after them
    // they follow the order of vector entries 1 to 9.
    if (cw) {
        if (!r.Data({j.ratio, j.ratio_code})) return r.Fail(" => Error at reading Ka2/Ka1 ratio:", true);
        for (std::size_t i = 0; i < 2; ++i)
            if (!r.Data({j.asym[i], j.asym_code[i]})) return r.Fail(" => Error at reading asymmetry parameter:", true);
    }
    for (std::size_t i = 0; i < 6; ++i)
        if (!r.Data({j.glob[i], j.glob_code[i]})) return r.Fail(" => Error at reading global parameter:", true);
    Background_Points& b = Background();
    for (std::size_t i = 0; i < Index(nbac); ++i)
        if (!r.Data({b.bkg_x[i], b.bkg_y[i], j.bg_code[i]})) return r.Fail(" => Error at reading background parameter:", true);
    b.nbkg = nbac;
    j.background_read = true;
    if (nbac >= 1) {
        // The range is widened, never narrowed, to take in the end background points: 20 to 60
        // with points from 18 to 62 becomes 18 to 62. Only the first and last points are looked
        // at, so they must be in ascending order.
        g.xl_fit = std::min(g.xl_fit, b.bkg_x[0]);
        g.xr_fit = std::max(g.xr_fit, b.bkg_x[Index(nbac - 1)]);
    }
    for (std::size_t i = 0; i < Index(npeaks); ++i) {
        Fit_Peak& p = t.peaks[i];
        // The item order is that of the peak block in the vector, values before codes. A
        // time-of-flight line carries its alpha and beta shifts in x_half and y_half.
        const bool read = cw ? r.Data({p.x, p.height, p.fwhm, p.eta, p.code_x, p.code_int, p.code_width, p.code_4})
                             : r.Data({p.x, p.height, p.fwhm, p.x_half, p.y_half, p.eta, p.code_x, p.code_int,
                                       p.code_width, p.code_4, p.code_5, p.code_6});
        if (!read) return r.Fail(" => Error at reading peak parameter:", true);
        p.use = 1;
        p.area = true;
    }
    Peaks().npeaks = npeaks;
    j.from_pik = true;
    return {};
}

// Parameter values and codes come from the vector, so a refined result is what gets written. The
// range, background abscissae, wavelengths and conditions come from the job's tables.
std::vector<std::string> Job_Lines(bool cw, float chi2, std::string_view title)
{
    const Fit_Job& j = Job();
    const int nbac = Job_Background();
    const Fit_Region& g = Fit_Peaks().region;
    const halvane::lsq::LSQ_Conditions_Type& c = Fit_Conditions();
    const halvane::lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    const Background_Points& b = Background();
    const int used = Used_Fit_Peaks();
    const int globals = cw ? Cw_Globals : Tof_Globals;
    const int block = cw ? Cw_Peak_Block : Tof_Peak_Block;
    // A width beyond any integer field is written as the field's asterisks.
    const int percent = std::fabs(c.Percent) < 1e9f ? static_cast<int>(std::lround(c.Percent)) : 1000000000;
    auto value = [&v](int k) { return v.Value[Index(k - 1)]; };
    auto code = [&v](int k) { return static_cast<int>(v.Code[Index(k - 1)]); };

    std::vector<std::string> out;
    out.emplace_back(text::Trimmed(title));
    // Read_Pik tells the two kinds apart by Ang_init in the line right after the title, so this
    // text and its place must be kept.
    out.emplace_back(cw ? "! Ang_init   Ang_fin  Nbac Npeak  Ncyc   Inte  Inst  Jobt  Cont Weight Corr Constr   Percent"
                        : "!    TOF_init       TOF_fin      Nbac Npeak  Ncyc  Inst  Jobt  Cont Weight Corr Constr Percent ");
    out.push_back(io::Format(cw ? "(2f10.4,10i6)" : "(2f15.4,10i6)",
                             {g.xl_fit, g.xr_fit, nbac, used, c.Maxfun, 0, 0, 0, c.Weight, c.Corrmax,
                              c.Constr ? 1 : 0, percent}));
    if (cw)
        out.push_back(io::Format("(2f12.6,a)", {j.lambda[0], j.lambda[1], "  <=  Lambda1 & Lambda2"}));
    else
        out.push_back(io::Format("(f14.6,a)", {j.d2tof, "  <=  d to T.O.F. coefficient"}));
    out.emplace_back("!  Global Profile Parameters:");
    static constexpr std::array<const char*, Cw_Globals> cw_labels = {
        " <= Kalph2/Kalph1 ratio  &  Flag ", " <= Asymmetry-1(S_L)     &    '  ", " <= Asymmetry-2(D_L)     &    '  ",
        " <= Parameter  U         &    '  ", " <= Parameter  V         &    '  ", " <= Parameter  W         &    '  ",
        " <= Parameter  Z         &    '  ", " <= Parameter Eta0       &    '  ", " <= Parameter  X         &    '  "};
    static constexpr std::array<const char*, Tof_Globals> tof_labels = {
        " <= Global-Alpha &  Flag ", " <= Global-Beta  &       ", " <= Sig-2        &       ",
        " <= Sig-1        &       ", " <= Sig-0        &       ", " <= Eta          &       "};
    // Written in vector order, which is the order Read_Pik expects. The label after each pair is
    // for the human reader and is left unread.
    for (int k = 1; k <= globals; ++k)
        out.push_back(io::Format(cw ? "(f14.6,4x,i2,5x,a)" : "(f14.4,4x,i2,5x,a)",
                                 {value(k), code(k), cw ? cw_labels[Index(k - 1)] : tof_labels[Index(k - 1)]}));
    out.emplace_back("!  Background Parameters:");
    out.emplace_back(cw ? "!     2Theta        Background   Flag " : "!       TOF        Background   Flag ");
    for (int i = 1; i <= nbac; ++i)
        out.push_back(io::Format("(2f14.4,i6)", {b.bkg_x[Index(i - 1)], value(globals + i), code(globals + i)}));
    out.emplace_back("!  Reflection Parameters:");
    out.emplace_back(cw ? "!       2Theta     Intensity    Shift-FWHM     Shift-Eta    Flags "
                        : "!    TOF-Bragg     Intensity   Shift-sigma   Shift-alpha    Shift-beta    Shift-eta   Flags");
    for (int k = 0; k < used; ++k) {
        // The same offset as in Put_Background_And_Peaks. As k runs over used peaks only, the peak
        // count in the file equals the number of lines written here.
        const int f = globals + nbac + block * k;
        if (cw)
            out.push_back(io::Format("(f14.6,f14.3,2f14.6,4i3)", {value(f + 1), value(f + 2), value(f + 3), value(f + 4),
                                                                 code(f + 1), code(f + 2), code(f + 3), code(f + 4)}));
        else
            out.push_back(io::Format("(6f14.4,2x,6i2)",
                                     {value(f + 1), value(f + 2), value(f + 3), value(f + 4), value(f + 5), value(f + 6),
                                      code(f + 1), code(f + 2), code(f + 3), code(f + 4), code(f + 5), code(f + 6)}));
    }
    // Starts with an exclamation mark, so it is a comment to the reader and chi-square is not read
    // back.
    out.push_back(io::Format("(a,f14.6)", {"!  Chi2 = ", chi2}));
    return out;
}

Pik_Written Write_Job(const std::string& file, bool cw, float chi2, std::string_view title)
{
    const std::vector<std::string> lines = Job_Lines(cw, chi2, title);
    if (io::Write_Whole_File(file, lines, io::Whole_Kind::Users_File) != 0) return {false, file, "The job file could not be written: " + file + "\r" + io::Write_Failure_Message(file)};
    return {true, file, {}};
}

// The range end scaled and truncated as four digits, asterisks outside 0..9999.
std::string Range_Digits(float x, float factor)
{
    // With factor 10, 25.37 becomes 253 and is written as 0253.
    const double v = std::trunc(static_cast<double>(x) * static_cast<double>(factor));
    // Written as a negated test so that a NaN, which fails every comparison, also gives the
    // asterisks.
    if (!(v >= 0 && v <= 9999)) return "****";
    return io::Format("(i4.4)", {static_cast<int>(v)});
}

}  // namespace

Fit_Job& Job() { return Records().job; }
halvane::lsq::LSQ_Conditions_Type& Fit_Conditions() { return Records().conditions; }
halvane::lsq::LSQ_State_Vector_Type& Fit_Vector() { return Records().vector; }

// Wavelengths 1.540599 and 1.54439 differ by more than the threshold and give 0.5; an equal pair
// counts as a single line and gives 1.
float Ratio_For(const std::array<float, 2>& lambda) { return std::fabs(lambda[0] - lambda[1]) >= 1e-6f ? 0.5f : 1.0f; }

// Only part of the job is reset: wavelengths, ratio, title and background count stay, as do the
// conditions and the vector.
void Reset_Fit_Job()
{
    Fit_Job& j = Job();
    j.ncycles = 30;
    j.job_ready = false;
    j.background_read = false;
    // Taken from a fresh record, so the codes return to the defaults declared there, whatever
    // those are.
    j.bg_code = Fit_Job{}.bg_code;
    j.d2tof = 0;
    j.asym = {};
    j.asym_code = {};
    j.glob = {};
    j.glob_code = {};
}

// Multiplies by the root of chi-square, so a value of 4 doubles each deviation; a negative one
// counts as 0. The change is made in place, so a second call for the same fit would scale them
// again.
void Scale_Deviations(float chi2)
{
    halvane::lsq::LSQ_State_Vector_Type& v = Fit_Vector();
    const float s = std::sqrt(std::max(chi2, 0.0f));
    for (int k = 0; k < std::clamp(v.Num_Par, 0, static_cast<int>(v.Std_Dev.size())); ++k) v.Std_Dev[Index(k)] *= s;
}

int Used_Fit_Peaks()
{
    const Fit_Peak_Table& t = Fit_Peaks();
    int used = 0;
    // The same test as in Put_Background_And_Peaks, so this count matches the number of peak
    // blocks in the vector.
    for (int i = 0; i < Fit_Peak_Count(); ++i) used += t.peaks[Index(i)].use != 0 ? 1 : 0;
    return used;
}

// Entry 1 is the ratio, 2 and 3 the asymmetries, 4 to 9 the globals U to X, then background and
// peaks. Job_Lines and Read_Pik rely on this order, so a change here must be made there too.
void Set_Fit_Vector_CW()
{
    const Fit_Job& j = Job();
    Clear_Names();
    static constexpr std::array<const char*, Cw_Globals> names = {
        "Ka2/Ka1-ratio", "Asym-1(S_L)", "Asym-2(D_L)", "U-Caglioti", "V-Caglioti", "W-Caglioti", "Z-parameter", "Eta0-PV", "X-PV"};
    Put(1, j.ratio, j.ratio_code, names[0]);
    for (int i = 0; i < 2; ++i) Put(2 + i, j.asym[Index(i)], j.asym_code[Index(i)], names[Index(1 + i)]);
    for (int i = 0; i < 6; ++i) Put(4 + i, j.glob[Index(i)], j.glob_code[Index(i)], names[Index(3 + i)]);
    static constexpr std::array<const char*, Cw_Peak_Block> peak = {"Bragg_Pos_", "Intensity_", "Shf_Gamma_", "Shf_EtaPV_"};
    // The two lambdas capture nothing because they are passed as plain function pointers. Their
    // element order must match the names, or values would be stored under the wrong parameter.
    Put_Background_And_Peaks(
        Cw_Globals, peak,
        [](const Fit_Peak& p, std::size_t c) { return std::array{p.x, p.height, p.fwhm, p.eta}[c]; },
        [](const Fit_Peak& p, std::size_t c) { return std::array{p.code_x, p.code_int, p.code_width, p.code_4}[c]; });
}

// The six globals start at entry 1, with no ratio or asymmetries before them, and each peak takes
// six entries instead of four.
void Set_Fit_Vector_TOF()
{
    const Fit_Job& j = Job();
    Clear_Names();
    static constexpr std::array<const char*, Tof_Globals> names = {"Global-alpha", "Global-beta",  "Global-Sig-2",
                                                                   "Global-Sig-1", "Global-Sig-0", "Global-eta"};
    for (int i = 0; i < 6; ++i) Put(1 + i, j.glob[Index(i)], j.glob_code[Index(i)], names[Index(i)]);
    static constexpr std::array<const char*, Tof_Peak_Block> peak = {"TOF___Pos_", "Intensity_", "Shf_Sigma_",
                                                                     "Shf_Alpha_", "Shf__Beta_", "Shf___Eta_"};
    Put_Background_And_Peaks(
        Tof_Globals, peak,
        [](const Fit_Peak& p, std::size_t c) { return std::array{p.x, p.height, p.fwhm, p.x_half, p.y_half, p.eta}[c]; },
        [](const Fit_Peak& p, std::size_t c) {
            return std::array{p.code_x, p.code_int, p.code_width, p.code_4, p.code_5, p.code_6}[c];
        });
}

bool Next_Data_Line(const std::vector<std::string>& lines, std::size_t& pos, std::string& line)
{
    while (pos < lines.size()) {
        // The position moves past the line before it is tested, so skipped comments still count in
        // the line numbers shown in messages. Text beyond Line_Length characters is dropped.
        line = lines[pos++].substr(0, Line_Length);
        // An empty line counts as data and is handed to the caller, not skipped.
        if (line.empty() || line[0] != '!') return true;
    }
    return false;
}

void Read_Pik_File(std::string_view name, bool& error)
{
    std::string warning;
    const std::string message = Read_Pik(std::string(name), &warning);
    if (message.empty()) {
        // Shown only after a successful read; on a failure the error message alone appears.
        if (!warning.empty()) boxes::Warning_Message(warning);
        return;
    }
    boxes::Error_Message(message);
    // Only ever set to true, so the caller must start with false.
    error = true;
}

std::string Pik_Stem(std::string_view source)
{
    const std::string_view s = text::Trimmed(source);
    // The extension of the file's own name: a dot in a folder name is no extension.
    const std::size_t name = s.rfind('/') == std::string_view::npos ? 0 : s.rfind('/') + 1;
    // With a folder run.1, run.1/sample.dat gives run.1/sample, and run.1/sample stays whole
    // because its dot lies before the name. A name that begins with its only dot is kept as well.
    const std::size_t dot = s.rfind('.');
    return std::string(dot != std::string_view::npos && dot > name ? s.substr(0, dot) : s);
}

Pik_Written Write_Pik_CW(float chi2, std::string_view source, std::string_view title)
{
    const Fit_Region& g = Fit_Peaks().region;
    // A job without background points is named as a low-angle one.
    const int nbac = Job_Background();
    // Only an abscissa above 180 at the last background point selects factor 1. Otherwise tenths
    // are kept: sample.dat fitted from 20.5 to 80 gives sample-0205-0800.pik.
    const bool wide = nbac >= 1 && Background().bkg_x[Index(nbac - 1)] > 180.0f;
    const float factor = wide ? 1.0f : 10.0f;
    const std::string file =
        Pik_Stem(source) + "-" + Range_Digits(g.xl_fit, factor) + "-" + Range_Digits(g.xr_fit, factor) + ".pik";
    return Write_Job(file, true, chi2, title);
}

Pik_Written Write_Pik_TOF(float chi2, std::string_view source, std::string_view title)
{
    const std::string stem = Pik_Stem(source);
    std::string file = stem + ".pik";
    std::error_code absent;
    // Tries the plain name, then _01, _02 and so on until one is free. The error-code form of
    // exists does not throw, and a failed check counts as a free name.
    for (int k = 1; std::filesystem::exists(file, absent); ++k) {
        // The number has two digits, so the search ends after _99 and returns an empty file name
        // with the message.
        if (k > 99) return {false, {}, "No free job file name left: " + stem + "_01.pik to " + stem + "_99.pik exist"};
        file = stem + "_" + io::Format("(i2.2)", {k}) + ".pik";
    }
    return Write_Job(file, false, chi2, title);
}

}  // namespace bremtok::pendrake
