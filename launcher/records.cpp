// The launcher's reader of text files.
#include "launcher/records.h"

#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"

namespace bremtok::launcher {

// Reads a text file record by record through a free unit, stopping at count records or at the
// first read that fails; a file that does not open gives an empty list, not an error.
std::vector<std::string> Read_Records(const std::string& file, std::size_t count)
{
    namespace io = halvane::io;
    std::vector<std::string> records;
    int unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    if (io::Open_Unit(unit, file, {io::Open_Status::Old, io::Open_Action::Read}) != 0) return records;
    for (std::string record; records.size() < count && io::Read_Record(unit, record) == 0;) records.push_back(record);
    io::Close_Unit(unit);
    return records;
}

}  // namespace bremtok::launcher
