/*
 * Runs code through a highlighter script on one worker thread and turns the answers into styled
 * text runs. highlight() answers from the cache, or files the caller under the pair's key and
 * pushes a job. The worker's `done` posts the result to deliver(), which caches it and queues it
 * for drain(), and drain() calls the waiting callers in small slices. The cache, the waiting
 * callers and the arrived results have no lock, so cached() and highlight() belong on the
 * highlighter's own thread. The worker's mutex guards what the threads share: the jobs, the stop
 * flag and the engine pointer.
 */
#include "ui/controls/markdown/code_highlighter.h"

#include <deque>
#include <list>
#include <unordered_map>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtCore/QWaitCondition>
#include <QtQml/QJSEngine>

#include "core/debug_log.h"
#include "ui/controls/text/text_box.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function and does not
// work inside one.
static void initZarnHighlightResource() { Q_INIT_RESOURCE(zarn_highlight); }

namespace zarn {

namespace {

// The NUL keeps pairs apart that would otherwise join to the same text, such as "c" with "pp" and
// "cp" with "p".
QString cacheKey(const QString& language, const QString& code)
{
    return language + QChar(0) + code;
}

HighlightResultPtr plainResult(const QString& language, const QString& code)
{
    auto result = std::make_shared<HighlightResult>();
    result->language = language;
    result->plain = true;
    result->runs.push_back({code, {}});
    return result;
}

// The highlighter's JSON answer as a result; anything unexpected gives the plain code.
HighlightResultPtr resultFromJson(const QString& json, const QString& language,
                                  const QString& code)
{
    const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
    // Text that is not a JSON object parses to an empty one, so it takes the same plain path as an
    // unknown language.
    if (object.isEmpty() || object.value(QLatin1String("unknown")).toBool())
        return plainResult(language, code);
    auto result = std::make_shared<HighlightResult>();
    result->language = object.value(QLatin1String("language")).toString();
    const QJsonArray runs = object.value(QLatin1String("runs")).toArray();
    result->runs.reserve(size_t(runs.size()));
    for (const QJsonValue& value : runs) {
        // A run is an array of text and classes: ["x", "title function"] gives the text "x" with
        // two classes. A missing second entry reads as an empty string and gives no classes.
        const QJsonArray run = value.toArray();
        const QString classes = run.at(1).toString();
        result->runs.push_back({run.at(0).toString(),
                                classes.isEmpty() ? QStringList()
                                                  : classes.split(u' ', Qt::SkipEmptyParts)});
    }
    return result;
}

// The script compiler warns about each function of the highlighter that uses a variable declared
// further down (valid script); those warnings are dropped, every other category keeps its filter.
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

void quietScriptCompiler(QLoggingCategory* category)
{
    // The earlier filter goes first because it may switch the warnings on again; run last, it
    // would undo the change below.
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "qt.qml.compiler") == 0)
        category->setEnabled(QtWarningMsg, false);
}

} // namespace

std::vector<TextRun> highlightedRuns(const HighlightResult& result, const MarkdownCodeTheme& theme,
                                     const TextStyle& root)
{
    std::vector<TextRun> runs;
    runs.reserve(result.runs.size());
    for (const HighlightResult::Run& leaf : result.runs) {
        TextRun run;
        run.text = leaf.text;
        // A line separator starts a new line without ending the paragraph, so the whole block
        // stays one paragraph.
        run.text.replace(u'\n', QChar::LineSeparator);
        run.style = root;
        for (const QString& name : leaf.classes) {
            const auto found = theme.find(name.toStdString());
            if (found != theme.end())
                run.style = run.style.merge(found->second);
        }
        // Neighbours in one style join, so the text engine has fewer formats to shape.
        if (!runs.empty() && runs.back().style == run.style)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
    }
    return runs;
}

// Results by key, the most recently used first; holds about kMaxCachedLength UTF-16 units of code.
class CodeHighlighter::Cache {
public:
    static constexpr qsizetype kMaxCachedLength = 8 * 1024 * 1024;

    HighlightResultPtr find(const QString& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return nullptr;
        // Splicing moves the node without copying it, and the iterators held in the index stay
        // valid.
        m_order.splice(m_order.begin(), m_order, found->second);
        return found->second->second;
    }

    void insert(const QString& key, HighlightResultPtr result)
    {
        // A key already present keeps its result and its place; adding it again would leave a
        // second node that the index does not know.
        if (m_index.count(key))
            return;
        m_order.emplace_front(key, std::move(result));
        m_index.emplace(key, m_order.begin());
        m_length += key.size();
        // The newest entry stays even when it alone is over the limit, so the result just added
        // can be found at least until the next insert.
        while (m_length > kMaxCachedLength && m_order.size() > 1) {
            m_length -= m_order.back().first.size();
            // The index entry goes before the list node, because the key passed to erase lives in
            // that node.
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
    }

private:
    struct Hash {
        size_t operator()(const QString& key) const { return qHash(key); }
    };
    std::list<std::pair<QString, HighlightResultPtr>> m_order;
    std::unordered_map<QString, decltype(m_order)::iterator, Hash> m_index;
    qsizetype m_length = 0;
};

// The thread that owns the highlighter's engine: takes jobs in order and hands each result to
// `done` (called on the worker thread).
class CodeHighlighter::Worker : public QThread {
public:
    // Must be set before start(), since the thread calls it without a lock or a null check.
    std::function<void(const QString& key, HighlightResultPtr)> done;

    void push(const QString& key, const QString& language, const QString& code)
    {
        QMutexLocker lock(&m_mutex);
        m_jobs.push_back({key, language, code});
        m_wake.wakeOne();
    }

    // Interrupts the block in progress and ends the thread.
    void stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_stopping = true;
            // The pointer is set only while the engine lives: run() clears it under this mutex
            // before the engine is destroyed.
            if (m_engine)
                m_engine->setInterrupted(true);
            m_wake.wakeAll();
        }
        // Waits with the mutex released, because run() has to take it to finish.
        wait();
    }

protected:
    void run() override
    {
        // Made inside run() so that the engine belongs to the worker thread, which is the one that
        // uses it.
        QJSEngine engine;
        {
            QMutexLocker lock(&m_mutex);
            // stop() may come before the thread gets this far; there is then no engine to
            // interrupt, so the flag alone ends the thread.
            if (m_stopping)
                return;
            m_engine = &engine;
        }
        QJSValue highlight = load(engine);
        for (;;) {
            Job job;
            {
                QMutexLocker lock(&m_mutex);
                // Waiting releases the mutex, so push() and stop() can get in. The loop tests
                // again after each wake-up, as a thread can wake without a job.
                while (m_jobs.empty() && !m_stopping)
                    m_wake.wait(&m_mutex);
                // Stopping is tested before a job is taken, so jobs still queued are dropped.
                if (m_stopping)
                    break;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            HighlightResultPtr result;
            if (highlight.isCallable()) {
                const QJSValue answer = highlight.call({QJSValue(job.code), QJSValue(job.language)});
                if (answer.isError())
                    debugLog("Code highlighting failed: ", answer.toString().toStdString());
                else
                    result = resultFromJson(answer.toString(), job.language, job.code);
            }
            // Covers a script that did not load, a call that failed and a call that was
            // interrupted: each job still gets an answer, so its callers are not left waiting.
            if (!result)
                result = plainResult(job.language, job.code);
            done(job.key, std::move(result));
        }
        QMutexLocker lock(&m_mutex);
        m_engine = nullptr;
    }

private:
    struct Job {
        QString key, language, code;
    };

    static QJSValue load(QJSEngine& engine)
    {
        QFile file(QStringLiteral(":/zarn/highlight/highlight.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            debugLog("Code highlighting is off: the highlighter script is missing");
            return {};
        }
        const QJSValue loaded =
            engine.evaluate(QString::fromUtf8(file.readAll()), QStringLiteral("highlight.js"));
        if (loaded.isError()) {
            debugLog("Code highlighting is off: ", loaded.toString().toStdString());
            return {};
        }
        return engine.globalObject().property(QStringLiteral("zarnHighlight"));
    }

    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    QJSEngine* m_engine = nullptr;
};

CodeHighlighter& CodeHighlighter::instance()
{
    static QPointer<CodeHighlighter> instance;
    if (!instance) {
        // Registered before the constructor starts the worker, which reads the script from this
        // resource.
        initZarnHighlightResource();
        g_previousFilter = QLoggingCategory::installFilter(quietScriptCompiler);
        instance = new CodeHighlighter(QCoreApplication::instance());
    }
    return *instance;
}

CodeHighlighter::CodeHighlighter(QObject* parent)
    : QObject(parent), m_worker(std::make_unique<Worker>()), m_cache(std::make_unique<Cache>())
{
    m_worker->setObjectName(QStringLiteral("code highlighter"));
    // Runs on the worker thread and only posts; deliver() then runs on this object's thread.
    m_worker->done = [this](const QString& key, HighlightResultPtr result) {
        QMetaObject::invokeMethod(
            this, [this, key, result] { deliver(key, result); }, Qt::QueuedConnection);
    };
    m_worker->start(QThread::LowPriority);
}

// Blocks until the worker has ended, so `done` cannot use this object once its members are being
// destroyed.
CodeHighlighter::~CodeHighlighter() { m_worker->stop(); }

HighlightResultPtr CodeHighlighter::cached(const QString& language, const QString& code)
{
    // The limit itself still passes: 524288 units are highlighted, 524289 are not. The plain
    // answer is made here and not cached, so such a block never reaches the worker.
    if (code.size() > kMaxHighlightedLength)
        return plainResult(language, code);
    return m_cache->find(cacheKey(language, code));
}

void CodeHighlighter::highlight(const QString& language, const QString& code, QObject* context,
                                std::function<void(HighlightResultPtr)> done)
{
    // On this path `done` runs before highlight() returns, whatever `context` is, so the caller
    // must be ready for it beforehand.
    if (HighlightResultPtr result = cached(language, code)) {
        done(std::move(result));
        return;
    }
    const QString key = cacheKey(language, code);
    auto& waiters = m_waiting[key];
    // The first caller for a key pushes the job and later ones only join the list, which stays
    // until drain() takes it.
    const bool first = waiters.empty();
    waiters.push_back({context, std::move(done)});
    if (first)
        m_worker->push(key, language, code);
}

void CodeHighlighter::deliver(const QString& key, HighlightResultPtr result)
{
    ++m_highlighted;
    // Cached at once rather than in drain(), so a block asking in between gets the result without
    // waiting for its turn.
    m_cache->insert(key, result);
    m_arrived.emplace_back(key, std::move(result));
    if (!m_draining) {
        m_draining = true;
        QTimer::singleShot(0, this, &CodeHighlighter::drain);
    }
}

void CodeHighlighter::drain()
{
    // A few blocks per slice, the slices a frame apart: each restyled block is laid out again in
    // the next frame.
    constexpr qint64 kSliceMs = 4;
    // With five quick results waiting, the slices handle two, two and one. The time is checked
    // between results, so one slow result can run past the limit.
    constexpr int kBlocksPerSlice = 2;
    constexpr int kSliceGapMs = 8;
    QElapsedTimer slice;
    slice.start();
    for (int n = 0; !m_arrived.empty() && n < kBlocksPerSlice && slice.elapsed() < kSliceMs; ++n) {
        const auto [key, result] = std::move(m_arrived.front());
        m_arrived.pop_front();
        // The result and its callers leave the queues before the calls, so a callback may ask for
        // more highlighting without disturbing this loop. A caller whose context is gone is
        // skipped.
        const std::vector<Waiter> waiters = m_waiting.take(key);
        for (const Waiter& waiter : waiters)
            if (waiter.context)
                waiter.done(result);
    }
    // The flag stays set while a further slice is pending, which keeps deliver() from starting a
    // second chain of timers.
    if (m_arrived.empty())
        m_draining = false;
    else
        QTimer::singleShot(kSliceGapMs, this, &CodeHighlighter::drain);
}

} // namespace zarn
