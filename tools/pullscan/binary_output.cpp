#include "tools/pullscan/binary_output.h"

#include "halvane/base/units.h"

namespace bremtok::pullscan {

namespace io = halvane::io;

bool Write_Binary_File(std::string_view name, const io::Binary_Writer& bytes)
{
    const int u = io::Lowest_Free_Unit();
    io::Open_Options options{io::Open_Status::Replace, io::Open_Action::Write};
    options.atomic_replace = true;
    if (u < 0 || io::Open_Unit(u, name, options) != 0) return false;
    const bool written = io::Write_Bytes(u, bytes.bytes) == 0;
    // A failed write drops the temporary file and keeps any old one.
    return io::Close_Unit(u, !written) == 0 && written;
}

}  // namespace bremtok::pullscan
