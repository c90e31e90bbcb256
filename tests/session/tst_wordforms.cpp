/*
 * Drives the real main window through WindowFixture to check word-form matching: toggling
 * btnWordForms, how source lines are marked in each mode, clicks on marked words, processing, the
 * word-frequency window opened in that mode, the mode stored under matching/word_forms in
 * last_session/settings.ini, and a dictionary path in CLEARLINES_DICTIONARY that does not exist.
 * Each test and each data row gets a freshly created and shown window from init(). cleanup()
 * leaves the work directory and puts back the environment value saved once in initTestCase(), so a
 * test that points the dictionary elsewhere cannot affect the next one. boxOf() catches and
 * dismisses the message boxes that some actions open, so no test blocks on a modal dialog.
 */
#include "modalwatcher.h"
#include "stringlisttextedit.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringListModel>
#include <QTableView>
#include <QtTest>

#include <functional>

namespace {

// Eight source lines shared by several tests. Their count is the denominator in headings such as
// "Рабочие слова 7 из 8". Index 3, "много диванов", holds a form of "диван" that the click tests
// check.
const QStringList furniture = {
    QStringLiteral("купить диван"),       QStringLiteral("диваны недорого"), QStringLiteral("отзывы о диване"),
    QStringLiteral("много диванов"),      QStringLiteral("кухонный стол"),   QStringLiteral("куплю стол"),
    QStringLiteral("новогодние ёлки"),    QStringLiteral("диванчик"),
};

} // namespace

// The word-form mode of the real window: its button, the marking of forms,
// clicks on covered forms, processing, the frequency window, the mode kept
// in the session and a dictionary that is missing.
class TstWordForms : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modeSurvivesRestart();
    void sessionWithoutSettingsIsExact();
    void marksEveryForm_data();
    void marksEveryForm();
    void clickOnCoveredFormRemovesItsEntry();
    void clickOnUncoveredWordAddsIt();
    void processesInEitherMode_data();
    void processesInEitherMode();
    void switchingMakesResultOutOfDate_data();
    void switchingMakesResultOutOfDate();
    void unwritableSettingsAreSaid();
    void missingDictionaryKeepsExactMode();
    void missingDictionaryAtStartLeavesSettings();
    void frequencyWindowShowsCoveringEntry();
    void frequencyWindowFollowsNewSource();

private:
    QPushButton *modeButton() const;
    void switchMode();
    QString settingsFile() const;
    QString status() const;
    QString resultHeading() const;
    QPair<QString, QString> boxOf(const std::function<void()> &action);
    QWidget *openFrequenciesInWordForms();

    // Value of CLEARLINES_DICTIONARY when the test case started. A null array means the variable
    // was unset, and cleanup() then unsets it instead of setting it to an empty value.
    QByteArray savedDictionary;
};

void TstWordForms::initTestCase()
{
    // Runs once before any test, so the value saved here comes from outside the run, not from a
    // test that changed it.
    enterCaseDirectory();
    savedDictionary = qgetenv("CLEARLINES_DICTIONARY");
}

void TstWordForms::init()
{
    // QtTest calls this before every test function and every data row, so no row inherits marks,
    // stop words or the mode from another.
    createWindow();
    showWindow();
}

void TstWordForms::cleanup()
{
    // Restoring the variable after every test matters because the two missing-dictionary tests
    // point it at paths that do not exist.
    leaveWorkDirectory();
    // isNull() tells an absent variable from one that was set but empty, and each case is restored
    // as it was.
    if (savedDictionary.isNull())
        qunsetenv("CLEARLINES_DICTIONARY");
    else
        qputenv("CLEARLINES_DICTIONARY", savedDictionary);
}

QPushButton *TstWordForms::modeButton() const
{
    // Looked up by object name on each call, so it returns the button of the new window after
    // restartWindow(). findChild gives null if no such button exists.
    return window()->findChild<QPushButton *>(QStringLiteral("btnWordForms"));
}

void TstWordForms::switchMode()
{
    // Each click toggles the mode, so two calls return to the previous state.
    click(QStringLiteral("btnWordForms"));
}

QString TstWordForms::settingsFile() const
{
    // Tests read the matching/word_forms key from this path or check that the file is absent.
    return workPath(QStringLiteral("last_session/settings.ini"));
}

QString TstWordForms::status() const
{
    // The status label is dereferenced straight after the lookup, so lblStatus must exist in the
    // window.
    return window()->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
}

QString TstWordForms::resultHeading() const
{
    return heading("lblResult");
}

// The one message box the action brings: its title and text.
QPair<QString, QString> TstWordForms::boxOf(const std::function<void()> &action)
{
    // Set by the watcher callback only when the modal is a QMessageBox. Any other modal leaves it
    // empty.
    QString text;
    // The callback dismisses every modal it sees, so the action never waits on a button press.
    ModalWatcher watcher([&text](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text = box->text();
        ModalWatcher::dismiss(modal);
    });
    // The watcher is created before the action runs, so it is already in place when the box opens.
    action();
    // If no title arrives within qWaitFor's timeout, a pair of empty strings is returned, and the
    // callers' title comparisons then fail.
    if (!QTest::qWaitFor([&watcher] { return !watcher.titles().isEmpty(); }))
        return {};
    // Titles are joined with '|', so an unexpected second box makes a title comparison fail
    // instead of going unseen.
    return {watcher.titles().join('|'), text};
}

// Active, so that keys reach its table; null when it did not open.
QWidget *TstWordForms::openFrequenciesInWordForms()
{
    // The helper does the mode switch itself. A caller that had already switched would open the
    // window in exact mode.
    switchMode();
    click(QStringLiteral("btnShowWordFrequencies"));
    auto *frequencies = window()->findChild<QWidget *>(QStringLiteral("WordFrequencyWindow"));
    // A window that is missing or hidden counts as not opened, and null is returned.
    if (!frequencies || !frequencies->isVisible())
        return nullptr;
    // If activation does not happen within qWaitForWindowActive's timeout, null is returned, just
    // as for a window that never opened.
    QApplication::setActiveWindow(frequencies);
    return QTest::qWaitForWindowActive(frequencies) ? frequencies : nullptr;
}

void TstWordForms::modeSurvivesRestart()
{
    // A fresh work directory starts in exact mode.
    QVERIFY(!modeButton()->isChecked());
    switchMode();
    QVERIFY(modeButton()->isChecked());
    // The choice is written when the button is clicked, before any restart.
    QVERIFY(QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("matching/word_forms")).toBool());

    // The restarted window must read the mode back from settings.ini.
    restartWindow();
    showWindow();
    QVERIFY(modeButton()->isChecked());
    // In word-form mode the stop word "диван" covers the form "диваны". QTRY_COMPARE retries until
    // the mark appears or its timeout passes.
    loadState({QStringLiteral("диваны недорого")}, {QStringLiteral("диван")});
    QTRY_COMPARE(sourceMarks(), QStringList{QStringLiteral("!диваны")});

    switchMode();
    QVERIFY(!modeButton()->isChecked());
    // In exact mode "диван" does not match "диваны", so the only line carries an empty mark.
    QCOMPARE(sourceMarks(), QStringList{QString()});
    restartWindow();
    showWindow();
    QVERIFY(!modeButton()->isChecked());
    // After the second restart the stored value reads as false.
    QVERIFY(!QSettings(settingsFile(), QSettings::IniFormat).value(QStringLiteral("matching/word_forms")).toBool());
}

// An existing session gains no file of settings unless the mode changes.
void TstWordForms::sessionWithoutSettingsIsExact()
{
    // The stop words are loaded without touching the mode button.
    loadState(furniture, {QStringLiteral("диван")});
    restartWindow();
    showWindow();
    QVERIFY(!modeButton()->isChecked());
    QVERIFY(!QFile::exists(settingsFile()));
    QCOMPARE(sourceMarks().first(), QStringLiteral("!диван"));
    QCOMPARE(sourceMarks().at(1), QString());
}

// Each row gives source lines, one stop word, and the mark expected on each line in word-form
// mode. An empty mark means the line is not covered. A mark lists the matched source words after
// '!', joined by commas when the entry has two words.
void TstWordForms::marksEveryForm_data()
{
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QString>("stopWord");
    QTest::addColumn<QStringList>("marks");

    QTest::newRow("noun in every case") << QStringList{"диваны недорого", "отзывы о диване", "кухонный стол"} << "диван"
                                        << QStringList{"!диваны", "!диване", ""};
    QTest::newRow("verb in another person") << QStringList{"куплю стол", "купил диван", "продам стол"} << "купить"
                                            << QStringList{"!куплю", "!купил", ""};
    // ё and е count as one letter: "ёлка" covers "елки" as well as its own form.
    QTest::newRow("ё and е") << QStringList{"новогодние елки", "ёлка живая"} << "ёлка"
                              << QStringList{"!елки", "!ёлка"};
    // A leading '!' keeps the exact form even in word-form mode, so "диваны" stays unmarked.
    QTest::newRow("exact form only") << QStringList{"диваны недорого", "купить диван"} << "!диван"
                                     << QStringList{"", "!диван"};
    // A two-word entry covers a line only when forms of both words are present, in either order.
    // "купить стол" has only one of them, so it stays unmarked.
    QTest::newRow("two words in any order") << QStringList{"диваны купить", "купить стол"} << "купить диван"
                                            << QStringList{"!диваны,купить", ""};
    // A trailing '*' matches any word that starts with the stem, so "диванчик" is covered.
    QTest::newRow("beginning of a word") << QStringList{"диванчик мягкий", "кухонный стол"} << "диван*"
                                         << QStringList{"!диванчик", ""};
}

void TstWordForms::marksEveryForm()
{
    QFETCH(QStringList, source);
    QFETCH(QString, stopWord);
    QFETCH(QStringList, marks);

    // The mode is switched after loading, so the expected marks must appear after the switch, and
    // QTRY_COMPARE waits for them.
    loadState(source, {stopWord});
    switchMode();
    QTRY_COMPARE(sourceMarks(), marks);
}

// The form clicked is not in the list; the entry it is a form of goes, and
// comes back with its marking on undo.
void TstWordForms::clickOnCoveredFormRemovesItsEntry()
{
    // Two entries are loaded so the test can check that removing one leaves the other's marks in
    // place.
    loadState(furniture, {QStringLiteral("стол"), QStringLiteral("диван")});
    switchMode();
    QTRY_COMPARE(sourceMarks().at(3), QStringLiteral("!диванов"));

    clickSourceWord(QStringLiteral("диванов"));
    QCOMPARE(stopWordsModel()->stringList(), QStringList{QStringLiteral("стол")});
    // The status names the removed entry "диван", not the form that was clicked.
    QCOMPARE(status(), QStringLiteral("Удалено минус-слово «диван»"));
    QCOMPARE(sourceMarks().at(3), QString());
    QCOMPARE(sourceMarks().at(4), QStringLiteral("!стол"));

    // Ctrl+Z puts "диван" back in its former place after "стол", together with its mark.
    // Ctrl+Shift+Z then redoes the removal.
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stopWordsModel()->stringList(), (QStringList{QStringLiteral("стол"), QStringLiteral("диван")}));
    QCOMPARE(sourceMarks().at(3), QStringLiteral("!диванов"));
    pressKeys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(stopWordsModel()->stringList(), QStringList{QStringLiteral("стол")});
}

void TstWordForms::clickOnUncoveredWordAddsIt()
{
    loadState(furniture, {QStringLiteral("стол")});
    switchMode();
    // A word that no entry covers is added exactly as clicked, in the form "диваны", after the
    // existing entries.
    clickSourceWord(QStringLiteral("диваны"));
    QCOMPARE(stopWordsModel()->stringList(), (QStringList{QStringLiteral("стол"), QStringLiteral("диваны")}));
    QTRY_COMPARE(sourceMarks().at(3), QStringLiteral("!диванов"));
    QCOMPARE(sourceMarks().at(0), QStringLiteral("!диван"));
}

// Headings count kept lines out of the 8 in furniture. In exact mode only "купить диван" matches
// "диван" or "купить", which leaves 7. In word-form mode "диваны", "диване", "диванов" and "куплю"
// match as well, which leaves 3. "диванчик" survives both modes because it is a different word,
// not a form.
void TstWordForms::processesInEitherMode_data()
{
    QTest::addColumn<bool>("wordForms");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("heading");

    QTest::newRow("exact") << false
                           << QStringList{"диваны недорого", "отзывы о диване", "много диванов", "кухонный стол",
                                          "куплю стол", "новогодние ёлки", "диванчик"}
                           << "Рабочие слова 7 из 8";
    QTest::newRow("word forms") << true << QStringList{"кухонный стол", "новогодние ёлки", "диванчик"}
                                << "Рабочие слова 3 из 8";
}

void TstWordForms::processesInEitherMode()
{
    QFETCH(bool, wordForms);
    QFETCH(QStringList, kept);
    QFETCH(QString, heading);

    loadState(furniture, {QStringLiteral("диван"), QStringLiteral("купить")});
    // The window starts in exact mode, so one switch selects word forms.
    if (wordForms)
        switchMode();
    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(resultLines(), kept);
    QCOMPARE(resultHeading(), heading);
}

// The stop words are "диван" and "стол", the second added by a click. Exact mode removes "купить
// диван", "кухонный стол" and "куплю стол", keeping 5 of 8. Word forms also remove "диваны",
// "диване" and "диванов", keeping 2.
void TstWordForms::switchingMakesResultOutOfDate_data()
{
    QTest::addColumn<bool>("processedInWordForms");
    QTest::addColumn<QString>("heading");

    QTest::newRow("processed exactly, switched on") << false << "Рабочие слова 5 из 8";
    QTest::newRow("processed in word forms, switched off") << true << "Рабочие слова 2 из 8";
}

// The figure stays and the heading says the result is out of date until
// the mode is switched back. Not a step to undo: Ctrl+Z after a switch
// undoes what came before it.
void TstWordForms::switchingMakesResultOutOfDate()
{
    QFETCH(bool, processedInWordForms);
    QFETCH(QString, heading);

    loadState(furniture, {QStringLiteral("диван")});
    if (processedInWordForms)
        switchMode();
    // This click adds "стол" as a second stop word, and it is the step that the second Ctrl+Z
    // below takes back.
    clickSourceWord(QStringLiteral("стол"));
    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(resultHeading(), heading);
    const QStringList result = resultLines();

    // The first switch marks the result out of date but leaves its lines unchanged.
    switchMode();
    QCOMPARE(modeButton()->isChecked(), !processedInWordForms);
    QCOMPARE(resultHeading(), heading + QStringLiteral(" устарел"));
    QCOMPARE(resultLines(), result);
    // Switching back to the mode the result was made in clears the out-of-date mark.
    switchMode();
    QCOMPARE(resultHeading(), heading);
    switchMode();
    QCOMPARE(resultHeading(), heading + QStringLiteral(" устарел"));

    // The first undo takes back the processing and empties the result. The mode stays as it was
    // last switched.
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(resultLines().isEmpty());
    QCOMPARE(modeButton()->isChecked(), !processedInWordForms);
    // The second undo takes back the click that added "стол". The mode still does not change.
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stopWordsModel()->stringList(), QStringList{QStringLiteral("диван")});
    QCOMPARE(modeButton()->isChecked(), !processedInWordForms);
}

// A folder where the file should be: the box names the file, and the mode
// works on for this run.
void TstWordForms::unwritableSettingsAreSaid()
{
    // mkpath makes a directory at the settings file's own path, so writing the file has to fail.
    QVERIFY(QDir().mkpath(settingsFile()));
    const auto [title, text] = boxOf([this] { switchMode(); });
    QCOMPARE(title, QStringLiteral("Ошибка сохранения настроек сессии"));
    QVERIFY2(text.contains(QStringLiteral("settings.ini")), qPrintable(text));
    // The mode is on despite the failed write, and the directory is left in place.
    QVERIFY(modeButton()->isChecked());
    QVERIFY(QFileInfo(settingsFile()).isDir());
}

void TstWordForms::missingDictionaryKeepsExactMode()
{
    // Points the dictionary at a path under the work directory that does not exist. cleanup() puts
    // the variable back afterwards.
    qputenv("CLEARLINES_DICTIONARY", QFile::encodeName(workPath(QStringLiteral("no/such/ru_RU"))));
    loadState(furniture, {QStringLiteral("диван")});
    const auto [title, text] = boxOf([this] { switchMode(); });
    QCOMPARE(title, QStringLiteral("Словоформы недоступны"));
    QVERIFY2(text.startsWith(QStringLiteral("Словоформы недоступны: словарь")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("no/such/ru_RU")), qPrintable(text));
    // The button stays off and becomes disabled. Its tooltip carries the box's text, so the reason
    // can still be read after the box is dismissed.
    QVERIFY(!modeButton()->isChecked());
    QVERIFY(!modeButton()->isEnabled());
    QCOMPARE(modeButton()->toolTip(), text);
    // A refused switch writes no settings file.
    QVERIFY(!QFile::exists(settingsFile()));
    QCOMPARE(sourceMarks().first(), QStringLiteral("!диван"));
    QCOMPARE(sourceMarks().at(1), QString());
    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(resultLines().size(), furniture.size() - 1);
}

// The choice stays stored, so the mode comes back with the dictionary.
void TstWordForms::missingDictionaryAtStartLeavesSettings()
{
    // Word-form mode is stored before the dictionary goes missing.
    switchMode();
    QVERIFY(modeButton()->isChecked());
    QFile settings(settingsFile());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The file's bytes are kept so the test can show later that the failed start does not rewrite
    // it.
    const QByteArray before = settings.readAll();
    settings.close();

    qputenv("CLEARLINES_DICTIONARY", QFile::encodeName(workPath(QStringLiteral("missing"))));
    restartWindow();
    // The box is expected while the restarted window is being shown, so showWindow() runs inside
    // boxOf().
    QCOMPARE(boxOf([this] { showWindow(); }).first, QStringLiteral("Словоформы недоступны"));
    QVERIFY(!modeButton()->isChecked());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    // The button is off for this run, yet settings.ini holds the same bytes, still with word-form
    // mode.
    QCOMPARE(settings.readAll(), before);
}

void TstWordForms::frequencyWindowShowsCoveringEntry()
{
    loadState(furniture, {QStringLiteral("диван")});
    // The window opens in word-form mode because the helper switches the mode itself.
    QWidget *frequencies = openFrequenciesInWordForms();
    QVERIFY(frequencies);
    auto *table = frequencies->findChild<QTableView *>(QStringLiteral("lstWordFrequencies"));
    QAbstractItemModel *model = table->model();
    const auto covered = [model] {
        // In this mode a covered form's row reads "диванов ← диван", naming the entry that covers
        // it. Only the first match is requested.
        return model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("диванов ← диван"), 1,
                            Qt::MatchExactly);
    };
    // The rows follow once the source is analysed.
    QTRY_COMPARE(covered().size(), 1);
    const QModelIndexList found = covered();
    // The covered form's row is ticked, and the entry "диван" also has a row of its own.
    QCOMPARE(found.first().data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    const QModelIndexList itself =
        model->match(model->index(0, 0), Qt::DisplayRole, QStringLiteral("диван"), 1, Qt::MatchExactly);
    QCOMPARE(itself.size(), 1);
    // 4 of 8 lines are removed: "купить диван", "диваны недорого", "отзывы о диване" and "много
    // диванов".
    QCOMPARE(frequencies->findChild<QLabel *>(QStringLiteral("lblRemovedLines"))->text(),
             QStringLiteral("Минус-слова удаляют 4 из 8 строк"));

    // Both the current index and the row selection are set, so Space acts on this row.
    table->setCurrentIndex(found.first());
    table->selectRow(found.first().row());
    // Space on the covered form takes out the entry that covers it, which leaves the list empty
    // and no line removed.
    QTest::keyClick(table, Qt::Key_Space);
    QVERIFY(stopWordsModel()->stringList().isEmpty());
    QCOMPARE(frequencies->findChild<QLabel *>(QStringLiteral("lblRemovedLines"))->text(),
             QStringLiteral("Минус-слова удаляют 0 из 8 строк"));
    pressKeys(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(stopWordsModel()->stringList(), QStringList{QStringLiteral("диван")});
}

// A source loaded while the window is open is marked by its own analysis.
void TstWordForms::frequencyWindowFollowsNewSource()
{
    loadState(furniture, {QStringLiteral("стол")});
    QWidget *frequencies = openFrequenciesInWordForms();
    QVERIFY(frequencies);
    QAbstractItemModel *model = frequencies->findChild<QTableView *>(QStringLiteral("lstWordFrequencies"))->model();

    // A new source and list are loaded while the window stays open, so its rows must be rebuilt
    // from the new source.
    loadState({QStringLiteral("два столика"), QStringLiteral("у столов"), QStringLiteral("столы")},
              {QStringLiteral("стол")});
    // Rows are sorted here so the check does not depend on frequency order. A ticked row gets '*'.
    const auto rows = [model] {
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex word = model->index(row, 0);
            shown << word.data().toString() + (word.data(Qt::CheckStateRole).toInt() == Qt::Checked ? "*" : "");
        }
        shown.sort();
        return shown;
    };
    // Only "столов" and "столы" are forms of "стол". "столика" is listed as a word of its own and
    // stays unticked.
    QTRY_COMPARE(rows(), (QStringList{"два", "столика", "столов ← стол*", "столы ← стол*", "у"}));
    // 2 of 3 lines are removed: "у столов" and "столы".
    QCOMPARE(frequencies->findChild<QLabel *>(QStringLiteral("lblRemovedLines"))->text(),
             QStringLiteral("Минус-слова удаляют 2 из 3 строк"));
}

// Creates the QApplication the widgets need and runs every slot. The moc include supplies the
// Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TstWordForms)
#include "tst_wordforms.moc"
