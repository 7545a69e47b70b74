#pragma once
// The Python runner: starts a Python program with an environment and a bootstrap script, and
// returns at once. `Kestrun` forwards to the registered platform implementation; this build
// registers the embedded interpreter by default.

#include <memory>

#include <QtCore/QString>

#include "host/environment_map.h"

namespace zarn {

class KestrunPlatform {
public:
    virtual ~KestrunPlatform() = default;
    // `appPath`: the program file ("gui_main.pyc") in the application directory, which becomes
    // importable; `environment` is set before `script` runs. Must not wait for the program.
    virtual void runProgram(const QString& appPath, const EnvironmentMap& environment,
                            const QString& script) = 0;

    static KestrunPlatform& instance();
    static void setInstance(std::unique_ptr<KestrunPlatform> platform);
};

class Kestrun {
public:
    static void runProgram(const QString& appPath, const EnvironmentMap& environment,
                           const QString& script)
    {
        KestrunPlatform::instance().runProgram(appPath, environment, script);
    }
};

// CPython inside this process, on a thread of its own. One program per process.
class EmbeddedPython : public KestrunPlatform {
public:
    void runProgram(const QString& appPath, const EnvironmentMap& environment,
                    const QString& script) override;

private:
    bool m_started = false;
};

} // namespace zarn
