#pragma once
// The resident size of the test process, for memory bounds measured generously.
#include <cstdint>
#include <cstdio>

namespace zarn::testing {

// Under AddressSanitizer freed memory waits in quarantine and shadow memory is mapped besides, so
// the resident size says nothing about what the code under test keeps.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeMeaningful = false;
#else
constexpr bool kResidentSizeMeaningful = true;
#endif

// Bytes of this process held in memory (/proc/self/statm), 0 where that cannot be read.
inline std::int64_t residentBytes()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    long long pages = 0, resident = 0;
    if (file) {
        if (std::fscanf(file, "%lld %lld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return resident * 4096;
}

} // namespace zarn::testing
