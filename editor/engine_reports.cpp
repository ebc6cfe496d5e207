// The engine's last lines and its stop, as the editor's message bodies hand them on.
#include "editor/engine_reports.h"

#include <deque>

#include "halvane/base/fixed_text.h"

namespace bremtok::editor {

namespace text = halvane::text;

namespace {

// Keeps the engine's latest lines and stop text in one shared record, which Engine_Stop_Reason
// joins into a box text; clear it before a new engine call, or older reports can show up.
struct Reports {
    std::deque<std::string> lines;
    std::string stop;
};

Reports& R()
{
    static Reports r;
    return r;
}

}  // namespace

void Clear_Engine_Reports() { R() = Reports{}; }

void Remember_Engine_Line(std::string_view line)
{
    auto& lines = R().lines;
    lines.emplace_back(text::Trimmed(text::Adjust_Left(line)));
    // The seventeenth line pushes out the oldest, so 16 remain.
    if (lines.size() > 16) lines.pop_front();
}

void Remember_Engine_Stop(std::string_view reason) { R().stop = std::string(text::Trimmed(text::Adjust_Left(reason))); }

std::string Engine_Stop_Reason()
{
    const Reports& r = R();
    auto report = r.lines.end();
    // Runs to the end without a break, so the last error line wins; with none, report stays at the
    // end and no lines are added.
    for (auto it = r.lines.begin(); it != r.lines.end(); ++it)
        if (it->starts_with("Error") || it->starts_with("=> Error")) report = it;
    std::string box = r.stop;
    for (auto it = report; it != r.lines.end(); ++it)
        if (*it != r.stop) box += (box.empty() ? "" : "\n") + *it;
    return box;
}

}  // namespace bremtok::editor
