#include "services/file_uploads.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include "core/debug_log.h"

namespace zarn {

namespace {

// How much of a refusing server's answer goes into the error.
constexpr qint64 kMaxErrorBody = 4096;
// An upload that moves no byte for this long fails.
constexpr int kStallTimeoutMs = 60'000;

bool isHttp(const QString& scheme)
{
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https");
}

// An HTTP method is a token: letters only here, and none that turns the request into
// something else than an upload.
bool isUploadMethod(const std::string& method)
{
    if (method.empty() || method.size() > 16)
        return false;
    for (const char c : method)
        if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z'))
            return false;
    const QByteArray upper = QByteArray::fromStdString(method).toUpper();
    return upper != "CONNECT" && upper != "TRACE";
}

} // namespace

std::variant<QUrl, std::string> resolveUploadUrl(const std::string& uploadUrl,
                                                 const std::string& pageAddress)
{
    // Tolerant: a space or a stray "%" is percent-encoded, as a browser does.
    QUrl url(QString::fromStdString(uploadUrl), QUrl::TolerantMode);
    if (!url.isValid())
        return "The upload address is malformed";
    if (url.host().isEmpty()) {
        const QUrl page(QString::fromStdString(pageAddress));
        QString scheme = page.scheme().toLower();
        if (scheme == QStringLiteral("ws"))
            scheme = QStringLiteral("http");
        else if (scheme == QStringLiteral("wss"))
            scheme = QStringLiteral("https");
        if (page.host().isEmpty() || !isHttp(scheme))
            return "The upload address " + url.toString().toStdString() +
                   " names no host, and the page address is no web address to take it from";
        QUrl resolved;
        resolved.setScheme(scheme);
        resolved.setHost(page.host());
        resolved.setPort(page.port());
        QString path = url.path();
        if (!path.startsWith(u'/'))
            path.prepend(u'/');
        resolved.setPath(path);
        if (url.hasQuery())
            resolved.setQuery(url.query(QUrl::FullyEncoded), QUrl::StrictMode);
        url = resolved;
    }
    if (!isHttp(url.scheme().toLower()))
        return "Uploads go only to http and https addresses, not to " + redactedUrl(url).toStdString();
    return url;
}

QString redactedUrl(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

FileUploads::FileUploads(Report report, std::function<void(const std::string&)> uploaded,
                         QObject* parent)
    : QObject(parent), m_report(std::move(report)), m_uploaded(std::move(uploaded)),
      m_network(new QNetworkAccessManager(this))
{
}

FileUploads::~FileUploads()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void FileUploads::start(std::vector<UploadJob> jobs)
{
    for (UploadJob& job : jobs)
        m_queue.push_back(std::move(job));
    if (!m_reply)
        next();
}

void FileUploads::next()
{
    while (!m_reply && !m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        const UploadJob& job = *m_current;
        debugLog("Uploading ", job.name);
        m_report({job.name, 0.0, std::nullopt});
        if (const auto* why = std::get_if<std::string>(&job.url)) {
            fail(job.name, *why);
            continue;
        }
        if (!isUploadMethod(job.method)) {
            fail(job.name, "\"" + job.method + "\" is no HTTP method for an upload");
            continue;
        }
        auto* file = new QFile(job.path);
        if (!file->open(QIODevice::ReadOnly)) {
            const std::string error = "Cannot read " + job.path.toStdString() + ": " +
                                      file->errorString().toStdString();
            delete file;
            fail(job.name, error);
            continue;
        }
        const QUrl& url = std::get<QUrl>(job.url);
        QNetworkRequest request(url);
        // The file goes where the order says, and nowhere a redirect would send it.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(kStallTimeoutMs);
        // Every chunk's progress, not one report per 100 ms: the tenths are counted from them.
        request.setAttribute(QNetworkRequest::EmitAllUploadProgressSignalsAttribute, true);
        // With the length known the request streams the file instead of buffering it.
        request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
        m_fraction = 0;
        m_nextTenth = 1;
        m_current->size = file->size();
        m_reply = m_network->sendCustomRequest(request, QByteArray::fromStdString(job.method).toUpper(),
                                               file);
        file->setParent(m_reply);
        connect(m_reply, &QNetworkReply::uploadProgress, this,
                [this](qint64 bytesSent, qint64) { sent(bytesSent); });
        connect(m_reply, &QNetworkReply::finished, this, &FileUploads::finished);
    }
}

void FileUploads::sent(qint64 bytesSent)
{
    const qint64 size = m_current->size;
    m_fraction = size > 0 ? double(std::min(bytesSent, size)) / double(size) : 1.0;
    // One report per tenth reached, never one for the end: the answer reports that.
    if (m_fraction < 1.0 && m_fraction * 10 >= m_nextTenth) {
        m_report({m_current->name, m_fraction, std::nullopt});
        ++m_nextTenth;
    }
}

void FileUploads::finished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    const UploadJob job = std::move(*m_current);
    m_current.reset();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // No answer at all: the connection failed, timed out or was cut.
        std::string error = reply->errorString().toStdString();
        const QUrl& url = std::get<QUrl>(job.url);
        // Qt's error texts may name the whole address, credentials included.
        const std::string full = url.toString().toStdString();
        for (auto at = error.find(full); !full.empty() && at != std::string::npos;
             at = error.find(full, at))
            error.replace(at, full.size(), redactedUrl(url).toStdString());
        fail(job.name, error);
    } else if (const int code = status.toInt(); code >= 200 && code <= 204) {
        // A reply without error has sent the whole file, whatever progress was reported.
        m_report({job.name, reply->error() == QNetworkReply::NoError ? 1.0 : m_fraction,
                  std::nullopt});
        m_uploaded(job.name);
    } else {
        const QByteArray body = reply->read(kMaxErrorBody);
        m_report({job.name, std::nullopt,
                  "Upload endpoint returned code " + std::to_string(code) + ": " +
                      body.toStdString()});
        m_uploaded(job.name);
    }
    // The next upload starts from the event loop, not inside this reply's signal.
    QTimer::singleShot(0, this, &FileUploads::next);
}

void FileUploads::fail(const std::string& name, const std::string& error)
{
    debugLog("Upload of ", name, " failed: ", error);
    m_report({name, std::nullopt, error});
}

} // namespace zarn
