// The suite's help pages of every window program's Help items.
#include "kit/help_pages.h"

#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/suite_directory.h"
#include "kit/kit.h"

namespace kit {

namespace {

// Finds the page belonging to a program and shows it, in the caller's viewer if one is named and
// starts, otherwise in the program's own help window. Show_Program_Help looks the page up and
// hands it to Show_Suite_Page, which finds the file. Both return false, after a message box, when
// there is nothing to show.
bool Same_Name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (halvane::text::To_Lower(a[i]) != halvane::text::To_Lower(b[i])) return false;
    return true;
}

void Help_Box(const std::string& text) { WMessageBox(Box_OK, Icon_Exclamation, 1, text, "Help"); }

}  // namespace

std::string_view Program_Help_Page(std::string_view program)
{
    for (const Program_Page& p : Program_Pages)
        if (Same_Name(p.program, program)) return p.page;
    // An empty view means no page is listed for the program.
    return {};
}

std::string Missing_Page_Text(std::string_view page, std::string_view program)
{
    std::string t = "The suite's page " + std::string(page);
    if (!program.empty()) t += " (the help of " + std::string(program) + ")";
    return t + " is not there: it was looked for in " + halvane::suite::Documents_Folders_Text() + ".";
}

bool Show_Suite_Page(std::string_view page, std::string_view viewer, std::string_view program, std::string_view topic)
{
    const std::string file = halvane::suite::Find_Document(page);
    if (file.empty()) {
        Help_Box(Missing_Page_Text(page, program));
        return false;
    }
    std::vector<std::string> argv = Split_Command_Words(viewer);
    if (!argv.empty()) {
        // The path is a word of its own, so spaces in it don't split it.
        argv.push_back(file);
        // Cleared first so that the check below can't see an error from before the start.
        Clear_Error();
        IOsCommand(argv, 0);
        // Only Err_OS_Command counts as a failed start. The topic doesn't reach an outside viewer.
        if (Info_Error() != Err_OS_Command) return true;
        // The fallback deals with the failure, so the error isn't left for the caller.
        Clear_Error();
        Help_Box("The viewer " + argv.front() + " could not be started for " + file + "\n" + Last_Start_Failure() +
                 "\nThe page is shown in the program's own help window.");
    }
    WHelpFile(file, topic);
    return true;
}

bool Show_Program_Help(std::string_view program, std::string_view viewer)
{
    const std::string_view page = Program_Help_Page(program);
    if (page.empty()) {
        Help_Box("No page of the suite's documents is named for " + std::string(program) + ".");
        return false;
    }
    return Show_Suite_Page(page, viewer, program);
}

}  // namespace kit
