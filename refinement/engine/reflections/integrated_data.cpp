// Read_Integrated_Data: header, format repair, propagation vectors, the data loop with its
// symmetry codes and per-reflection terms, the sums and the weighting listing.
#include "refinement/engine/reflections/integrated_data.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "halvane/base/findfmt.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/format_parse.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/reading.h"
#include "halvane/base/trig.h"
#include "halvane/base/units.h"
#include "halvane/base/value_sigma.h"
#include "halvane/crystal/reflection_tests.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"
#include "refinement/engine/reflections/extinction.h"
#include "refinement/engine/reflections/integrated_slots.h"

namespace bremtok::engine {

namespace {

namespace io = halvane::io;
namespace text = halvane::text;
namespace refl = halvane::reflections;
namespace strings = halvane::strings;
namespace reading = halvane::reading;

constexpr int Listing = 7;
constexpr int Unit = 15;

// The file open on the unit as the refusals name it, and how it ends.
std::string File_Name;
// Text_File_Problem receives this before the first line is read. Stop and the end of
// Read_Integrated_Data consult it later, so it and File_Name describe one file at a time and two
// files cannot be read side by side.
reading::Text_Ending Ending;

// Error_Stop ends the run, so closing the unit and copying the text to the listing have to come
// before it. The listing is written only if its unit is open, since a refusal can come before
// there is one.
[[noreturn]] void Stop(const std::string& what)
{
    io::Close_Unit(Unit);
    std::string text = what;
    // A file whose last line has no line end: a cut there may be what the refusal misses.
    if (Ending.unended && !text::Trimmed(Ending.last).empty())
        text += "\n => " + reading::Cut_Refusal(File_Name, static_cast<int>(Ending.lines), Ending.last);
    if (io::Is_Unit_Open(Listing)) io::Write_Record(Listing, text);
    Error_Stop(text, true);
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);  // not reached
}

[[noreturn]] void Stop_Line(Integer line, const std::string& what)
{
    Stop(" => Integrated-intensity file " + File_Name + ", line " + std::to_string(line) + ": " + what);
}

// The layer's refusal, after the reader's words.
[[noreturn]] void Refusal_Stop(const std::string& refusal) { Stop(" => Integrated-intensity file: " + refusal); }

// The fields of the file's format as columns of the reading layer, one for each item in order,
// passing over skips and literals: the values from item `required` on may be blank (0); empty
// when the format is not one of plain fixed columns (I, F, X and literals before the items are
// all given), whose values the format engine then reads.
std::vector<reading::Column> Data_Columns(const std::string& fmt, std::span<const io::In_Item> items,
                                          std::span<const std::string_view> names, std::size_t required,
                                          std::size_t sigma)
{
    namespace d = io::detail;
    const d::Parsed& parsed = d::Get_Format(fmt);
    std::vector<reading::Column> out;
    // An empty result is not an error: the caller takes it as the sign to read each line with the
    // format engine instead.
    if (parsed.error != 0 || !parsed.plan.usable) return {};
    // Widths skipped since the last value field add up here and go into the next column. With
    // "(i4,2x,i4)" the first column has skip 0 and the second skip 2, after which the sum starts
    // again at 0.
    int skip = 0;
    for (const d::Plan_Step& st : parsed.plan.steps) {
        if (out.size() == items.size()) break;
        using K = d::Plan_Step::Kind;
        if (st.kind == K::Skip) {
            skip += st.n;
        } else if (st.kind == K::Literal) {
            skip += st.len;
        } else if ((st.kind == K::Integer || st.kind == K::Fixed) && st.w > 0) {
            const std::size_t k = out.size();
            const bool integer = items[k].kind == io::In_Item::Kind::Integer;
            // An integer item over a real field, or a real item over an integer field, makes the
            // whole format unfit for column reading, not just this field.
            if (integer != (st.kind == K::Integer)) return {};
            reading::Range range;
            // The first three items are h, k and l, so they get the index range here. The item at
            // position `sigma` must not be negative, and other items keep the default range.
            if (k < 3) range = {-128, 127, "-128 to 127"};
            if (k == sigma) range = reading::Non_Negative_Range;
            out.push_back({items[k], st.w, st.kind == K::Fixed ? st.d : 0, names[k], range, skip, k >= required});
            skip = 0;
        } else {
            return {};
        }
    }
    // A format with fewer fields than items is given up as well, because the columns have to cover
    // the full item list. Fields beyond the last item are never looked at.
    if (out.size() < items.size()) return {};
    return out;
}

void List(std::string_view format, std::initializer_list<io::Out_Item> items)
{
    io::Write_Formatted(Listing, format, items);
}

// The mark counts only in the first column; a line with blanks before the '!' is not taken as a
// comment here.
bool Comment(std::string_view line) { return !line.empty() && (line[0] == '!' || line[0] == '#'); }

// The line reader of the file, counting every line for the messages.
struct Lines {
    Integer number = 0;
    bool Next(std::string& line)
    {
        if (io::Read_Record(Unit, line) != 0) return false;
        ++number;
        return true;
    }
};

// The values of the next line that is no comment and not blank, each named by names: a value that
// is no number of its item, or a line short of its items, stops the run naming the line.
void Read_Data_Line(Lines& lines, std::span<const reading::Item> items)
{
    // Comments and blank lines are passed over but still counted, so the number in a refusal
    // agrees with what an editor shows.
    std::string line;
    do {
        if (!lines.Next(line)) Stop_Line(lines.number + 1, "the file ends before this line, which its layout gives");
    } while (Comment(line) || text::Trimmed(line).empty());
    if (const std::string refusal = reading::Read_Items({File_Name, lines.number, line}, items, {.comment = "!"});
        !refusal.empty())
        Refusal_Stop(refusal);
}

}  // namespace

// The five names lie end to end in one literal, each padded to 25 characters, and the model picks
// its slice by offset: model 2 starts at 50 and gives "Becker-Coppens Gaussian" with two trailing
// blanks. Each name must keep that width or all later ones shift. Models outside 0..4 give the
// first name. The view points into static text, so it stays valid.
std::string_view Extinction_Model_Name(Integer model)
{
    static constexpr std::string_view names =
        "No correction            Shelx-like Isotropic     Becker-Coppens Gaussian  Becker-Coppens Lorentzian"
        "Shelx-like Anisotropic   ";
    if (model < 0 || model > 4) model = 0;
    return names.substr(static_cast<std::size_t>(model) * 25, 25);
}

// Here s is the squared sine of theta, not sin(theta)/lambda as in the data loop, and cos_theta
// must belong to the same angle. The result is an absorption term over 2 s cos(theta), times a
// polarization term for jtyp 0 and 2 only. With mur = 0 the absorption term is 1, so s = 0.25 and
// cos_theta = 0.866 give about 2.309 before polarization. Neither s nor cos_theta may be 0.
Real Cluster_Intensity_Factor(Integer jtyp, Real cos2m, Real K, Real mur, Real s, Real cos_theta)
{
    const Real A = std::exp(((0.375f * s + 0.0927f) * mur - (1.7133f - 0.0368f * s)) * mur);
    Real f = A / (2.0f * s * cos_theta);
    if (jtyp == 0 || jtyp == 2) {
        // Since 1 - 2s is cos(2theta), c is its square: s = 0.25 means 2theta = 60 degrees and c =
        // 0.25. A positive K selects the form that ignores cos2m; otherwise cos2m scales c.
        const Real c = (1.0f - 2.0f * s) * (1.0f - 2.0f * s);
        f *= K > 0.0f ? (1.0f - K + K * c) : (1.0f + cos2m * c);
    }
    return f;
}

// Counts the real values one pass of the format reads, with integers left out, or gives -1 if the
// format does not parse. "(3i4,2(f8.2,f6.2),i4,f8.2)" gives 5: two reals in a group repeated
// twice, plus one.
Integer Real_Field_Count(std::string_view format)
{
    const auto& parsed = io::detail::Get_Format(format);
    if (parsed.error != 0) return -1;
    const auto& nodes = parsed.input.nodes;
    // Walk the groups with their repeat counts; the outer parentheses count once.
    std::vector<long long> factor{1};
    long long count = 0;
    // Starting at 1 and stopping one short leaves out the outer parentheses, so `factor` begins
    // and ends with its single 1. An opening group pushes the product of all repeat counts around
    // it, and its closing pops that product again.
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
        const auto& nd = nodes[i];
        if (nd.op == io::detail::Op::Open) factor.push_back(factor.back() * std::max(nd.rep, 0));
        else if (nd.op == io::detail::Op::Close) factor.pop_back();
        else if (nd.op == io::detail::Op::Data && std::string_view("FEDGSN").find(nd.kind) != std::string_view::npos)
            count += factor.back() * std::max(nd.rep, 0);
        // The cap keeps huge repeat counts from growing the sum past what Integer can hold.
        if (count > 1000000) return 1000000;
    }
    return static_cast<Integer>(count);
}

// Reads the integrated reflections of phase p in pattern n in one forward pass; the order of the
// steps is the order of the file. The header decides the kind of data, which fixes the items of a
// data line and the meaning of the REFS slots. F data are summed as F in the loop and squared
// afterwards. Problems with the file stop the run, so no error is handed back to the caller.
void Read_Integrated_Data(Integer n, Integer p)
{
    Job_Model& m = Job();
    Phase_Setup& ph = m.Phases;
    Pattern_Reflections& rf = m.Reflections;
    Xtal_Settings& xs = m.Xtal;
    const Integer max_refl = m.Dimensions.MaxREFLX;

    // 1. Offsets and cleared sums.
    const Slots_Before before = Slots_Before_Phase(n, p);
    // Integrated reflections fill the arrays downward from max_refl, so those of earlier phases
    // fix where this phase begins. The powder count o is held against the same limit when room is
    // checked.
    const Integer n_before = before.integrated, o = before.powder;
    Clear_Integrated_Sums(n, p);

    // 2. Open, title and format line.
    m.Error.Error_Flag = false;
    // Open_Files reports failure through Error_Flag, so the flag is cleared first; one left over
    // from earlier work would stop the run here.
    Open_Files(6, n, p);
    if (m.Error.Error_Flag) Error_Stop(m.Error.Error_Text.trimmed(), true);
    // Told from bytes before any line is read.
    File_Name = std::string(text::Trimmed(io::Unit_File_Name(Unit)));
    if (const std::string refusal = reading::Text_File_Problem(File_Name, Ending); !refusal.empty()) {
        // With Ending cleared, Stop does not add its note on a cut last line to a refusal that
        // already concerns the file as a whole.
        Ending = {};
        Stop(" => " + refusal);
    }
    Lines lines;
    std::string title, line, fmt;
    lines.Next(title);
    title.resize(std::min<std::size_t>(title.size(), 120));
    // Lines are passed over until one starts with '(' and ends with ')' once outer blanks are
    // gone. Text after the closing parenthesis therefore keeps a line from being taken as the
    // format.
    for (;;) {
        if (!lines.Next(line)) Stop(" Error reading the format item in the integrated intensity file");
        const std::string left = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        const std::string_view t = text::Trimmed(left);
        if (!t.empty() && t.front() == '(' && t.back() == ')') {
            fmt = std::string(t);
            break;
        }
    }

    // 3. The experiment line.
    Real lambda = 0.0f, polarp = 0.0f, polarm = 0.0f;
    Integer itypd = 0, ipow = 0, ub_flag = 0, ext_switch = 0, nuclear = 0;
    // The suite's own writers give the first three, or six: the rest may be left out (0).
    const reading::Item experiment[] = {{lambda, "Lambda"},
                                        {itypd, "itypd", {0, 2, "0 (F2), 1 (F) or 2 (flipping ratios)"}},
                                        {ipow, "ipow"},
                                        {polarp, "Polarp", {}, true},
                                        {polarm, "Polarm", {}, true},
                                        {ub_flag, "UB flag", {0, 1, "0 or 1"}, true},
                                        {ext_switch, "extinction switch", {}, true},
                                        {nuclear, "nuclear flag", {}, true}};
    Read_Data_Line(lines, experiment);
    // An extinction switch outside 0..4 counts as 0, so the terms read from the data lines are
    // kept as they are.
    if (ext_switch < 0 || ext_switch > 4) ext_switch = 0;

    // 4. Header messages.
    const Integer jtyp = ph.Jtyp(p, n);
    if (itypd == 2) {
        // Clearing ipow keeps flipping ratios out of the powder cluster branches, which test its
        // absolute value further down.
        ipow = 0;
        List("(a)", {" => Header of the Flipping Ratios file:"});
    } else {
        List("(a)", {" => Header of the Integrated Intensity file:"});
    }
    List("(a,a)", {" -> Title: ", title});
    List("(a,a)", {" -> Format of data: ", fmt});

    // 5. Real fields of the format, counted by the format engine.
    const Integer D = Real_Field_Count(fmt);
    if (D < 0) Stop(" => Integrated-intensity file: the format " + fmt + " cannot be used");

    // 6. The kind of data.
    if (jtyp == -1) {
        if (ipow == -2) {
            List("(a,f8.4)", {" -> T.O.F. Powder data, Sin(Theta_BANK) : ", lambda});
        } else {
            List("(a)", {" -> T.O.F. Single Xtal data "});
            List("(a,a)", {" -> Extinction correction of type: ", Extinction_Model_Name(m.Phase_Params.Ext_Model(p))});
        }
    } else if (jtyp == 4) {
        List("(a,f10.5)", {" -> Electron diffraction single crystal data, wavelength (Angstr.): ", lambda});
    } else {
        List("(a,f8.4)", {" -> Wavelength (Angstr.): ", lambda});
        if (ipow == 2) List("(a,f8.4)", {" -> Absorption ( muR   ): ", polarp});
    }

    // 7. Powder clusters.
    Real cos2m = 0.0f, Kpol = 0.0f, mur = 0.0f;
    if (std::abs(ipow) > 1) {
        // Clusters are always taken as F2, so the squaring of F data after the loop cannot touch
        // them. For jtyp 0 the file must hold one more line here with the three powder terms.
        itypd = 0;
        if (jtyp == 0) {
            const reading::Item powder[] = {{cos2m, "cos2(2theta_m)"}, {Kpol, "K"}, {mur, "muR"}};
            Read_Data_Line(lines, powder);
            List("(a,/,a,f8.4,/,a,f8.4,/,a,f8.4)",
                 {" -> X-ray Powder data:", "                     cos2(2theta_monok)=", cos2m,
                  "                  Polarization constant=", Kpol, "             Absorption correction(muR)=", mur});
        } else if (jtyp == -1) {
            m.Globals.Pattern_Par(9, n) = lambda;
            m.Patterns.TwoTheta_Bank(n) = 2.0f * halvane::mathgen::Sind_SP(0.5f * m.Patterns.TwoTheta_Bank(n));
        }
    }

    // 8. UB.
    if (ub_flag == 1) {
        for (int i = 1; i <= 3; ++i)
        {
            // The items refer straight to the elements of Phase_UB, so each line fills one row of
            // the matrix in place. The flag that a matrix was given is set only after all three
            // rows have been read.
            const reading::Item row[] = {{xs.Phase_UB(i, 1, p), "UB"}, {xs.Phase_UB(i, 2, p), "UB"}, {xs.Phase_UB(i, 3, p), "UB"}};
            Read_Data_Line(lines, row);
        }
        xs.Phase_UB_Given(p) = true;
    }

    // 9. Data type.
    std::string kind;
    if (itypd == 0) {
        kind = ipow == 1 ? " F2 and Sig(F2) have been input (from powder or twinned crystal)"
                         : " F2 and Sig(F2) have been input";
    } else if (itypd == 1) {
        kind = " F and Sig(F) have been converted to F2, Sig(F2)";
    } else {
        kind = " Flipping Ratios  R= I+/I- have been input";
        // A polarization that is 0 or left out counts as fully polarized, 1.0. This applies to
        // flipping ratios only; for other data the two values stay as read.
        if (std::fabs(polarp) < 1.0e-5f) polarp = 1.0f;
        if (std::fabs(polarm) < 1.0e-5f) polarm = 1.0f;
    }
    if (ipow == 2) kind = " Powder integrated intensities of peak-clusters (C.W.)";
    if (ipow == -2) kind = " Powder F^2 of peak-clusters (T.O.F.)";
    List("(a,a)", {" -> Type of data: ", kind});

    // 10. Format repair: the reals the data kind needs after F^2 and sigma.
    auto repair = [&](Integer want, const char* warning) {
        // Appends the missing reals as f8.0 fields. With want = 5, "(3i4,2f8.2,i4)" has D = 2 and
        // becomes "(3i4,2f8.2,i4,3f8.0)". Cutting the last character works because the format was
        // trimmed and is known to end in ')'.
        if (D >= want) return;
        fmt = fmt.substr(0, fmt.size() - 1) + "," + std::to_string(want - D) + "f8.0)";
        Write_Message(warning);
        Write_Message(" WARNING: The format has been changed accordingly to: " + fmt);
    };
    if (itypd == 2) {
        List("(a,f8.4)", {"   Polarization degree of beam +: ", polarp});
        List("(a,f8.4)", {"   Polarization degree of beam -: ", polarm});
        if (nuclear != 0) {
            List("(a)", {"   Nuclear structure factors read from input flipping-ratios file "});
            repair(8, " WARNING: For flipping ratio data the program expect to read 6 final real numbers");
        } else {
            repair(7, " WARNING: For flipping ratio data the program expect to read 5 final real numbers");
        }
    } else {
        repair(5, " WARNING: For integrated intensity data the program expect to read 3 final real numbers");
    }
    Integer columns = 0;
    // Taken after the repair, since the added fields widen the part of the line that belongs to
    // the format. Whatever follows these columns is kept as extra text for each reflection.
    strings::NumCol_from_NumFmt(fmt, columns);

    // 11. UB listing.
    if (ub_flag == 1) {
        List("(a,3f9.5)", {" -> Orientation Matrix (UB): ", xs.Phase_UB(1, 1, p), xs.Phase_UB(1, 2, p), xs.Phase_UB(1, 3, p)});
        for (int i = 2; i <= 3; ++i)
            List("(a,3f9.5)", {std::string(29, ' '), xs.Phase_UB(i, 1, p), xs.Phase_UB(i, 2, p), xs.Phase_UB(i, 3, p)});
    }

    // 12. Propagation vectors.
    const Integer nvk = std::clamp(ph.Nvk(p), 0, N_EQ);
    if (nvk > 0) {
        Integer count = 0;
        const reading::Item counted[] = {{count, "count of propagation vectors"}};
        Read_Data_Line(lines, counted);
        // The file has to give as many vectors as the phase has; since the reading is sequential,
        // another count would make vector lines pass for data or data lines for vectors.
        if (count != nvk) Stop(" Wrong number of k-vectors!! ");
        for (Integer j = 1; j <= nvk; ++j) {
            Integer num = 0;
            Real k[3] = {0, 0, 0};
            std::string vl;
            do {
                if (!lines.Next(vl)) Stop(" Error reading the k-vectors!! ");
            } while (Comment(vl) || text::Trimmed(vl).empty());
            // The vector's number and its three components, or the components alone.
            const reading::Record r{File_Name, lines.number, vl};
            const reading::Item numbered[] = {{num, "k-vector number"}, {k[0], "k1"}, {k[1], "k2"}, {k[2], "k3"}};
            const reading::Item alone[] = {{k[0], "k1"}, {k[1], "k2"}, {k[2], "k3"}};
            // Four words or more mean the line starts with a vector number: "1 0.5 0 0" is read as
            // numbered, "0.5 0 0" as components alone. The number serves only the message; the
            // vector compared is the one at the same place in the phase's list.
            const bool four = reading::Words(vl, {.comment = "!"}).size() >= 4;
            if (const std::string refusal = reading::Read_Items(r, four ? std::span<const reading::Item>(numbered) : alone, {.comment = "!"});
                !refusal.empty()) {
                Write_Message(" Error reading the k-vectors!! ");
                Refusal_Stop(refusal);
            }
            for (int i = 0; i < 3; ++i)
                if (std::fabs(k[i] - ph.Kvec(p, j, i + 1)) >= 1.0e-4f) {
                    // A component that differs by 0.0001 or more only gives a message, once per
                    // vector. The phase's own vector stays in force and is the one added to the
                    // indices later.
                    Write_Message_Value(" Difference between read and supplied K-vectors: ", num, 0.0f, 1);
                    break;
                }
        }
    }

    // 13. User limit.
    const Real dlim = ph.Dlim(p, n);
    if (dlim > 0.001f) List("(a,f7.4,a)", {" => Only reflections with d > dmin: ", dlim, " Angstroms are considered"});

    // The settings of the phase in this pattern, for the later stages.
    xs.Phase_Lambda(p, n) = lambda;
    xs.Phase_itypd(p, n) = itypd;
    xs.Phase_ipow(p, n) = ipow;
    xs.Phase_Ext_Switch(p, n) = ext_switch;
    xs.Polarp = polarp;
    xs.Polarm = polarm;
    xs.Nuclear_SF_Flag = nuclear;

    // 14. Data.
    const auto& cell = ph.Phase_Cell(p);
    // The volume for this pattern is preferred; the volume of the phase's cell stands in while
    // that one is not positive.
    const Real volume = ph.Cell_Volume(p, n) > 0.0f ? ph.Cell_Volume(p, n) : cell.Volume;
    const auto& spg = ph.Spg(p);
    const bool shubnikov = ph.Shubnikov_Group(p);
    const Integer jbt = ph.Jbt(p);
    // Parameter 35 counts as in use if it has a parameter number or a value above 0.0001.
    // Otherwise every IWW entry set below is 0.
    const bool half_lambda = m.Phase_Params.Phase_Par_Number(p, 35, n) > 0 || m.Phase_Params.Phase_Par(p, 35, n) > 1.0e-4f;
    const Real ns = ph.RMub(p, n);
    const bool flipping = itypd == 2;
    const bool tof = jtyp == -1;
    const bool clusters = std::abs(ipow) >= 2;
    Integer count = n_before;  // reflections of the pattern
    Real smin_read = 0.0f, smax_read = 0.0f;
    bool any_s = false;
    Real sumF = 0.0f;  // sum of the counted values, for F data and the sum of sqrt(F^2)
    Real sumF_nuc = 0.0f, sumF_sat = 0.0f;
    // The values of a data line, each read once in the columns of the file's format (or by the
    // format engine where its columns are not plain ones, and held to finite values after).
    Integer h = 0, k = 0, l = 0, ivk = 0, C = 0;
    Real G = 0.0f, sigma = 0.0f, M = 0.0f, N = 0.0f, O = 0.0f, T = 0.0f, U = 0.0f, V = 0.0f;
    // The items point at the local variables above, in the order of the columns, and the reading
    // writes through them. Items, names and the positions handed to Data_Columns must change
    // together. Without propagation vectors the intensity is item 3, sigma 4 and the code 5; with
    // them, ivk comes before and each moves up by one.
    std::vector<io::In_Item> items{h, k, l};
    if (nvk > 0) items.emplace_back(ivk);
    items.insert(items.end(), {G, sigma, C, M, N, O});
    if (flipping && nvk == 0) {
        items.insert(items.end(), {T, U});
        if (nuclear != 0) items.emplace_back(V);
    } else if (tof) {
        items.emplace_back(T);
    }
    std::vector<std::string_view> names{"h", "k", "l"};
    if (nvk > 0) names.emplace_back("propagation vector number");
    names.insert(names.end(), {flipping ? "flipping ratio" : "intensity", "sigma", "code", "real after the code",
                               "second real after the code", "third real after the code", "fourth real after the code",
                               "fifth real after the code", "sixth real after the code"});
    const std::size_t indices = nvk > 0 ? 4 : 3;
    // The indices, the intensity, its sigma and the code a line must give (a blank code would
    // read as 0, which leaves the reflection out); the reals after them may be blank.
    const std::vector<reading::Column> fields = Data_Columns(fmt, items, names, indices + 3, indices + 1);
    // The line of zero indices that ends the data holds nothing else it needs.
    std::vector<reading::Column> end_fields = fields;
    for (reading::Column& c : end_fields) c.blank_zero = true;
    while (lines.Next(line)) {
        if (Comment(line)) continue;
        if (text::Trimmed(line).empty()) continue;
        // These variables are shared by all lines, so each line starts from zeros; the test for
        // the end line also relies on this when a reading stops early.
        h = k = l = ivk = C = 0;
        G = sigma = M = N = O = T = U = V = 0.0f;
        const reading::Record record{File_Name, lines.number, line};
        if (!fields.empty()) {
            std::string refusal = reading::Read_Columns(record, fields);
            // A closing line such as "0 0 0" has no intensity or code and is refused at first.
            // With all four indices at zero it is tried again with blanks allowed everywhere. A
            // faulty line that left the indices at zero also gets this second try, and stops the
            // run if it is refused again.
            if (!refusal.empty() && h == 0 && k == 0 && l == 0 && ivk == 0) refusal = reading::Read_Columns(record, end_fields);
            if (!refusal.empty()) Refusal_Stop(refusal);
        } else {
            if (io::Read_Internal(line, fmt, std::span<const io::In_Item>(items)) != 0)
                Stop_Line(lines.number, "the data cannot be read with the format " + fmt + ": '" +
                                            std::string(text::Trimmed(line)) + "'");
            for (std::size_t j = 0; j < items.size(); ++j)
                if (items[j].kind != io::In_Item::Kind::Integer && !std::isfinite(*static_cast<const Real*>(items[j].target)))
                    Stop_Line(lines.number, "the " + std::string(names[j]) + " (item " + std::to_string(j + 1) +
                                                ") is not a finite number");
        }
        // The propagation vector number counts too: "0 0 0" with vector 1 is a satellite of the
        // origin and is kept. Lines after the end line are not read, and a file that simply ends
        // without one is accepted.
        const bool end_line = h == 0 && k == 0 && l == 0 && ivk == 0;
        if (end_line) break;
        // The column reading has already held the indices to this range; the test serves lines
        // read by the format engine, before the indices go into Pack_Irefs.
        if (h < -128 || h > 127 || k < -128 || k > 127 || l < -128 || l > 127)
            Stop_Line(lines.number, "indices outside -128..127");
        if (ivk < 0 || ivk > nvk) Stop_Line(lines.number, "no propagation vector " + std::to_string(ivk));
        refl::Vec3_SP hr{static_cast<Real>(h), static_cast<Real>(k), static_cast<Real>(l)};
        if (ivk > 0)
            for (int i = 0; i < 3; ++i) hr[i] += ph.Kvec(p, ivk, i + 1);
        const Real s = refl::Get_Hkl_S_R(hr, cell);
        // With s = sin(theta)/lambda, d is 0.5/s. For dlim = 1.0 a reflection with s = 0.6 has d =
        // 0.833 and is skipped before it takes a slot, so it appears in no count.
        if (dlim > 0.001f && dlim > 0.5f / s) continue;
        // Capacity, before the store.
        if (count + 1 + o > max_refl) {
            List("(a,i6)", {" -> Too many reflections!!! More than :", max_refl});
            Write_Message_Value(" Too many reflections, more than :", max_refl, 0.0f, 1);
            Stop(" Too many reflections ");
        }
        ++count;
        // Slots run downward: with max_refl = 1000 and nothing before, the first reflection goes
        // to 1000 and the second to 999. File order is therefore the reverse of index order.
        const Integer e = max_refl - count + 1;
        // For clusters a code of 0 becomes 1, so they are never left out by their code. For other
        // data, a code outside 0..24 becomes 0, which keeps the reflection in the list but out of
        // the sums.
        if (clusters) {
            if (C == 0) C = 1;
        } else if (C < 0 || C > 24) {
            C = 0;
        }
        Irefs_Fields f;
        f.h = h;
        f.k = k;
        f.l = l;
        f.Wavelength = 1;
        f.Phase = p;
        Pack_Irefs(f, rf.IREFS(e, n));
        rf.FOBS(e, n) = G;
        {
            // Exactly 60 characters are stored, padded with blanks. If the format covers 60
            // columns and the line has 72, the last 12 are kept and 48 blanks follow; a line that
            // ends within the format gives only blanks.
            std::string rest(60, ' ');
            if (static_cast<std::size_t>(columns) < line.size())
                rest.replace(0, std::min<std::size_t>(60, line.size() - columns), line.substr(columns, 60));
            rf.extraSXinfo(e, n) = rest;
        }
        // With propagation vectors this is the vector number, 0 for a reflection without one. For
        // a magnetic group it is replaced below by a value from 0 to 2 that records which absence
        // tests the reflection passed.
        rf.IHKL(e, n) = nvk > 0 ? ivk : 0;
        // Symmetry codes.
        Integer icod = C;
        const refl::Vec3_I hi{h, k, l};
        if (nvk == 0) {
            if (shubnikov) {
                rf.IHKL(e, n) = 2;
                const auto& mg = ph.MSpg(p);
                if (refl::Is_Hkl_Lattice_Absent(hi, spg.Centring_Vectors, spg.Num_Centring)) {
                    List("(a,3i4,a,i2,a)", {" -> Reflection: (", h, k, l, ")  of domain ", C, " is forbidden (excluded)"});
                    icod = 0;
                }
                if (refl::Is_Hkl_Absent_MagGroup(hi, mg) && !refl::Is_Magnetic_Hkl_Absent(hi, mg)) {
                    rf.IHKL(e, n) = 1;
                    icod = -C;
                } else if (refl::Is_Magnetic_Hkl_Absent(hi, mg)) {
                    rf.IHKL(e, n) = 0;
                }
            } else if (refl::Is_Hkl_Absent_I(hi, spg)) {
                // An absent reflection is excluded only for these values of jbt, and only if the
                // phase has no magnetic part. With one, it keeps its code with the sign turned,
                // which is not 0 and so still enters the sums. For other values of jbt the code is
                // unchanged.
                const bool nuclear_kind = jbt == 0 || jbt == 4 || jbt == 10;
                if (nuclear_kind && (ph.Mag_Symmetry_Below(p) || ph.MagMat(p) > 0)) {
                    icod = -C;
                } else if (nuclear_kind) {
                    List("(a,3i4,a,i2,a)", {" -> Reflection: (", h, k, l, ")  of domain ", C, " is forbidden (excluded)"});
                    icod = 0;
                }
            }
            // The array may be missing or smaller than the reflection list, so its bounds are
            // tested before the store. For 1 0 0 the absence test is made on 2 0 0, the reflection
            // with doubled indices.
            if (m.Points.IWW.allocated() && e <= m.Points.IWW.upper(1) && n <= m.Points.IWW.upper(2)) {
                Integer iww = 0;
                if (half_lambda && (!refl::Is_Hkl_Absent_I({2 * h, 2 * k, 2 * l}, spg) || (jbt != 0 && jbt != 10)))
                    iww = C;
                m.Points.IWW(e, n) = iww;
            }
        }
        rf.ICOD(e, n) = icod;
        // Sigma and sums.
        if (sigma < 1.0e-8f) sigma = nvk == 0 ? 2.0f : 0.001f;
        // A sigma that is practically zero has just been replaced, by 2.0 without propagation
        // vectors and 0.001 with them, so the divisions by sigma below cannot meet a zero.
        rf.SIGM(e, n) = sigma;
        if (icod != 0) {
            if (flipping) {
                // A ratio of 1 means no difference between the two beams, so the distance from 1
                // is what is held against sigma. With ns = 3 and sigma = 0.05, a ratio of 1.2
                // counts (0.2 against 0.15) and 1.1 does not.
                const Real dev = std::fabs(G - 1.0f);
                if (ns * sigma <= dev) {
                    rf.Nobs_Xtal(p, n) += 1;
                    sumF += G;
                    rf.Sum_Flip_Xtal(p, n) += G;
                    rf.Sum_wFlip2_Xtal(p, n) += (G / sigma) * (G / sigma);
                    rf.SumF2_Xtal(p, n) += dev;
                    rf.SumF2w_Xtal(p, n) += (dev / sigma) * (dev / sigma);
                    rf.Variance_Sum_Xtal(p, n) += sigma * sigma;
                }
            } else if (G >= ns * sigma) {
                rf.Nobs_Xtal(p, n) += 1;
                // For F data G is still F here, so this holds a sum of F until the pass after the
                // loop moves it to SumF_Xtal and builds the F2 sums anew.
                rf.SumF2_Xtal(p, n) += G;
                rf.SumF2w_Xtal(p, n) += (G / sigma) * (G / sigma);
                rf.Variance_Sum_Xtal(p, n) += sigma * sigma;
                if (itypd == 0 && G > 0.0f) {
                    sumF += std::sqrt(G);
                    (ivk > 0 ? sumF_sat : sumF_nuc) += std::sqrt(G);
                }
                if (nvk > 0) {
                    if (ivk > 0) {
                        rf.Nobs_Xtal_Sat(p, n) += 1;
                        rf.SumF2_Xtal_Sat(p, n) += G;
                        rf.SumF4w_Xtal_Sat(p, n) += (G / sigma) * (G / sigma);
                    } else {
                        rf.Nobs_Xtal_Nuc(p, n) += 1;
                        rf.SumF2_Xtal_Nuc(p, n) += G;
                        rf.SumF4w_Xtal_Nuc(p, n) += (G / sigma) * (G / sigma);
                    }
                }
            }
        }
        // Per-reflection terms.
        rf.REFS(e, 4, n) = s;
        if (ph.Irf(p, n) == -4) {
            rf.ASFA(e, n) = M;
            rf.BSFA(e, n) = N;
        }
        if (m.Flags.Aut && nvk == 0) {
            // The first reflection sets both limits; starting from the initial zeros would leave
            // the minimum at 0.
            smin_read = any_s ? std::min(smin_read, s) : s;
            smax_read = any_s ? std::max(smax_read, s) : s;
            any_s = true;
        }
        // Which real goes to which REFS slot depends on the kind of data. With an orientation
        // matrix GAM is computed from it, so the file's reals start directly with the terms.
        // Without one the first real is GAM itself and the others move along by one. Slots 5 and 6
        // are filled for flipping ratios only if the nuclear flag is set.
        if (!clusters && flipping && ub_flag != 0) {
            if (nuclear != 0) {
                rf.REFS(e, 5, n) = M;
                rf.REFS(e, 6, n) = N;
                rf.REFS(e, 1, n) = O;
                rf.REFS(e, 2, n) = T;
                rf.REFS(e, 3, n) = U;
            } else {
                rf.REFS(e, 1, n) = M;
                rf.REFS(e, 2, n) = N;
                rf.REFS(e, 3, n) = O;
            }
            Real z[3];
            for (int i = 0; i < 3; ++i)
                z[i] = xs.Phase_UB(i + 1, 1, p) * hr[0] + xs.Phase_UB(i + 1, 2, p) * hr[1] + xs.Phase_UB(i + 1, 3, p) * hr[2];
            // GAM is the squared sine of the angle between UB times the indices and the third
            // axis. A vector (3, 0, 4) gives 1 - 16/25 = 0.36, and a zero vector gives 1 instead
            // of a division by zero. The indices include the propagation vector.
            const Real zz = z[0] * z[0] + z[1] * z[1] + z[2] * z[2];
            rf.GAM(e, n) = zz > 0.0f ? 1.0f - z[2] * z[2] / zz : 1.0f;
        } else if (!clusters && flipping) {
            rf.GAM(e, n) = M;
            if (nuclear != 0) {
                rf.REFS(e, 5, n) = N;
                rf.REFS(e, 6, n) = O;
                rf.REFS(e, 1, n) = T;
                rf.REFS(e, 2, n) = U;
                rf.REFS(e, 3, n) = V;
            } else {
                rf.REFS(e, 1, n) = N;
                rf.REFS(e, 2, n) = O;
                rf.REFS(e, 3, n) = T;
            }
        } else if (!clusters && tof) {
            rf.REFS(e, 5, n) = M;
            rf.REFS(e, 6, n) = O;
            // N is an angle in degrees: its half goes into the sine and its full value into the
            // cosine P. With M = T = 1, N = 90 and a volume of 100, slot 1 becomes 1000 / (10000 *
            // 0.5) = 0.2. Models other than 2 and 3 leave slots 2 and 3 unset here.
            const Real st = halvane::mathgen::Sind_SP(0.5f * N);
            rf.REFS(e, 1, n) = 1000.0f * T * M * M * M * M / (volume * volume * st * st);
            const Real P = halvane::mathgen::Cosd_SP(N);
            const Integer model = m.Phase_Params.Ext_Model(p);
            if (model == 2) {
                rf.REFS(e, 2, n) = Extinction_A_Gaussian(P);
                rf.REFS(e, 3, n) = Extinction_B_Gaussian(P);
            } else if (model == 3) {
                rf.REFS(e, 2, n) = Extinction_A_Lorentzian(P);
                rf.REFS(e, 3, n) = Extinction_B_Lorentzian(P);
            }
        } else if (!clusters) {
            // The file's three reals are stored first and stand when no extinction is asked for or
            // the phase has propagation vectors. Otherwise slot 1 is computed, and slots 2 and 3
            // are replaced for switches 1 and 2 only.
            rf.REFS(e, 1, n) = M;
            rf.REFS(e, 2, n) = N;
            rf.REFS(e, 3, n) = O;
            if (ext_switch != 0 && nvk == 0) {
                // s times lambda is sin(theta), held to 1 so that the square root stays real. For
                // s = 0.25 and lambda = 2, st is 0.5, ct and sin2t are 0.866 and P is 0.5.
                const Real st = std::min(1.0f, s * lambda);
                const Real ct = std::sqrt(std::max(0.0f, 1.0f - st * st));
                const Real sin2t = 2.0f * st * ct;
                rf.REFS(e, 1, n) = 2000.0f * lambda * lambda * lambda / (sin2t * volume * volume);
                const Real P = std::fabs(1.0f - 2.0f * st * st);
                if (ext_switch == 1) {
                    rf.REFS(e, 2, n) = Extinction_A_Gaussian(P);
                    rf.REFS(e, 3, n) = Extinction_B_Gaussian(P);
                } else if (ext_switch == 2) {
                    rf.REFS(e, 2, n) = Extinction_A_Lorentzian(P);
                    rf.REFS(e, 3, n) = Extinction_B_Lorentzian(P);
                }
            }
        } else {
            // The sums above have already used the code, so setting it to 1 here does not change
            // them. The multiplicity comes from the symmetry, or with propagation vectors from the
            // code column of the file.
            rf.ICOD(e, n) = 1;
            rf.MLT(e, n) = nvk == 0 ? refl::Get_Hkl_Multiplicity(hi, spg, true) : C;
            if (ipow == 2) {
                const Real s2 = (lambda * s) * (lambda * s);
                // The squared sine of theta cannot exceed 1; a larger value means that cell,
                // wavelength and indices do not agree, and the square root below would have no
                // real result.
                if (s2 > 1.0f) {
                    const std::string msg = io::Format("(a,3f6.2)", {" -> Error in the list of reflections (sin^2(Theta) > 1, "
                                                                     "Check unit cell!)  Reflection:",
                                                                     hr[0], hr[1], hr[2]});
                    List("(a)", {msg});
                    Write_Message(msg);
                    Stop(" Error in the list of reflections ");
                }
                rf.REFS(e, 3, n) = static_cast<Real>(rf.MLT(e, n)) *
                                   Cluster_Intensity_Factor(jtyp, cos2m, Kpol, mur, s2, std::sqrt(1.0f - s2));
            } else {
                rf.REFS(e, 1, n) = 1.0f;
            }
        }
    }
    if (any_s) {
        // These limits are held as sin(theta)/lambda, not as angles, and are set only if the Aut
        // flag is on and a reflection without propagation vectors was stored.
        m.Patterns.Thmin(n) = smin_read;
        m.Patterns.Thmax(n) = smax_read;
    }

    // 15. Room of the points beside the reflections.
    if (m.Patterns.NPTS(n) > m.Dimensions.MaxPOINT - max_refl + count + o) {
        // The points of the pattern have to fit in what the reflections leave: with MaxPOINT =
        // 10000, max_refl = 2000, count = 300 and o = 0 there is room for 8300 points.
        List("(a,i6)", {" -> Too many reflections!!! More than :", max_refl});
        Write_Message_Value(" Too many reflections, more than :", max_refl, 0.0f, 1);
        Stop(" Too many reflections ");
    }
    // 16. Nothing read for the pattern.
    if (count < 1) {
        // The count includes earlier phases of the pattern, so this stop comes only if the pattern
        // has no integrated reflection at all.
        Write_Message(" No reflection read: Probably the format given in the INT file is wrong");
        Write_Message(" The used format is: " + fmt);
        Write_Message(" Remember that, even if not given, the program expect to read four real numbers after  F^2  & "
                      "Sigma(F^2)");
        Write_Message(" In the case of flipping ratio data, the program expect to read five/six real numbers after  F^2  "
                      "& Sigma(F^2)");
        Stop(" Zero reflections!! ");
    }
    // 17, 18. Count and final sums.
    const Integer nref = count - n_before;
    rf.Nref_Xtal(p, n) = nref;
    const Integer iwg = m.Patterns.Iwg(n);
    if (itypd == 1) {
        rf.SumF_Xtal(p, n) = rf.SumF2_Xtal(p, n);
        rf.SumF2_Xtal(p, n) = rf.SumF2w_Xtal(p, n) = rf.Variance_Sum_Xtal(p, n) = 0.0f;
        rf.SumF2_Xtal_Nuc(p, n) = rf.SumF4w_Xtal_Nuc(p, n) = rf.SumF2_Xtal_Sat(p, n) = rf.SumF4w_Xtal_Sat(p, n) = 0.0f;
        const Real chi2 = ph.Chi2_Xtal(p, n);
        const bool chi2_weight = ph.RMuc(p, n) > 0.9f && chi2 > 0.1f;
        // Only the slots of this phase are visited, since those of earlier phases were converted
        // in their own call. With max_refl = 1000, n_before = 10 and count = 15 the loop runs from
        // 986 to 990.
        for (Integer e = max_refl - count + 1; e <= max_refl - n_before; ++e) {
            Real& Fo = rf.FOBS(e, n);
            Real& sg = rf.SIGM(e, n);
            if (Fo >= 0.0f) {
                // Sigma must be converted first, because it needs F before the squaring: F = 10
                // with sigma 0.5 gives sigma(F2) = 10 and then F2 = 100. A negative F is left as
                // read, with its sigma.
                sg = 2.0f * Fo * sg;
                Fo = Fo * Fo;
            }
            if (Fo >= ns * sg && rf.ICOD(e, n) != 0) {
                // With iwg 1 each term enters with weight 1 and the sum is divided by the mean
                // variance near the end. Otherwise the variance is that of F2, so it has to be
                // taken after the conversion above.
                Real v = iwg == 1 ? 1.0f : sg * sg;
                if (chi2_weight) v *= chi2;
                const Real w4 = Fo * Fo / v;
                rf.SumF2_Xtal(p, n) += Fo;
                rf.Variance_Sum_Xtal(p, n) += sg * sg;
                rf.SumF2w_Xtal(p, n) += w4;
                if (nvk > 0) {
                    if (rf.IHKL(e, n) != 0) {
                        rf.SumF2_Xtal_Sat(p, n) += Fo;
                        rf.SumF4w_Xtal_Sat(p, n) += w4;
                    } else {
                        rf.SumF2_Xtal_Nuc(p, n) += Fo;
                        rf.SumF4w_Xtal_Nuc(p, n) += w4;
                    }
                }
            }
        }
    } else if (itypd == 2) {
        // For flipping ratios the loop summed the distances from 1 in SumF2_Xtal, so SumF_Xtal
        // receives that same sum.
        rf.SumF_Xtal(p, n) = rf.SumF2_Xtal(p, n);
    } else {
        rf.SumF_Xtal(p, n) = sumF;
        rf.SumF_Xtal_Nuc(p, n) = sumF_nuc;
        rf.SumF_Xtal_Sat(p, n) = sumF_sat;
    }
    io::Close_Unit(Unit);
    // A file whose last line has no line end, read whole: the layer's warning.
    if (Ending.unended && !text::Trimmed(Ending.last).empty()) {
        const std::string warning = " => " + reading::Unended_Line_Warning(File_Name, static_cast<int>(Ending.lines));
        Write_Message(warning);
        List("(a)", {warning});
    }
    const Integer nobs = rf.Nobs_Xtal(p, n);
    // If no reflection passed the sigma test the mean variance is 0, and the test on meanv below
    // then skips the division.
    rf.Mean_Variance_Xtal(p, n) = nobs > 0 ? rf.Variance_Sum_Xtal(p, n) / static_cast<Real>(nobs) : 0.0f;
    const Real meanv = rf.Mean_Variance_Xtal(p, n);
    if (iwg == 1 && meanv > 0.0f) {
        rf.SumF2w_Xtal(p, n) /= meanv;
        if (nvk > 0) {
            rf.SumF4w_Xtal_Nuc(p, n) /= meanv;
            rf.SumF4w_Xtal_Sat(p, n) /= meanv;
        }
    }

    // 19. Summary.
    List("(a,f4.1,a)", {" -> Reflections included only when F2>", ns, "* sF2"});
    // The total includes reflections with code 0 and those below the sigma limit, so the number
    // observed can be smaller than the number stored.
    List("(a,i6,a,i10)", {" -> Nobserv (I>n*sigma): ", nobs, " -> Total Number of reflections: ", nref});
    List("(3(a,f12.1))", {" -> SumF:", rf.SumF_Xtal(p, n), " SumF2:", rf.SumF2_Xtal(p, n), " SumF2w:", rf.SumF2w_Xtal(p, n)});
    List("(/,a)", {" => Weighting Scheme:"});
    // Only 1 and 2 have a text of their own; any other value of iwg is listed as the conventional
    // weight.
    if (iwg == 1) {
        List("(a)", {" => Normalized Unit(equal) weight for all reflections: w=1.0/MeanVariance"});
        List("(3(a,f12.1),/)", {"    Mean Variance for unit Weighting:", meanv});
    } else if (iwg == 2) {
        List("(a,/)", {" => Modified weight: w(H)=1.0/(Variance(GobsH)+0.01*GcalH)"});
    } else {
        List("(a,/)", {" => Conventional weight: w(H)=1.0/Variance(GobsH)"});
    }
}

}  // namespace bremtok::engine
