// gnormix's program state and the states of its file commands.
#include "tools/gnormix/gnormix_state.h"

#include "kit/kit.h"
#include "resources/gnormix/menu_30001.h"

namespace bremtok::gnormix {

namespace res = resources::gnormix;

// The state is built on the first call and the same object is returned from then on, so changes
// through the reference are seen by later callers.
Gnormix_State& State()
{
    static Gnormix_State s;
    return s;
}

// "rutile.red" gives "rutile", "a.b.red" gives "a" and ".red" gives an empty code.
std::string Code_Of(std::string_view file_name)
{
    const std::string_view code = file_name.substr(0, file_name.find('.'));
    return std::string(code.substr(0, std::min(code.size(), Code_Length)));
}

void Set_Save_Print_Run(bool enabled)
{
    for (int c : {res::Cmd_Save, res::Cmd_Print, res::Cmd_Run}) kit::WMenuSetState(c, kit::Item_Enabled, enabled ? 1 : 0);
}

// Print keeps the state it had.
void Enable_Save_Run()
{
    for (int c : {res::Cmd_Save, res::Cmd_Run}) kit::WMenuSetState(c, kit::Item_Enabled, 1);
}

}  // namespace bremtok::gnormix
