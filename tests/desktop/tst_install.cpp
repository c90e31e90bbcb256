/*
 * Stages the real install into a temporary folder once, then checks what landed there: which files
 * exist and whether they are executable, that bin holds the two programs and nothing else, that
 * each icon's pixel size matches its folder name, that the desktop entry passes the external
 * validator and carries the expected keys pointing at installed files, and that the compressed
 * manual page holds the expected roff header and options. Every test reads paths through staged(),
 * so all of them rely on initTestCase having run the install first.
 */
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// What the install step puts where a desktop looks for it, installed into a
// staging folder exactly as a package build does.
class TstInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFile_data();
    void installedFile();
    void onlyTheProgramsGoToBin();
    void iconMatchesItsFolder_data();
    void iconMatchesItsFolder();
    void desktopEntryIsValid();
    void desktopEntryKey_data();
    void desktopEntryKey();
    void desktopEntryLeadsToInstalledFiles();
    void manualPageComesFromHelp();

private:
    QString staged(const QString &path) const;
    QString desktopEntryValue(const QString &key) const;

    // Staging root, removed with the test object, so each run installs afresh.
    QTemporaryDir m_destination;
};

namespace {

// Passed to the install step and also inserted into every staged path, so both must agree.
const QString prefix = QStringLiteral("/usr");
const QString desktopEntry = QStringLiteral("share/applications/clearlines.desktop");
const QString manualPage = QStringLiteral("share/man/man1/clearlines-filter.1.gz");
// Every icon size, checked both for presence and for pixel size.
const int iconSides[] = {16, 22, 24, 32, 48, 64, 128, 256};

QString iconPath(int side)
{
    // The size fills both %1 markers, so 48 gives a folder named 48x48.
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/clearlines.png").arg(side);
}

// Standard output of a finished command; the test fails on anything else.
QByteArray run(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Waits up to 120000 ms, two minutes; a timeout, crash or nonzero exit yields an empty array,
    // so a caller's contains or startsWith check fails after the warning has shown the error
    // output.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

} // namespace

void TstInstall::initTestCase()
{
    QVERIFY(m_destination.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DESTDIR puts every file under the temporary folder in front of the prefix instead of on the
    // live system.
    environment.insert(QStringLiteral("DESTDIR"), m_destination.path());
    const QByteArray log = run(QStringLiteral(CLEARLINES_CMAKE),
                               {QStringLiteral("--install"), QStringLiteral(CLEARLINES_BUILD_DIR),
                                QStringLiteral("--prefix"), prefix},
                               environment);
    // Besides a clean exit, the output must contain "Installing"; on failure the whole log becomes
    // the message.
    QVERIFY2(log.contains("Installing"), log.constData());
}

QString TstInstall::staged(const QString &path) const
{
    // For example "bin" becomes <temporary folder>/usr/bin; prefix begins with a slash, so only
    // one separator is added here.
    return m_destination.path() + prefix + QLatin1Char('/') + path;
}

void TstInstall::installedFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");

    QTest::newRow("window") << QStringLiteral("bin/clearlines") << true;
    QTest::newRow("filter") << QStringLiteral("bin/clearlines-filter") << true;
    QTest::newRow("desktop entry") << desktopEntry << false;
    QTest::newRow("manual page") << manualPage << false;
    // Four fixed rows plus one per icon size make twelve rows.
    for (const int side : iconSides)
        QTest::addRow("icon %d", side) << iconPath(side) << false;
}

void TstInstall::installedFile()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);

    const QFileInfo file(staged(path));
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    QVERIFY(file.size() > 0);
    // Compared both ways: a data file marked executable fails as surely as a program that is not.
    QCOMPARE(file.isExecutable(), executable);
}

// Tests, benchmarks and the icon maker stay in the build folder.
void TstInstall::onlyTheProgramsGoToBin()
{
    // QDir::Files with name sorting lists only files in a fixed order, so any third file, or a
    // renamed program, breaks the exact comparison.
    const QStringList programs = QDir(staged(QStringLiteral("bin"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(programs, (QStringList{QStringLiteral("clearlines"), QStringLiteral("clearlines-filter")}));
}

void TstInstall::iconMatchesItsFolder_data()
{
    QTest::addColumn<int>("side");
    for (const int side : iconSides)
        QTest::addRow("%d", side) << side;
}

// A desktop takes the folder's word for the size; a picture of another size
// comes out blurred or cut.
void TstInstall::iconMatchesItsFolder()
{
    QFETCH(int, side);

    const QImage icon(staged(iconPath(side)));
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.size(), QSize(side, side));
    QVERIFY(icon.hasAlphaChannel());
    // The bottom-left pixel, (0, 15) for side 16, must be fully transparent, so an icon drawn on
    // an opaque background fails.
    QCOMPARE(qAlpha(icon.pixel(0, side - 1)), 0);
}

void TstInstall::desktopEntryIsValid()
{
    QProcess validate;
    // Merged channels make output on either stream count as complaints.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {staged(desktopEntry)});
    QVERIFY(validate.waitForFinished());
    const QByteArray complaints = validate.readAll();
    QVERIFY2(validate.exitStatus() == QProcess::NormalExit && validate.exitCode() == 0, complaints.constData());
    // A zero exit is not enough: any printed line fails the test.
    QVERIFY2(complaints.isEmpty(), complaints.constData());
}

QString TstInstall::desktopEntryValue(const QString &key) const
{
    QFile file(staged(desktopEntry));
    // An unreadable file gives an empty value, as does a missing key, so the comparisons that use
    // it then fail.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Matching the key plus "=" keeps "Name" from matching a "Name[ru]=" line; the first
        // matching line anywhere in the file wins, whatever group it sits in, and the text after
        // "=" is returned, e.g. "Exec=clearlines %f" gives "clearlines %f".
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QString();
}

void TstInstall::desktopEntryKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("program takes the chosen file") << QStringLiteral("Exec") << QStringLiteral("clearlines %f");
    QTest::newRow("icon from the theme") << QStringLiteral("Icon") << QStringLiteral("clearlines");
    // Values are compared exactly, trailing semicolons included.
    QTest::newRow("offered for text files") << QStringLiteral("MimeType") << QStringLiteral("text/plain;");
    QTest::newRow("menu") << QStringLiteral("Categories") << QStringLiteral("Utility;TextTools;");
    QTest::newRow("Russian name") << QStringLiteral("Name[ru]") << QStringLiteral("Clearlines");
    QTest::newRow("Russian comment") << QStringLiteral("Comment[ru]")
                                     << QStringLiteral("Убрать из списка поисковых фраз строки с минус-словами");
}

void TstInstall::desktopEntryKey()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    QCOMPARE(desktopEntryValue(key), value);
}

// Exec and Icon are names the desktop resolves itself; they must lead to
// the installed program and icon.
void TstInstall::desktopEntryLeadsToInstalledFiles()
{
    // The first space-separated word of Exec, the program name before %f, must be an executable in
    // the staged bin.
    const QString program = desktopEntryValue(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
    QVERIFY(QFileInfo(staged(QStringLiteral("bin/") + program)).isExecutable());
    const QString icon = desktopEntryValue(QStringLiteral("Icon"));
    // The Icon name is looked up only in the 48x48 folder.
    QVERIFY(QFileInfo::exists(staged(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));
}

void TstInstall::manualPageComesFromHelp()
{
    // gzip -dc writes the decompressed page to standard output; a failed run gives an empty page,
    // and every check below then fails.
    const QByteArray page = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), staged(manualPage)});
    // The page must open with a roff comment line, then hold a .TH title for section 1 and the
    // version compiled into the test.
    QVERIFY(page.startsWith(".\\\""));
    QVERIFY(page.contains(".TH CLEARLINES-FILTER \"1\""));
    QVERIFY(page.contains("clearlines-filter " CLEARLINES_VERSION));
    // roff writes hyphens as \-, so each long option appears escaped; the C++ literal doubles each
    // backslash.
    QVERIFY(page.contains("\\-\\-stop\\-words"));
    QVERIFY(page.contains("\\-\\-output"));
    QVERIFY(page.contains("\\-\\-version"));
}

QTEST_GUILESS_MAIN(TstInstall)

#include "tst_install.moc"
