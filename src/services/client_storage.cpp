#include "services/client_storage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "core/debug_log.h"

namespace zarn {

namespace {

std::size_t byteCount(const ClientStorageValues& values)
{
    std::size_t bytes = 0;
    for (const auto& [key, value] : values)
        bytes += key.size() + value.size();
    return bytes;
}

// The temporary files of writes that a crash or a kill cut short.
void removeUnfinishedWrites(const QFileInfo& file)
{
    QDir dir = file.absoluteDir();
    // QSaveFile writes beside the file, to its name, a dot and six random characters.
    const QStringList unfinished =
        dir.entryList({file.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : unfinished)
        dir.remove(name);
}

// Makes the rename of a file in `dir` itself durable.
void syncDirectory(const QString& dir)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)dir;
#endif
}

} // namespace

ClientStorage::ClientStorage(QString filePath) : m_path(std::move(filePath))
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return;
    removeUnfinishedWrites(info);
    QFile file(m_path);
    std::optional<ClientStorageValues> values;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        values = parseClientStorageFile(std::string_view(text.constData(), size_t(text.size())));
        file.close();
    }
    if (values) {
        m_values = std::move(*values);
        m_bytes = byteCount(m_values);
        return;
    }
    const QString aside = m_path + QStringLiteral(".damaged");
    QFile::remove(aside);
    const bool moved = QFile::rename(m_path, aside);
    debugLog("Client storage: ", m_path.toStdString(), " cannot be read; ",
             moved ? "moved aside to " + aside.toStdString() : std::string("left in place"),
             ", starting empty");
}

std::optional<std::string> ClientStorage::get(std::string_view key) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

bool ClientStorage::containsKey(std::string_view key) const
{
    return m_values.find(key) != m_values.end();
}

std::vector<std::string> ClientStorage::keys(std::string_view prefix) const
{
    std::vector<std::string> out;
    for (auto it = m_values.lower_bound(prefix); it != m_values.end(); ++it) {
        if (!it->first.starts_with(prefix))
            break;
        out.push_back(it->first);
    }
    return out;
}

std::optional<std::string> ClientStorage::set(std::string key, std::string value)
{
    ClientStorageValues next = m_values;
    next.insert_or_assign(std::move(key), std::move(value));
    return write(std::move(next));
}

std::optional<std::string> ClientStorage::remove(std::string_view key)
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    ClientStorageValues next = m_values;
    next.erase(std::string(key));
    return write(std::move(next));
}

std::optional<std::string> ClientStorage::clear()
{
    if (m_values.empty() && !QFileInfo::exists(m_path))
        return std::nullopt;
    return write({});
}

std::optional<std::string> ClientStorage::write(ClientStorageValues next)
{
    const std::size_t bytes = byteCount(next);
    if (bytes > kMaxBytes)
        return "Client storage is full: it keeps at most " + std::to_string(kMaxBytes) + " bytes";
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return "Cannot create the client storage folder " + info.absolutePath().toStdString();
    const std::string text = clientStorageFileText(next);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return "Cannot write the client storage: " + file.errorString().toStdString();
    // QSaveFile writes a temporary file, syncs it to disk on commit and renames it over the old.
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
        file.cancelWriting();
        return "Cannot write the client storage: " + file.errorString().toStdString();
    }
    syncDirectory(info.absolutePath());
    m_values = std::move(next);
    m_bytes = bytes;
    return std::nullopt;
}

namespace {

const std::string* argument(const AttrMap& arguments, std::string_view name)
{
    const auto found = arguments.find(name);
    return found == arguments.end() ? nullptr : &found->second;
}

ClientStorageReply missing(std::string_view operation, std::string_view name)
{
    return {std::nullopt, "clientStorage:" + std::string(operation) + " needs the argument \"" +
                              std::string(name) + "\""};
}

// The JSON text of `value`.
std::string toJsonText(const nlohmann::json& value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ClientStorageReply flag(const std::optional<std::string>& error)
{
    if (error) {
        debugLog("Client storage: ", *error);
        return {std::nullopt, error};
    }
    return {"true", std::nullopt};
}

} // namespace

ClientStorageReply runClientStorage(ClientStorage& storage, std::string_view operation,
                                    const AttrMap& arguments)
{
    const std::string* key = argument(arguments, "key");
    if (operation == "set") {
        const std::string* value = argument(arguments, "value");
        if (!key)
            return missing(operation, "key");
        if (!value)
            return missing(operation, "value");
        return flag(storage.set(*key, *value));
    }
    if (operation == "get") {
        if (!key)
            return missing(operation, "key");
        const std::optional<std::string> value = storage.get(*key);
        return {value ? std::optional(toJsonText(*value)) : std::nullopt, std::nullopt};
    }
    if (operation == "containskey") {
        if (!key)
            return missing(operation, "key");
        return {storage.containsKey(*key) ? "true" : "false", std::nullopt};
    }
    if (operation == "getkeys") {
        const std::string* prefix = argument(arguments, "key_prefix");
        const std::vector<std::string> keys = storage.keys(prefix ? *prefix : std::string_view());
        return {toJsonText(keys), std::nullopt};
    }
    if (operation == "remove") {
        if (!key)
            return missing(operation, "key");
        return flag(storage.remove(*key));
    }
    if (operation == "clear")
        return flag(storage.clear());
    return {std::nullopt, "Unknown client storage operation: " + std::string(operation)};
}

QString clientStorageFile(const QString& dataDir, const QString& appName)
{
    QString name;
    for (const QChar c : appName) {
        const bool safe = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' ||
                          (c == u'.' && !name.isEmpty());
        name += safe ? c : QChar(u'_');
    }
    if (name.isEmpty())
        name = QStringLiteral("app");
    return QDir(dataDir).filePath(QStringLiteral("client_storage/") + name +
                                  QStringLiteral(".json"));
}

} // namespace zarn
