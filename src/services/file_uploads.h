#pragma once
// Uploads of picked files: each streamed from disk in an HTTP request to the address its upload
// order gives, one after another, with progress reports at every tenth.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace zarn {

// The address an upload goes to: `uploadUrl` as it is when it names a host, else with the
// scheme, host and port of `pageAddress` and its own path and query. Only http and https
// addresses are allowed (a page address "ws"/"wss" counts as "http"/"https"); the error's text
// otherwise.
std::variant<QUrl, std::string> resolveUploadUrl(const std::string& uploadUrl,
                                                 const std::string& pageAddress);

// `url` as logs and error texts may show it: without user name, password and query.
QString redactedUrl(const QUrl& url);

// One report of the "upload" event: progress from 0 to 1, or an error (progress absent).
struct UploadProgress {
    std::string fileName;
    std::optional<double> progress;
    std::optional<std::string> error;
    bool operator==(const UploadProgress&) const = default;
};

struct UploadJob {
    std::string name;    // the picked file's name, as the reports give it
    QString path;        // read as the request goes out, never whole into memory
    qint64 size = 0;
    std::string method;  // "PUT", "POST", ...
    std::variant<QUrl, std::string> url; // the address, or why there is none
};

class FileUploads : public QObject {
    Q_OBJECT
public:
    using Report = std::function<void(const UploadProgress&)>;
    // `report` gets every progress report; `uploaded` the name of each file that went up
    // without an error of its own (a refusing server included).
    FileUploads(Report report, std::function<void(const std::string&)> uploaded,
                QObject* parent = nullptr);
    ~FileUploads() override;

    // Queues `jobs` after those still waiting.
    void start(std::vector<UploadJob> jobs);
    bool busy() const { return m_reply != nullptr || !m_queue.empty(); }

private:
    void next();
    void sent(qint64 bytesSent);
    void finished();
    void fail(const std::string& name, const std::string& error);

    Report m_report;
    std::function<void(const std::string&)> m_uploaded;
    QNetworkAccessManager* m_network = nullptr;
    std::deque<UploadJob> m_queue;
    std::optional<UploadJob> m_current;
    QNetworkReply* m_reply = nullptr;
    double m_fraction = 0;
    int m_nextTenth = 1;
};

} // namespace zarn
