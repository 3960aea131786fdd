#pragma once

#include <cstdio>
#include <cstdlib>

// A property a harness asserts on every input; a failure aborts, which the fuzzer (and the
// replay under ctest) report as a crash with this input.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);                         \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
