// The bootstrap script: the argument-list literal and the placeholders, read back by Python.
#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>

#include "host/bootstrap_script.h"

namespace zarn {
namespace {

// Runs `code` in Debian's Python with `input` on stdin; returns its standard output.
QString runPython(const QString& code, const QString& input)
{
    // The process lives on the stack, so a Python that is still running when the function returns
    // is killed by the destructor rather than left behind.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), code});
    // EXPECT does not leave the function, so a failed start is recorded and the caller still gets
    // a string, an empty one, to compare.
    EXPECT_TRUE(python.waitForStarted(10000));
    python.write(input.toUtf8());
    // The scripts read stdin to its end. Without closing the channel Python would keep waiting for
    // input and the next wait would run into its 20 second limit.
    python.closeWriteChannel();
    EXPECT_TRUE(python.waitForFinished(20000));
    // The streamed part is evaluated only when the check fails, so Python's traceback shows up in
    // the test output just then.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

// The name becomes the test's suffix through the generator lambda, so it has to be unique and made
// of letters and digits.
struct ArgvCase {
    const char* name;
    QStringList arguments;
    QString literal;
};

class ArgvLiteralTest : public testing::TestWithParam<ArgvCase> {};

TEST_P(ArgvLiteralTest, EscapesQuotesAndBackslashes)
{
    EXPECT_EQ(pythonArgvLiteral(GetParam().arguments), GetParam().literal);
}

// An empty list still gives one empty string, so the literal is never []. For BackslashBeforeQuote
// the two characters \" become the four characters \\\" inside the quotes. In LineEnd the input
// holds a real line feed, while the raw literal expects a backslash followed by n.
INSTANTIATE_TEST_SUITE_P(
    Host, ArgvLiteralTest,
    testing::Values(ArgvCase{"None", {}, R"([""])"},
                    ArgvCase{"Plain", {"--debug", "x"}, R"(["--debug","x"])"},
                    ArgvCase{"Quote", {R"(say "hi")"}, R"(["say \"hi\""])"},
                    ArgvCase{"Backslash", {R"(C:\dir\)"}, R"(["C:\\dir\\"])"},
                    ArgvCase{"BackslashBeforeQuote", {R"(\")"}, R"(["\\\""])"},
                    ArgvCase{"LineEnd", {"a\nb"}, R"(["a\nb"])"}),
    [](const testing::TestParamInfo<ArgvCase>& info) { return info.param.name; });

TEST(ArgvLiteral, ReadsBackInPythonAsTheArgumentsGiven)
{
    const QStringList arguments = {R"(plain)", R"(say "hi")", R"(C:\Users\me\)", R"(\"\\)",
                                   "tab\tand\nline", "", "ünïcode"};
    const QString echoed = runPython(
        "import ast, json, sys; print(json.dumps(ast.literal_eval(sys.stdin.read())))",
        pythonArgvLiteral(arguments));
    // Unparsable output gives an empty array, so back stays empty and the comparison fails without
    // a crash.
    QStringList back;
    for (const QJsonValue& v : QJsonDocument::fromJson(echoed.toUtf8()).array())
        back << v.toString();
    EXPECT_EQ(back, arguments);
}

TEST(BootstrapScript, FillsThePlaceholdersWithTheLogPathDoubledBackslashes)
{
    // The path lands inside a quoted Python string, where \U of C:\Users would start a Unicode
    // escape, hence the doubling. The module name goes in unchanged, and the argument list is
    // already a finished literal.
    const QString script = fillBootstrapScript(
        QStringLiteral(R"(open("{outLogFilename}") / {module_name} / {argv})"),
        QStringLiteral(R"(C:\Users\me\AppData\console.log)"), QStringLiteral("gui_main"),
        pythonArgvLiteral({"a"}));
    EXPECT_EQ(script, QStringLiteral(R"(open("C:\\Users\\me\\AppData\\console.log") / gui_main / ["a"])"));
}

TEST(BootstrapScript, FilledTemplateIsValidPythonThatNamesTheLogModuleAndArguments)
{
    // The quote inside the path would end the Python string early if it were not escaped.
    const QString log = QStringLiteral(R"(C:\Temp\x"y\console.log)");
    const QString script = fillBootstrapScript(bootstrapTemplate(), log, QLatin1String(kAppModuleName),
                                               pythonArgvLiteral({"--debug", R"(q"\)"}));
    EXPECT_FALSE(script.contains("{outLogFilename}"));
    EXPECT_FALSE(script.contains("{module_name}"));
    EXPECT_FALSE(script.contains("{argv}"));
    // Python parses it, and the open() call and the argv assignment carry the exact texts.
    const QString found = runPython(R"(
import ast, json, sys
tree = ast.parse(sys.stdin.read())
log = argv = module = None
for node in ast.walk(tree):
    if isinstance(node, ast.Call) and getattr(node.func, "id", "") == "open":
        log = node.args[0].value
    if isinstance(node, ast.Call) and getattr(node.func, "attr", "") == "run_module":
        module = node.args[0].value
    if isinstance(node, ast.Assign) and ast.unparse(node.targets[0]) == "sys.argv":
        argv = ast.literal_eval(node.value)
print(json.dumps([log, module, argv]))
)",
                                    script);
    // A value the script did not find stays None and arrives as null, which reads back as an empty
    // string or array and fails its comparison below.
    const QJsonArray values = QJsonDocument::fromJson(found.toUtf8()).array();
    // Stops here when Python gave no usable answer, before the elements are indexed.
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[0].toString(), log);
    EXPECT_EQ(values[1].toString(), "gui_main");
    EXPECT_EQ(values[2].toArray().toVariantList(), QVariantList({"--debug", R"(q"\)"}));
}

} // namespace
} // namespace zarn
