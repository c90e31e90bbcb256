/*
 * Runs the filter through runFilter in a fresh temporary folder for each test row, and checks the
 * files it writes: the kept lines, a removed-lines file of records made of the entry, a tab and
 * the line, and the repeats that --unique and --unique-any-order drop. outputs compares exact
 * bytes for small hand-written cases. wholeStreamAcrossBlocks checks a large generated input under
 * several block sizes and thread counts against a simple model. failuresKeepOldFiles checks that a
 * bad --removed target or a failed write exits with code 2 and leaves earlier files untouched.
 * Every run passes relative file names, so init must set the working folder first.
 */
#include "filterrun.h"
#include "keyworddatagenerator.h"
#include "testfiles.h"
#include "testtext.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// clearlines-filter's removed-lines file and its dropping of repeated kept
// lines, run as a script runs them.
class TestRemovedAndRepeats : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void outputs_data();
    void outputs();
    void wholeStreamAcrossBlocks_data();
    void wholeStreamAcrossBlocks();
    void failuresKeepOldFiles_data();
    void failuresKeepOldFiles();

private:
    // Gives a path inside the current row's temporary folder, which is valid only after init has
    // created m_dir.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // init replaces this before every row, so each row starts in an empty folder, and the old
    // folder is removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

QStringList linesOf(const QByteArray &bytes)
{
    // Splitting keeps empty parts, so bytes that end in a newline give an empty last element,
    // which wholeStreamAcrossBlocks relies on.
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'));
}

// What a line says, worked out apart from the filter: its words in lower
// case, for phrases of letters, digits and spaces only.
QString plainKey(const QString &line)
{
    // A run of non-word characters, judged by Unicode rules, counts as one gap, and the empty
    // parts at either end are skipped. For example, "Купить  кота!" becomes "купить кота".
    static const QRegularExpression gaps(QStringLiteral("\\W+"), QRegularExpression::UseUnicodePropertiesOption);
    return line.toLower().split(gaps, Qt::SkipEmptyParts).join(' ');
}

} // namespace

void TestRemovedAndRepeats::init()
{
    // The new current folder lets the filter take bare names such as stop.txt, and a failed
    // QTemporaryDir stops the row here.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
}

void TestRemovedAndRepeats::outputs_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("stopWords");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QByteArray>("removed");

    // Entries are tried in list order. "кот и пёс" contains both entries, and its record names пёс
    // because пёс comes first in the list.
    QTest::newRow("the reason is the first entry in list order")
        << QByteArray("кот и пёс\nпёс\nслон\n") << QByteArray("пёс\nкот\n") << QStringList() << QByteArray("слон\n")
        << QByteArray("пёс\tкот и пёс\nпёс\tпёс\n");
    // The entry "a\tb" is written as "a b", so the first tab of a record still separates the entry
    // from the line. The unterminated last input line stays unterminated when it is kept.
    QTest::newRow("tabs in an entry become spaces, tabs in the line stay")
        << QByteArray("a\tb\tc\nx") << QByteArray("a\tb\n") << QStringList() << QByteArray("x")
        << QByteArray("a b\ta\tb\tc\n");
    // CR LF, a lone CR and LF all end lines. The kept file uses LF, and "кот" also removes "КОТ".
    QTest::newRow("line ends of every kind") << QByteArray("кот\r\nпёс\rКОТ\n") << QByteArray("кот\n")
                                             << QStringList() << QByteArray("пёс\n")
                                             << QByteArray("кот\tкот\nкот\tКОТ\n");
    QTest::newRow("nothing removed") << QByteArray("пёс\n") << QByteArray("кот\n") << QStringList()
                                     << QByteArray("пёс\n") << QByteArray();
    // The bytes 0xff and 0xfe are not valid UTF-8, and they reach both output files unchanged.
    QTest::newRow("bytes that are not UTF-8 stay as they are")
        << QByteArray("кот \xff\nпёс \xfe") << QByteArray("кот\n") << QStringList() << QByteArray("пёс \xfe")
        << QByteArray("кот\tкот \xff\n");
    // --encoding applies to the stop list as well as the input, while both outputs are written as
    // UTF-8.
    QTest::newRow("a code page, written as UTF-8")
        << TestText::encoded(QStringLiteral("кот\nпёс\n"), "windows-1251")
        << TestText::encoded(QStringLiteral("кот\n"), "windows-1251") << QStringList{"--encoding", "windows-1251"}
        << QByteArray("пёс\n") << QByteArray("кот\tкот\n");
    // UTF-16LE input is read with UTF-8 stop words and no --encoding option.
    QTest::newRow("UTF-16") << TestText::encoded(QStringLiteral("кот\nпёс"), "UTF-16LE", true) << QByteArray("кот\n")
                            << QStringList() << QByteArray("пёс") << QByteArray("кот\tкот\n");
    // Trace: Кот is kept and пёс is removed. "купить  кота" is kept, and "Купить кота!" is dropped
    // as its repeat despite the differences in case, spacing and punctuation. The second пёс is
    // removed and recorded again, and кот is dropped as a repeat of Кот. Dropped repeats appear in
    // neither file.
    QTest::newRow("repeats go nowhere; removed lines all go to the file")
        << QByteArray("Кот\nпёс\nкупить  кота\nКупить кота!\nпёс\nкот") << QByteArray("пёс\n")
        << QStringList{"--unique"} << QByteArray("Кот\nкупить  кота") << QByteArray("пёс\tпёс\nпёс\tпёс\n");
    QTest::newRow("another order is another line")
        << QByteArray("купить кота\nкота купить\n") << QByteArray("пёс\n") << QStringList{"--unique"}
        << QByteArray("купить кота\nкота купить\n") << QByteArray();
    // "кота купить" repeats "купить кота" in any order. "кота кота купить" has кота twice, so it
    // is kept.
    QTest::newRow("any order, repeats of a word count")
        << QByteArray("купить кота\nкота купить\nкота кота купить\n") << QByteArray("пёс\n")
        << QStringList{"--unique-any-order"} << QByteArray("купить кота\nкота кота купить\n") << QByteArray();
    // "a\n\nb\n" reads as a, an empty line, b and an empty line. The last empty line repeats the
    // second one, so it is dropped together with the newline before it.
    QTest::newRow("the last empty line repeats an earlier one")
        << QByteArray("a\n\nb\n") << QByteArray("zzz\n") << QStringList{"--unique"} << QByteArray("a\n\nb")
        << QByteArray();
    QTest::newRow("ё and е differ") << QByteArray("ёлка\nелка\nЁЛКА") << QByteArray("zzz\n")
                                    << QStringList{"--unique"} << QByteArray("ёлка\nелка") << QByteArray();
    // With --word-forms, ё equals е and case is ignored, so both later lines repeat ёлка.
    QTest::newRow("ё is е with word forms") << QByteArray("ёлка\nелка\nЁЛКА") << QByteArray("zzz\n")
                                            << QStringList{"--unique", "--word-forms"} << QByteArray("ёлка")
                                            << QByteArray();
    // Both entries match "купить диваны" through word forms, and the record names диван because it
    // is first in list order.
    QTest::newRow("word forms give their entry")
        << QByteArray("купить диваны\nкуплю стол\nстол\n") << QByteArray("диван\nкупить\n")
        << QStringList{"--word-forms"} << QByteArray("стол\n")
        << QByteArray("диван\tкупить диваны\nкупить\tкуплю стол\n");
}

void TestRemovedAndRepeats::outputs()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, stopWords);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, removed);
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), stopWords));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), input));

    // On a non-zero exit, the filter's stderr becomes the failure message.
    const Run run =
        runFilter(QStringList{"-s", "stop.txt", "input.txt", "-o", "kept.txt", "--removed", "removed.txt"} + options);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(TestFiles::read(path(QStringLiteral("kept.txt"))), kept);
    QCOMPARE(TestFiles::read(path(QStringLiteral("removed.txt"))), removed);
}

void TestRemovedAndRepeats::wholeStreamAcrossBlocks_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("blockSize");

    // The row names set the block sizes apart: 0 runs as one block, while 4096 splits the input
    // into many blocks, so order and repeats must carry across block edges.
    QTest::newRow("one block") << QStringList() << 0;
    QTest::newRow("small blocks, one thread") << QStringList{"-j", "1"} << 4096;
    QTest::newRow("small blocks, two threads") << QStringList{"-j", "2"} << 4096;
}

// Every input line is in exactly one of the two outputs; with --unique the
// kept lines lose the repeats of lines met in any earlier block, and the
// removed lines stay as they were.
void TestRemovedAndRepeats::wholeStreamAcrossBlocks()
{
    QFETCH(QStringList, options);
    QFETCH(int, blockSize);
    KeywordDataGenerator generator(11);
    QStringList lines = generator.phrases(15000);
    // The first 3000 phrases are appended again at the end, so their repeats lie far from the
    // first copies, in later blocks when the blocks are small.
    lines += lines.mid(0, 3000);
    const QStringList stopWords = generator.stopWords(200);
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), stopWords.join('\n').toUtf8()));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), lines.join('\n').toUtf8()));
    const QStringList arguments = QStringList{"-s", "stop.txt", "input.txt", "--removed", "removed.txt"} + options;

    // There is no -o, so the kept lines come on standard output.
    const Run all = runFilter(arguments, QByteArray(), withBlockSize(blockSize));
    QVERIFY2(all.exitCode == 0, all.err.constData());
    const QStringList kept = linesOf(all.out);
    const QByteArray removed = TestFiles::read(path(QStringLiteral("removed.txt")));
    int k = 0;
    int r = 0;
    const QStringList records = linesOf(removed);
    // Both outputs keep source order, so each input line must be the next unread line of exactly
    // one of them. A line that matches neither output, or both, fails with its text.
    for (const QString &line : lines) {
        const bool isKept = k < kept.size() && kept.at(k) == line;
        const bool isRemoved = r < records.size() && records.at(r).section('\t', 1) == line;
        QVERIFY2(isKept != isRemoved, qPrintable(line));
        ++(isKept ? k : r);
    }
    QCOMPARE(k, kept.size());
    // The removed file ends with a newline, so once every record is matched, only the empty
    // element after that newline remains.
    QCOMPARE(records.at(r), QString());
    // Both outputs must be non-empty, or the merge check proves little.
    QVERIFY(k > 0 && r > 0);

    const Run unique = runFilter(arguments + QStringList{"--unique"}, QByteArray(), withBlockSize(blockSize));
    QVERIFY2(unique.exitCode == 0, unique.err.constData());
    QStringList firstOfEach;
    QSet<QString> seen;
    // Models --unique as the first line of each plainKey among the first run's kept lines, in
    // order.
    for (const QString &line : kept) {
        if (!seen.contains(plainKey(line))) {
            seen.insert(plainKey(line));
            firstOfEach << line;
        }
    }
    QCOMPARE(linesOf(unique.out), firstOfEach);
    // Confirms that the appended copies really produced repeats.
    QVERIFY(firstOfEach.size() < kept.size());
    // The second run rewrote removed.txt, and --unique must leave its contents the same.
    QCOMPARE(TestFiles::read(path(QStringLiteral("removed.txt"))), removed);
}

void TestRemovedAndRepeats::failuresKeepOldFiles_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("said");

    // ":" is a shell no-op, so these rows need no setup. The next rows name the kept-lines file
    // directly, through ./, and through a folder path to a file that does not exist yet.
    QTest::newRow("the output's own file") << ":" << QStringList{"-o", "old.txt", "--removed", "old.txt"}
                                           << QByteArray("cannot write old.txt: the kept lines go there");
    QTest::newRow("the output's file by another name")
        << ":" << QStringList{"-o", "old.txt", "--removed", "./old.txt"}
        << QByteArray("cannot write ./old.txt: the kept lines go there");
    QTest::newRow("a new output's file by another name")
        << ":" << QStringList{"-o", "new.txt", "--removed", "folder/../new.txt"}
        << QByteArray("cannot write folder/../new.txt: the kept lines go there");
    // Without -o the kept lines go to standard output, so "-" clashes with them.
    QTest::newRow("standard output, as the kept lines")
        << ":" << QStringList{"--removed", "-"} << QByteArray("cannot write standard output: the kept lines go there");
    QTest::newRow("no name") << ":" << QStringList{"-o", "old.txt", "--removed", ""}
                             << QByteArray("--removed wants a file name");
    // Only this prefix is checked, and the rest is the system's error text.
    QTest::newRow("a missing folder") << ":" << QStringList{"-o", "old.txt", "--removed", "nowhere/removed.txt"}
                                      << QByteArray("cannot write nowhere/removed.txt: ");
    QTest::newRow("a folder in its place") << ":" << QStringList{"-o", "old.txt", "--removed", "folder"}
                                           << QByteArray("cannot write folder: ");
    // Ignoring SIGXFSZ makes a write past the ulimit size fail with an error instead of killing
    // the process, so the filter can report it.
    QTest::newRow("file size limit") << "trap '' XFSZ; ulimit -f 8"
                                     << QStringList{"-o", "old.txt", "--removed", "oldremoved.txt"}
                                     << QByteArray("cannot write oldremoved.txt: File too large");
}

// The kept lines are small, the removed ones over the size limit; a
// failure leaves both old files as they were and no stray file beside them.
void TestRemovedAndRepeats::failuresKeepOldFiles()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, said);
    // One kept line and 1000 lines containing the stop word кота make the removed file far larger
    // than the kept one.
    QByteArray input = "пёс\n";
    for (int i = 0; i < 1000; ++i)
        input += "купить кота номер " + QByteArray::number(i) + '\n';
    QVERIFY(TestFiles::write(path(QStringLiteral("stop.txt")), "кота\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("input.txt")), input));
    QVERIFY(TestFiles::write(path(QStringLiteral("old.txt")), "old\n"));
    QVERIFY(TestFiles::write(path(QStringLiteral("oldremoved.txt")), "old removed\n"));
    // Creates folder, which the rows that name folder need.
    QVERIFY(TestFiles::write(path(QStringLiteral("folder/inside.txt")), "inside\n"));
    // The listing is taken once all setup files exist, so any file that the failed run leaves
    // behind shows up as a difference.
    const QStringList before = TestFiles::entries(m_dir->path());

    const Run run = runFilterAfter(setup, QStringList{"-s", "stop.txt", "input.txt"} + options);
    // Nothing may reach standard output, not even in the row where the kept lines would go there.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(said), run.err.constData());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(TestFiles::read(path(QStringLiteral("old.txt"))), QByteArray("old\n"));
    QCOMPARE(TestFiles::read(path(QStringLiteral("oldremoved.txt"))), QByteArray("old removed\n"));
    QCOMPARE(TestFiles::entries(m_dir->path()), before);
}

// No QApplication is created, because these tests only run the filter and touch files.
QTEST_APPLESS_MAIN(TestRemovedAndRepeats)
#include "tst_removedandrepeats.moc"
