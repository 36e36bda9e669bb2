/*
 * Checks a request's method against the two accepted names, case-sensitively: "post" throws and
 * the earlier method stays.
 */
#include "platform/net/URLRequest.h"

#include "platform/Error.h"

namespace platform::net {

void URLRequest::setMethod(const std::string& method) {
    if (method != URLRequestMethod::GET && method != URLRequestMethod::POST)
        throw ArgumentError("Error #2008: Parameter method must be one of the accepted values.",
                            2008);
    mMethod = method;
}

}  // namespace platform::net
