// The service controls in a page: the file picker with its dialogs replaced by the test's and
// its uploads to a small HTTP server on the loopback address, and the method handlers of the
// haptic-feedback and semantics-service controls.
#include <map>
#include <memory>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAccessible>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include "services/file_dialogs.h"
#include "ui/controls/services/file_picker_control.h"
#include "ui/controls/services/semantics_service_control.h"
#include "ui_fixture.h"

namespace zarn::testing {
namespace {

using Json = nlohmann::ordered_json;

// Records like the recording backend, and also takes what a control writes into the store (as
// the session does) and keeps the method handlers the controls register.
class ServicesBackend : public RecordingBackend {
public:
    // Null until the ServicesUi constructor sets it; until then updates are recorded but reach no
    // store.
    ZarnStore* store = nullptr;
    // Keyed by control id, with one handler per id: a second subscription for the same id replaces
    // the first.
    std::map<std::string, MethodHandler> handlers;

    void updateControlState(const std::string& controlId, const AttrMap& props, bool client,
                            bool server) override
    {
        // Recording comes before the early return, so `states` also holds the updates that never
        // reach the store.
        RecordingBackend::updateControlState(controlId, props, client, server);
        if (!client || !store)
            return;
        // "i" names the control the action is for. The property names are lowercased on the way
        // in, so of two that differ only in case, the later one wins.
        AttrMap map{{"i", controlId}};
        for (const auto& [key, value] : props)
            map.insert_or_assign(toLowerAscii(key), value);
        store->dispatch(UpdateControlPropsAction{UpdateControlPropsPayload{{map}}});
    }
    void subscribeMethods(const std::string& controlId, MethodHandler handler) override
    {
        handlers[controlId] = std::move(handler);
    }
    void unsubscribeMethods(const std::string& controlId) override { handlers.erase(controlId); }

    // Calls the method of `controlId` as the session would; the reply as (result, error).
    std::pair<std::optional<std::string>, std::optional<std::string>>
    invoke(const std::string& controlId, const std::string& name, const AttrMap& arguments)
    {
        // The expected replies all have an empty result, so a handler that never calls back leaves
        // "unanswered" here and fails the comparison. The callback writes to this local by
        // reference, so a handler has to answer before it returns.
        std::pair<std::optional<std::string>, std::optional<std::string>> reply{"unanswered",
                                                                                std::nullopt};
        const auto found = handlers.find(controlId);
        // A control that registered nothing is reported as an error instead of being called; the
        // shake detector's case in the last test expects just this.
        if (found == handlers.end())
            return {std::nullopt, "no handler"};
        found->second(name, arguments, [&](auto result, auto error) { reply = {result, error}; });
        return reply;
    }

    std::vector<std::string> eventData(const std::string& target, const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordedEvent& event : events)
            if (event.target == target && event.name == name)
                out.push_back(event.data.value_or("<none>"));
        return out;
    }
};

// Dialogs that open nothing: the test sees each request and closes it with the paths it picks.
class TestDialogs : public FileDialogs {
public:
    // Shared between `opened` and the cancel function handed to the control, so a cancellation
    // shows up in the test's entry, and the cancel function stays valid however the vector grows.
    struct Opened {
        FileDialogRequest request;
        FileDialogDone done;
        bool cancelled = false;
    };
    // Entries stay after their dialog is closed or cancelled, so a test can count the dialogs
    // opened so far and read old requests by index.
    std::vector<std::shared_ptr<Opened>> opened;

    // Installs itself for as long as it lives. The destructor resets to null whatever is
    // installed, so two of these must not overlap.
    TestDialogs() { setFileDialogs(this); }
    ~TestDialogs() override { setFileDialogs(nullptr); }

    FileDialogCancel open(const FileDialogRequest& request, QWindow*, FileDialogDone done) override
    {
        auto entry = std::make_shared<Opened>(Opened{request, std::move(done)});
        opened.push_back(entry);
        return [entry] { entry->cancelled = true; };
    }
    // Answers the dialog opened last; an empty list stands for a dialog the user dismissed. The
    // callback is moved out of its entry before it runs, so each dialog can be closed once.
    // ASSERT_FALSE returns from this method only: the calling test goes on.
    void close(QStringList paths)
    {
        ASSERT_FALSE(opened.empty());
        FileDialogDone done = std::move(opened.back()->done);
        done(std::move(paths));
    }
};

// The member order matters: `ui` is declared last and so destroyed first, and whatever its
// controls call while they go away still finds the backend and the dialogs alive.
struct ServicesUi {
    ServicesBackend backend;
    TestDialogs dialogs;
    UiFixture ui;
    ServicesUi()
    {
        // The backend has to be in place before a test loads its view, because controls register
        // their method handlers and send their events through it.
        ui.services->setBackend(&backend);
        backend.store = &ui.services->store();
    }
    const Control* record(const std::string& id) const
    {
        return ui.services->store().state().controls.get(id);
    }
};

// The QFile goes out of scope on return, which flushes and closes it, so the content is on disk
// when the caller gets the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

// One picker goes through all the cases in turn. Two neighbouring cases both ask for pickFiles,
// which works as a change because the state is cleared after each dialog opens.
TEST(FilePicker, EachStateOpensItsDialogOnceAndReportsTheChoice)
{
    QTemporaryDir dir;
    const QString a = writeFile(dir, QStringLiteral("a.pdf"), QByteArray(1000, 'a'));
    // The space and the two-byte UTF-8 letter check that a name comes through the path and the
    // JSON unharmed.
    const QString b = writeFile(dir, QString::fromUtf8("b \xc3\xa9.pdf"), QByteArray(12, 'b'));

    ServicesUi s;
    s.ui.loadView({control("fp", "filepicker", "v")});
    struct Case {
        Json attrs;
        FileDialogKind kind;
        QStringList picked;
        Json result;
    };
    // Results are compared as dumped text, so the order of the keys counts here as much as their
    // values. The sizes are the lengths written above, 1000 and 12.
    const Json files = Json::array(
        {{{"name", "a.pdf"}, {"path", a.toStdString()}, {"size", 1000}},
         {{"name", "b \xc3\xa9.pdf"}, {"path", b.toStdString()}, {"size", 12}}});
    // The spelling of the state varies on purpose: case does not matter. An empty `picked` is a
    // dismissed dialog and yields null for both keys, not an empty list. The checks after the loop
    // read the requests of the first and third case by position, so new cases belong at the end.
    const Case cases[] = {
        {{{"state", "PICKFILES"}, {"allowmultiple", "true"}, {"dialogtitle", "Open"},
          {"allowedextensions", R"(["pdf", ".txt"])"}},
         FileDialogKind::pickFiles, {a, b}, {{"path", nullptr}, {"files", files}}},
        {{{"state", "pickFiles"}}, FileDialogKind::pickFiles, {},
         {{"path", nullptr}, {"files", nullptr}}},
        {{{"state", "saveFile"}, {"filename", "report.txt"}, {"initialdirectory", "/tmp"}},
         FileDialogKind::saveFile, {QStringLiteral("/tmp/report.txt")},
         {{"path", "/tmp/report.txt"}, {"files", nullptr}}},
        {{{"state", "getDirectoryPath"}}, FileDialogKind::getDirectoryPath, {},
         {{"path", nullptr}, {"files", nullptr}}},
        {{{"state", "getdirectorypath"}}, FileDialogKind::getDirectoryPath,
         {dir.path()}, {{"path", dir.path().toStdString()}, {"files", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs.dump());
        // The dialogs of earlier cases are still in the list, so each round compares against the
        // count before its own update.
        const size_t openedBefore = s.dialogs.opened.size();
        Json props = c.attrs;
        props["i"] = "fp";
        s.ui.updateProps(Json::array({props}));
        s.ui.settle();
        ASSERT_EQ(s.dialogs.opened.size(), openedBefore + 1) << "one dialog per change of state";
        EXPECT_EQ(s.dialogs.opened.back()->request.kind, c.kind);
        // The state is cleared at once, here and on the Python side.
        EXPECT_FALSE(s.record("fp")->findAttr("state"));
        // The recording backend sees the clearing as an empty string, while the store's record no
        // longer has the attribute at all.
        EXPECT_EQ(s.backend.states.back(), (std::pair<std::string, AttrMap>{"fp", {{"state", ""}}}));
        s.dialogs.close(c.picked);
        s.ui.settle();
        ASSERT_FALSE(s.backend.eventData("fp", "result").empty());
        EXPECT_EQ(s.backend.eventData("fp", "result").back(), c.result.dump());
        // Neither clearing the state nor reporting the result may open a second dialog.
        EXPECT_EQ(s.dialogs.opened.size(), openedBefore + 1);
    }
    const FileDialogRequest& first = s.dialogs.opened.front()->request;
    EXPECT_EQ(first.title, QStringLiteral("Open"));
    EXPECT_TRUE(first.allowMultiple);
    // The first case names no file type: giving extensions is enough to make the request a custom
    // one.
    EXPECT_EQ(first.fileType, FilePickerFileType::custom);
    // The request carries the extensions as they were written, ".txt" with its dot; tidying them
    // up is left to fileDialogNameFilters.
    EXPECT_EQ(first.allowedExtensions, (std::vector<std::string>{"pdf", ".txt"}));
    const FileDialogRequest& save = s.dialogs.opened[2]->request;
    EXPECT_EQ(save.fileName, QStringLiteral("report.txt"));
    EXPECT_EQ(save.initialDirectory, QStringLiteral("/tmp"));
}

// Here the state is already set when the view loads, and that alone opens the dialog, without any
// later update.
TEST(FilePicker, AControlThatGoesClosesItsDialogWithoutReporting)
{
    ServicesUi s;
    s.ui.loadView({control("fp", "filepicker", "v", {{"state", "pickFiles"}})});
    ASSERT_EQ(s.dialogs.opened.size(), 1u);
    s.ui.send(R"({"action":"removeControl","payload":{"ids":["fp"]}})");
    s.ui.settle();
    // Set by the function that open() returned, so this proves that the control called it when it
    // was removed.
    EXPECT_TRUE(s.dialogs.opened[0]->cancelled);
    EXPECT_TRUE(s.backend.eventData("fp", "result").empty());
}

TEST(FileDialogFilters, FileTypesAndExtensionsBecomeNameFilters)
{
    struct Case {
        FilePickerFileType type;
        std::vector<std::string> extensions;
        QStringList filters;
    };
    // Given extensions win over the file type, even over image. Each is trimmed and loses its
    // leading dot but keeps its case: " md " becomes *.md and ".TXT" becomes *.TXT. "a b" is
    // dropped because a space separates patterns within a filter. Without extensions, any and
    // custom give no filter at all.
    const Case cases[] = {
        {FilePickerFileType::any, {}, {}},
        {FilePickerFileType::custom, {}, {}},
        {FilePickerFileType::any, {"pdf", ".TXT", " md "}, {"Files (*.pdf *.TXT *.md)"}},
        // Pattern characters would widen the filter: such entries are left out.
        {FilePickerFileType::image, {"*", "p?f", "a b", "ok"}, {"Files (*.ok)"}},
        {FilePickerFileType::audio, {}, {"Audio (*.mp3 *.wav *.ogg *.oga *.opus *.flac *.aac "
                                         "*.m4a *.wma *.aiff)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileDialogNameFilters(c.type, c.extensions), c.filters)
            << c.filters.join(',').toStdString();
    // Media has to cover pictures and videos in the same first filter, hence one extension of each
    // kind.
    EXPECT_TRUE(fileDialogNameFilters(FilePickerFileType::media, {})
                    .front()
                    .contains(QStringLiteral("*.png")));
    EXPECT_TRUE(fileDialogNameFilters(FilePickerFileType::media, {})
                    .front()
                    .contains(QStringLiteral("*.mp4")));
}

// A small HTTP server on the loopback address: it reads one request per connection, keeps it,
// and answers with the status and body of the next answer in line.
class UploadServer {
public:
    // Header names are stored in lower case, so tests look them up that way however the client
    // spelled them.
    struct Request {
        QByteArray method, target;
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
    };
    std::vector<Request> requests;
    // Matched to requests by the order in which they are completely received, not by target.
    // Requests beyond the end of the list get a 200 with an empty body.
    std::vector<std::pair<int, QByteArray>> answers;

    UploadServer()
    {
        // Port 0 lets the system choose a free port; url() asks the server for the one it got.
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // A request can arrive in many pieces, so each connection gathers its own bytes.
                // The lambda connected below shares ownership of the buffer and keeps it alive
                // between reads.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket, buffer] { read(socket, *buffer); });
            }
        });
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path));
    }
    quint16 port() const { return server.serverPort(); }

private:
    // Runs on each arrival of data and starts over from the whole buffer: until the headers and
    // the full body are there it returns without a trace, and the next piece tries again.
    void read(QTcpSocket* socket, QByteArray& buffer)
    {
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request request;
        // Splitting at the line feed leaves a carriage return on each line, which the trimmed()
        // calls below remove.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        // "PUT /up/small HTTP/1.1" gives the method and the target as its first two words; value()
        // yields an empty array where a word is missing.
        const QList<QByteArray> first = lines.front().trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // The first colon divides name from value, so a value with a colon of its own, such as
            // a host with its port, stays whole.
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] =
                    lines[i].mid(colon + 1).trimmed();
        }
        // Without the header the empty value converts to 0, and the request counts as complete
        // right after its blank line.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        // The 4 is the length of the blank line's "\r\n\r\n". With `end` at 200 and a length of
        // 1000, the body is complete once the buffer holds 1204 bytes.
        if (buffer.size() - end - 4 < length)
            return;
        request.body = buffer.mid(end + 4, length);
        buffer.clear();
        // Stored before the answer is chosen, so the first request makes the size 1 and takes
        // answers[0].
        requests.push_back(request);
        const auto [status, body] =
            answers.size() >= requests.size() ? answers[requests.size() - 1]
                                              : std::pair<int, QByteArray>{200, QByteArray()};
        socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending answer has been written out.
        socket->disconnectFromHost();
    }

    QTcpServer server;
};

// An empty optional stands for a JSON null. A failed upload is reported with an error and no
// progress.
struct Progress {
    std::string file;
    std::optional<double> progress;
    std::optional<std::string> error;
};

// Parses the picker's "upload" events in the order they were sent. It also checks that the first
// three keys come in the expected order, which works because the ordered JSON type keeps the order
// of the text.
std::vector<Progress> uploadReports(const ServicesBackend& backend)
{
    std::vector<Progress> out;
    for (const std::string& text : backend.eventData("fp", "upload")) {
        const Json json = Json::parse(text);
        EXPECT_EQ(std::vector<std::string>({"file_name", "progress", "error"}),
                  (std::vector<std::string>{json.begin().key(), std::next(json.begin()).key(),
                                            std::next(json.begin(), 2).key()}));
        out.push_back({json["file_name"], json["progress"].is_null()
                                              ? std::nullopt
                                              : std::optional<double>(json["progress"]),
                       json["error"].is_null() ? std::nullopt
                                               : std::optional<std::string>(json["error"])});
    }
    return out;
}

TEST(FilePicker, PickedFilesUploadWithProgressAndErrorsPerFile)
{
    QTemporaryDir dir;
    // Three MiB are enough for progress reports between the start and the end. The bytes repeat
    // every 251 places, a prime, so a block of a power-of-two size that was lost or swapped would
    // change the content.
    QByteArray big(3 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 % 251);
    const QString small = writeFile(dir, QStringLiteral("small.txt"), QByteArray(1000, 's'));
    const QString large = writeFile(dir, QStringLiteral("large.bin"), big);
    const QString refused = writeFile(dir, QStringLiteral("refused.txt"), "no");
    const QString unreached = writeFile(dir, QStringLiteral("unreached.txt"), "x");

    UploadServer server;
    // Three answers for four picked files: the last one's upload goes to a port where no server
    // listens. They fit small, large and refused only because the uploads run in the order of the
    // list.
    server.answers = {{200, ""}, {201, ""}, {403, "not you"}};
    // Listening for a moment finds a port that is free and differs from the upload server's; once
    // closed, connections to it fail.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 closedPort = closed.serverPort();
    closed.close();

    ServicesUi s;
    s.ui.loadView({control("fp", "filepicker", "v", {{"state", "pickFiles"}})});
    s.dialogs.close({small, large, refused, unreached});
    s.ui.settle();
    ASSERT_EQ(s.ui.services->host("fp") ? 1 : 0, 1);
    auto* picker = dynamic_cast<FilePickerControl*>(s.ui.host("fp")->element());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->pickedFiles().size(), 4u);

    // Orders find their file by name. The second names a file nobody picked, and its URL would
    // show up as an extra request if it were followed. The lower-case "post" must go out as POST.
    const Json orders = Json::array({
        {{"name", "small.txt"}, {"upload_url", server.url("/up/small?token=s3cret").toStdString()},
         {"method", "PUT"}},
        {{"name", "not picked.txt"}, {"upload_url", server.url("/never").toStdString()}},
        {{"name", "large.bin"}, {"upload_url", server.url("/up/large").toStdString()},
         {"method", "post"}},
        {{"name", "refused.txt"}, {"upload_url", server.url("/up/refused").toStdString()},
         {"method", "PUT"}},
        {{"name", "unreached.txt"},
         {"upload_url", "http://127.0.0.1:" + std::to_string(closedPort) + "/up"},
         {"method", "PUT"}},
    });
    s.ui.updateProps(Json::array({{{"i", "fp"}, {"upload", orders.dump()}}}));
    // The unreachable file is the last order, so its error is the last report of the whole run and
    // shows that the other uploads are finished too.
    ASSERT_TRUE(s.ui.waitUntil([&] {
        const auto reports = uploadReports(s.backend);
        return !reports.empty() && reports.back().file == "unreached.txt" &&
               reports.back().error;
    }));

    // Neither the skipped order nor the unreachable one may arrive here.
    ASSERT_EQ(server.requests.size(), 3u);
    EXPECT_EQ(server.requests[0].method, "PUT");
    EXPECT_EQ(server.requests[0].target, "/up/small?token=s3cret");
    EXPECT_EQ(server.requests[0].headers.value("content-length"), "1000");
    EXPECT_EQ(server.requests[0].body, QByteArray(1000, 's'));
    EXPECT_EQ(server.requests[1].method, "POST");
    EXPECT_EQ(server.requests[1].body, big);

    const std::vector<Progress> reports = uploadReports(s.backend);
    std::map<std::string, std::vector<Progress>> byFile;
    for (const Progress& p : reports)
        byFile[p.file].push_back(p);
    EXPECT_FALSE(byFile.count("not picked.txt")) << "an order for a file not picked is skipped";
    // Sent in one piece, a small file reports its start and, after the answer, its end.
    ASSERT_EQ(byFile["small.txt"].size(), 2u);
    EXPECT_EQ(byFile["small.txt"][0].progress, 0.0);
    EXPECT_EQ(byFile["small.txt"][1].progress, 1.0);
    // A large one reports each tenth it reaches, rising, and the end once answered.
    const std::vector<Progress>& largeReports = byFile["large.bin"];
    // The start, at least one step in between, and the end.
    ASSERT_GE(largeReports.size(), 3u);
    EXPECT_EQ(largeReports.front().progress, 0.0);
    EXPECT_EQ(largeReports.back().progress, 1.0);
    for (size_t i = 1; i + 1 < largeReports.size(); ++i) {
        ASSERT_TRUE(largeReports[i].progress);
        // Each report stands for a further tenth, so the report at index 3 has reached at least
        // 0.3. The small margin absorbs floating-point rounding, as 0.1 * 3 comes out slightly
        // above 0.3.
        EXPECT_GE(*largeReports[i].progress, 0.1 * double(i) - 1e-9);
        EXPECT_LT(*largeReports[i].progress, 1.0);
        EXPECT_GT(*largeReports[i].progress, *largeReports[i - 1].progress);
    }
    // At most 0.0, the nine tenths from 0.1 to 0.9, and 1.0.
    EXPECT_LE(largeReports.size(), 11u);
    ASSERT_EQ(byFile["refused.txt"].size(), 2u);
    EXPECT_FALSE(byFile["refused.txt"][1].progress);
    // The message carries both the status code and the body of the answer.
    EXPECT_EQ(byFile["refused.txt"][1].error, "Upload endpoint returned code 403: not you");
    ASSERT_EQ(byFile["unreached.txt"].size(), 2u);
    EXPECT_FALSE(byFile["unreached.txt"][1].progress);
    // Only the presence of an error is checked, since its wording for a failed connection is not
    // fixed by this test.
    EXPECT_TRUE(byFile["unreached.txt"][1].error);
    for (const Progress& p : reports)
        if (p.error)
            EXPECT_EQ(p.error->find("s3cret"), std::string::npos);

    // Uploaded files are done with; the one whose upload failed stays picked.
    ASSERT_EQ(picker->pickedFiles().size(), 1u);
    // The refused file is gone as well: an answer from the server, even a 403, finishes a file,
    // while one that got no answer stays.
    EXPECT_EQ(picker->pickedFiles()[0].name, "unreached.txt");
}

TEST(ServiceMethods, HapticFeedbackAndAnnouncementsAnswerEveryCall)
{
    ServicesUi s;
    s.ui.loadView({control("hf", "hapticfeedback", "v"), control("ss", "semanticsservice", "v"),
                   control("sd", "shakedetector", "v", {{"minimumshakecount", "3"}})});
    using Reply = std::pair<std::optional<std::string>, std::optional<std::string>>;
    struct Case {
        const char* control;
        const char* method;
        AttrMap arguments;
        Reply reply;
    };
    // Success is an answer with neither result nor error, which differs from the "unanswered" that
    // invoke() starts with.
    const Reply ok{std::nullopt, std::nullopt};
    const Case cases[] = {
        {"hf", "heavy_impact", {}, ok},
        {"hf", "light_impact", {}, ok},
        {"hf", "medium_impact", {}, ok},
        {"hf", "vibrate", {}, ok},
        {"hf", "selection_click", {}, {std::nullopt, "hapticfeedback has no method selection_click"}},
        {"ss", "announce_message", {{"message", "Saved"}, {"assertiveness", "ASSERTIVE"}}, ok},
        {"ss", "announce_message", {{"message", "3 new"}, {"rtl", "true"}}, ok},
        {"ss", "announce_tooltip", {{"message", "Hint"}}, ok},
        {"ss", "announce", {}, {std::nullopt, "semanticsservice has no method announce"}},
        {"sd", "shake", {}, {std::nullopt, "no handler"}},
    };
    // What the screen reader reads from the announcer after each call (the bridge sends its
    // events only while a screen reader listens).
    auto* semantics = dynamic_cast<SemanticsServiceControl*>(s.ui.host("ss")->element());
    ASSERT_TRUE(semantics);
    // Looked up by message text, so each announcement among the cases needs an entry here, or at()
    // throws. The role depends on the call: an assertive message is an alert, any other message a
    // notification, and a tooltip has its own role.
    const std::map<std::string, std::pair<QAccessible::Role, QString>> heard = {
        {"Saved", {QAccessible::AlertMessage, QStringLiteral("Saved")}},
        {"3 new", {QAccessible::Notification, QStringLiteral("3 new")}},
        {"Hint", {QAccessible::ToolTip, QStringLiteral("Hint")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.backend.invoke(c.control, c.method, c.arguments), c.reply)
            << c.control << "." << c.method;
        // Only announcements carry a message to look for; for the other cases the reply is the
        // whole check.
        const auto message = c.arguments.find("message");
        if (std::string(c.control) != "ss" || message == c.arguments.end())
            continue;
        // The announcer can still be null, and asking for its interface can give null too; either
        // way the assertion below stops the test before the pointer is used.
        QAccessibleInterface* a =
            semantics->announcer() ? QAccessible::queryAccessibleInterface(semantics->announcer())
                                   : nullptr;
        ASSERT_TRUE(a) << c.method;
        EXPECT_EQ(a->role(), heard.at(message->second).first);
        EXPECT_EQ(a->text(QAccessible::Name), heard.at(message->second).second);
        EXPECT_TRUE(semantics->announcer()->isVisible());
    }
    // The shake detector accepts its attributes but registers no handler and reports no shake
    // here.
    EXPECT_TRUE(s.backend.eventData("sd", "shake").empty());

    // A control that goes takes its handler with it.
    s.ui.send(R"({"action":"removeControl","payload":{"ids":["hf", "ss"]}})");
    // The removal has to be processed before the handlers are checked, because the controls
    // unsubscribe as they go.
    s.ui.settle();
    EXPECT_FALSE(s.backend.handlers.count("hf"));
    EXPECT_FALSE(s.backend.handlers.count("ss"));
}

} // namespace
} // namespace zarn::testing
