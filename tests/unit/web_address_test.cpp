/*
 * Checks the functions that take a web address apart and the one that classifies a host as private
 * or public. Most tests walk a table of inputs and expected results and print the input of a row
 * that fails. The two isPrivateHost() tests also need an event loop, so they call
 * ensureCoreApplication() first. One then runs the loop while the context object lives, the other
 * only after it is destroyed.
 */
#include "session/web_address.h"

#include <optional>

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace zarn {
namespace {

// The unit-test binary has no application object of its own; the asynchronous helpers need one.
void ensureCoreApplication()
{
    // Qt allows one application object per process, so an instance made elsewhere in the binary is
    // reused.
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps a reference to argc and the argv pointers, so they must live as long
    // as the static app does.
    static int argc = 1;
    static char name[] = "zarn-unit-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

TEST(WebAddress, PageNameIsTheFirstTwoPathSegments)
{
    struct Case {
        const char* uri;
        const char* pageName;
    };
    // A trailing slash adds no empty segment, so "/a/" gives "a". The socket path has no scheme,
    // yet its first two segments, "tmp" and "zarn", still form a name.
    const Case cases[] = {
        {"http://localhost:8550/a/b/c", "a/b"}, {"http://localhost:8550/a/", "a"},
        {"http://localhost:8550/app", "app"},   {"http://localhost:8550/", ""},
        {"http://localhost:8550", ""},          {"tcp://127.0.0.1:8550", ""},
        {"https://example.org/a/b", "a/b"},     {"/tmp/zarn/app.sock", "tmp/zarn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getWebPageName(c.uri), c.pageName) << c.uri;
}

TEST(WebAddress, WebSocketEndpointKeepsHostPortAndAppendsWs)
{
    struct Case {
        const char* address;
        const char* endpoint;
    };
    // A path ending in a slash must not yield "//ws", user info is dropped, and IPv6 brackets
    // survive.
    const Case cases[] = {
        {"http://127.0.0.1:8550/app", "ws://127.0.0.1:8550/app/ws"},
        {"http://127.0.0.1:8550/app/", "ws://127.0.0.1:8550/app/ws"},
        {"http://localhost:8550/a/b", "ws://localhost:8550/a/b/ws"},
        {"http://localhost:8550/", "ws://localhost:8550/ws"},
        {"https://example.org", "wss://example.org/ws"},
        {"https://user:pw@example.org:444/x", "wss://example.org:444/x/ws"},
        {"http://[::1]:8550/", "ws://[::1]:8550/ws"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(webSocketEndpoint(QUrl(QString::fromUtf8(c.address))).toStdString(), c.endpoint)
            << c.address;
}

TEST(WebAddress, IpToIntReadsTheFirstFourBytesBigEndian)
{
    EXPECT_EQ(ipToInt(QHostAddress(QStringLiteral("1.2.3.4"))), 0x01020304u);
    EXPECT_EQ(ipToInt(QHostAddress(QStringLiteral("255.255.255.255"))), 0xffffffffu);
    // The leading bytes are 20 01 0d b8. For ::1 they are all zero, because its only set bit is in
    // the last byte.
    EXPECT_EQ(ipToInt(QHostAddress(QStringLiteral("2001:db8::1"))), 0x20010db8u);
    EXPECT_EQ(ipToInt(QHostAddress(QStringLiteral("::1"))), 0u);
}

TEST(WebAddress, PrivateAddressesAreTheFourNetworksAndResolvedIpv6Local)
{
    struct Case {
        const char* address;
        bool resolved;
        bool isPrivate;
    };
    // The 172 rows sit on both sides of the range's edges: second octets 16 to 31 are private, 15
    // and 32 are not. The literal 7f00::1 counts as private because its first byte, 0x7f, is 127.
    const Case cases[] = {
        {"127.0.0.1", false, true},
        {"127.255.1.2", false, true},
        {"192.168.1.5", false, true},
        {"192.169.0.1", false, false},
        {"172.16.0.1", false, true},
        {"172.31.255.255", false, true},
        {"172.32.0.1", false, false},
        {"172.15.255.255", false, false},
        {"10.1.2.3", false, true},
        {"11.0.0.1", false, false},
        {"8.8.8.8", false, false},
        {"0.0.0.0", false, false},
        // A resolved IPv6 address is local when it is loopback or link-local.
        {"::1", true, true},
        {"fe80::1", true, true},
        {"2001:db8::1", true, false},
        {"fd00::1", true, false},
        // An IPv6 literal goes through the IPv4 table with its first four bytes.
        {"::1", false, false},
        {"fe80::1", false, false},
        {"7f00::1", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPrivateAddress(QHostAddress(QString::fromUtf8(c.address)), c.resolved),
                  c.isPrivate)
            << c.address << (c.resolved ? " (resolved)" : " (literal)");
}

TEST(WebAddress, IsPrivateHostClassifiesLiteralsAndResolvesNames)
{
    ensureCoreApplication();
    struct Case {
        const char* host;
        bool isPrivate;
        const char* error; // nullptr when the host classifies
    };
    // Only loopback names and literals: no name here needs a DNS server.
    const Case cases[] = {
        {"127.0.0.1", true, nullptr},
        {"192.168.1.5", true, nullptr},
        {"8.8.8.8", false, nullptr},
        {"localhost", true, nullptr},
        {"not a host name", false, "Cannot resolve host: not a host name"},
        {"", false, "Cannot resolve host: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        // Declared inside the loop so that it outlives the wait below; the reply depends on it.
        QObject context;
        std::optional<PrivateHostResult> result;
        isPrivateHost(QString::fromUtf8(c.host), &context,
                      [&](PrivateHostResult r) { result = std::move(r); });
        // Even a literal, which needs no lookup, must not call back from inside isPrivateHost().
        EXPECT_FALSE(result.has_value()) << "the result comes from the event loop";
        // Runs the event loop until the callback has stored a result, for at most 10 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        if (c.error) {
            EXPECT_EQ(result->error, std::optional<std::string>(c.error));
        } else {
            EXPECT_FALSE(result->error.has_value()) << *result->error;
            EXPECT_EQ(result->isPrivate, c.isPrivate);
        }
    }
}

TEST(WebAddress, IsPrivateHostStaysSilentOnceItsContextIsGone)
{
    ensureCoreApplication();
    bool called = false;
    {
        // This scope destroys the context before the event loop has run, with both a name lookup
        // and a literal's reply outstanding.
        QObject context;
        isPrivateHost(QStringLiteral("localhost"), &context,
                      [&](PrivateHostResult) { called = true; });
        isPrivateHost(QStringLiteral("127.0.0.1"), &context,
                      [&](PrivateHostResult) { called = true; });
    }
    // Gives the loop time to deliver a reply that ignored the context; without it the check would
    // pass trivially.
    QTest::qWait(50);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace zarn
