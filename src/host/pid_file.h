#pragma once

#include <QtCore/QString>

namespace zarn {

// Writes `pid` in decimal, with no line end, replacing what the file held. The parent directory
// must exist. Throws std::runtime_error naming the path when the file cannot be written.
void writePidFile(const QString& path, qint64 pid);

} // namespace zarn
