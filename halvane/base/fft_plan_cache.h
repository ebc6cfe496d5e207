// The plans of one transform kind kept per thread (their work storage is written by every
// call), the most recently used first: a transform repeated at one length costs only its
// butterflies. A plan depends on the length and direction only, so values never depend on what
// ran before.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace halvane::fft {

template <class Plan, std::size_t Kept>
struct Plan_Cache {
    struct Entry {
        std::unique_ptr<Plan> plan;  // nullptr: the length has no plan of this kind
        int n = 0;
        bool inverse = false;
    };
    std::vector<Entry> kept;

    // The plan of (n, inverse), made by make(n, inverse) on first use; valid until Kept other
    // plans have been asked for.
    template <class Make>
    const Plan* Get(int n, bool inverse, Make&& make)
    {
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i].n == n && kept[i].inverse == inverse) {
                std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                            kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return kept.front().plan.get();
            }
        std::unique_ptr<Plan> plan = make(n, inverse);
        if (kept.size() == Kept) kept.pop_back();
        kept.insert(kept.begin(), Entry{std::move(plan), n, inverse});
        return kept.front().plan.get();
    }
};

}  // namespace halvane::fft
