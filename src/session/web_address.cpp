/*
 * Derives page names and WebSocket endpoints from page addresses, and decides whether a host is
 * private. The first two share trimmedPath(), so both treat outer slashes alike. isPrivateHost()
 * classifies an IP literal at once but reports it through the event loop, while a name goes to a
 * HostLookup that deletes itself after reporting. Both routes end in isPrivateAddress(), whose
 * flag tells it whether the address came from name resolution.
 */
#include "session/web_address.h"

#include <array>
#include <utility>

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>

namespace zarn {

namespace {

// The path without one leading and one trailing "/".
QString trimmedPath(const QUrl& url)
{
    // Full encoding keeps an escaped slash as %2F, so splitting the path later does not take it
    // for a separator.
    QString path = url.path(QUrl::FullyEncoded);
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// An address belongs to the network when its bits under the mask equal `network`; both are in the
// byte order ipToInt() gives.
struct PrivateNetwork {
    quint32 network;
    quint32 mask;
};

// 127.0.0.0/8, 192.168.0.0/16, 172.16.0.0/12, 10.0.0.0/8, in this order.
constexpr std::array<PrivateNetwork, 4> kPrivateNetworks{{
    {0x7f000000u, 0xff000000u},
    {0xc0a80000u, 0xffff0000u},
    {0xac100000u, 0xfff00000u},
    {0x0a000000u, 0xff000000u},
}};

} // namespace

std::string getWebPageName(const std::string& uri)
{
    const QString path = trimmedPath(QUrl(QString::fromStdString(uri)));
    if (!path.isEmpty()) {
        // Empty segments count too: "/a//b" splits into "a", "" and "b" and gives "a/".
        const QStringList pieces = path.split(u'/');
        if (pieces.size() > 1)
            return (pieces[0] + u'/' + pieces[1]).toStdString();
    }
    return path.toStdString();
}

QString webSocketEndpoint(const QUrl& pageAddress)
{
    const QString scheme = pageAddress.scheme().compare(u"https", Qt::CaseInsensitive) == 0
                               ? QStringLiteral("wss")
                               : QStringLiteral("ws");
    QString path = trimmedPath(pageAddress);
    if (!path.isEmpty())
        path += u'/';
    path += QStringLiteral("ws");
    // Building the authority from host and port alone leaves out user information, and QUrl adds
    // the brackets an IPv6 host needs. An address without a port gives -1 here, which keeps the
    // port out of the result.
    QUrl hostAndPort;
    hostAndPort.setHost(pageAddress.host());
    hostAndPort.setPort(pageAddress.port());
    return scheme + QStringLiteral("://") + hostAndPort.authority(QUrl::FullyEncoded) + u'/' + path;
}

quint32 ipToInt(const QHostAddress& address)
{
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return address.toIPv4Address();
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) |
               quint32(bytes[3]);
    }
    return 0;
}

bool isPrivateAddress(const QHostAddress& address, bool resolved)
{
    if (resolved && address.protocol() == QAbstractSocket::IPv6Protocol)
        return address.isLoopback() || address.isLinkLocal();
    const quint32 value = ipToInt(address);
    for (const PrivateNetwork& net : kPrivateNetworks) {
        if ((value & net.mask) == net.network)
            return true;
    }
    return false;
}

namespace {

// One pending name lookup, owned by the context object it reports to: when the context goes,
// the lookup goes with it and is aborted, so nothing of it outlives the context.
class HostLookup : public QObject {
    Q_OBJECT
public:
    HostLookup(const QString& host, QObject* context, std::function<void(PrivateHostResult)> done)
        : QObject(context), m_host(host), m_done(std::move(done))
    {
        m_id = QHostInfo::lookupHost(host, this, SLOT(finished(QHostInfo)));
    }
    ~HostLookup() override
    {
        // finished() empties m_done, so a callback still present means the lookup is pending.
        if (m_done)
            QHostInfo::abortHostLookup(m_id);
    }

private slots:
    void finished(const QHostInfo& info)
    {
        // The callback moves to a local first because it may destroy the context, and this object
        // with it. Nothing reads a member after `done` is called.
        auto done = std::exchange(m_done, nullptr);
        deleteLater();
        if (!done)
            return;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            done({false, "Cannot resolve host: " + m_host.toStdString()});
            return;
        }
        done({isPrivateAddress(info.addresses().constFirst(), true), std::nullopt});
    }

private:
    QString m_host;
    std::function<void(PrivateHostResult)> m_done;
    int m_id = -1;
};

} // namespace

void isPrivateHost(const QString& host, QObject* context,
                   std::function<void(PrivateHostResult)> done)
{
    QHostAddress literal;
    if (literal.setAddress(host)) {
        const bool isPrivate = isPrivateAddress(literal, false);
        // Queued so that `done` does not run inside this call, just as with a name lookup; callers
        // can rely on one order for both.
        QMetaObject::invokeMethod(
            context,
            [done = std::move(done), isPrivate] {
                done({isPrivate, std::nullopt});
            },
            Qt::QueuedConnection);
        return;
    }
    new HostLookup(host, context, std::move(done));
}

} // namespace zarn

#include "web_address.moc"
