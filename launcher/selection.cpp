// The launcher's file-kind menus and code-file selection.
#include "launcher/selection.h"

#include "halvane/base/fixed_text.h"
#include "kit/kit.h"
#include "resources/tvk/menu_30001.h"

namespace bremtok::launcher {

namespace text = halvane::text;
namespace res = resources::tvk;

// The size is fixed here and in the header. A row too many does not compile, but a row too few
// would leave a last entry with an empty pattern and item 0, which Update_File_Menus would still
// visit: change the number together with the rows.
const File_Kind_Item File_Kind_Items[37] = {
    {"*.atm", 40029}, {"*.dis", 40030}, {"*.pcr", 40018}, {"*.bac", 40017}, {"*.lfit", 40048}, {"*.pks", 40056},
    {"*.mdg", 40032}, {"*.fou", 40042}, {"*.prf", 40052}, {"*.bvs", 40036}, {"*.fsq", 40041}, {"*.red", 40037},
    {"*.kvf", 40035}, {"*.vsr", 40051}, {"*.rej", 40040}, {"*.cif", 40034}, {"*.hkl", 40038}, {"*.sat", 40065},
    {"*.mcif", 40135}, {"*.inp", 40031}, {"*.shp", 40021}, {"*.col", 40039}, {"*.int", 40027}, {"*.smb", 40033},
    {"*.cor", 40022}, {"*.irf", 40020}, {"*.sub", 40026}, {"*.dat", 40019}, {"*.mic", 40023}, {"*.sum", 40025},
    {"*.dic", 40126}, {"*.mrg", 40057}, {"*.sup", 40066}, {"*.xys", 40059}, {"*.out", 40024}, {"*.sym", 40028},
    {"*.tpcr", 40131},
};

// The shortened form is 75 characters again, 5 + 3 + 67: a path of 76 loses 4 from its middle.
std::string Directory_Display(std::string_view directory)
{
    const std::string_view d = text::Trimmed(directory);
    if (d.size() <= 75) return std::string(d);
    return std::string(d.substr(0, 5)) + "..." + std::string(d.substr(d.size() - 67));
}

// Called wherever this file changes Current_Code, and after the change, since it reads the code
// from the state.
void Show_Code_Items(const Launcher_State& state)
{
    // Without a code there is nothing to remove and no results to choose from.
    const int on = text::Is_Blank(state.Current_Code) ? 0 : 1;
    kit::WMenuSetState(res::Cmd_Remove_File, kit::Item_Enabled, on);
    kit::WMenuSetState(res::Cmd_Edit_Results, kit::Item_Enabled, on);
}

void Show_Current_File(const Launcher_State& state)
{
    kit::WindowOutStatusBar(2, Directory_Display(state.Working_Dir));
    kit::WindowOutStatusBar(4, text::Trimmed(state.Current_Code));
    kit::WindowOutStatusBar(6, text::Trimmed(state.Current_Type));
    Show_Code_Items(state);
}

// Looks in the process's current directory, not in the state's Working_Dir. Take_Selected_File
// changes that directory without calling this, so the menus are a separate step. A call makes one
// directory count for each row of the table.
void Update_File_Menus()
{
    for (const File_Kind_Item& kind : File_Kind_Items)
        kit::WMenuSetState(kind.item, kit::Item_Enabled, kit::IOsDirCount("", kind.pattern) > 0 ? 1 : 0);
}

// For example, "/data/ni/run1.a.pcr" gives the directory "/data/ni/", the file "run1.a.pcr", the
// code "run1.a" and the type "PCR".
bool Take_Selected_File(Launcher_State& state, std::string_view name)
{
    const std::size_t p = name.rfind(state.Path_Sep);
    if (p == std::string_view::npos) return false;
    state.Working_Dir = std::string(name.substr(0, p + 1));
    state.Current_File = std::string(text::Trimmed(name.substr(p + 1)));
    // The last dot decides. A name that begins with its only dot, such as ".pcr", gives an empty
    // code, and the items that need a code are then greyed; a name ending in its only dot gives an
    // empty type.
    const std::size_t q = state.Current_File.rfind('.');
    if (q != std::string::npos) {
        state.Current_Code = state.Current_File.substr(0, q);
        state.Current_Type = state.Current_File.substr(q + 1, Type_Length);
    } else {
        state.Current_Code = state.Current_File;
        state.Current_Type.clear();
    }
    for (char& c : state.Current_Type) c = text::To_Upper(c);
    // The other starts build relative names from the code: they resolve in the file's folder.
    kit::IOsDirChange(state.Working_Dir);
    // Comes last because it shows what the lines above have put in the state.
    Show_Current_File(state);
    return true;
}

namespace {

void Select(Launcher_State& state, std::string_view filter, int length)
{
    std::string name;
    // A name of no file yet may be typed: the programs started on it make it.
    kit::WSelectFile(filter, kit::Load_Dialog | kit::Load_New_Name, name, "Select Bremtok Suite Files", length);
    // Leaving here keeps the state, the process's directory and the status bar as they were before
    // the selector opened.
    if (kit::Exit_State() != kit::Common_OK) return;
    Take_Selected_File(state, name);
}

}  // namespace

void Select_Code_File(Launcher_State& state) { Select(state, Code_File_Filter, 1024); }

void Select_File_Of_Kind(Launcher_State& state, std::string_view filter) { Select(state, filter, 255); }

// Field 2 is not written, because the directory it shows still holds. Show_Code_Items must follow
// the clearing: it then finds a blank code and greys both items.
void Clear_Code_File(Launcher_State& state)
{
    state.Current_Code.clear();
    state.Current_Type.clear();
    kit::WindowOutStatusBar(4, "");
    kit::WindowOutStatusBar(6, "");
    Show_Code_Items(state);
}

}  // namespace bremtok::launcher
