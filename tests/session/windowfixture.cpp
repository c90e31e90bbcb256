/*
 * Gives each test a main window in a fresh temporary working directory with sandboxed settings.
 * That directory sits inside a case directory, which also holds the XDG data and cache folders.
 * enterCaseDirectory runs once; createWindow and leaveWorkDirectory bracket every test. The
 * helpers find the window's widgets by object name and act on them with QTest input events. Texts
 * are loaded by writing session files and calling loadSession, so they reach the window by its own
 * route.
 */
#include "windowfixture.h"

#include "sessionstore.h"
#include "stringlisttextedit.h"
#include "testfiles.h"
#include "wordclicker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

// The user's data folder, where a session goes that the working folder
// cannot hold, and the cache folder, where a save keeps an old content, are
// the case's own.
void WindowFixture::enterCaseDirectory()
{
    QVERIFY(m_caseDir.isValid());
    QVERIFY(QDir::setCurrent(m_caseDir.path()));
    // QStandardPaths on Unix reads these variables, so the window's data and cache locations fall
    // under the case directory, where dataSessionDirectory and cacheDirectory point.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_caseDir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_caseDir.filePath(QStringLiteral("cache"))));
}

QString WindowFixture::cacheDirectory() const
{
    return m_caseDir.filePath(QStringLiteral("cache/clearlines"));
}

QString WindowFixture::dataSessionDirectory() const
{
    return m_caseDir.filePath(QStringLiteral("data/clearlines/last_session"));
}

void WindowFixture::createWindow()
{
    m_workDir.reset(new QTemporaryDir);
    QVERIFY(m_workDir->isValid());
    // The directory becomes current before the window exists, because the window keeps its session
    // in the working directory.
    QVERIFY(QDir::setCurrent(m_workDir->path()));
    // A new sandbox per test, so each window starts with no settings.
    m_settings.reset(new SettingsSandbox);
    QVERIFY(m_settings->isValid());
    m_window.reset(new WidgetClearLinesWithUnneededWords);
}

void WindowFixture::leaveWorkDirectory()
{
    // The window goes first so that its saves land in the work directory. Only then does the
    // current directory move off the work directory, and only after that is the work directory
    // deleted.
    m_window.reset();
    QVERIFY(QDir::setCurrent(m_caseDir.path()));
    m_workDir.reset();
    m_settings.reset();
}

void WindowFixture::restartWindow()
{
    // close() runs the window's close handling as a user's close would, before destruction.
    m_window->close();
    // The old window is destroyed before the new one is built; a single reset(new ...) would
    // construct the new window while the old one still existed.
    m_window.reset();
    m_window.reset(new WidgetClearLinesWithUnneededWords);
}

void WindowFixture::showWindow()
{
    QVERIFY(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void WindowFixture::destroyWindow()
{
    m_window.reset();
}

WidgetClearLinesWithUnneededWords *WindowFixture::window() const
{
    return m_window.get();
}

QString WindowFixture::workDirectory() const
{
    // Valid only between createWindow and leaveWorkDirectory, since m_workDir is null outside that
    // span.
    return m_workDir->path();
}

QString WindowFixture::workPath(const QString &name) const
{
    return m_workDir->filePath(name);
}

StringListTextEdit *WindowFixture::editor(const QString &name) const
{
    // Null when no child has that object name; sourceLines and resultLines dereference the result
    // directly.
    return m_window->findChild<StringListTextEdit *>(name);
}

QStringList WindowFixture::sourceLines() const
{
    return editor(QStringLiteral("edtSourceText"))->lines();
}

QStringList WindowFixture::resultLines() const
{
    return editor(QStringLiteral("edtResultText"))->lines();
}

QStringListModel *WindowFixture::stopWordsModel() const
{
    return qobject_cast<QStringListModel *>(m_window->findChild<QTableView *>(QStringLiteral("lstStopWords"))->model());
}

QString WindowFixture::heading(const char *name) const
{
    // The label may hold rich text. Rendering it through a QTextDocument drops the tags and
    // decodes entities, so "<b>Source</b> &amp; more" becomes "Source & more".
    QTextDocument shown;
    shown.setHtml(m_window->findChild<QLabel *>(QLatin1String(name))->text());
    return shown.toPlainText();
}

void WindowFixture::click(const QString &button)
{
    auto *widget = m_window->findChild<QAbstractButton *>(button);
    QVERIFY2(widget, qPrintable(button));
    QTest::mouseClick(widget, Qt::LeftButton);
}

void WindowFixture::loadSource(const QStringList &lines)
{
    const QString directory = workPath(QStringLiteral("input"));
    // Lines are joined without a trailing newline. The comparison afterwards checks that the
    // window read back exactly these lines.
    QVERIFY(TestFiles::write(directory + QStringLiteral("/source_text.txt"), lines.join('\n').toUtf8()));
    m_window->loadSession(directory);
    QCOMPARE(sourceLines(), lines);
}

void WindowFixture::loadState(const QStringList &source, const QStringList &stopWords)
{
    const QString directory = workPath(QStringLiteral("state"));
    QByteArray wordBytes;
    for (const QString &word : stopWords)
        wordBytes += word.toUtf8() + '\n';
    QVERIFY(TestFiles::write(directory + QStringLiteral("/source_text.txt"), source.join('\n').toUtf8()));
    QVERIFY(TestFiles::write(directory + QStringLiteral("/stop_words.txt"), wordBytes));
    m_window->loadSession(directory);
    // Only the stop words are compared here; the source is left to the window.
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
}

QStringList WindowFixture::sourceMarks() const
{
    // The background colour tells the marks apart: pure red marks a word and red lightened to 170%
    // marks a line. For example, a marked line holding the marked words "foo" and "bar" gives
    // "!foo,bar", and a plain line gives "".
    const QColor keywordColor(Qt::red);
    const QColor lineColor = QColor(Qt::red).lighter(170);
    QStringList blocks;
    const QTextDocument *document = editor(QStringLiteral("edtSourceText"))->document();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        bool lineMarked = false;
        QStringList words;
        // These are the extra format ranges on the block's layout, not the character formats
        // stored in the document.
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            const QColor color = range.format.background().color();
            if (color == keywordColor)
                words << block.text().mid(range.start, range.length);
            lineMarked = lineMarked || color == lineColor;
        }
        blocks << (lineMarked ? QStringLiteral("!") : QString()) + words.join(',');
    }
    return blocks;
}

void WindowFixture::clickSourceWord(const QString &word)
{
    QVERIFY2(WordClicker::click(editor(QStringLiteral("edtSourceText")), word), qPrintable(word));
}

// Where the keys go matters: the read-only editors must let the window's
// shortcuts through.
void WindowFixture::pressKeys(int key, Qt::KeyboardModifiers modifiers)
{
    // Activating the window and focusing the source editor sends the key in through the read-only
    // editor, which must pass shortcuts on to the window.
    QApplication::setActiveWindow(window());
    editor(QStringLiteral("edtSourceText"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}

void WindowFixture::typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void WindowFixture::waitUntilSessionWritten()
{
    // Takes the first SessionStore child found; there is no object name to pick one by.
    window()->findChild<SessionStore *>()->waitUntilWritten();
}

QPlainTextEdit *WindowFixture::openAddWordsWindow()
{
    click(QStringLiteral("btnAddStopWord"));
    QPlainTextEdit *editor = nullptr;
    // The add-words window is taken to be a visible top-level widget, other than the main window,
    // that holds a QPlainTextEdit. If several match, the last one wins; if none does, the result
    // is null.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != window() && widget->isVisible() && widget->findChild<QPlainTextEdit *>())
            editor = widget->findChild<QPlainTextEdit *>();
    }
    return editor;
}
