// Completion of a job after its control file is read: data, resolution and reflection files, modes.
#pragma once

namespace bremtok::engine {

// Leaves Error_Flag (an open failure) or a positive Read_Error_Code (an inconsistent job) set
// when the job cannot go on.
void Setup_Run();

}  // namespace bremtok::engine
