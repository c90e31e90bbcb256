/*
 * Tests FailureReason::inRussian() three ways: on the system's and Qt's texts for each listed
 * error number, on texts that must come back unchanged, and on the reasons LineFile really gives
 * when a read or write fails, with Qt's own strings once in English and once in Russian. The
 * Russian Qt translation is loaded once and installed only for the rows that ask for it.
 */
#include "failurereason.h"
#include "filesizelimit.h"
#include "linefile.h"
#include "standarddialogtranslator.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

// The reasons the window gives for a failed read or write: the common ones
// in Russian whether they come as the system's text or as Qt's, the rest
// as the system said them.
class TstFailureReason : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void systemErrors_data();
    void systemErrors();
    void otherTextsKept_data();
    void otherTextsKept();
    void realFailures_data();
    void realFailures();

private:
    // Holds the files the realFailures() rows make; it and the translator last for the whole test
    // case.
    QTemporaryDir m_dir;
    StandardDialogTranslator m_translator;
};

namespace {

const QString noSuchFile = QStringLiteral("нет такого файла или папки");
const QString isFolder = QStringLiteral("это папка, а не файл");
const QString notFolder = QStringLiteral("в пути к файлу вместо папки стоит файл");
const QString tooLarge = QStringLiteral("файл слишком велик");

QString systemText(int number)
{
    // The C library's own text for an error number, in the local encoding.
    return QString::fromLocal8Bit(std::strerror(number));
}

// Empty when the read succeeds, otherwise LineFile's reason; a non-empty forcedEncoding is handed
// to the read as its forced encoding.
QString readFailure(const QString &fileName, const QByteArray &forcedEncoding = QByteArray())
{
    QStringList lines;
    QString error;
    LineFile::Decoding decoding;
    decoding.forced = forcedEncoding;
    return LineFile::read(fileName, LineFile::FinalLineFeedIsEmptyLine, &lines, &error, &decoding) ? QString()
                                                                                                   : error;
}

// Empty when the write succeeds, otherwise LineFile's reason; by default one short line is
// written.
QString writeFailure(const QString &fileName, const QStringList &lines = {QStringLiteral("строка")})
{
    QString error;
    return LineFile::write(fileName, lines, LineFile::FinalLineFeedIsEmptyLine, &error) ? QString() : error;
}

} // namespace

void TstFailureReason::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without the qtbase_ru translation the Russian rows would prove nothing, so its absence fails
    // the whole case.
    QVERIFY2(m_translator.loadRussian(), "qtbase_ru is not installed (qttranslations5-l10n)");
}

void TstFailureReason::systemErrors_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("said");

    QTest::newRow("ENOENT") << ENOENT << noSuchFile;
    QTest::newRow("EACCES") << EACCES << QStringLiteral("нет прав доступа");
    QTest::newRow("EPERM") << EPERM << QStringLiteral("действие не разрешено");
    QTest::newRow("EISDIR") << EISDIR << isFolder;
    QTest::newRow("ENOTDIR") << ENOTDIR << notFolder;
    QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("на диске нет места");
    QTest::newRow("EDQUOT") << EDQUOT << QStringLiteral("исчерпана дисковая квота");
    QTest::newRow("EROFS") << EROFS << QStringLiteral("файловая система доступна только для чтения");
    QTest::newRow("EFBIG") << EFBIG << tooLarge;
    QTest::newRow("ENOMEM") << ENOMEM << QStringLiteral("не хватает памяти");
}

// Qt words some of these itself, in English whatever the locale.
void TstFailureReason::systemErrors()
{
    QFETCH(int, number);
    QFETCH(QString, said);

    // One error number must read the same whether its text came from strerror() or from Qt.
    QCOMPARE(FailureReason::inRussian(systemText(number)), said);
    QCOMPARE(FailureReason::inRussian(qt_error_string(number)), said);
}

void TstFailureReason::otherTextsKept_data()
{
    QTest::addColumn<QString>("reason");

    QTest::newRow("EIO") << systemText(EIO);
    QTest::newRow("EMFILE") << systemText(EMFILE);
    QTest::newRow("ETIMEDOUT") << systemText(ETIMEDOUT);
    // Matching is on the whole text: a known text with anything after it is not translated.
    QTest::newRow("a system text with more after it") << systemText(ENOENT) + QStringLiteral(" (2)");
    // A reason already in Russian, or none at all, passes through unchanged.
    QTest::newRow("already Russian") << QStringLiteral("Не удалось создать папку");
    QTest::newRow("empty") << QString();
}

void TstFailureReason::otherTextsKept()
{
    QFETCH(QString, reason);

    QCOMPARE(FailureReason::inRussian(reason), reason);
}

void TstFailureReason::realFailures_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("qtInRussian");
    QTest::addColumn<QString>("said");

    // Each action runs twice, and the expected Russian is the same both times.
    for (const bool russian : {false, true}) {
        const char *language = russian ? ", Qt in Russian" : ", Qt in English";
        QTest::addRow("read a missing file%s", language) << "read missing" << russian << noSuchFile;
        QTest::addRow("read a folder%s", language) << "read folder" << russian << isFolder;
        QTest::addRow("write over a folder%s", language) << "write folder" << russian << isFolder;
        QTest::addRow("write below a file%s", language) << "write below file" << russian << notFolder;
        QTest::addRow("write past the size limit%s", language) << "write too large" << russian << tooLarge;
        QTest::addRow("read in an unknown encoding%s", language)
            << "read unknown encoding" << russian << QStringLiteral("неизвестная кодировка x-nonsense");
    }
}

// The reasons as the line files really give them.
void TstFailureReason::realFailures()
{
    QFETCH(QString, action);
    QFETCH(bool, qtInRussian);
    QFETCH(QString, said);
    if (qtInRussian)
        QVERIFY(QCoreApplication::installTranslator(&m_translator));
    const QString file = m_dir.filePath(QStringLiteral("файл.txt"));
    // The file exists in every row, as something to read or as a file standing where a folder is
    // needed.
    QVERIFY(TestFiles::write(file, QByteArrayLiteral("строка")));

    QString reason;
    if (action == QLatin1String("read missing")) {
        reason = readFailure(m_dir.filePath(QStringLiteral("нет.txt")));
    } else if (action == QLatin1String("read folder")) {
        reason = readFailure(m_dir.path());
    } else if (action == QLatin1String("write folder")) {
        reason = writeFailure(m_dir.path());
    } else if (action == QLatin1String("write below file")) {
        // The path runs through a file as if it were a folder.
        reason = writeFailure(file + QStringLiteral("/новый.txt"));
    } else if (action == QLatin1String("write too large")) {
        // The limit object lives across the write below; the 8192-character line is twice the 4096
        // it is made with, and isSet() must confirm it took hold.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.isSet());
        reason = writeFailure(m_dir.filePath(QStringLiteral("большой.txt")), QStringList{QString(8192, QLatin1Char('x'))});
    } else if (action == QLatin1String("read unknown encoding")) {
        // The expected reason names this encoding back.
        reason = readFailure(file, "x-nonsense");
    }
    const QString russian = FailureReason::inRussian(reason);
    // The translator goes before the checks, since a failing QVERIFY or QCOMPARE returns at once
    // and would leave it installed for the next rows.
    QCoreApplication::removeTranslator(&m_translator);

    // An action that wrongly succeeds gives an empty reason, which inRussian() would keep empty,
    // so emptiness is refused first.
    QVERIFY2(!reason.isEmpty(), qPrintable(action));
    QCOMPARE(russian, said);
}

QTEST_GUILESS_MAIN(TstFailureReason)

#include "tst_failurereason.moc"
