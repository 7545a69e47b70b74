/*
 * Builds the Python start-up script that runs the application's module inside the host's process
 * environment. The template holds three placeholders, for the log path, the module name and the
 * argument list, and fillBootstrapScript replaces them with text. pythonStringContent escapes text
 * for a double-quoted Python literal, and pythonArgvLiteral uses it to build the argument list
 * that the caller passes in.
 */
#include "host/bootstrap_script.h"

namespace zarn {

namespace {

// The order inside the script matters. The ctypes lookups are patched before the module runs, so
// that its imports find bundled libraries. The log and the callback socket are opened next: an
// address with a colon is a TCP host and port, otherwise it is a Unix socket path. sys.exit is
// replaced by zarn_exit, which sends the code over the socket on its first call and ignores later
// ones. SystemExit(3) reports 3, SystemExit with a text logs it and reports 1, and an uncaught
// exception logs its traceback and reports 100.
constexpr const char* kTemplate = R"PY(import os, runpy, socket, sys, traceback

os.environ["CRYPTOGRAPHY_OPENSSL_NO_LEGACY"] = "1"
os.environ["OPENBLAS_NUM_THREADS"] = "1"


def initialize_ctypes():
    import ctypes
    import ctypes.util

    def find_library_own(name):
        if name is None:
            return None
        if os.path.exists(name):
            return name
        if sys.platform == "ios":
            base = os.path.dirname(sys.executable)
            for candidate in (f"Frameworks/{name}.framework/{name}",
                              f"Frameworks/lib{name}.framework/lib{name}"):
                path = os.path.join(base, candidate)
                if os.path.exists(path):
                    return path
        native_dir = os.environ.get("ANDROID_NATIVE_LIBRARY_DIR")
        if hasattr(sys, "getandroidapilevel") and native_dir:
            for candidate in (f"lib{name}.so", f"{name}.so", name):
                path = os.path.join(native_dir, candidate)
                if os.path.exists(path):
                    return path
        return None

    find_library_standard = ctypes.util.find_library

    def find_library(name):
        return find_library_own(name) or find_library_standard(name)

    ctypes.util.find_library = find_library
    cdll_init_standard = ctypes.CDLL.__init__

    def cdll_init(self, name, *args, **kwargs):
        cdll_init_standard(self, find_library_own(name) or name, *args, **kwargs)

    ctypes.CDLL.__init__ = cdll_init


try:
    initialize_ctypes()
except ImportError:
    pass

out_file = open("{outLogFilename}", "w+", buffering=1)

callback_socket_addr = os.environ.get("ZARN_PYTHON_CALLBACK_SOCKET_ADDR", "")
if ":" in callback_socket_addr:
    callback_host, callback_port = callback_socket_addr.rsplit(":", 1)
    callback_socket = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    callback_socket.connect((callback_host, int(callback_port)))
else:
    callback_socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    callback_socket.connect(callback_socket_addr)

sys.stdout = out_file
sys.stderr = out_file

zarn_exit_reported = False


def zarn_exit(code=0):
    global zarn_exit_reported
    if zarn_exit_reported:
        return
    zarn_exit_reported = True
    callback_socket.sendall(str(code).encode())
    out_file.close()
    callback_socket.close()


sys.exit = zarn_exit

ex = None
exit_code = 0
try:
    try:
        import certifi
    except ImportError:
        certifi = None
    if certifi is not None:
        os.environ["REQUESTS_CA_BUNDLE"] = certifi.where()
        os.environ["SSL_CERT_FILE"] = certifi.where()
        if os.environ.get("ZARN_PLATFORM") == "android":
            import ssl

            def create_default_https_context():
                return ssl.create_default_context(cafile=certifi.where())

            ssl._create_default_https_context = create_default_https_context
    sys.argv = {argv}
    runpy.run_module("{module_name}", run_name="__main__")
except SystemExit as end:
    # raise SystemExit(n) and the exit() builtin end the program normally, with their code.
    if end.code is None:
        exit_code = 0
    elif isinstance(end.code, int):
        exit_code = end.code
    else:
        print(end.code, file=sys.stderr)
        exit_code = 1
except BaseException as error:
    ex = error
    traceback.print_exception(error)

sys.exit(exit_code if ex is None else 100)
)PY";

} // namespace

const QString& bootstrapTemplate()
{
    // Converted on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QString text = QString::fromUtf8(kTemplate);
    return text;
}

// Returns the content without the surrounding quotes, which the template or pythonArgvLiteral
// supplies. Going through the text once keeps added backslashes from being escaped again. The path
// C:\new becomes C:\\new; unescaped, Python would read its \n as a line break.
QString pythonStringContent(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

QString pythonArgvLiteral(const QStringList& arguments)
{
    // Python programs expect sys.argv[0] to exist, so an empty list becomes one empty string. The
    // arguments a and b"c give ["a","b\"c"].
    if (arguments.isEmpty())
        return QStringLiteral("[\"\"]");
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString& argument : arguments)
        quoted << u'"' + pythonStringContent(argument) + u'"';
    return u'[' + quoted.join(u',') + u']';
}

// Only the exact placeholder names are replaced, so other braces in the template, such as {name}
// in its f-strings, stay. The log path is escaped here, while moduleName and argvLiteral are
// inserted as they are, so argvLiteral must already be Python source.
QString fillBootstrapScript(const QString& scriptTemplate, const QString& outLogFilename,
                            const QString& moduleName, const QString& argvLiteral)
{
    QString script = scriptTemplate;
    script.replace(QStringLiteral("{outLogFilename}"), pythonStringContent(outLogFilename));
    script.replace(QStringLiteral("{module_name}"), moduleName);
    // The arguments go in last so that their text is not searched for the other placeholders: an
    // argument "{module_name}" reaches the program unchanged.
    script.replace(QStringLiteral("{argv}"), argvLiteral);
    return script;
}

} // namespace zarn
