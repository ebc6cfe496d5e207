// The lock a run holds on its job, so that a job has one run at a time, and the look of others
// (an editor's save, another job's clean-up) at whether a run is working, which takes nothing.
//
// The lock is a lock of the system (an open-file-description lock) on a file beside the control
// file that no save replaces: ".<control file>.lock" (".pbso4.pcr.lock"). The control file itself
// cannot carry it, since every save (an editor's, the run's own refined file) puts a new file
// under its name. The run takes the lock before it writes anything and gives it back after its
// last file is committed, removing the lock file; the system gives it back at any end of the
// process, a kill included, so a killed run leaves at most that empty file, which the next run
// of the job takes over and removes.
#pragma once

#include <string>
#include <string_view>

namespace halvane::io {

// The lock file of a control file: beside the file it stands for, a link followed, so that each
// name of the job (job, ./job, job.pcr, a full path, a link) comes to the one lock.
std::string Run_Lock_File(std::string_view control_file);

// A lock taken (descriptor open on the lock file) or not; held_elsewhere when another run holds
// it. It is given back when the record goes, or by Release_Run_Lock.
struct Run_Lock {
    int descriptor = -1;
    std::string file;
    bool held_elsewhere = false;

    Run_Lock() = default;
    Run_Lock(Run_Lock&& other) noexcept;
    Run_Lock& operator=(Run_Lock&& other) noexcept;
    Run_Lock(const Run_Lock&) = delete;
    Run_Lock& operator=(const Run_Lock&) = delete;
    ~Run_Lock();
};

// Takes the lock of the control file's job without waiting. A lock file that cannot be made (a
// folder the run may not write, where none of its files can be written either) gives a record
// neither held nor held elsewhere.
Run_Lock Take_Run_Lock(std::string_view control_file);

// Removes the lock file and gives the lock back.
void Release_Run_Lock(Run_Lock& lock);

// Whether a run holds the lock of the control file's job (this process's own lock counts too).
// Only looks: a run starting at that moment is not kept from taking it.
bool Run_Is_Working(std::string_view control_file);

// What an editor says after it saved a control file whose job a run is working on: the run
// keeps the save and writes its refined file beside it, to code.new (the engine's writer, which
// replaces only the control file it read). "" when no run works on the job.
std::string Save_During_Run_Note(std::string_view control_file);

}  // namespace halvane::io
