/*
 * Holds the process-wide logging switch and writes tagged lines to stderr.
 */
#include "core/debug_log.h"

#include <cstdio>

namespace zarn {

namespace {
bool g_debugLogging = false;
}

void setDebugLogging(bool enabled) { g_debugLogging = enabled; }

bool debugLoggingEnabled() { return g_debugLogging; }

// Prints regardless of the flag; debugLog checks it before formatting.
void writeDebugLine(const std::string& line)
{
    std::fprintf(stderr, "[zarn] %s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace zarn
