/*
 * Turns a control's attributes into file dialogs and uploads, and sends the outcome back as
 * control events. A build may open a dialog, whose callback later fills the list of picked files
 * and sends "result". A build with upload orders matches them by name against that list and hands
 * the jobs to one uploader, whose callbacks send "upload" events and take names off the list. So
 * files must be picked before orders can start anything, and handling a state empties the list.
 */
#include "ui/controls/services/file_picker_control.h"

#include <algorithm>

#include <QtCore/QFileInfo>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "core/conventions.h"
#include "core/decode_error.h"
#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "services/file_uploads.h"
#include "ui/app/zarn_app_services.h"
#include "ui/layout/render_box.h"

namespace zarn {

namespace {

using Json = nlohmann::ordered_json;

const char* completedLine(FileDialogKind kind)
{
    switch (kind) {
    case FileDialogKind::pickFiles: return "pickFiles() completed";
    case FileDialogKind::saveFile: return "saveFile() completed";
    case FileDialogKind::getDirectoryPath: return "getDirectoryPath() completed";
    }
    return "";
}

std::string dumped(const Json& json)
{
    // Writes one compact line. Text that is not valid UTF-8 would make dump throw by default; the
    // replace handler puts a replacement character there instead.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

FilePickerControl::FilePickerControl(ControlHost& host) : ServiceControl(host) {}

FilePickerControl::~FilePickerControl()
{
    // The dialog's callback holds this element's address, so a dialog still open is cancelled
    // before the element goes.
    if (m_cancelDialog)
        m_cancelDialog();
}

void FilePickerControl::build(const ControlViewModel& model, const BuildContext&)
{
    const Control& control = *model.control;
    const std::optional<std::string> state = control.attrString("state");
    debugLog("FilePicker _state: ", m_lastState.value_or("null"), ", state: ",
             state.value_or("null"));
    if (state != m_lastState) {
        m_resultPath.reset();
        m_files.clear();
        // Handled once: the attribute is cleared at once (locally and on the Python side), so
        // that setting the same state again opens the dialog again.
        m_lastState.reset();
        backend().updateControlState(controlId(), {{"state", ""}});
        if (const std::optional<FileDialogKind> kind = parseFileDialogKind(state.value_or("")))
            openDialog(*kind, control);
        else
            debugLog("FilePicker ", controlId(), ": unknown state \"", state.value_or(""), "\"");
    }
    const std::optional<std::string> upload = control.attrString("upload");
    // Orders that come while no file is picked are not remembered, so a later build tries the same
    // string again once the list is filled. After that, an unchanged string starts nothing.
    if (upload && upload != m_lastUpload && !m_files.empty()) {
        // Stored before the orders are parsed, so that a string that fails to decode is not tried
        // again at the next build.
        m_lastUpload = upload;
        startUploads(*upload);
    }
}

void FilePickerControl::openDialog(FileDialogKind kind, const Control& control)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = QString::fromStdString(control.attrString("dialogTitle").value_or(""));
    request.initialDirectory =
        QString::fromStdString(control.attrString("initialDirectory").value_or(""));
    request.fileName = QString::fromStdString(control.attrString("fileName").value_or(""));
    request.fileType = parseFilePickerFileType(control.attrString("fileType"));
    request.allowedExtensions = parseStringList(control, "allowedExtensions").value_or(
        std::vector<std::string>());
    // A list of extensions overrides "fileType": with "pdf" listed, the request is custom whatever
    // that attribute says.
    if (!request.allowedExtensions.empty())
        request.fileType = FilePickerFileType::custom;
    request.allowMultiple = control.attrBool("allowMultiple", false);
    // A dialog still open from an earlier state gives way to the new one.
    if (m_cancelDialog)
        m_cancelDialog();
    m_cancelDialog = fileDialogs().open(request, box()->window(),
                                        [this, kind](QStringList paths) {
                                            // Cleared first, so that neither the destructor nor
                                            // the next openDialog cancels a dialog that has
                                            // already closed.
                                            m_cancelDialog = nullptr;
                                            dialogClosed(kind, paths);
                                        });
}

// Picking a 5-byte /tmp/a.txt sends
// {"path":null,"files":[{"name":"a.txt","path":"/tmp/a.txt","size":5}]}; saving to that path sends
// {"path":"/tmp/a.txt","files":null}. With no paths both values are null, so "files" is never an
// empty array.
void FilePickerControl::dialogClosed(FileDialogKind kind, const QStringList& paths)
{
    debugLog(completedLine(kind));
    Json result = Json::object();
    if (kind == FileDialogKind::pickFiles) {
        m_files.clear();
        for (const QString& path : paths) {
            const QFileInfo info(path);
            m_files.push_back({info.fileName().toStdString(), info.absoluteFilePath(), info.size()});
        }
        result["path"] = nullptr;
        if (paths.isEmpty()) {
            result["files"] = nullptr;
        } else {
            Json files = Json::array();
            for (const PickedFile& file : m_files)
                files.push_back({{"name", file.name},
                                 {"path", file.path.toStdString()},
                                 {"size", file.size}});
            result["files"] = std::move(files);
        }
    } else {
        if (!paths.isEmpty())
            m_resultPath = paths.front();
        result["path"] = paths.isEmpty() ? Json(nullptr) : Json(paths.front().toStdString());
        result["files"] = nullptr;
    }
    backend().triggerControlEvent(controlId(), "result", dumped(result));
}

void FilePickerControl::startUploads(const std::string& orders)
{
    std::vector<FileUploadOrder> parsed;
    try {
        // One decode error drops the whole set of orders, not just the bad one.
        parsed = parseFileUploadOrders(orders);
    } catch (const DecodeError& error) {
        debugLog("FilePicker ", controlId(), ": ", error.what());
        return;
    }
    const std::string pageAddress = services().store().state().pageUri.value_or("");
    std::vector<UploadJob> jobs;
    for (const FileUploadOrder& order : parsed) {
        // The name is the only link between an order and a file. With only "a.txt" picked, an
        // order for "b.txt" is skipped and the remaining orders still count.
        const auto file = std::find_if(m_files.begin(), m_files.end(),
                                       [&](const PickedFile& f) { return f.name == order.name; });
        if (file == m_files.end())
            continue;
        jobs.push_back({file->name, file->path, file->size, order.method,
                        resolveUploadUrl(order.uploadUrl, pageAddress)});
    }
    if (jobs.empty())
        return;
    if (!m_uploads) {
        const std::string id = controlId();
        // Made for the first orders that match a file and kept for later ones. Its callbacks use
        // this element; m_uploads is declared after m_files, so it is destroyed before the list
        // they change.
        m_uploads = std::make_unique<FileUploads>(
            [this, id](const UploadProgress& report) {
                Json data = Json::object();
                data["file_name"] = report.fileName;
                data["progress"] = report.progress ? Json(*report.progress) : Json(nullptr);
                data["error"] = report.error ? Json(*report.error) : Json(nullptr);
                backend().triggerControlEvent(id, "upload", dumped(data));
            },
            [this](const std::string& name) {
                // Removes every entry of that name, so a later order for it matches nothing until
                // the file is picked again.
                std::erase_if(m_files, [&](const PickedFile& f) { return f.name == name; });
            });
    }
    m_uploads->start(std::move(jobs));
}

} // namespace zarn
