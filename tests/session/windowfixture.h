#pragma once

#include "settingssandbox.h"
#include "widgetclearlineswithunneededwords.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QPlainTextEdit;
class QStringListModel;
class StringListTextEdit;

// The main window in a fresh working directory for every test, where the
// window keeps its session. A test class inherits it and calls the first
// three from initTestCase(), init() and cleanup(). Between tests the case's
// own directory is current, so a working directory is never removed while
// in use.
class WindowFixture
{
public:
    // The session is written in the background and synced to the disk,
    // which a busy machine can hold up for seconds.
    static constexpr int diskTimeoutMs = 30000;

    void enterCaseDirectory();
    // Not shown yet: the window reads the session at its first show. Each
    // window test starts with no settings, as a first run.
    void createWindow();
    // Destroys the window first, so it saves its session in the work directory.
    void leaveWorkDirectory();

    void showWindow();
    // The window saves its session as it goes.
    void destroyWindow();
    // The next run in the same folder with the same settings: the window is
    // closed as the user does and a new one created, not shown yet.
    void restartWindow();
    WidgetClearLinesWithUnneededWords *window() const;
    QString workDirectory() const;
    QString workPath(const QString &name) const;
    // Where the session goes when the working folder cannot hold it.
    QString dataSessionDirectory() const;
    // Where a save onto a file it must write in place keeps the old content.
    QString cacheDirectory() const;

    StringListTextEdit *editor(const QString &name) const;
    QStringList sourceLines() const;
    QStringList resultLines() const;
    QStringListModel *stopWordsModel() const;
    // A pane heading's text as the user reads it, without the markup.
    QString heading(const char *name) const;
    // One entry per source document block: "!" when the line is marked,
    // then the marked words separated by commas.
    QStringList sourceMarks() const;
    void clickSourceWord(const QString &word);
    void click(const QString &button);
    // Opens the add-words window with its button; its text field, or null.
    QPlainTextEdit *openAddWordsWindow();
    // Until the session writer has written all that the window handed it.
    void waitUntilSessionWritten();
    // As the user types them in the main window, with the source text focused.
    void pressKeys(int key, Qt::KeyboardModifiers modifiers);
    // Key by key, whatever the letters: QTest's own typing knows only ASCII.
    static void typeText(QWidget *widget, const QString &text);
    // Through a session directory, the window's own way of taking a whole
    // text; it also empties the stop words, so they are set afterwards.
    void loadSource(const QStringList &lines);
    // Both texts through a session directory, so the undo history starts
    // with them.
    void loadState(const QStringList &source, const QStringList &stopWords);

private:
    QTemporaryDir m_caseDir;
    std::unique_ptr<QTemporaryDir> m_workDir;
    std::unique_ptr<SettingsSandbox> m_settings;
    std::unique_ptr<WidgetClearLinesWithUnneededWords> m_window;
};

// The main of a test of the file dialogs: Qt's own dialogs, which a test can
// answer. The attribute only counts before the application object exists.
#define WINDOW_DIALOG_TEST_MAIN(TestClass) \
    int main(int argc, char *argv[]) \
    { \
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); \
        QApplication application(argc, argv); \
        TestClass test; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&test, argc, argv); \
    }
