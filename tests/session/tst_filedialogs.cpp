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

private:
    // Clicks the button and answers its file dialog with the file name
    // (cancels when it is empty); the folder the dialog opened in.
    QString clickAndAnswer(const QString &button, const QString &fileName);

    StandardDialogTranslator m_translator;
};

namespace {

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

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
    return [answer](QWidget *modal) {
        if (auto *dialog = qobject_cast<Dialog *>(modal))
            answer(dialog);
        else
            ModalWatcher::dismiss(modal);
    };
}

} // namespace

void TstFileDialogs::initTestCase()
{
    enterCaseDirectory();
    QVERIFY2(m_translator.loadRussian(), "qtbase_ru is not installed (qttranslations5-l10n)");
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
    return FileDialogAnswer::whileRunning([&] { click(button); }, fileName).folder;
}

void TstFileDialogs::dialogButtonsAreRussian_data()
{
    QTest::addColumn<QString>("button");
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
// yes button: the file is then replaced.
void TstFileDialogs::overwriteQuestionIsRussian()
{
    const QString fileName = workPath(QStringLiteral("result1"));
    QVERIFY(TestFiles::write(fileName, QByteArrayLiteral("прежнее")));
    QString question;
    QString yes;
    const ModalWatcher watcher(answerOnly<QFileDialog>([&](QFileDialog *dialog) {
        // The question runs its own loop inside accept(), where this
        // watcher is still busy answering; a second one answers it.
        const ModalWatcher questionWatcher(answerOnly<QMessageBox>([&](QMessageBox *box) {
            question = box->text();
            QAbstractButton *yesButton = box->button(QMessageBox::Yes);
            if (!yesButton) {
                ModalWatcher::dismiss(box);
                return;
            }
            yes = withoutMnemonic(yesButton->text());
            yesButton->click();
        }));
        FileDialogAnswer::typeAndAccept(dialog, fileName);
    }));
    click(QStringLiteral("btnSaveResultToFile"));

    QVERIFY2(question.contains(QStringLiteral("result1")), qPrintable(question));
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

    QVERIFY(TestFiles::write(workPath(QStringLiteral("исходные/фразы.txt")), QByteArrayLiteral("фраза")));
    QVERIFY(QDir().mkpath(workPath(QStringLiteral("готовые"))));
    clickAndAnswer(firstButton, workPath(firstFile));

    const QString folder = clickAndAnswer(secondButton, QString());

    QCOMPARE(folder, QDir(workPath(expectedFolder)).absolutePath());
}

// The attribute only counts when set before the application object exists.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    TstFileDialogs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filedialogs.moc"
