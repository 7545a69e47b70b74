#pragma once
// The client storage of one application: text values under text keys, kept in one file under the
// application's data directory. The file is read once, when the storage opens; every change
// writes the whole file anew to a temporary file beside it, flushes it to disk and renames it
// over the old one, so that a crash or a kill at any moment leaves the old or the new content,
// never a broken file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QtCore/QString>

#include "core/attr_map.h"
#include "decode/client_storage_file.h"

namespace zarn {

class ClientStorage {
public:
    // Everything stored, keys and values together, is held below this many bytes; a change that
    // would pass it fails. The whole file is rewritten on each change and read at every start.
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

    // Opens the storage kept in `filePath` (absent: empty). A file that cannot be read as
    // storage is moved aside to "<file>.damaged" (its content kept for the user) and the
    // storage starts empty.
    explicit ClientStorage(QString filePath);

    std::optional<std::string> get(std::string_view key) const;
    bool containsKey(std::string_view key) const;
    // The keys that start with `prefix`, in ascending order.
    std::vector<std::string> keys(std::string_view prefix) const;

    // These change the file before they return. On failure they return the error's text and
    // leave both the file and the storage as they were.
    std::optional<std::string> set(std::string key, std::string value);
    std::optional<std::string> remove(std::string_view key);
    std::optional<std::string> clear();

    const QString& filePath() const { return m_path; }

private:
    std::optional<std::string> write(ClientStorageValues next);

    QString m_path;
    ClientStorageValues m_values;
    std::size_t m_bytes = 0;
};

// The reply to "clientStorage:<operation>": the result (JSON text, absent for JSON null) or the
// error's text.
struct ClientStorageReply {
    std::optional<std::string> result;
    std::optional<std::string> error;
    bool operator==(const ClientStorageReply&) const = default;
};

// Runs one operation: "set" ("key", "value"), "get" ("key"), "containskey" ("key"), "getkeys"
// ("key_prefix"), "remove" ("key") or "clear". An unknown operation or a missing argument is an
// error.
ClientStorageReply runClientStorage(ClientStorage& storage, std::string_view operation,
                                    const AttrMap& arguments);

// The storage file of the application named `appName` under `dataDir`: one file in its
// "client_storage" folder, named after the application with every character other than ASCII
// letters, digits, "-", "_" and "." (and a leading ".") replaced, so that no name leaves that
// folder.
QString clientStorageFile(const QString& dataDir, const QString& appName);

} // namespace zarn
