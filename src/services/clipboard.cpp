#include "services/clipboard.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace zarn {

namespace {

QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

constexpr const char* kNoClipboard = "The clipboard is not available";

} // namespace

ClipboardRead readClipboardText()
{
    QClipboard* board = clipboard();
    if (!board)
        return {std::nullopt, kNoClipboard};
    const QMimeData* data = board->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return {};
    return {data->text().toStdString(), std::nullopt};
}

std::optional<std::string> writeClipboardText(std::string_view text)
{
    QClipboard* board = clipboard();
    if (!board)
        return kNoClipboard;
    board->setText(QString::fromUtf8(text.data(), qsizetype(text.size())), QClipboard::Clipboard);
    return std::nullopt;
}

} // namespace zarn
