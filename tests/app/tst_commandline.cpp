/*
 * Runs the built program as a separate process with no display reachable, once per option, and
 * checks that it exits normally with code 0 and prints the expected text on standard output.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// The program's answers on the terminal, given where no display can be
// reached, as over ssh or in a build script.
class TstCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void TstCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("said");

    // The version answer is compared whole, line feed included; the help answer only has to
    // contain each of its parts.
    const QStringList version{QStringLiteral("clearlines " CLEARLINES_VERSION "\n")};
    const QStringList help{QStringLiteral("--version"), QStringLiteral("--help"), QStringLiteral("[FILE]"),
                           QStringLiteral("Очистка списка фраз от строк с минус-словами.")};
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << version;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << version;
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << help;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << help;
    QTest::newRow("--help-all") << QStringList{QStringLiteral("--help-all")} << help;
    // A help option is answered even after a file name.
    QTest::newRow("--help with a file") << QStringList{QStringLiteral("phrases.txt"), QStringLiteral("--help")}
                                        << help;
}

void TstCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, said);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, so nothing from the outer environment picks a platform for the
    // program.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    // A fixed UTF-8 locale lets fromUtf8 below read the Russian help line whatever the caller's
    // locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QProcess program;
    program.setProcessEnvironment(environment);

    program.start(QStringLiteral(CLEARLINES_PROGRAM), arguments);
    // Waits up to 60 seconds; a program that never finishes fails with "no answer".
    QVERIFY2(program.waitForFinished(60000), "no answer");

    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QByteArray errors = program.readAllStandardError();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // On a nonzero exit the program's standard error becomes the failure message.
    QVERIFY2(program.exitCode() == 0, errors.constData());
    // A one-part answer must match the output exactly.
    if (said.size() == 1)
        QCOMPARE(output, said.constFirst());
    for (const QString &part : said)
        QVERIFY2(output.contains(part), qPrintable(output));
}

QTEST_GUILESS_MAIN(TstCommandLine)

#include "tst_commandline.moc"
