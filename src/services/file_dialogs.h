#pragma once
// The desktop's file dialogs: open files, save a file, choose a folder. The file picker asks
// through `fileDialogs()`, which tests replace with their own (setFileDialogs) so that no real
// dialog opens.

#include <functional>
#include <string>
#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include "decode/file_picker.h"

class QWindow;

namespace zarn {

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::pickFiles;
    QString title;
    QString initialDirectory;
    QString fileName; // the suggested name of a file to save
    FilePickerFileType fileType = FilePickerFileType::any;
    std::vector<std::string> allowedExtensions;
    bool allowMultiple = false; // open only
};

// The chosen paths, none when the dialog was cancelled.
using FileDialogDone = std::function<void(QStringList paths)>;
// Closes a dialog that is still open, without calling its `done`.
using FileDialogCancel = std::function<void()>;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Opens a dialog for `request`, modal to `window` (null: to the application), and calls
    // `done` once when it closes.
    virtual FileDialogCancel open(const FileDialogRequest& request, QWindow* window,
                                  FileDialogDone done) = 0;
};

// The dialogs in use: Qt's file dialogs (the platform's own where it has them), unless a test
// set others.
FileDialogs& fileDialogs();
// Replaces the dialogs in use; null puts Qt's back. The caller keeps ownership.
void setFileDialogs(FileDialogs* dialogs);

// The name filters a dialog offers for `type` ("Images (*.png *.jpg ...)"); custom extensions
// (with or without their dot) make the file type custom whatever `type` says. Any type offers
// no filter.
QStringList fileDialogNameFilters(FilePickerFileType type,
                                  const std::vector<std::string>& allowedExtensions);

} // namespace zarn
