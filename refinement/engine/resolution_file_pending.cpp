// Placeholder of the resolution-file reader: a job that names a resolution file is refused.
#include <string>

#include "refinement/engine/resolution_file.h"

namespace bremtok::engine {

void Read_Resolution_File(Integer& m)
{
    Job_Error& e = Job().Error;
    e.Error_Text = " => The resolution file " + std::string(Job().Patterns.Irf_File(m).trimmed()) +
                   " cannot be used: resolution files (Res /= 0) are not read by this version of the program";
    e.Error_Flag = true;
}

}  // namespace bremtok::engine
