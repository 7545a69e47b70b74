#pragma once
// The client's one diagnostic log. Silent unless the client runs with "--debug"; arguments are
// only formatted when logging is on.
#include <sstream>
#include <string>

namespace zarn {

void setDebugLogging(bool enabled);
bool debugLoggingEnabled();
void writeDebugLine(const std::string& line);

template <typename... Parts>
void debugLog(const Parts&... parts)
{
    if (!debugLoggingEnabled())
        return;
    std::ostringstream out;
    (out << ... << parts);
    writeDebugLine(out.str());
}

} // namespace zarn
