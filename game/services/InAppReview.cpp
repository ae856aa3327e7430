/*
 * Maps each review result code to fixed text, which callers must not free.
 */
#include "game/services/InAppReview.h"

namespace game {

const char* ReviewErrorName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::ServiceUnavailable: return "ServiceUnavailable";
        case ReviewErrorCode::NetworkError: return "NetworkError";
        case ReviewErrorCode::InternalError: return "InternalError";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Unknown";
}

}  // namespace game
