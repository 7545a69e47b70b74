#include "services/file_dialogs.h"

#include <QtCore/QPointer>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include "core/debug_log.h"

namespace zarn {

namespace {

QString patterns(std::initializer_list<const char*> suffixes)
{
    QStringList out;
    for (const char* suffix : suffixes)
        out << QStringLiteral("*.") + QString::fromLatin1(suffix);
    return out.join(u' ');
}

const QString& imagePatterns()
{
    static const QString value = patterns({"png", "jpg", "jpeg", "gif", "bmp", "webp", "heic",
                                           "heif", "tif", "tiff", "svg", "ico"});
    return value;
}

const QString& videoPatterns()
{
    static const QString value =
        patterns({"mp4", "m4v", "mov", "avi", "mkv", "webm", "wmv", "flv", "mpg", "mpeg", "3gp"});
    return value;
}

const QString& audioPatterns()
{
    static const QString value =
        patterns({"mp3", "wav", "ogg", "oga", "opus", "flac", "aac", "m4a", "wma", "aiff"});
    return value;
}

// Qt's file dialog, the platform's native one where the platform theme offers it. It needs the
// widgets application the client's main makes; elsewhere no dialog can open.
class QtFileDialogs final : public FileDialogs {
public:
    FileDialogCancel open(const FileDialogRequest& request, QWindow* window,
                          FileDialogDone done) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            debugLog("FilePicker: no file dialog without a widgets application");
            done({});
            return [] {};
        }
        auto* dialog = new QFileDialog(nullptr, request.title, request.initialDirectory);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        switch (request.kind) {
        case FileDialogKind::pickFiles:
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(request.allowMultiple ? QFileDialog::ExistingFiles
                                                      : QFileDialog::ExistingFile);
            break;
        case FileDialogKind::saveFile:
            dialog->setAcceptMode(QFileDialog::AcceptSave);
            dialog->setFileMode(QFileDialog::AnyFile);
            if (!request.fileName.isEmpty())
                dialog->selectFile(request.fileName);
            break;
        case FileDialogKind::getDirectoryPath:
            dialog->setAcceptMode(QFileDialog::AcceptOpen);
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly);
            break;
        }
        if (request.kind != FileDialogKind::getDirectoryPath) {
            const QStringList filters =
                fileDialogNameFilters(request.fileType, request.allowedExtensions);
            if (!filters.isEmpty())
                dialog->setNameFilters(filters);
        }
        if (window) {
            dialog->winId(); // makes the dialog's window, so that it can stay above `window`
            if (QWindow* own = dialog->windowHandle())
                own->setTransientParent(window);
            dialog->setWindowModality(Qt::WindowModal);
        } else {
            dialog->setWindowModality(Qt::ApplicationModal);
        }
        auto pending = std::make_shared<FileDialogDone>(std::move(done));
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, pending](int result) {
            FileDialogDone finish = std::move(*pending);
            *pending = nullptr;
            if (finish)
                finish(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
        });
        dialog->open();
        QPointer<QFileDialog> guard(dialog);
        return [guard, pending] {
            *pending = nullptr;
            if (guard)
                guard->close();
        };
    }
};

FileDialogs*& replacedDialogs()
{
    static FileDialogs* dialogs = nullptr;
    return dialogs;
}

} // namespace

FileDialogs& fileDialogs()
{
    static QtFileDialogs qtDialogs;
    return replacedDialogs() ? *replacedDialogs() : qtDialogs;
}

void setFileDialogs(FileDialogs* dialogs) { replacedDialogs() = dialogs; }

QStringList fileDialogNameFilters(FilePickerFileType type,
                                  const std::vector<std::string>& allowedExtensions)
{
    QStringList custom;
    for (const std::string& extension : allowedExtensions) {
        QString suffix = QString::fromStdString(extension).trimmed();
        while (suffix.startsWith(u'.'))
            suffix.remove(0, 1);
        // A pattern character would widen the filter beyond the extension.
        if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?') ||
            suffix.contains(u'[') || suffix.contains(u' ') || suffix.contains(u'/') ||
            suffix.contains(u'(') || suffix.contains(u')'))
            continue;
        custom << QStringLiteral("*.") + suffix;
    }
    if (!allowedExtensions.empty() || type == FilePickerFileType::custom) {
        if (custom.isEmpty())
            return {};
        return {QStringLiteral("Files (") + custom.join(u' ') + u')'};
    }
    switch (type) {
    case FilePickerFileType::image:
        return {QStringLiteral("Images (") + imagePatterns() + u')'};
    case FilePickerFileType::video:
        return {QStringLiteral("Videos (") + videoPatterns() + u')'};
    case FilePickerFileType::audio:
        return {QStringLiteral("Audio (") + audioPatterns() + u')'};
    case FilePickerFileType::media:
        return {QStringLiteral("Images and videos (") + imagePatterns() + u' ' + videoPatterns() +
                u')'};
    case FilePickerFileType::any:
    case FilePickerFileType::custom:
        break;
    }
    return {};
}

} // namespace zarn
