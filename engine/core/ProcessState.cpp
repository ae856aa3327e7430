#include "engine/core/ProcessState.h"

#include <cstddef>
#include <vector>

namespace engine {
namespace {
// A function-local static: registrations run during static initialisation, in any order.
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

ForgetAtReset::ForgetAtReset(void (*reset)()) { Resets().push_back(reset); }

void ResetProcessState() {
    // Index loop: a reset may touch state whose first use registers another reset.
    for (std::size_t i = 0; i < Resets().size(); ++i) Resets()[i]();
}

int ProcessStateResetCount() { return static_cast<int>(Resets().size()); }

}  // namespace engine
