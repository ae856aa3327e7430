// The libFuzzer target of every reader of Readers.cpp: the environment variable
// DESTINY_FUZZ_READER names the one to feed ("list" prints their names; scripts/fuzz.sh builds
// and runs them all).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "engine/core/Log.h"
#include "fuzz/Readers.h"

namespace {
const fuzz::Reader* reader = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    const char* name = std::getenv("DESTINY_FUZZ_READER");
    if (name && std::string_view(name) == "list") {  // for scripts/fuzz.sh
        for (const auto& r : fuzz::Readers()) std::printf("%s\n", r.name);
        std::exit(0);
    }
    try {
        reader = &fuzz::ReaderNamed(name ? name : "");
    } catch (const std::exception&) {
        std::fprintf(stderr, "set DESTINY_FUZZ_READER to one of:");
        for (const auto& r : fuzz::Readers()) std::fprintf(stderr, " %s", r.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string fault = reader->feed(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!fault.empty()) {
        std::fprintf(stderr, "%s: %s\n", reader->name, fault.c_str());
        std::abort();
    }
    return 0;
}
