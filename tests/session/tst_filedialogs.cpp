/*
 * Checks the program's load and save file dialogs through the real window, with Qt's Russian
 * catalogue installed once in initTestCase and a fresh window created and shown before every test
 * or data row. A ModalWatcher is armed before a button click, so the modal dialog that click opens
 * is inspected and answered from inside its own event loop. answerOnly narrows that handling to
 * one dialog type and dismisses anything else, and clickAndAnswer hands the whole exchange to
 * FileDialogAnswer and reports the folder the dialog opened in. The checks cover button texts, the
 * overwrite question, the starting folder, the name filters and the suggested save name.
 */
#include "filedialoganswer.h"
#include "modalwatcher.h"
#include "standarddialogtranslator.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The file dialogs as the program shows them: in Russian once Qt's own
// translations are installed as the program installs them, and opening in
// the folder of the last file loaded or saved.
class TstFileDialogs : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogButtonsAreRussian_data();
    void dialogButtonsAreRussian();
    void overwriteQuestionIsRussian();
    void dialogOpensInLastFolder_data();
    void dialogOpensInLastFolder();
    void openDialogListsTextFiles();
    void saveSuggestsNameAfterSource_data();
    void saveSuggestsNameAfterSource();

private:
    // Clicks the button and answers its file dialog with the file name
    // (cancels when it is empty); the folder the dialog opened in.
    QString clickAndAnswer(const QString &button, const QString &fileName);

    // Held as a member so it lives as long as the test object; installTranslator keeps only a
    // pointer to it, and every dialog in every test relies on it.
    StandardDialogTranslator m_translator;
};

namespace {

// Drops every '&', so "&Open" compares as "Open"; a literal "&&" loses both characters.
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Takes the first button box found under the dialog; when the box or the requested button is
// missing, the result is empty, so the caller's comparison fails instead of dereferencing null.
QString buttonText(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    QAbstractButton *button = box ? box->button(which) : nullptr;
    return button ? withoutMnemonic(button->text()) : QString();
}

// An answer for one kind of modal widget; anything else is dismissed.
template <typename Dialog>
ModalWatcher::Answer answerOnly(std::function<void(Dialog *)> answer)
{
    // The std::function is captured by copy, so the returned answer stays valid after answerOnly
    // returns.
    return [answer](QWidget *modal) {
        if (auto *dialog = qobject_cast<Dialog *>(modal))
            answer(dialog);
        else
            ModalWatcher::dismiss(modal);
    };
}

// The files the dialog's list shows, once it has read as many from the disk.
QStringList listedFiles(QFileDialog *dialog, int expected)
{
    // The list is found by the object name "listView"; without such a child the result is empty
    // and the caller's comparison reports it.
    const auto *view = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (!view)
        return {};
    // Reads the first column of every row under the view's root index, which is the folder being
    // shown, and sorts the names so the order of reading from disk does not matter.
    const auto names = [view] {
        QStringList names;
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    // Spins the event loop for up to 5000 ms until at least the expected number of rows is
    // present; on timeout it only warns and returns whatever is listed, so the mismatch shows up
    // in the caller's QCOMPARE.
    if (!QTest::qWaitFor([&] { return names().size() >= expected; }, 5000))
        qWarning("the dialog listed fewer files than expected");
    return names();
}

} // namespace

void TstFileDialogs::initTestCase()
{
    enterCaseDirectory();
    // Without the catalogue every Russian comparison below would fail for an unrelated reason, so
    // the whole case stops here with a hint about the package.
    QVERIFY2(m_translator.loadRussian(), "qtbase_ru is not installed (qttranslations5-l10n)");
    // Installed after loading and before any window exists, so each dialog is built with the
    // translations already active.
    QVERIFY(QApplication::installTranslator(&m_translator));
}

void TstFileDialogs::init()
{
    createWindow();
    showWindow();
}

void TstFileDialogs::cleanup()
{
    leaveWorkDirectory();
}

QString TstFileDialogs::clickAndAnswer(const QString &button, const QString &fileName)
{
    // Only the folder part of FileDialogAnswer's result is kept; with an empty fileName the dialog
    // is cancelled.
    return FileDialogAnswer::whileRunning([&] { click(button); }, fileName).folder;
}

void TstFileDialogs::dialogButtonsAreRussian_data()
{
    QTest::addColumn<QString>("button");
    // The standard button is stored as a plain int and cast back to
    // QDialogButtonBox::StandardButton when it is used.
    QTest::addColumn<int>("accept");
    QTest::addColumn<QString>("acceptText");

    QTest::newRow("load") << QStringLiteral("btnLoadSourceTextFromFile") << int(QDialogButtonBox::Open)
                          << QStringLiteral("Открыть");
    QTest::newRow("save") << QStringLiteral("btnSaveResultToFile") << int(QDialogButtonBox::Save)
                          << QStringLiteral("Сохранить");
}

void TstFileDialogs::dialogButtonsAreRussian()
{
    QFETCH(QString, button);
    QFETCH(int, accept);
    QFETCH(QString, acceptText);

    QString seenAccept;
    QString seenCancel;
    // The watcher exists before the click, so it sees the dialog while click() is still blocked in
    // the dialog's loop; by the time click returns, both strings have been filled.
    const ModalWatcher watcher([&](QWidget *modal) {
        seenAccept = buttonText(modal, QDialogButtonBox::StandardButton(accept));
        seenCancel = buttonText(modal, QDialogButtonBox::Cancel);
        ModalWatcher::dismiss(modal);
    });
    click(button);

    QCOMPARE(seenAccept, acceptText);
    QCOMPARE(seenCancel, QStringLiteral("Отмена"));
}

// The question a save over an existing file asks, answered with its own
// yes button: the file is then replaced. A name typed without extension
// is asked about with the .txt that the file will get.
void TstFileDialogs::overwriteQuestionIsRussian()
{
    // The file starts with non-empty bytes; the window has no result to save yet, so an empty file
    // afterwards shows the old content was replaced.
    const QString fileName = workPath(QStringLiteral("result1.txt"));
    QVERIFY(TestFiles::write(fileName, QByteArrayLiteral("прежнее")));
    QString question;
    QString yes;
    const ModalWatcher watcher(answerOnly<QFileDialog>([&](QFileDialog *dialog) {
        // The question runs its own loop inside accept(), where this
        // watcher is still busy answering; a second one answers it.
        const ModalWatcher questionWatcher(answerOnly<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            QAbstractButton *yesButton = box->button(QMessageBox::Yes);
            // Without a Yes button the box is only dismissed and yes stays empty, so the
            // comparison with "Да" fails.
            if (!yesButton) {
                ModalWatcher::dismiss(box);
                return;
            }
            yes = withoutMnemonic(yesButton->text());
            yesButton->click();
        }));
        // The name is typed without an extension; a question that names result1.txt shows the
        // extension was added before the existence check.
        FileDialogAnswer::typeAndAccept(dialog, workPath(QStringLiteral("result1")));
    }));
    click(QStringLiteral("btnSaveResultToFile"));

    QVERIFY2(question.contains(QStringLiteral("result1.txt")), qPrintable(question));
    QVERIFY2(question.contains(QStringLiteral("существует")), qPrintable(question));
    QCOMPARE(yes, QStringLiteral("Да"));
    QCOMPARE(TestFiles::read(fileName), QByteArray());
}

void TstFileDialogs::dialogOpensInLastFolder_data()
{
    QTest::addColumn<QString>("firstButton");
    QTest::addColumn<QString>("firstFile");
    QTest::addColumn<QString>("secondButton");
    QTest::addColumn<QString>("expectedFolder");

    const QString load = QStringLiteral("btnLoadSourceTextFromFile");
    const QString save = QStringLiteral("btnSaveResultToFile");
    const QString loaded = QStringLiteral("исходные/фразы.txt");
    const QString saved = QStringLiteral("готовые/результат.txt");
    // In every row, the second dialog should open in the folder of the file chosen in the first
    // one, whether that was a load or a save.
    QTest::newRow("save after load") << load << loaded << save << QStringLiteral("исходные");
    QTest::newRow("load after load") << load << loaded << load << QStringLiteral("исходные");
    QTest::newRow("load after save") << save << saved << load << QStringLiteral("готовые");
    QTest::newRow("save after save") << save << saved << save << QStringLiteral("готовые");
}

void TstFileDialogs::dialogOpensInLastFolder()
{
    QFETCH(QString, firstButton);
    QFETCH(QString, firstFile);
    QFETCH(QString, secondButton);
    QFETCH(QString, expectedFolder);

    // Both folders are created up front: the load row needs an existing file, and the save row
    // needs an existing target folder.
    QVERIFY(TestFiles::write(workPath(QStringLiteral("исходные/фразы.txt")), QByteArrayLiteral("фраза")));
    QVERIFY(QDir().mkpath(workPath(QStringLiteral("готовые"))));
    clickAndAnswer(firstButton, workPath(firstFile));

    // The empty name cancels the second dialog; only the folder it opened in is used.
    const QString folder = clickAndAnswer(secondButton, QString());

    // The expected folder is turned into an absolute path before the comparison.
    QCOMPARE(folder, QDir(workPath(expectedFolder)).absolutePath());
}

// Exports from keyword tools come as .csv and .tsv; other files are one
// choice away.
void TstFileDialogs::openDialogListsTextFiles()
{
    // The three text extensions should pass the default filter; d.xlsx should appear only under
    // the all-files filter.
    const QStringList textFiles{QStringLiteral("a.txt"), QStringLiteral("b.csv"), QStringLiteral("c.tsv")};
    const QStringList allFiles = textFiles + QStringList{QStringLiteral("d.xlsx")};
    for (const QString &name : allFiles)
        QVERIFY(TestFiles::write(workPath(QStringLiteral("папка/") + name), QByteArrayLiteral("фраза")));
    // A first load from "папка" makes the next dialog open there, so its list can be read.
    clickAndAnswer(QStringLiteral("btnLoadSourceTextFromFile"), workPath(QStringLiteral("папка/a.txt")));

    QStringList listedFirst;
    QStringList listedWithAll;
    const ModalWatcher watcher(answerOnly<QFileDialog>([&](QFileDialog *dialog) {
        listedFirst = listedFiles(dialog, textFiles.size());
        // The filter is chosen by its translated text, so this line also depends on the Russian
        // filter name.
        dialog->selectNameFilter(QStringLiteral("Все файлы (*)"));
        listedWithAll = listedFiles(dialog, allFiles.size());
        // Rejected so that nothing is loaded and the test ends with the dialog closed.
        dialog->reject();
    }));
    click(QStringLiteral("btnLoadSourceTextFromFile"));

    QCOMPARE(listedFirst, textFiles);
    // Both sides are in alphabetical order: listedFiles sorts, and a, b, c, d are already in
    // order.
    QCOMPARE(listedWithAll, allFiles);
}

void TstFileDialogs::saveSuggestsNameAfterSource_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("suggested");

    // With nothing loaded, a fixed default name is suggested; otherwise "_clean" goes before the
    // last dot. .txt, .csv and .tsv keep their extension in its original case, and any other
    // extension becomes .txt, as in фразы.dat giving фразы_clean.txt.
    QTest::newRow("nothing loaded") << QString() << QStringLiteral("рабочие слова.txt");
    QTest::newRow("no extension") << QStringLiteral("phrases") << QStringLiteral("phrases_clean.txt");
    QTest::newRow(".txt") << QStringLiteral("phrases.txt") << QStringLiteral("phrases_clean.txt");
    QTest::newRow(".csv keeps its type") << QStringLiteral("phrases.csv") << QStringLiteral("phrases_clean.csv");
    QTest::newRow(".TSV keeps its type") << QStringLiteral("фразы.TSV") << QStringLiteral("фразы_clean.TSV");
    QTest::newRow("other extension") << QStringLiteral("фразы.dat") << QStringLiteral("фразы_clean.txt");
    QTest::newRow("dots in the name") << QStringLiteral("ключи.2024.txt") << QStringLiteral("ключи.2024_clean.txt");
}

// The suggestion accepted as it stands: the result lands beside the source.
void TstFileDialogs::saveSuggestsNameAfterSource()
{
    QFETCH(QString, loaded);
    QFETCH(QString, suggested);
    // With nothing loaded, the save should default to the work directory; otherwise to the folder
    // of the loaded file.
    QString folder = workDirectory();
    if (!loaded.isEmpty()) {
        folder = workPath(QStringLiteral("исходные"));
        QVERIFY(TestFiles::write(folder + QLatin1Char('/') + loaded, QByteArrayLiteral("фраза")));
        clickAndAnswer(QStringLiteral("btnLoadSourceTextFromFile"), folder + QLatin1Char('/') + loaded);
        // Processing turns the loaded "фраза" into the result, which the saved file must then
        // hold.
        click(QStringLiteral("btnProcessSourceText"));
    }

    QString seen;
    const ModalWatcher watcher(answerOnly<QFileDialog>([&](QFileDialog *dialog) {
        const QLineEdit *name = FileDialogAnswer::nameField(dialog);
        seen = name ? name->text() : QString();
        // The dialog is accepted with the suggested name left as it is.
        static_cast<QDialog *>(dialog)->accept();
    }));
    click(QStringLiteral("btnSaveResultToFile"));

    QCOMPARE(seen, suggested);
    // In the nothing-loaded row the window has no result, so the saved file is expected to be
    // empty.
    QCOMPARE(TestFiles::read(folder + QLatin1Char('/') + suggested),
             loaded.isEmpty() ? QByteArray() : QByteArrayLiteral("фраза"));
    // Confirms a file was written, including in the row where its expected content is empty.
    QVERIFY(QFileInfo::exists(folder + QLatin1Char('/') + suggested));
}

WINDOW_DIALOG_TEST_MAIN(TstFileDialogs)

#include "tst_filedialogs.moc"
