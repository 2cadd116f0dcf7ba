/*
 * Builds and destroys EDatabaseError, keeping the client's message, native error code and SQLSTATE
 * as given.
 */
#include "platform/db/DBError.h"

#include <utility>

namespace halvenk {

EDatabaseError::EDatabaseError(UString AMessage, int AErrorCode, UString ASqlState)
    : Exception(std::move(AMessage)), ErrorCode(AErrorCode), SQLState(std::move(ASqlState)) {}

EDatabaseError::~EDatabaseError() = default;

}  // namespace halvenk
