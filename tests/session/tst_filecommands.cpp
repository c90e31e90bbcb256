#include "filedialoganswer.h"
#include "modalwatcher.h"
#include "testfiles.h"
#include "windowfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringListModel>
#include <QtTest>

// The load and save commands with their real dialogs, answered from the
// test; the clipboard and the two clear buttons.
class TstFileCommands : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelledDialogChangesNothing_data();
    void cancelledDialogChangesNothing();
    void loadReplacesOnlySource();
    void saveWritesExactlyTheChosenName();
    void copiesResultToClipboard_data();
    void copiesResultToClipboard();
    void clearButtonClearsOnlyItsEditor_data();
    void clearButtonClearsOnlyItsEditor();
    void failedFileCommandSaysWhy_data();
    void failedFileCommandSaysWhy();

private:
    void prepareState();
    // Clicks the button and answers the file dialog it opens: with the file
    // name, or by cancelling when it is empty.
    FileDialogAnswer::Seen clickAndAnswer(const QString &button, const QString &fileName);
};

namespace {

const QStringList source{QStringLiteral("купить кот"), QStringLiteral("котлета"), QString(),
                         QStringLiteral("скот")};
const QStringList stopWords{QStringLiteral("кот")};
const QStringList result{QStringLiteral("котлета"), QString(), QStringLiteral("скот")};

} // namespace

void TstFileCommands::initTestCase()
{
    enterCaseDirectory();
}

void TstFileCommands::init()
{
    createWindow();
    showWindow();
}

void TstFileCommands::cleanup()
{
    leaveWorkDirectory();
}

// A source, stop words and a result that differs from the source, so that
// a command touching the wrong one shows.
void TstFileCommands::prepareState()
{
    loadSource(source);
    stopWordsModel()->setStringList(stopWords);
    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(sourceLines(), source);
    QCOMPARE(resultLines(), result);
}

FileDialogAnswer::Seen TstFileCommands::clickAndAnswer(const QString &button, const QString &fileName)
{
    FileDialogAnswer::Seen seen;
    const ModalWatcher watcher([&](QWidget *modal) { seen = FileDialogAnswer::answer(modal, fileName); });
    click(button);
    return seen;
}

void TstFileCommands::cancelledDialogChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::addColumn<QFileDialog::AcceptMode>("acceptMode");

    // Without a filter of its own, the dialog offers all files.
    QTest::newRow("load") << QStringLiteral("btnLoadSourceTextFromFile") << QStringLiteral("Загрузка исходного текста")
                          << QStringList{QStringLiteral("Текстовый файл (*.txt)")} << QFileDialog::AcceptOpen;
    QTest::newRow("save") << QStringLiteral("btnSaveResultToFile") << QStringLiteral("Сохранение результата")
                          << QStringList{QStringLiteral("All Files (*)")} << QFileDialog::AcceptSave;
}

void TstFileCommands::cancelledDialogChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QStringList, nameFilters);
    QFETCH(QFileDialog::AcceptMode, acceptMode);

    prepareState();
    const QStringList filesBefore = TestFiles::entries(workDirectory());

    const FileDialogAnswer::Seen seen = clickAndAnswer(button, QString());

    QVERIFY(seen.found);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.nameFilters, nameFilters);
    QCOMPARE(seen.acceptMode, acceptMode);
    QCOMPARE(sourceLines(), source);
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
    QCOMPARE(resultLines(), result);
    QCOMPARE(TestFiles::entries(workDirectory()), filesBefore);
}

void TstFileCommands::loadReplacesOnlySource()
{
    prepareState();
    const QString fileName = workPath(QStringLiteral("новый.txt"));
    QVERIFY(TestFiles::write(fileName, QByteArrayLiteral("первая\r\nвторая\n")));

    const FileDialogAnswer::Seen seen = clickAndAnswer(QStringLiteral("btnLoadSourceTextFromFile"), fileName);

    QVERIFY(seen.found);
    const QStringList loaded{QStringLiteral("первая"), QStringLiteral("вторая"), QString()};
    QCOMPARE(sourceLines(), loaded);
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
    QCOMPARE(resultLines(), result);
}

void TstFileCommands::saveWritesExactlyTheChosenName()
{
    prepareState();
    const QString directory = workPath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(directory));

    const FileDialogAnswer::Seen seen =
        clickAndAnswer(QStringLiteral("btnSaveResultToFile"), directory + QStringLiteral("/результат"));

    QVERIFY(seen.found);
    QCOMPARE(TestFiles::entries(directory), QStringList{QStringLiteral("результат")});
    QCOMPARE(TestFiles::read(directory + QStringLiteral("/результат")), result.join('\n').toUtf8());
    QCOMPARE(resultLines(), result);
}

void TstFileCommands::copiesResultToClipboard_data()
{
    QTest::addColumn<QStringList>("lines");

    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QStringLiteral("строка %1").arg(i);

    QTest::newRow("empty") << QStringList();
    QTest::newRow("three lines") << QStringList{QStringLiteral("один"), QStringLiteral("два"), QStringLiteral("три")};
    QTest::newRow("empty lines at both ends") << QStringList{QString(), QStringLiteral("два"), QString()};
    QTest::newRow("more than the loaded window") << many;
}

void TstFileCommands::copiesResultToClipboard()
{
    QFETCH(QStringList, lines);

    loadSource(lines);
    click(QStringLiteral("btnProcessSourceText"));
    QCOMPARE(resultLines(), lines);
    QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));

    click(QStringLiteral("btnCopyResultToClipboard"));

    QCOMPARE(QGuiApplication::clipboard()->text(), lines.join('\n'));
}

void TstFileCommands::clearButtonClearsOnlyItsEditor_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("sourceAfter");
    QTest::addColumn<QStringList>("resultAfter");

    QTest::newRow("source") << QStringLiteral("btnClearSourceText") << QStringList() << result;
    QTest::newRow("result") << QStringLiteral("btnClearResultText") << source << QStringList();
}

void TstFileCommands::clearButtonClearsOnlyItsEditor()
{
    QFETCH(QString, button);
    QFETCH(QStringList, sourceAfter);
    QFETCH(QStringList, resultAfter);

    prepareState();
    click(button);

    QCOMPARE(sourceLines(), sourceAfter);
    QCOMPARE(stopWordsModel()->stringList(), stopWords);
    QCOMPARE(resultLines(), resultAfter);
}

void TstFileCommands::failedFileCommandSaysWhy_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QString>("title");

    QTest::newRow("load") << QStringLiteral("btnLoadSourceTextFromFile") << true
                          << QStringLiteral("Ошибка при загрузке исходного текста");
    QTest::newRow("save") << QStringLiteral("btnSaveResultToFile") << false
                          << QStringLiteral("Ошибка сохранения результата");
}

// Once the dialog has taken the name, a folder takes the file's place: the
// texts stay, the folder is left alone, and a box names the file.
void TstFileCommands::failedFileCommandSaysWhy()
{
    QFETCH(QString, button);
    QFETCH(bool, fileExists);
    QFETCH(QString, title);

    prepareState();
    const QString fileName = workPath(QStringLiteral("занято.txt"));
    if (fileExists)
        QVERIFY(TestFiles::write(fileName, QByteArrayLiteral("text")));
    QStringList titles;
    QString text;
    {
        const ModalWatcher watcher([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                titles << box->windowTitle();
                text = box->text();
                ModalWatcher::dismiss(modal);
                return;
            }
            FileDialogAnswer::answer(modal, fileName);
            QFile::remove(fileName);
            QDir().mkdir(fileName);
        });
        click(button);
    }

    QCOMPARE(titles, QStringList{title});
    QVERIFY2(text.contains(fileName), qPrintable(text));
    QCOMPARE(sourceLines(), source);
    QCOMPARE(resultLines(), result);
    QVERIFY(QFileInfo(fileName).isDir());
    QCOMPARE(TestFiles::entries(fileName), QStringList());
}

// The attribute only counts when set before the application object exists.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TstFileCommands test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filecommands.moc"
