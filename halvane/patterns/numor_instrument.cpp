/*
 * Reads a keyword file describing an instrument into the shared Current_Instrument and derives the
 * current UB matrix from it. The file is first reduced to its meaningful lines, then one loop
 * takes a line, splits off the keyword and reads the values from the same line or, for matrices,
 * motor limits and efficiencies, from the lines that follow. Loop and block readers advance the
 * same cursor, so a block's records are not taken for keywords. Steps that depend on several
 * keywords, the UB matrix and the default efficiencies, wait until the loop has ended. A refused
 * value ends the read with the numor error set.
 */
#include "halvane/patterns/numor_instrument.h"

#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/reading.h"
#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

namespace {

// The lines of the file, cut to 120 characters, shifted left, comments and empty lines dropped,
// each with its line of the file for the refusals.
struct Instrument_Lines {
    std::string name;
    std::vector<std::string> lines;
    // Runs parallel to lines: numbers[k] is the line of the file, counted from 1, that lines[k]
    // came from. Both must grow together.
    std::vector<int> numbers;
    std::size_t next = 0;
    int at = 0;  // the line of the file last given
    bool get(std::string& line)
    {
        if (next >= lines.size()) return false;
        at = numbers[next];
        line = lines[next++];
        return true;
    }
};

// The items read by words from the text through the layer, taking further lines while the
// record is short (continue_lines): "" or the refusal of the word that is no value of its item.
std::string Read_Record_Items(Instrument_Lines& in, std::string text, std::span<const io::In_Item> items, bool continue_lines)
{
    std::vector<reading::Item> wanted;
    for (const io::In_Item& t : items) wanted.push_back({t, ""});
    // Remembered because continuation moves in.at on; a refusal on a later line then also names
    // where the record began.
    const int first = in.at;
    for (;;) {
        std::size_t taken = 0;
        // Each pass reads the joined text again from its first word. With three items wanted, "1
        // 2" uses up both its words and is still short, so the next line "3" is appended and "1 2
        // 3" succeeds; in "1 x" the word x is left over, which is a refusal and takes no further
        // line.
        const std::string refusal = reading::Read_Items({in.name, in.at, text}, wanted, {}, false, &taken);
        if (refusal.empty()) return {};
        std::string more;
        // Only a record short of its items goes on to the next line.
        if (taken < reading::Words(text).size() || !continue_lines || !in.get(more))
            return first == in.at ? refusal : refusal + " (the record begun at line " + std::to_string(first) + ")";
        text += " " + more;
    }
}

// A block record starts on a fresh line and may run over several; what is left of its last line
// after the items is not carried to the next record.
std::string Read_Block_Record(Instrument_Lines& in, std::span<const io::In_Item> items)
{
    std::string line;
    if (!in.get(line)) return reading::Where(in.name, in.at + 1) + ": the file ends before this line, which its block gives";
    return Read_Record_Items(in, line, items, true);
}

}  // namespace

void Set_Current_UB_Matrix(float wave, const math3d::Mat3_SP& ub, const std::optional<math3d::Mat3_SP>& setting)
{
    math3d::Mat3_SP m = ub;
    // With a setting matrix S the stored matrix is the product S * UB, so its rows are
    // combinations of the rows of UB: an S that swaps the first two axes swaps the first two rows.
    if (setting) {
        Current_Setting_Matrix = *setting;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                float s = 0.0f;
                for (int k = 0; k < 3; ++k) s += (*setting)[i][k] * ub[k][j];
                m[i][j] = s;
            }
    } else {
        // The identity is recorded so that a setting from an earlier call does not linger.
        Current_Setting_Matrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    }
    // Tested before the assignments below, so a refused matrix leaves the previous wavelength, UB
    // and inverse in place. The limit is absolute: a diagonal of 0.1 gives 1e-3 and passes, a
    // diagonal of 0.02 gives 8e-6 and is refused.
    if (std::abs(math3d::Determinant_3x3_R(m)) < 1e-5f) {
        Set_Numor_Error("Singular UB or Setting Matrix");
        return;
    }
    Current_Wavelength = wave;
    Current_UB = m;
    Current_UB_Set = true;
    Current_UB_Inverse = math3d::Get_Inverse_3x3_SP(m);
}

void Read_Current_Instrm(std::string_view file_name)
{
    const std::string name(text::Trimmed(file_name));
    // The file told from bytes before a line is read: one of no text is refused, named.
    reading::Text_File file;
    if (const std::string refusal = reading::Read_Text_File(name, file); !refusal.empty()) {
        // Just the refusal of a file that is no text is passed on, recognised by its wording; this
        // search has to follow if the reading layer's phrase changes.
        Set_Numor_Error("Error opening the file: " + name + (refusal.find("not a text file") == std::string::npos
                                                               ? std::string()
                                                               : "\n => " + refusal));
        return;
    }
    Instrument_Lines in;
    in.name = name;
    for (std::size_t k = 0; k < file.lines.size(); ++k) {
        const std::string& rec = file.lines[k];
        // The cut comes before the shift, so leading blanks count towards the 120 characters and
        // anything beyond them is ignored.
        std::string line(text::Trimmed(text::Adjust_Left(rec.substr(0, std::min<std::size_t>(rec.size(), 120)))));
        // A comment mark counts only as the first character; further along the line it belongs to
        // the value.
        if (line.empty() || line[0] == '!' || line[0] == '#') continue;
        in.lines.push_back(line);
        in.numbers.push_back(static_cast<int>(k) + 1);
    }

    // The record is filled in place. Fields not reset here keep their earlier values when the file
    // does not name them, and a refusal leaves what was read before it.
    Instrument_Type& ins = Current_Instrument;
    ins.det_offset = {};
    ins.ang_limits = {};
    ins.disp_limits = {};
    ins.lambda_min = ins.lambda_max = 0.5f;
    ins.e1 = {1, 0, 0};
    ins.e2 = {0, 1, 0};
    ins.e3 = {0, 0, 1};
    bool ub_read = false, setting_read = false, alphas_read = false;
    // Until DIM_XY is met the detector counts as 32 by 32 pixels, so DIM_XY has to precede
    // DET_ALPHAS. The motor counts start at zero for each file, which is how limits given too
    // early are noticed.
    int n_ang = 0, n_disp = 0, h = 32, v = 32;
    // Whichever of WAVE and WAVE_LIMITS comes last decides this value; with neither, lambda_min is
    // used for the UB matrix.
    std::optional<float> wave;
    math3d::Mat3_SP ub{}, setting{};
    std::string refusal;  // the layer's words of the last read that failed
    auto fail = [&](std::string_view suffix) {
        std::string text = "Error in file: " + name + std::string(suffix);
        if (!refusal.empty()) text += "\n => " + refusal;
        // The note on a cut last line is added only to a refusal of the reading layer, which such
        // a cut could explain.
        if (const std::string cut = reading::Cut_Note(file); !cut.empty() && !refusal.empty()) text += "\n => " + cut;
        Set_Numor_Error(text);
    };

    std::string line;
    while (in.get(line)) {
        const std::size_t blank = line.find(' ');
        // The keyword ends at the first blank and its case is ignored, while the value keeps its
        // case: "wave 1.54" gives WAVE and "1.54".
        const std::string key = strings::U_Case(line.substr(0, blank));
        const std::string value = blank == std::string::npos ? std::string() : text::Adjust_Left(line.substr(blank + 1));
        // A view into value, which therefore has to live as long as the iteration uses val.
        const std::string_view val = text::Trimmed(value);
        // The values after the keyword, all of them on its line.
        auto numbers = [&](std::initializer_list<io::In_Item> items) {
            std::vector<reading::Item> wanted;
            for (const io::In_Item& t : items) wanted.push_back({t, key});
            refusal = reading::Read_Items({name, in.at, val}, wanted);
            return refusal.empty();
        };
        // A keyword that matches none of the branches is passed over without an error.
        if (key == "INFO") {
            ins.info = val;
        } else if (key == "NAME") {
            ins.name = val;
        } else if (key == "GEOM") {
            // The name is cut to its field after the code, so a 15-character name stays whole.
            const std::string g(val);
            int code = 0;
            // A first word that is no number gives code 0 instead of a refusal.
            if (!reading::Number_Problem(g.substr(0, g.find(' ')), code).empty()) code = 0;
            ins.geom_code = code;
            // The first word never becomes part of the name: "3 Laue" gives code 3 and "Laue", a
            // single word leaves the name empty.
            const std::size_t b = g.find(' ');
            ins.geom = b == std::string::npos ? std::string() : text::Adjust_Left(g.substr(b + 1));
        } else if (key == "BLFR") {
            ins.bl_frame = val;
        } else if (key == "DIST_UNITS") {
            ins.dist_units = val;
        } else if (key == "ANGL_UNITS") {
            ins.angl_units = val;
        } else if (key == "DET_TYPE") {
            ins.det_type = val;
            ins.ipsd = 2;
            const std::string t = ins.det_type.str();
            // The search is case-sensitive and runs on the stored field. "Flat ipsd 1" ends as
            // det_type "Flat" with ipsd 1; without the word, ipsd stays 2.
            if (const std::size_t p = t.find("ipsd"); p != std::string::npos) {
                int ipsd = 0;
                const reading::Item item[] = {{ipsd, "ipsd"}};
                refusal = reading::Read_Items({name, in.at, t.substr(p + 4)}, item);
                if (!refusal.empty()) return fail(", reading the type of detector (ipsd)");
                ins.ipsd = ipsd;
                // The kind is kept in ipsd alone, so a written file reads back to the same record.
                ins.det_type = text::Trimmed(t.substr(0, p));
            }
        } else if (key == "DIST_DET") {
            if (!numbers({ins.dist_sdetr})) return fail(", reading the distance sample-detector");
        } else if (key == "WAVE") {
            float w = 0.0f;
            if (!numbers({w})) return fail(", reading the wavelength");
            ins.lambda_min = ins.lambda_max = w;
            wave = w;
        } else if (key == "WAVE_LIMITS") {
            if (!numbers({ins.lambda_min, ins.lambda_max})) return fail(", reading the wavelength limits");
            wave = (ins.lambda_max - ins.lambda_min) * 0.5f;
        } else if (key == "DIM_XY") {
            if (!numbers({ins.horiz_size, ins.vert_size, ins.horiz_pxel, ins.vert_pxel}))
                return fail(", reading the dimensions of the detector");
            // Kept for the size of the efficiency array, both when it is read and when it is
            // filled by default.
            h = ins.horiz_pxel;
            v = ins.vert_pxel;
        } else if (key == "GAPS_DET") {
            if (!numbers({ins.anode_gap, ins.cathode_gap}))
                return fail(", reading the gaps between anodes and between cathodes");
        } else if (key == "UBMAT") {
            for (auto& row : ub) {
                // The items refer to the elements of the row, so the read writes straight into ub.
                const std::array<io::In_Item, 3> items{row[0], row[1], row[2]};
                if (refusal = Read_Block_Record(in, items); !refusal.empty()) return fail(", reading the UB-matrix");
            }
            ub_read = true;
        } else if (key == "SETTING") {
            if (!numbers({ins.e1[0], ins.e1[1], ins.e1[2], ins.e2[0], ins.e2[1], ins.e2[2], ins.e3[0], ins.e3[1],
                          ins.e3[2]}))
                return fail(", reading the setting vectors");
            // The three vectors become the columns of the matrix: e1 = (0,1,0), e2 = (0,0,1), e3 =
            // (1,0,0) give the first row (0,0,1).
            for (int i = 0; i < 3; ++i) setting[static_cast<std::size_t>(i)] = {ins.e1[static_cast<std::size_t>(i)],
                                                                                ins.e2[static_cast<std::size_t>(i)],
                                                                                ins.e3[static_cast<std::size_t>(i)]};
            setting_read = true;
        } else if (key == "NUM_ANG" || key == "NUM_DISP") {
            int count = 0;
            if (!numbers({count})) return fail(key == "NUM_ANG" ? ", reading the number of angular motors"
                                                               : ", reading the number of displacement motors");
            const bool ang = key == "NUM_ANG";
            // Tested before the count is stored, so the loop over the limits cannot index a motor
            // beyond the maximum.
            if (count > (ang ? Max_Angular_Motors : Max_Displacement_Motors)) {
                refusal = reading::Where(name, in.at) + ": " + std::to_string(count) + " motors";
                return fail(ang ? ", more than 15 angular motors" : ", more than 10 displacement motors");
            }
            (ang ? ins.num_ang : ins.num_disp) = count;
            (ang ? n_ang : n_disp) = count;
        } else if (key == "ANG_LIMITS" || key == "DISP_LIMITS") {
            const bool ang = key == "ANG_LIMITS";
            const int count = ang ? n_ang : n_disp;
            if (count == 0) {
                refusal = reading::Where(name, in.at) + ": the limits come before the number of motors";
                return fail(ang ? ", Number of angular motors missing!" : ", Number of displacement motors missing!");
            }
            for (int j = 0; j < count; ++j) {
                std::string motor(12, ' ');
                auto& limits = ang ? ins.ang_limits[static_cast<std::size_t>(j)] : ins.disp_limits[static_cast<std::size_t>(j)];
                float& offset = ang ? ins.ang_offsets[static_cast<std::size_t>(j)] : ins.disp_offsets[static_cast<std::size_t>(j)];
                // One record per motor: limits and offset go directly into the instrument, the
                // name passes through motor and is stored once the record has been read.
                const std::array<io::In_Item, 4> items{motor, limits[0], limits[1], offset};
                if (refusal = Read_Block_Record(in, items); !refusal.empty())
                    return fail(ang ? ", reading the angular limits" : ", reading the displacement limits");
                (ang ? ins.ang_names[static_cast<std::size_t>(j)] : ins.disp_names[static_cast<std::size_t>(j)]) = motor;
            }
        } else if (key == "DET_OFF") {
            if (!numbers({ins.det_offset[0], ins.det_offset[1], ins.det_offset[2]}))
                return fail(", reading the detector offsets");
        } else if (key == "DET_ALPHAS") {
            ins.det_alphas.deallocate();
            const int hh = std::max(h, 0), vv = std::max(v, 0);
            if (!Numor_Shape_Ok(hh, vv) || !ins.det_alphas.allocate(hh, vv)) {
                // No word of the file was refused here, so the message stands without a location.
                refusal.clear();
                return fail(", reading the efficiency of 2D-detector");
            }
            ins.det_alphas.fill(0.0f);
            std::vector<float> row(static_cast<std::size_t>(hh));
            std::vector<io::In_Item> items;
            // The items refer to the elements of row, which is reused for each record and must not
            // be resized while they are in use.
            for (float& x : row) items.emplace_back(x);
            for (int i = 1; i <= vv; ++i) {
                if (refusal = Read_Block_Record(in, items); !refusal.empty()) return fail(", reading the efficiency of 2D-detector");
                // Square detectors as the files are written (record i is first index i);
                // other shapes record by record along the second index.
                for (int k = 1; k <= hh; ++k) {
                    // The third value of record 2 goes to (2, 3) on a 4 by 4 detector, but to (3,
                    // 2) on one of 4 by 2.
                    if (hh == vv) ins.det_alphas(i, k) = row[static_cast<std::size_t>(k - 1)];
                    else ins.det_alphas(k, i) = row[static_cast<std::size_t>(k - 1)];
                }
            }
            alphas_read = true;
        }
    }
    // Done after the loop because WAVE and SETTING may follow UBMAT in the file; a SETTING without
    // UBMAT has no effect on the current UB.
    if (ub_read)
        Set_Current_UB_Matrix(wave.value_or(ins.lambda_min), ub, setting_read ? std::optional(setting) : std::nullopt);
    if (!alphas_read && ins.geom.str().find("Laue") == std::string::npos) {
        // With no efficiencies in the file each pixel gets 1, replacing the array of an earlier
        // instrument. A geometry name containing "Laue" leaves the array untouched.
        ins.det_alphas.deallocate();
        const int hh = std::max(h, 0), vv = std::max(v, 0);
        if (Numor_Shape_Ok(hh, vv) && ins.det_alphas.allocate(hh, vv)) ins.det_alphas.fill(1.0f);
    }
    // Set last: a refused line returns before this and leaves the flag as it was.
    Current_Instrument_Set = true;
}

}  // namespace halvane::patterns
