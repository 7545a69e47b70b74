#pragma once
// The code highlighter of the markdown view: highlight.js run in a QJSEngine of its own on a
// worker thread, so that no block, however large, holds up a frame. Each language and code pair
// is highlighted once; its result stays cached (the least recently used results go first once
// the cache holds more than a few megabytes of code) and is shared by every block that shows it.
//
//     CodeHighlighter& highlighter = CodeHighlighter::instance();
//     if (auto result = highlighter.cached(language, code))
//         show(*result);
//     else
//         highlighter.highlight(language, code, item, [item](auto result) { show(*result); });

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "decode/markdown_code_theme.h"

namespace zarn {

struct TextRun;

struct HighlightResult {
    // One leaf of the highlighter's tree: its text and the classes of the nodes around it,
    // outermost first.
    struct Run {
        QString text;
        QStringList classes;
    };
    // The language the code was highlighted in: the one asked for, or the one detected.
    QString language;
    // The language asked for is not one the highlighter knows, or highlighting failed: the code
    // is one plain run.
    bool plain = false;
    std::vector<Run> runs;
};

using HighlightResultPtr = std::shared_ptr<const HighlightResult>;

// The runs of a highlighted block: each leaf in `root` with the theme's style of each of its
// classes merged over it in order, the innermost last.
std::vector<TextRun> highlightedRuns(const HighlightResult& result, const MarkdownCodeTheme& theme,
                                     const TextStyle& root);

class CodeHighlighter : public QObject {
    Q_OBJECT
public:
    // Blocks longer than this (in UTF-16 units) stay plain text.
    static constexpr int kMaxHighlightedLength = 512 * 1024;

    // The one highlighter, owned by the application object (made on the first call).
    static CodeHighlighter& instance();
    ~CodeHighlighter() override;

    // The result for `code` in `language` ("" detects the language), when it is cached.
    HighlightResultPtr cached(const QString& language, const QString& code);
    // Highlights on the worker thread and calls `done` on this thread with the result, unless
    // `context` has been destroyed by then. A pair already waiting is highlighted once.
    void highlight(const QString& language, const QString& code, QObject* context,
                   std::function<void(HighlightResultPtr)> done);
    // Results highlighted so far (cache hits excluded).
    int highlightedCount() const { return m_highlighted; }

private:
    explicit CodeHighlighter(QObject* parent);
    void deliver(const QString& key, HighlightResultPtr result);
    // Hands the results that have arrived to their blocks, for a few milliseconds at a time, so
    // that many blocks finished together restyle over several frames instead of holding one up.
    void drain();

    class Worker;
    class Cache;
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(HighlightResultPtr)> done;
    };
    std::unique_ptr<Worker> m_worker;
    std::unique_ptr<Cache> m_cache;
    QHash<QString, std::vector<Waiter>> m_waiting;
    std::deque<std::pair<QString, HighlightResultPtr>> m_arrived;
    bool m_draining = false;
    int m_highlighted = 0;
};

} // namespace zarn
