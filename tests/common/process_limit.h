// Test helper: a resource limit of the process (open files, file size) for the lifetime of the object.
#pragma once

#include <sys/resource.h>

namespace bremtok_test {

class Limit {
public:
    Limit(int resource, rlim_t soft) : resource_(resource)
    {
        getrlimit(resource_, &saved_);
        rlimit l = saved_;
        l.rlim_cur = soft;
        setrlimit(resource_, &l);
    }
    ~Limit() { setrlimit(resource_, &saved_); }
    Limit(const Limit&) = delete;
    Limit& operator=(const Limit&) = delete;

private:
    int resource_;
    rlimit saved_{};
};

}  // namespace bremtok_test
