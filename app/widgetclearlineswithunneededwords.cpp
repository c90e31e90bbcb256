#include "widgetclearlineswithunneededwords.h"
#include "ui_widgetclearlineswithunneededwords.h"

#include "addwordswindow.h"
#include "filemessages.h"
#include "groupednumber.h"
#include "keywordsyntaxhighlighter.h"
#include "linefile.h"
#include "linefilter.h"
#include "listfiles.h"
#include "listsharing.h"
#include "liststatecommand.h"
#include "paneheading.h"
#include "resultfreshness.h"
#include "sessionstore.h"
#include "stopwordeffects.h"
#include "stopwordtidy.h"
#include "tidyreport.h"
#include "wordfrequencywindow.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QSet>
#include <QStringListModel>
#include <QUndoStack>

#include <algorithm>

const QString WidgetClearLinesWithUnneededWords::defaultSessionDirectory = QStringLiteral("last_session");
const QString WidgetClearLinesWithUnneededWords::sourceTextFileName = QStringLiteral("source_text.txt");
const QString WidgetClearLinesWithUnneededWords::stopWordsFileName = QStringLiteral("stop_words.txt");

WidgetClearLinesWithUnneededWords::WidgetClearLinesWithUnneededWords(QWidget *parent)
    : QWidget(parent), ui(new Ui::WidgetClearLinesWithUnneededWords), sessionLoaded(false)
{
    ui->setupUi(this);
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(2, 1);

    stopWordsModel = new QStringListModel(ui->lstStopWords);
    ui->lstStopWords->setModel(stopWordsModel);
    sourceHeading.reset(new PaneHeading(ui->lblSourceText));
    stopWordsHeading.reset(new PaneHeading(ui->lblStopWords));
    resultHeading.reset(new PaneHeading(ui->lblResult));

    setUpHighlighter();
    connectStopWordCounts();
    const QIcon endIcon(QStringLiteral(":/Images/end_64.ico"));
    ui->edtSourceText->setEndButtonIcon(endIcon);
    ui->edtResultText->setEndButtonIcon(endIcon);
    setUpUndo();
    session = new SessionStore(this);
    setUpStopWordEffects();
    setUpStopWordListTools();
    setUpResultTools();

    connect(ui->edtSourceText, SIGNAL(wordClicked(QString)), this, SLOT(onSourceTextWordClicked(QString)));
    connect(ui->btnLoadSourceTextFromFile, SIGNAL(clicked()), this, SLOT(loadSourceTextFromFile()));
    connect(ui->btnClearSourceText, SIGNAL(clicked()), this, SLOT(clearSourceText()));
    connect(ui->btnSaveResultToFile, SIGNAL(clicked()), this, SLOT(saveResultTextToFile()));
    connect(ui->btnCopyResultToClipboard, SIGNAL(clicked()), this, SLOT(copyResultTextToClipboard()));
    connect(ui->btnClearResultText, SIGNAL(clicked()), this, SLOT(clearResultText()));
    connect(ui->btnAddStopWord, SIGNAL(clicked()), this, SLOT(addStopWordListUsingWidget()));
    connect(ui->btnRemoveStopWord, SIGNAL(clicked()), this, SLOT(removeSelectedStopWord()));
    connect(ui->btnClearStopWords, SIGNAL(clicked()), this, SLOT(clearStopWords()));
    connect(ui->btnCopyStopWordsToClipboard, SIGNAL(clicked()), this, SLOT(copyStopWordsToClipboard()));
    connect(stopWordsModel, SIGNAL(rowsInserted(QModelIndex,int,int)),
            this, SLOT(onStopWordInserted(QModelIndex,int,int)));
    connect(stopWordsModel, SIGNAL(rowsAboutToBeRemoved(QModelIndex,int,int)),
            this, SLOT(onStopWordAboutToBeRemoved(QModelIndex,int,int)));
    connect(stopWordsModel, &QAbstractItemModel::dataChanged, stopWordsModel, [this] {
        changeStopWords(stopWordsModel->stringList(), tr("Правка минус-слова"));
    }, Qt::DirectConnection);
    connect(ui->btnProcessSourceText, SIGNAL(clicked()), this, SLOT(processSourceText()));
    connect(ui->btnShowWordFrequencies, SIGNAL(clicked()), this, SLOT(showWordFrequencies()));
    connect(ui->edtSourceText, SIGNAL(textChanged()), this, SLOT(onSourceTextChanged()));
    connect(ui->edtSourceText, &StringListTextEdit::stopWordChosen, this, [this](const QString &text) {
        addStopWords({text});
    }, Qt::DirectConnection);
    connect(ui->lstStopWords, SIGNAL(pressed(QModelIndex)), this, SLOT(onStopWordRowPicked()));
    connect(ui->lstStopWords->selectionModel(), SIGNAL(currentChanged(QModelIndex,QModelIndex)),
            this, SLOT(onStopWordRowPicked()));
    connect(session, SIGNAL(writeFailed()), this, SLOT(onSessionWriteFailed()));
    countSourceLines();
    onStopWordsChanged();
}

// The stop-word figure follows every change of the list, however it was made.
void WidgetClearLinesWithUnneededWords::connectStopWordCounts()
{
    for (const char *signal : {SIGNAL(modelReset()), SIGNAL(rowsInserted(QModelIndex,int,int)),
                               SIGNAL(rowsRemoved(QModelIndex,int,int)),
                               SIGNAL(dataChanged(QModelIndex,QModelIndex,QVector<int>))})
        connect(stopWordsModel, signal, this, SLOT(onStopWordsChanged()));
}

// The session is written here, first, while the editors and the model it
// reads are still alive. A window that never took its session writes none.
WidgetClearLinesWithUnneededWords::~WidgetClearLinesWithUnneededWords()
{
    if (session->state() == SessionStore::Owned)
        saveSession(session->directory());
    // The children outlive the form; none of their signals may reach it.
    disconnect(ui->edtSourceText, nullptr, this, nullptr);
    disconnect(stopWordsModel, nullptr, this, nullptr);
    delete ui;
}

void WidgetClearLinesWithUnneededWords::setUpHighlighter()
{
    highlighter = new KeywordSyntaxHighlighter(ui->edtSourceText->document());
    QTextCharFormat keywordFormat;
    keywordFormat.setBackground(QBrush(Qt::red, Qt::SolidPattern));
    QTextCharFormat lineFormat;
    lineFormat.setBackground(QBrush(QColor(Qt::red).lighter(170), Qt::SolidPattern));
    highlighter->setCaseSensitivity(Qt::CaseInsensitive);
    highlighter->setKeywordFormat(keywordFormat);
    highlighter->setLineFormat(lineFormat);
    highlighter->setHighlightWholeLine(true);
}

void WidgetClearLinesWithUnneededWords::setUpUndo()
{
    undoStack = new QUndoStack(this);
    QAction *undo = undoStack->createUndoAction(this, tr("Отменить"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = undoStack->createRedoAction(this, tr("Повторить"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addActions({undo, redo});
}

void WidgetClearLinesWithUnneededWords::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!sessionLoaded) {
        sessionLoaded = true;
        openSession();
    }
}

// A second window in the folder would write over the first one's work, so
// it works without the session and says so.
void WidgetClearLinesWithUnneededWords::openSession()
{
    if (session->open(defaultSessionDirectory) == SessionStore::HeldElsewhere) {
        QMessageBox::warning(nullptr, tr("Сессия открыта в другом окне"),
                             tr("Сессия в папке «%1» уже открыта в другом окне программы. "
                                "Это окно работает без неё: сессия не загружена и не будет сохранена.")
                                 .arg(QDir::toNativeSeparators(session->directory())));
        return;
    }
    loadSession(defaultSessionDirectory);
}

// What is still being written into the folder is read as written.
void WidgetClearLinesWithUnneededWords::loadSession(const QString &directory)
{
    session->waitUntilWritten();
    const QDir dir(directory);
    if (!dir.exists())
        return;
    if (dir.exists(sourceTextFileName))
        loadSourceTextFromSession(dir.filePath(sourceTextFileName));
    QStringList words;
    if (dir.exists(stopWordsFileName))
        words = readStopWords(dir.filePath(stopWordsFileName));
    undoStack->clear();
    applyStopWords(words);
    followSourceText();
}

void WidgetClearLinesWithUnneededWords::loadSourceTextFromSession(const QString &fileName)
{
    if (ui->edtSourceText->loadFromFile(fileName))
        takeSessionFile(fileName, ui->edtSourceText->lines(), ui->edtSourceText->loadedDecoding());
    else
        reportUnreadableSessionFile(fileName, tr("Ошибка при загрузке исходного текста"),
                                    ui->edtSourceText->errorString());
}

QStringList WidgetClearLinesWithUnneededWords::readStopWords(const QString &fileName)
{
    QStringList words;
    QString error;
    LineFile::Decoding decoding;
    if (LineFile::read(fileName, LineFile::EveryLineTerminated, &words, &error, &decoding))
        takeSessionFile(fileName, words, decoding);
    else
        reportUnreadableSessionFile(fileName, tr("Ошибка при загрузке минус-слов"), error);
    return words;
}

// A file in another encoding is told of once: the session writes it anew in
// UTF-8 as it follows. Stray bytes are written back as they were, so such a
// file already holds what the session would write.
void WidgetClearLinesWithUnneededWords::takeSessionFile(const QString &fileName, const QStringList &lines,
                                                        const LineFile::Decoding &decoding)
{
    if (decoding.used == "UTF-8")
        session->assumeWritten(fileName, lines);
    else
        FileMessages::showDecoding(fileName, decoding);
}

// The file may hold work that only it keeps, so nothing of this run is
// written over it.
void WidgetClearLinesWithUnneededWords::reportUnreadableSessionFile(const QString &fileName, const QString &title,
                                                                     const QString &reason)
{
    session->protect(fileName);
    FileMessages::readFailed(title, fileName, reason,
                             tr("Файл оставлен как есть; изменения этого сеанса в него не записываются."));
}

void WidgetClearLinesWithUnneededWords::saveSession(const QString &directory)
{
    QDir dir = QDir::current();
    if (!dir.mkpath(directory))
        return;
    dir.cd(directory);
    session->write(dir.filePath(sourceTextFileName), ui->edtSourceText->lines(),
                   LineFile::FinalLineFeedIsEmptyLine);
    session->write(dir.filePath(stopWordsFileName), stopWordsModel->stringList(), LineFile::EveryLineTerminated);
    session->waitUntilWritten();
    onSessionWriteFailed();
}

void WidgetClearLinesWithUnneededWords::onSessionWriteFailed()
{
    for (const SessionWriter::Failure &failure : session->takeFailures()) {
        const QString name = QFileInfo(failure.first).fileName();
        const QString title = name == sourceTextFileName ? tr("Ошибка сохранения исходного текста")
            : name == stopWordsFileName                  ? tr("Ошибка сохранения минус-слов")
                                                         : tr("Ошибка сохранения сессии");
        FileMessages::writeFailed(title, failure.first, failure.second);
    }
}

void WidgetClearLinesWithUnneededWords::followSourceText()
{
    session->follow(sourceTextFileName, ui->edtSourceText->lines(), LineFile::FinalLineFeedIsEmptyLine);
}

void WidgetClearLinesWithUnneededWords::followStopWords()
{
    session->follow(stopWordsFileName, stopWordsModel->stringList(), LineFile::EveryLineTerminated);
}

void WidgetClearLinesWithUnneededWords::loadSourceTextFromFile()
{
    const QString fileName = QFileDialog::getOpenFileName(nullptr, tr("Загрузка исходного текста"), fileDialogFolder,
                                                          tr("Текстовый файл (*.txt)"));
    if (!fileName.isEmpty())
        loadSourceText(fileName);
}

void WidgetClearLinesWithUnneededWords::loadSourceText(const QString &fileName)
{
    rememberFolderOf(fileName);
    const QStringList before = ui->edtSourceText->lines();
    if (!ui->edtSourceText->loadFromFile(fileName)) {
        FileMessages::readFailed(tr("Ошибка при загрузке исходного текста"), fileName,
                                 ui->edtSourceText->errorString());
        return;
    }
    changeText(ui->edtSourceText, before, tr("Загрузка исходного текста"));
    if (!ui->edtSourceText->loadedDecoding().isPlainUtf8())
        FileMessages::showDecoding(fileName, ui->edtSourceText->loadedDecoding());
}

void WidgetClearLinesWithUnneededWords::rememberFolderOf(const QString &fileName)
{
    fileDialogFolder = QFileInfo(fileName).absolutePath();
}

void WidgetClearLinesWithUnneededWords::clearSourceText()
{
    const QStringList before = ui->edtSourceText->lines();
    ui->edtSourceText->clear();
    changeText(ui->edtSourceText, before, tr("Очистка исходного текста"));
}

void WidgetClearLinesWithUnneededWords::saveResultTextToFile()
{
    if (!resultReadyFor(tr("сохранить их")))
        return;
    const QString fileName =
        QFileDialog::getSaveFileName(nullptr, tr("Сохранение результата"), fileDialogFolder, QString());
    if (fileName.isEmpty())
        return;
    rememberFolderOf(fileName);
    if (!ui->edtResultText->saveToFile(fileName))
        FileMessages::writeFailed(tr("Ошибка сохранения результата"), fileName, ui->edtResultText->errorString());
}

void WidgetClearLinesWithUnneededWords::copyResultTextToClipboard()
{
    if (!resultReadyFor(tr("скопировать их")))
        return;
    QGuiApplication::clipboard()->setText(ui->edtResultText->lines().join(QLatin1Char('\n')), QClipboard::Clipboard);
}

void WidgetClearLinesWithUnneededWords::clearResultText()
{
    const QStringList before = ui->edtResultText->lines();
    ui->edtResultText->clear();
    resultHeading->clearCount();
    changeText(ui->edtResultText, before, tr("Очистка результата"));
}

// The editor already shows the new text; the command takes it from there.
void WidgetClearLinesWithUnneededWords::changeText(StringListTextEdit *editor, const QStringList &before,
                                                   const QString &actionText)
{
    if (editor->lines() == before)
        return;
    undoStack->push(new ListStateCommand(actionText, before, editor->lines(),
                                         [this, editor](const QStringList &lines) { applyText(editor, lines); }));
}

// The kept-lines figure belongs to the result it was counted for.
void WidgetClearLinesWithUnneededWords::applyText(StringListTextEdit *editor, const QStringList &lines)
{
    if (editor->lines() != lines)
        editor->setLines(lines);
    if (editor == ui->edtSourceText)
        followSourceText();
    else
        resultHeading->clearCount();
}

// A click toggles the word; entries that differ from it only in letter case
// keep it from being added but are not removed.
void WidgetClearLinesWithUnneededWords::onSourceTextWordClicked(const QString &word)
{
    QStringList words = stopWordsModel->stringList();
    const bool listed = words.contains(word, Qt::CaseInsensitive);
    if (listed)
        words.removeAll(word);
    else
        words.append(word);
    if (words == stopWordsModel->stringList()) {
        stopWordsModel->setStringList(words);
        return;
    }
    changeStopWords(words, tr("Минус-слово «%1»").arg(word));
    if (!listed)
        showAddedStopWord(words.size() - 1);
}

// One gesture in the word-frequency table is one step to undo.
void WidgetClearLinesWithUnneededWords::toggleStopWords(const QStringList &words)
{
    undoStack->beginMacro(tr("Минус-слова из частоты слов"));
    for (const QString &word : words)
        onSourceTextWordClicked(word);
    undoStack->endMacro();
}

void WidgetClearLinesWithUnneededWords::copyStopWordsToClipboard()
{
    QGuiApplication::clipboard()->setText(stopWordsModel->stringList().join(QLatin1Char('\n')), QClipboard::Clipboard);
}

// The model is emptied in place, so it keeps its connections and an edit
// made after clearing still reaches the marking, the session and the undo.
void WidgetClearLinesWithUnneededWords::clearStopWords()
{
    changeStopWords({}, tr("Очистка минус-слов"));
}

void WidgetClearLinesWithUnneededWords::addStopWordListUsingWidget()
{
    auto *window = new AddWordsWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &AddWordsWindow::wordsEntered, this, [this](const QStringList &words) {
        addStopWords(words);
    }, Qt::DirectConnection);
    // An input window left open when the main window goes must not outlive
    // the window its button writes to.
    connect(this, &QObject::destroyed, window, [window] { delete window; });
    window->showOver(this);
}

void WidgetClearLinesWithUnneededWords::addStopWords(const QStringList &words)
{
    const int firstAdded = stopWordsModel->rowCount();
    changeStopWords(stopWordsModel->stringList() + words, tr("Добавление минус-слов"));
    if (!words.isEmpty())
        showAddedStopWord(firstAdded);
}

// Scrolled to and made current so the user sees where the word went, but
// not counted as picked: Delete right afterwards must not remove it.
void WidgetClearLinesWithUnneededWords::showAddedStopWord(int row)
{
    const QModelIndex index = stopWordsModel->index(row, 0);
    ui->lstStopWords->setCurrentIndex(index);
    ui->lstStopWords->scrollTo(index);
    stopWordRowPicked = false;
}

void WidgetClearLinesWithUnneededWords::onStopWordRowPicked()
{
    stopWordRowPicked = true;
}

void WidgetClearLinesWithUnneededWords::removeSelectedStopWord()
{
    const QModelIndex current = ui->lstStopWords->currentIndex();
    if (!current.isValid() || !stopWordRowPicked)
        return;
    stopWordsModel->removeRows(current.row(), 1, QModelIndex());
    changeStopWords(stopWordsModel->stringList(), tr("Удаление минус-слова"));
}

// Every change of the list passes here, so it can be undone and the
// session and the marking follow it.
void WidgetClearLinesWithUnneededWords::changeStopWords(const QStringList &words, const QString &actionText)
{
    if (words == stopWords && words == stopWordsModel->stringList())
        return;
    undoStack->push(new ListStateCommand(actionText, stopWords, words,
                                         [this](const QStringList &list) { applyStopWords(list); }));
}

// Removal and an edit in the table have changed the model already; leaving
// it alone keeps the table's current row.
void WidgetClearLinesWithUnneededWords::applyStopWords(const QStringList &words)
{
    stopWords = words;
    markStopWords(words);
    if (stopWordsModel->stringList() != words)
        stopWordsModel->setStringList(words);
    followStopWords();
}

// The marking holds exactly the distinct entries of the list, so a word
// stays marked while any row still holds it; one rehighlight in all.
void WidgetClearLinesWithUnneededWords::markStopWords(const QStringList &words)
{
    const QSet<QString> wanted(words.cbegin(), words.cend());
    QStringList gone;
    for (auto it = highlighter->keywords().keyBegin(); it != highlighter->keywords().keyEnd(); ++it) {
        if (!wanted.contains(*it))
            gone.append(*it);
    }
    highlighter->setKeywordsUpdateInProgress(true);
    for (const QString &keyword : gone)
        highlighter->removeKeyword(keyword);
    highlighter->addKeywords(words);
}

void WidgetClearLinesWithUnneededWords::onStopWordInserted(const QModelIndex &, int, int)
{
}

// Only words that no remaining row holds lose their marking.
void WidgetClearLinesWithUnneededWords::onStopWordAboutToBeRemoved(const QModelIndex &, int first, int last)
{
    const QStringList words = stopWordsModel->stringList();
    QStringList remaining = words;
    remaining.erase(remaining.begin() + first, remaining.begin() + last + 1);
    for (int row = first; row <= last; ++row) {
        if (!remaining.contains(words.at(row)))
            highlighter->removeKeyword(words.at(row));
    }
}

// Filling the result replaces it, so it is undone like a clear.
void WidgetClearLinesWithUnneededWords::processSourceText()
{
    const QStringList &source = ui->edtSourceText->lines();
    const QStringList kept = LineFilter::linesWithoutStopWords(source, stopWordsModel->stringList());
    const QStringList before = ui->edtResultText->lines();
    ui->edtResultText->clear();
    ui->edtResultText->appendLines(kept);
    changeText(ui->edtResultText, before, tr("Обработка исходного текста"));
    resultHeading->setCount(kept.size(), source.size());
    resultFreshness->recordProcessing(source, stopWordsModel->stringList());
}

void WidgetClearLinesWithUnneededWords::showWordFrequencies()
{
    if (!wordFrequencyWindow) {
        wordFrequencyWindow = new WordFrequencyWindow(this);
        connect(wordFrequencyWindow, SIGNAL(wordsToggled(QStringList)), this, SLOT(toggleStopWords(QStringList)));
    }
    wordFrequencyWindow->setStopWords(stopWordsModel->stringList());
    wordFrequencyWindow->setSourceLines(ui->edtSourceText->lines());
    wordFrequencyWindow->show();
    wordFrequencyWindow->raise();
    wordFrequencyWindow->activateWindow();
}

// The editor says textChanged also when it moves its page window, so only
// a different line list counts as a change of the source. An equal text
// loaded anew is shared, or every later signal would compare it line by line.
void WidgetClearLinesWithUnneededWords::onSourceTextChanged()
{
    if (!ListSharing::sameAndShared(countedSourceLines, ui->edtSourceText->lines()))
        countSourceLines();
}

void WidgetClearLinesWithUnneededWords::countSourceLines()
{
    countedSourceLines = ui->edtSourceText->lines();
    sourceHeading->setCount(countedSourceLines.size());
    resultHeading->clearCount();
    if (wordFrequencyWindow && wordFrequencyWindow->isVisible())
        wordFrequencyWindow->setSourceLines(countedSourceLines);
}

void WidgetClearLinesWithUnneededWords::onStopWordsChanged()
{
    stopWordsHeading->setCount(stopWordsModel->rowCount());
    if (wordFrequencyWindow && wordFrequencyWindow->isVisible())
        wordFrequencyWindow->setStopWords(stopWordsModel->stringList());
}

// The counts in the table and the removed-lines window follow the source
// and the list; a stop word taken out from that window is one undo step.
void WidgetClearLinesWithUnneededWords::setUpStopWordEffects()
{
    stopWordEffects.reset(new StopWordEffects(ui->edtSourceText, stopWordsModel, ui->lstStopWords));
    connect(stopWordEffects.get(), SIGNAL(stopWordRemovalRequested(QString)), this,
            SLOT(removeStopWordAndItsCaseVariants(QString)));
    connect(stopWordEffects.get(), SIGNAL(removedLinesSaveRequested(QStringList)), this,
            SLOT(saveRemovedLines(QStringList)));
    connect(ui->btnShowRemovedLines, SIGNAL(clicked()), this, SLOT(showRemovedLines()));
}

void WidgetClearLinesWithUnneededWords::setUpStopWordListTools()
{
    listFiles.reset(new ListFiles(&fileDialogFolder));
    connect(ui->btnLoadStopWordsFromFile, SIGNAL(clicked()), this, SLOT(loadStopWordsFromFile()));
    connect(ui->btnSaveStopWordsToFile, SIGNAL(clicked()), this, SLOT(saveStopWordsToFile()));
    auto *menu = new QMenu(ui->btnTidyStopWords);
    menu->addAction(tr("Навести порядок"), this, SLOT(tidyStopWords()));
    menu->addAction(tr("Навести порядок и упорядочить по алфавиту"), this, [this] { tidyStopWords(true); });
    ui->btnTidyStopWords->setMenu(menu);
    connect(ui->btnTidyStopWords, SIGNAL(clicked()), this, SLOT(tidyStopWords()));
}

void WidgetClearLinesWithUnneededWords::setUpResultTools()
{
    resultFreshness.reset(new ResultFreshness(ui->edtSourceText, stopWordsModel, ui->edtResultText,
                                              resultHeading.get()));
    auto *menu = new QMenu(ui->btnRemoveDuplicates);
    menu->addAction(tr("Убрать повторы"), this, SLOT(removeDuplicateLines()));
    menu->addAction(tr("Убрать повторы, не глядя на порядок слов"), this,
                    [this] { removeDuplicateLines(DuplicateLines::AnyOrder); });
    ui->btnRemoveDuplicates->setMenu(menu);
    connect(ui->btnRemoveDuplicates, SIGNAL(clicked()), this, SLOT(removeDuplicateLines()));
}

bool WidgetClearLinesWithUnneededWords::resultReadyFor(const QString &action)
{
    const ResultFreshness::Answer answer = resultFreshness->askBefore(action);
    if (answer == ResultFreshness::ProcessAgain)
        processSourceText();
    return answer != ResultFreshness::Cancel;
}

void WidgetClearLinesWithUnneededWords::loadStopWordsFromFile()
{
    QStringList words;
    if (listFiles->loadStopWords(&words))
        addStopWords(words);
}

void WidgetClearLinesWithUnneededWords::saveStopWordsToFile()
{
    listFiles->saveStopWords(stopWordsModel->stringList());
}

void WidgetClearLinesWithUnneededWords::saveRemovedLines(const QStringList &lines)
{
    listFiles->saveRemovedLines(lines);
}

void WidgetClearLinesWithUnneededWords::tidyStopWords(bool sortAlphabetically)
{
    const StopWordTidy::Result tidied = StopWordTidy::tidy(stopWordsModel->stringList(), sortAlphabetically);
    changeStopWords(tidied.words, tr("Порядок в минус-словах"));
    QMessageBox::information(nullptr, tr("Порядок в минус-словах"), TidyReport::text(tidied), QMessageBox::Ok,
                             QMessageBox::NoButton);
}

// Entries that differ only in letter case match the same lines, so the
// lines come back only when all of them go.
void WidgetClearLinesWithUnneededWords::removeStopWordAndItsCaseVariants(const QString &word)
{
    QStringList words = stopWordsModel->stringList();
    words.erase(std::remove_if(words.begin(), words.end(),
                               [&](const QString &entry) { return entry.compare(word, Qt::CaseInsensitive) == 0; }),
                words.end());
    changeStopWords(words, tr("Удаление минус-слова «%1»").arg(word));
}

void WidgetClearLinesWithUnneededWords::showRemovedLines()
{
    stopWordEffects->showRemovedLines(this);
}

void WidgetClearLinesWithUnneededWords::removeDuplicateLines(DuplicateLines::Order order)
{
    const QStringList before = ui->edtResultText->lines();
    int removed = 0;
    const QStringList kept = DuplicateLines::withoutRepeats(before, order, &removed);
    if (removed > 0) {
        ui->edtResultText->setLines(kept);
        changeText(ui->edtResultText, before, tr("Удаление повторов"));
        resultFreshness->recordDerived(before, kept);
    }
    resultHeading->setCount(kept.size(), removed > 0 ? tr("повторов убрано: %1").arg(GroupedNumber::text(removed)) : tr("повторов нет"));
}
