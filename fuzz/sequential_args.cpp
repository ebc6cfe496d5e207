// Fuzz target: the words of a sequential series and the request file's first line. Input: the
// first line is a series command line (read as the console and as the window program read it),
// the rest is the request file. A series that reads has numbers from 0 up and an
// extension of at most six characters beginning with "."; each number is written in its own
// digits; a request is only one of the two texts, and only a finish request moves the cycle.
//
// Damage table: none, its words come from a command line or a dialog; the request file, which the suite writes, is one line of text
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/base/format.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/shell/sequential_mode.h"
#include "refinement/gui/requests.h"

namespace {

using namespace bremtok;
using bremtok_fuzz::Check;

void Check_Series(std::string_view command, engine::Number_Place place, bool prompt_letter)
{
    engine::Sequential_Series s;
    std::string rest;
    if (!engine::Parse_Sequential_Command(command, {place, prompt_letter}, s, rest)) return;
    Check(s.first >= 0 && s.last >= 0, "a series with a negative number");
    Check(!s.ext.empty() && s.ext[0] == '.' && s.ext.size() <= 6, "an extension not of the data-file form");
    for (int n : {s.first, s.last}) {
        std::string format;
        engine::Integer digits = 0;
        engine::Number_Format(n, format, digits);
        const std::string written = halvane::io::Format(format, {"", n});
        Check(written == std::to_string(n) && static_cast<std::size_t>(digits) == written.size(),
              "a number not in its own digits");
        Check(engine::Series_Data_Name(s, n, 8).size() >= s.base.size() + 8, "a padded name shorter than its width");
    }
}

// The request a line makes, told apart from the reader's own comparison.
gui::Request Expected(std::string_view line)
{
    const std::size_t a = line.find_first_not_of(' ');
    if (a == std::string_view::npos) return gui::Request::None;
    const std::string_view words = line.substr(a, line.find_last_not_of(' ') - a + 1);
    if (words == "BREMTOK FINISH REQUIRED") return gui::Request::Finish;
    if (words == "BREMTOK STOP REQUIRED") return gui::Request::Stop;
    return gui::Request::None;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bremtok_fuzz::Process_Temp_Dir dir;
    const std::string_view text = bremtok_fuzz::As_Text(data, size);
    const std::vector<std::string_view> lines = bremtok_fuzz::Lines(text);
    const std::string_view command = bremtok_fuzz::Line(lines, 0);
    Check_Series(command, engine::Number_Place::First_Dot, true);
    Check_Series(command, engine::Number_Place::Last_Dot, false);

    const std::string_view request = bremtok_fuzz::After_Lines(text, 1);
    std::string first(bremtok_fuzz::Line(bremtok_fuzz::Lines(request), 0));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    first = first.substr(0, 256);
    const gui::Request r = gui::Request_Of_Line(first);
    Check(r == Expected(first), "a request from a line that is neither text");

    // The hook over the same text as the request file; a stop request would show its box.
    if (r == gui::Request::Stop) return 0;
    ::setenv("BREMTOK", dir.path.c_str(), 1);
    std::ofstream((dir.path / "bremtok.tmp").string(), std::ios::binary)
        .write(request.data(), static_cast<std::streamsize>(request.size()));
    engine::Job().Flags.NCY = 7;
    engine::Integer cycle = 3;
    gui::GUI_Check_Stop_Request(cycle);
    Check(cycle == (r == gui::Request::Finish ? 8 : 3), "a cycle counter moved by no finish request");
    return 0;
}
