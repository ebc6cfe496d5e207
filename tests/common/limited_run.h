// Test helper: runs a program through /bin/sh under a memory limit of 1 GB and 2 s of CPU time,
// for inputs that must be refused before they are allowed to allocate or loop.
#pragma once

#include <string>
#include <vector>

#include "common/process.h"

namespace bremtok_test {

// The address sanitizer reserves far more address space than 1 GB at start: under it only the
// CPU limit applies.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool Memory_Limit_Applies = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool Memory_Limit_Applies = false;
#else
inline constexpr bool Memory_Limit_Applies = true;
#endif
#else
inline constexpr bool Memory_Limit_Applies = true;
#endif

inline std::string Shell_Quoted(const std::string& word)
{
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The limits cut a run that outgrows them: a signal, or "Not enough memory" with status 2.
inline Process_Result Run_Limited(const std::vector<std::string>& argv, const Process_Options& options = {})
{
    std::string command = "ulimit -t 2;";
    if (Memory_Limit_Applies) command += " ulimit -v 1048576;";
    command += " exec";
    for (const std::string& a : argv) command += " " + Shell_Quoted(a);
    return Run_Process({"/bin/sh", "-c", command}, options);
}

}  // namespace bremtok_test
