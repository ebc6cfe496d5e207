// Command and pop-up states pushed onto the kit's items.
#include "fourier/gui/command_states.h"

#include <map>
#include <span>

#include "fourier/gui/settings.h"
#include "kit/kit.h"
#include "resources/quenmap/menu_30001.h"

namespace bremtok::quenmap {

namespace res = resources::quenmap;

namespace {

// Holds only the states that have been set: a command absent from the map counts as enabled, so
// clearing the map enables them all again.
std::map<int, bool>& States()
{
    static std::map<int, bool> states;
    return states;
}

struct Popup {
    int id;
    std::span<const int> items;
};
constexpr Popup Popups[] = {{res::Popup_File, res::Popup_File_Items},
                            {res::Popup_Edit, res::Popup_Edit_Items},
                            {res::Popup_Calculations, res::Popup_Calculations_Items},
                            {res::Popup_Help, res::Popup_Help_Items}};

// With as_item false finds the pop-up whose own id is the command, with true the pop-up that lists
// it; null when there is none.
const Popup* Popup_Of(int command, bool as_item)
{
    for (const Popup& p : Popups) {
        if (!as_item && p.id == command) return &p;
        if (as_item)
            for (int item : p.items)
                if (item == command) return &p;
    }
    return nullptr;
}

// Greying a pop-up leaves its items' own states in the map, so an item greyed on its own stays
// grey when the pop-up is enabled again.
void Show_Item(int command)
{
    const Popup* parent = Popup_Of(command, true);
    const bool shown = Command_State(command) && (!parent || Command_State(parent->id));
    kit::WMenuSetState(command, kit::Item_Enabled, shown ? 1 : 0);
}

// The order is that of the slots in Saved_Menu_State, for saving and restoring alike.
constexpr int Saved_Commands[] = {res::Popup_Edit, res::Cmd_Plot, res::Cmd_Save, res::Cmd_Print_File,
                                  res::Cmd_Fourier_Program};

}  // namespace

void Reset_Command_States() { States().clear(); }

void Set_Command_State(int command, bool enabled)
{
    States()[command] = enabled;
    // A pop-up's state reaches the kit through its items, so its own id is never passed to
    // Show_Item.
    if (const Popup* p = Popup_Of(command, false)) {
        for (int item : p->items) Show_Item(item);
        return;
    }
    Show_Item(command);
}

bool Command_State(int command)
{
    const auto it = States().find(command);
    return it == States().end() || it->second;
}

void Save_Menu_State()
{
    Quenmap_Environment& env = Environment();
    for (std::size_t i = 0; i < env.Saved_Menu_State.size(); ++i) env.Saved_Menu_State[i] = Command_State(Saved_Commands[i]) ? 1 : 0;
}

void Restore_Menu_State()
{
    const Quenmap_Environment& env = Environment();
    // Goes through Set_Command_State so that the kit's items are set again along with the map.
    for (std::size_t i = 0; i < env.Saved_Menu_State.size(); ++i) Set_Command_State(Saved_Commands[i], env.Saved_Menu_State[i] != 0);
}

}  // namespace bremtok::quenmap
