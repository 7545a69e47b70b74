#pragma once
// Carries a connection failure out of an application: the last error, with a notification.

#include <optional>
#include <string>

#include <QtCore/QObject>

namespace zarn {

class ZarnAppErrorsHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<std::string>& error() const { return m_error; }
    void onError(const std::string& error)
    {
        m_error = error;
        emit changed();
    }

signals:
    void changed();

private:
    std::optional<std::string> m_error;
};

} // namespace zarn
