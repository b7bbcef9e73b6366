#pragma once

#include <string>
#include <utility>

namespace records {

/** Inside a catch block: raises the record classes' error in place of the one being handled, application error
 *  9999 with the given source (such as "clsTerms:LoadTerms Method") and "An unknown error has occurred!". The
 *  description of the caught error is kept as the new error's server message, so it is not lost to a log. */
[[noreturn]] void raiseRecordError(const std::string& source);

/** Runs a member's body; any error it throws reaches the caller as raiseRecordError(source). */
template <typename Body>
auto classMember(const std::string& source, Body&& body) -> decltype(body())
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        raiseRecordError(source);
    }
}

} // namespace records
