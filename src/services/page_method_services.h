#pragma once
// The page methods of one application on the desktop: links, clipboard, client storage and the
// window. Every call completes once, with its result or its error.

#include <functional>
#include <memory>

#include <QtCore/QString>

#include "core/zarn_session.h"

namespace zarn {

class ClientStorage;

class DesktopPageMethods final : public PageMethodServices {
public:
    // `storageFile` is the application's client storage, opened at its first use. `toFront`
    // brings the application's window to the front.
    DesktopPageMethods(QString storageFile, std::function<void()> toFront);
    ~DesktopPageMethods() override;

    void launchUrl(const AttrMap& arguments, MethodCompletion done) override;
    void canLaunchUrl(const AttrMap& arguments, MethodCompletion done) override;
    void closeInAppWebView(MethodCompletion done) override;
    void setClipboard(const AttrMap& arguments, MethodCompletion done) override;
    void getClipboard(MethodCompletion done) override;
    void enableBrowserContextMenu(MethodCompletion done) override;
    void disableBrowserContextMenu(MethodCompletion done) override;
    void windowToFront(MethodCompletion done) override;
    void clientStorage(const std::string& operation, const AttrMap& arguments,
                       MethodCompletion done) override;

    // The storage, opened (and read) on the first call.
    ClientStorage& storage();

private:
    QString m_storageFile;
    std::unique_ptr<ClientStorage> m_storage;
    std::function<void()> m_toFront;
};

} // namespace zarn
