/*
 * Stores a process id as text and reports failure by exception.
 */
#include "host/pid_file.h"

#include <stdexcept>

#include <QtCore/QFile>

namespace zarn {

void writePidFile(const QString& path, qint64 pid)
{
    QFile file(path);
    const QByteArray text = QByteArray::number(pid);
    // Flushing here lets a failed buffered write throw; the destructor would drop the error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() ||
        !file.flush()) {
        throw std::runtime_error("Cannot write the PID file " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
}

} // namespace zarn
