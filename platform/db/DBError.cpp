#include "platform/db/DBError.h"

#include <utility>

namespace halvenk {

EDatabaseError::EDatabaseError(UString message, int error_code, UString sql_state)
    : Exception(std::move(message)), ErrorCode(error_code), SQLState(std::move(sql_state)) {}

EDatabaseError::~EDatabaseError() = default;

}  // namespace halvenk
