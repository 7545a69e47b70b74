// Which addresses the link opener may get: web, mail, phone and message addresses, and local
// files and folders that are no program, script or launcher.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>

#include <gtest/gtest.h>

#include "services/links.h"

using namespace zarn;

namespace {

// ASSERT_TRUE leaves only this helper when the open fails: the failure is recorded, but the
// calling test goes on without the file. The execute bits are added after the close, on top of the
// permissions the new file already has.
void writeFile(const QString& path, const QByteArray& content, bool executable = false)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// The verdict depends on what is on disk as well as on the address, so the files are made before
// the table is built. `report` shows why: it has neither an execute bit nor a telling extension,
// yet it must be refused for its content.
TEST(Links, OnlySafeAddressesMayBeOpened)
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    writeFile(path("notes.txt"), "just text\n");
    writeFile(path("photo.png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    writeFile(path("run"), "#!/bin/sh\necho hi\n", true);
    writeFile(path("install.sh"), "echo hi\n");
    writeFile(path("editor.desktop"), "[Desktop Entry]\nExec=xterm\n");
    writeFile(path("Setup.EXE"), "MZ");
    // An ELF program without its execute bit, under a harmless name.
    writeFile(path("report"), QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3e\0", 20));
    // On Unix this makes a symbolic link, so a text file's name leads to the executable `run`. Its
    // case expects a refusal: the target decides, not the name of the link.
    ASSERT_TRUE(QFile::link(path("run"), path("readme.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    // The name need not exist on disk. `not there.pdf` is only turned into an address, and the
    // table expects it to be allowed.
    const auto file = [&](const char* name) {
        return QUrl::fromLocalFile(path(name)).toString().toStdString();
    };
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"mailto:someone@example.org", true},
        {"tel:+4312345", true},
        {"sms:+4312345", true},
        {file("notes.txt"), true},
        {file("photo.png"), true},
        {file("folder"), true},
        {file("not there.pdf"), true},
        {"file://localhost" + path("notes.txt").toStdString(), true},
        {file("run"), false},
        {file("install.sh"), false},
        {file("editor.desktop"), false},
        {file("Setup.EXE"), false},
        {file("report"), false},
        {file("readme.txt"), false}, // a link to a program
        {"file://otherhost/share/notes.txt", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ssh://example.org", false},
        {"smb://server/share", false},
        {"vscode://file/etc/passwd", false},
        {"https:///no-host", false},
    };
    // refusedLink gives something that tests true when the link is refused, hence the negation
    // before the comparison with `allowed`.
    for (const Case& c : cases)
        EXPECT_EQ(!refusedLink(QUrl(QString::fromStdString(c.url))), c.allowed) << c.url;
}

TEST(Links, RefusedAndMalformedAddressesCannotBeLaunched)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("run")), "#!/bin/sh\n", true);
    for (const std::string url :
         {std::string(), std::string("no scheme"), std::string("http://exa mple.org"),
          std::string("ftp://example.org/file"),
          QUrl::fromLocalFile(dir.filePath(QStringLiteral("run"))).toString().toStdString()}) {
        // Asking and opening must agree on each address. openWebBrowser is called for real here,
        // so only addresses expected to be refused belong in this list.
        EXPECT_FALSE(canLaunchUrl(url)) << url;
        EXPECT_FALSE(openWebBrowser(url)) << url;
    }
    // Nothing opens a file that is not there.
    EXPECT_FALSE(canLaunchUrl(
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.txt"))).toString().toStdString()));
    // A pop-up window opens nothing and succeeds, whatever the address.
    EXPECT_TRUE(openWebBrowser("javascript:alert(1)", "", true));
}

} // namespace
