#pragma once

// How a fuzz target reports a broken promise: libFuzzer takes the abort as a crash and saves
// the input that caused it.

#include <cstdio>
#include <cstdlib>

namespace vm::fuzz {

[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace vm::fuzz
