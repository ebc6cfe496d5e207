// The modal file dialogs, the save selector and its overwrite question.
#include "plotter/core/file_choice.h"

#include <filesystem>

#include "halvane/base/fixed_text.h"
#include "halvane/base/string_basics.h"
#include "kit/kit.h"
#include "plotter/plot/plot_export.h"
#include "resources/pendrake/file_dialogs.h"

namespace bremtok::pendrake {

namespace text = halvane::text;
namespace res = bremtok::resources::pendrake;

namespace {

// A static inside the function exists from its first use, so steps can be set before any dialog is
// shown. It starts empty, and Show_File_Dialog tests for that before calling.
std::function<void(int)>& Steps()
{
    static std::function<void(int)> steps;
    return steps;
}

std::function<void(int)>& Check()
{
    static std::function<void(int)> check;
    return check;
}

}  // namespace

void Load_File_Dialog(int dialog)
{
    kit::Register_Dialogs(res::File_Dialogs);
    kit::WDialogLoad(dialog);
}

bool Show_File_Dialog(int dialog)
{
    if (Steps()) Steps()(dialog);
    // Selected again because the steps may have left another dialog current.
    kit::WDialogSelect(dialog);
    kit::WDialogShow(-1, -1, 0, kit::Modal);
    // Taken straight after the show, before the check runs and can make kit calls of its own.
    const bool ok = kit::Exit_State() == kit::Common_OK;
    if (Check()) Check()(dialog);
    // The caller reads its fields from the current dialog, so it is made current once more after
    // the check.
    kit::WDialogSelect(dialog);
    return ok;
}

void Set_File_Dialog_Steps(std::function<void(int dialog)> steps) { Steps() = std::move(steps); }
void Set_File_Dialog_Check(std::function<void(int dialog)> check) { Check() = std::move(check); }

bool File_Exists(std::string_view name)
{
    // With an error code a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    return !text::Is_Blank(name) && std::filesystem::exists(std::string(text::Trimmed(name)), ec);
}

bool Choose_Output_File(std::string_view filter, std::string_view title, std::string& name,
                        std::string_view overwrite_title, std::string_view extension)
{
    std::string chosen(text::Trimmed(name));
    // The question below is the one asked: the selector asks none of its own.
    kit::WSelectFile(filter, kit::Save_Dialog | kit::Own_Replace_Question, chosen, title);
    if (kit::Exit_State() != kit::Common_OK || text::Is_Blank(chosen)) return false;
    chosen = std::string(text::Trimmed(chosen));
    // Only the file's own name decides: "v1.2/pic" still gets its extension.
    if (!extension.empty() && halvane::strings::Extension_Dot(chosen) == std::string::npos) chosen += extension;
    // Set before the question, so name holds the choice even when the answer is No; a cancelled
    // selector leaves it as it was. The extension is already on, so the question concerns the file
    // that would be written: "pic" with ".bmp" asks about "pic.bmp".
    name = chosen;
    return May_Replace(chosen, overwrite_title);
}


}  // namespace bremtok::pendrake
