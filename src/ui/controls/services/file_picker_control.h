#pragma once
// "filepicker": opens a file dialog when its "state" changes ("pickFiles", "saveFile",
// "getDirectoryPath"), reports the choice as the event "result", and uploads picked files when
// its "upload" orders change, reporting each as the event "upload".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QString>

#include "services/file_dialogs.h"
#include "ui/controls/services/service_control.h"

namespace zarn {

class FileUploads;

class FilePickerControl : public ServiceControl {
public:
    explicit FilePickerControl(ControlHost& host);
    ~FilePickerControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;

    struct PickedFile {
        std::string name;
        QString path;
        qint64 size = 0;
    };
    // The files of the last open dialog not uploaded yet.
    const std::vector<PickedFile>& pickedFiles() const { return m_files; }

private:
    void openDialog(FileDialogKind kind, const Control& control);
    void dialogClosed(FileDialogKind kind, const QStringList& paths);
    void startUploads(const std::string& orders);

    std::optional<std::string> m_lastState;
    std::optional<std::string> m_lastUpload;
    std::optional<QString> m_resultPath;
    std::vector<PickedFile> m_files;
    FileDialogCancel m_cancelDialog;
    std::unique_ptr<FileUploads> m_uploads;
};

} // namespace zarn
