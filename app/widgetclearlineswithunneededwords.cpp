#include "widgetclearlineswithunneededwords.h"
#include "ui_widgetclearlineswithunneededwords.h"

#include "addwordswindow.h"
#include "clipboardtext.h"
#include "filedialogs.h"
#include "filemessages.h"
#include "groupednumber.h"
#include "inplacesave.h"
#include "keywordsyntaxhighlighter.h"
#include "linefile.h"
#include "listfiles.h"
#include "listsharing.h"
#include "liststatecommand.h"
#include "paneheading.h"
#include "resultfreshness.h"
#include "sessionfolder.h"
#include "sessionstore.h"
#include "sessionsettings.h"
#include "statusnote.h"
#include "stopwordeffects.h"
#include "stopwordmatching.h"
#include "stopwordtidy.h"
#include "tidyreport.h"
#include "undobudget.h"
#include "visiblewhitespacedelegate.h"
#include "windowplacement.h"
#include "wordfrequencywindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringListModel>
#include <QUndoStack>

#include <algorithm>

const QString WidgetClearLinesWithUnneededWords::defaultSessionDirectory = QStringLiteral("last_session");
const QString WidgetClearLinesWithUnneededWords::sourceTextFileName = QStringLiteral("source_text.txt");
const QString WidgetClearLinesWithUnneededWords::stopWordsFileName = QStringLiteral("stop_words.txt");

namespace {

// A line of nothing but whitespace, such as the one after a final line
// feed, is no phrase.
int phraseCount(const QStringList &lines)
{
    return int(std::count_if(lines.cbegin(), lines.cend(), [](const QString &line) {
        return std::any_of(line.cbegin(), line.cend(), [](QChar character) { return !character.isSpace(); });
    }));
}

// Line breaks pasted into an entry separate entries, as in the session
// file, which would otherwise split the entry on the next start.
QStringList entriesOf(const QStringList &list)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList entries;
    for (const QString &entry : list)
        entries += entry.split(lineBreak);
    return entries;
}

} // namespace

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
    setUpWordForms();
    connectStopWordCounts();
    const QIcon endIcon(QStringLiteral(":/Images/end_64.ico"));
    ui->edtSourceText->setEndButtonIcon(endIcon);
    ui->edtResultText->setEndButtonIcon(endIcon);
    setUpUndo();
    setUpKeyboard();
    session = new SessionStore(this);
    setUpStopWordEffects();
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
        changeStopWords(entriesOf(stopWordsModel->stringList()), tr("Правка минус-слова"));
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
    setUpDialogsPlacementAndNote();
    setUpStopWordListTools();
}

// What the user arranged is taken back from the last run; saves and copies
// are told of under the panes.
void WidgetClearLinesWithUnneededWords::setUpDialogsPlacementAndNote()
{
    fileDialogs.reset(new FileDialogs);
    new WindowPlacement(this, ui->splitter);
    statusNote.reset(new StatusNote(ui->lblStatus));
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
    // Clearing itself as it goes, the history says its index changed.
    undoStack->disconnect();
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
    connect(undoStack, &QUndoStack::indexChanged, undoStack, [this] { UndoBudget::trim(undoStack); },
            Qt::DirectConnection);
}

// Flat icon buttons show no focus of their own; a frame shows which one
// Space would press.
void WidgetClearLinesWithUnneededWords::setUpKeyboard()
{
    setStyleSheet(QStringLiteral("QPushButton:flat:focus { border: 2px solid palette(highlight); border-radius: 4px; }"));
    ui->lstStopWords->installEventFilter(this);
}

// Ctrl+Tab leaves the table as Tab does, as it leaves a text field.
bool WidgetClearLinesWithUnneededWords::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->lstStopWords && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::ShiftModifier;
        if (modifiers == Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab))
            return focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    }
    return QWidget::eventFilter(watched, event);
}

void WidgetClearLinesWithUnneededWords::closeEvent(QCloseEvent *event)
{
    for (const QPointer<QWidget> &window : qAsConst(helperWindows)) {
        if (window)
            window->close();
    }
    QWidget::closeEvent(event);
}

void WidgetClearLinesWithUnneededWords::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!sessionLoaded) {
        sessionLoaded = true;
        openSession();
        InPlaceSave::tellLeftBehind();
        restoreWordForms();
    }
}

// A second window in the folder would write over the first one's work, so
// it works without the session and says so.
void WidgetClearLinesWithUnneededWords::openSession()
{
    const SessionFolder::Choice choice =
        SessionFolder::open(session, QDir::current().absoluteFilePath(defaultSessionDirectory));
    if (choice.state == SessionStore::HeldElsewhere) {
        QMessageBox::warning(nullptr, tr("Сессия открыта в другом окне"),
                             tr("Сессия в папке «%1» уже открыта в другом окне программы. "
                                "Это окно работает без неё: сессия не загружена и не будет сохранена.")
                                 .arg(QDir::toNativeSeparators(session->directory())));
        return;
    }
    if (!choice.notice.isEmpty())
        QMessageBox::warning(nullptr, tr("Папка сессии"), choice.notice);
    if (choice.state == SessionStore::HeldOnOtherMachine && askToTakeOverSession())
        loadSession(session->directory());
    else if (!choice.readFrom.isEmpty())
        loadSession(choice.readFrom);
}

// The other machine's process cannot be seen from here; only the user
// knows whether it still works in the folder.
bool WidgetClearLinesWithUnneededWords::askToTakeOverSession()
{
    const SessionLock::Holder holder = session->lockHolder();
    QMessageBox box(QMessageBox::Question, tr("Сессия занята на другом компьютере"),
                    tr("Сессию в папке «%1» держит программа на компьютере «%2» (процесс %3). "
                       "Если там она уже закрыта (папка скопирована или лежит в общей сети), "
                       "сессию можно забрать. Иначе это окно работает без неё.")
                        .arg(QDir::toNativeSeparators(session->directory()), holder.host)
                        .arg(holder.pid));
    QPushButton *take = box.addButton(tr("Забрать сессию"), QMessageBox::AcceptRole);
    box.addButton(tr("Работать без сессии"), QMessageBox::RejectRole);
    box.setDefaultButton(take);
    box.exec();
    if (box.clickedButton() != take)
        return false;
    if (session->takeOver() == SessionStore::Owned)
        return true;
    QMessageBox::critical(nullptr, tr("Сессия занята на другом компьютере"),
                          tr("Не удалось забрать сессию в папке «%1»; это окно работает без неё.")
                              .arg(QDir::toNativeSeparators(session->directory())),
                          QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

// What is still being written into the folder is read as written.
void WidgetClearLinesWithUnneededWords::loadSession(const QString &directory)
{
    session->waitUntilWritten();
    const QDir dir(directory);
    if (!dir.exists())
        return;
    const QString sourceFile = dir.filePath(sourceTextFileName);
    if (isRegularSessionFile(sourceFile, tr("Ошибка при загрузке исходного текста")))
        loadSourceTextFromSession(sourceFile);
    QStringList words;
    const QString wordsFile = dir.filePath(stopWordsFileName);
    if (isRegularSessionFile(wordsFile, tr("Ошибка при загрузке минус-слов")))
        words = readStopWords(wordsFile);
    undoStack->clear();
    applyStopWords(words);
    followSourceText();
}

// Opening a pipe or a device could wait for ever, so only a regular file
// is read; anything else in a session file's place is named and left alone.
bool WidgetClearLinesWithUnneededWords::isRegularSessionFile(const QString &fileName, const QString &title)
{
    const QFileInfo file(fileName);
    if (!file.exists() && !file.isSymLink())
        return false;
    if (file.isFile())
        return true;
    reportUnreadableSessionFile(fileName, title, tr("это не обычный файл"));
    return false;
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

// A file in another encoding is told of once and left as it is until the
// work changes; then it is written in UTF-8, its original kept beside it.
// Stray bytes are written back as they were, so such a file already holds
// what the session would write.
void WidgetClearLinesWithUnneededWords::takeSessionFile(const QString &fileName, const QStringList &lines,
                                                        const LineFile::Decoding &decoding)
{
    if (decoding.used == "UTF-8") {
        session->assumeWritten(fileName, lines);
        return;
    }
    session->keepUntilChanged(fileName, lines);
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

// A file another program changed since this window read or wrote it holds
// work of its own, so it is left as it is and the user is told.
void WidgetClearLinesWithUnneededWords::saveSession(const QString &directory)
{
    QDir dir = QDir::current();
    if (!dir.mkpath(directory))
        return;
    dir.cd(directory);
    session->waitUntilWritten();
    QStringList changedElsewhere;
    const QString source = dir.filePath(sourceTextFileName);
    if (!session->writeFinal(source, ui->edtSourceText->lines(), LineFile::FinalLineFeedIsEmptyLine))
        changedElsewhere << source;
    const QString words = dir.filePath(stopWordsFileName);
    if (!session->writeFinal(words, stopWordsModel->stringList(), LineFile::EveryLineTerminated))
        changedElsewhere << words;
    session->waitUntilWritten();
    onSessionWriteFailed();
    for (const QString &fileName : changedElsewhere)
        QMessageBox::warning(nullptr, tr("Файл сессии изменён"),
                             tr("Файл «%1» изменила другая программа, пока окно было открыто. "
                                "Он оставлен как есть; изменения этого окна в него не записаны.")
                                 .arg(QDir::toNativeSeparators(fileName)));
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
    const QString fileName = fileDialogs->askSourceFile();
    if (!fileName.isEmpty())
        loadSourceText(fileName);
}

void WidgetClearLinesWithUnneededWords::loadSourceText(const QString &fileName)
{
    fileDialogs->rememberFolderOf(fileName);
    const QStringList before = ui->edtSourceText->lines();
    if (!ui->edtSourceText->loadFromFile(fileName)) {
        FileMessages::readFailed(tr("Ошибка при загрузке исходного текста"), fileName,
                                 ui->edtSourceText->errorString());
        return;
    }
    changeSourceText(before, tr("Загрузка исходного текста"), true);
    fileDialogs->rememberSourceFile(fileName);
    if (!ui->edtSourceText->loadedDecoding().isPlainUtf8())
        FileMessages::showDecoding(fileName, ui->edtSourceText->loadedDecoding());
}

void WidgetClearLinesWithUnneededWords::clearSourceText()
{
    const QStringList before = ui->edtSourceText->lines();
    ui->edtSourceText->clear();
    changeSourceText(before, tr("Очистка исходного текста"), false);
}

void WidgetClearLinesWithUnneededWords::saveResultTextToFile()
{
    if (!resultReadyFor(tr("сохранить их")))
        return;
    const QString fileName = fileDialogs->askResultFile();
    if (fileName.isEmpty())
        return;
    fileDialogs->rememberFolderOf(fileName);
    InPlaceSave inPlace;
    if (inPlace.prepare(fileName) == InPlaceSave::Refused)
        return;
    const bool saved = ui->edtResultText->saveToFile(fileName);
    inPlace.finish();
    if (saved) {
        statusNote->saved(ui->edtResultText->lines(), fileName);
        return;
    }
    statusNote->clear();
    FileMessages::writeFailed(tr("Ошибка сохранения результата"), fileName, ui->edtResultText->errorString());
}

void WidgetClearLinesWithUnneededWords::copyResultTextToClipboard()
{
    if (!resultReadyFor(tr("скопировать их")))
        return;
    if (copyToClipboard(ui->edtResultText->lines()))
        statusNote->copied(ui->edtResultText->lines());
}

bool WidgetClearLinesWithUnneededWords::copyToClipboard(const QStringList &lines)
{
    QString reason;
    if (ClipboardText::copy(lines, &reason))
        return true;
    QMessageBox::critical(nullptr, tr("Ошибка копирования"), reason, QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

void WidgetClearLinesWithUnneededWords::clearResultText()
{
    const QStringList before = ui->edtResultText->lines();
    const ResultFigure figureBefore = resultFigure;
    ui->edtResultText->clear();
    showResultFigure({});
    changeResult(before, figureBefore, tr("Очистка результата"));
}

// The editor already shows the new text; the command takes it from there.
// A load is pinned: however large, the latest one can be undone.
void WidgetClearLinesWithUnneededWords::changeSourceText(const QStringList &before, const QString &actionText,
                                                         bool isLoad)
{
    if (ui->edtSourceText->lines() == before)
        return;
    auto *command = new ListStateCommand(actionText, before, ui->edtSourceText->lines(),
                                         [this](const QStringList &lines, ListStateCommand::Side) {
                                             if (ui->edtSourceText->lines() != lines)
                                                 ui->edtSourceText->setLines(lines);
                                             followSourceText();
                                         });
    command->setPinned(isLoad);
    undoStack->push(command);
}

// The kept-lines figure belongs to the result it was counted for, so it
// comes back with that result.
void WidgetClearLinesWithUnneededWords::changeResult(const QStringList &before, const ResultFigure &figureBefore,
                                                     const QString &actionText)
{
    if (ui->edtResultText->lines() == before)
        return;
    const ResultFigure figureAfter = resultFigure;
    undoStack->push(new ListStateCommand(
        actionText, before, ui->edtResultText->lines(),
        [this, figureBefore, figureAfter](const QStringList &lines, ListStateCommand::Side side) {
            if (ui->edtResultText->lines() != lines)
                ui->edtResultText->setLines(lines);
            showResultFigure(side == ListStateCommand::Before ? figureBefore : figureAfter);
        }));
}

void WidgetClearLinesWithUnneededWords::showResultFigure(const ResultFigure &figure)
{
    resultFigure = figure;
    if (figure.kept < 0)
        resultHeading->clearCount();
    else if (!figure.note.isEmpty())
        resultHeading->setCount(figure.kept, figure.note);
    else
        resultHeading->setCount(figure.kept, figure.whole);
}

// A click toggles the word; entries that differ from it only in letter case
// keep it from being added but are not removed.
void WidgetClearLinesWithUnneededWords::onSourceTextWordClicked(const QString &word)
{
    if (matching->wordForms()) {
        toggleWordForms({word}, tr("Минус-слово «%1»").arg(word));
        return;
    }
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
    if (matching->wordForms()) {
        toggleWordForms(words, tr("Минус-слова из частоты слов"));
        return;
    }
    undoStack->beginMacro(tr("Минус-слова из частоты слов"));
    for (const QString &word : words)
        onSourceTextWordClicked(word);
    undoStack->endMacro();
}

void WidgetClearLinesWithUnneededWords::copyStopWordsToClipboard()
{
    if (copyToClipboard(stopWordsModel->stringList()))
        statusNote->copiedStopWords(stopWordsModel->stringList());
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
    window->setStopWordList(stopWordsModel);
    connect(window, &AddWordsWindow::wordsEntered, this, [this](const QStringList &words) {
        addStopWords(words);
    }, Qt::DirectConnection);
    // An input window left open when the main window goes must not outlive
    // the window its button writes to.
    connect(this, &QObject::destroyed, window, [window] { delete window; });
    helperWindows.removeAll(nullptr);
    helperWindows.append(window);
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

// Every selected row goes, as one step; the row after them becomes current,
// so Delete again goes on down the list.
void WidgetClearLinesWithUnneededWords::removeSelectedStopWord()
{
    const QList<int> rows = stopWordRowsToRemove();
    if (rows.isEmpty() || !stopWordRowPicked)
        return;
    QStringList words = stopWordsModel->stringList();
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        words.removeAt(*row);
    changeStopWords(words, rows.size() == 1 ? tr("Удаление минус-слова") : tr("Удаление минус-слов"));
    if (!words.isEmpty())
        ui->lstStopWords->setCurrentIndex(stopWordsModel->index(qMin(rows.first(), words.size() - 1), 0));
}

// The selected rows in order, or the current row when none is selected.
QList<int> WidgetClearLinesWithUnneededWords::stopWordRowsToRemove() const
{
    QList<int> rows;
    for (const QModelIndex &index : ui->lstStopWords->selectionModel()->selectedIndexes())
        rows.append(index.row());
    const QModelIndex current = ui->lstStopWords->currentIndex();
    if (rows.isEmpty() && current.isValid())
        rows.append(current.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Every change of the list passes here, so it can be undone and the
// session and the marking follow it.
void WidgetClearLinesWithUnneededWords::changeStopWords(const QStringList &words, const QString &actionText)
{
    if (words == stopWords && words == stopWordsModel->stringList())
        return;
    undoStack->push(new ListStateCommand(actionText, stopWords, words,
                                         [this](const QStringList &list, ListStateCommand::Side) {
                                             applyStopWords(list);
                                         }));
}

// Removal and an edit in the table have changed the model already; leaving
// it alone keeps the table's current row.
void WidgetClearLinesWithUnneededWords::applyStopWords(const QStringList &words)
{
    stopWords = words;
    matching->setStopWords(words);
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
    const QStringList kept = matching->linesWithoutStopWords(source, stopWordsModel->stringList());
    const QStringList before = ui->edtResultText->lines();
    const ResultFigure figureBefore = resultFigure;
    ui->edtResultText->clear();
    ui->edtResultText->appendLines(kept);
    showResultFigure({phraseCount(kept), phraseCount(source), QString()});
    changeResult(before, figureBefore, tr("Обработка исходного текста"));
    resultFreshness->recordProcessing(source, stopWordsModel->stringList());
}

void WidgetClearLinesWithUnneededWords::showWordFrequencies()
{
    if (!wordFrequencyWindow) {
        wordFrequencyWindow = new WordFrequencyWindow(this);
        helperWindows.append(wordFrequencyWindow);
        connect(wordFrequencyWindow, SIGNAL(wordsToggled(QStringList)), this, SLOT(toggleStopWords(QStringList)));
        followWordFormsInFrequencies();
    }
    wordFrequencyWindow->setStopWords(stopWordsModel->stringList());
    wordFrequencyWindow->setSourceLines(ui->edtSourceText->lines());
    wordFrequencyWindow->showBeside(this);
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
    matching->setSource(countedSourceLines);
    sourceHeading->setCount(phraseCount(countedSourceLines));
    showResultFigure({});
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
    stopWordEffects.reset(new StopWordEffects(ui->edtSourceText, stopWordsModel, ui->lstStopWords, matching));
    connect(stopWordEffects.get(), SIGNAL(stopWordRemovalRequested(QString)), this,
            SLOT(removeStopWordAndItsCaseVariants(QString)));
    connect(stopWordEffects.get(), SIGNAL(removedLinesSaveRequested(QStringList)), this,
            SLOT(saveRemovedLines(QStringList)));
    connect(ui->btnShowRemovedLines, SIGNAL(clicked()), this, SLOT(showRemovedLines()));
}

void WidgetClearLinesWithUnneededWords::setUpStopWordListTools()
{
    listFiles.reset(new ListFiles(fileDialogs.get()));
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
    resultFreshness.reset(new ResultFreshness(ui->edtSourceText, stopWordsModel, matching, ui->edtResultText,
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
    const ResultFigure figureBefore = resultFigure;
    int removed = 0;
    const DuplicateLines::Folding folding = matching->wordForms() ? DuplicateLines::CaseAndYo : DuplicateLines::Case;
    const QStringList kept = DuplicateLines::withoutRepeats(before, order, folding, &removed);
    if (removed > 0)
        ui->edtResultText->setLines(kept);
    showResultFigure({phraseCount(kept), 0,
                      removed > 0 ? tr("повторов убрано: %1").arg(GroupedNumber::text(removed)) : tr("повторов нет")});
    if (removed > 0) {
        changeResult(before, figureBefore, tr("Удаление повторов"));
        resultFreshness->recordDerived(before, kept);
    }
}

// The mode's button and the marking of word forms; the mode itself comes
// with the session.
void WidgetClearLinesWithUnneededWords::setUpWordForms()
{
    matching = new StopWordMatching(this);
    connect(ui->btnWordForms, SIGNAL(clicked(bool)), this, SLOT(switchWordForms(bool)));
    connect(matching, SIGNAL(matchingChanged()), this, SLOT(onMatchingChanged()));
}

// Only a folder this window holds has a say: the mode of a session another
// window works in is that window's.
void WidgetClearLinesWithUnneededWords::restoreWordForms()
{
    if (session->state() == SessionStore::Owned && SessionSettings(session->directory()).wordForms())
        applyWordForms(true);
}

// Not a step to undo: the mode changes how the list is read, not the list.
// A result processed in the other mode keeps its figure and shows as out of
// date until the mode is switched back.
void WidgetClearLinesWithUnneededWords::switchWordForms(bool on)
{
    if (applyWordForms(on))
        rememberWordForms(on);
}

bool WidgetClearLinesWithUnneededWords::applyWordForms(bool on)
{
    if (!matching->setWordForms(on)) {
        showWordFormsUnavailable();
        return false;
    }
    ui->btnWordForms->setChecked(on);
    if (!on)
        highlighter->setMarkFinder(nullptr);
    followWordFormsInFrequencies();
    return true;
}

// The stored choice is kept: the mode comes back once the dictionary is there.
void WidgetClearLinesWithUnneededWords::showWordFormsUnavailable()
{
    ui->btnWordForms->setChecked(false);
    ui->btnWordForms->setEnabled(false);
    ui->btnWordForms->setToolTip(matching->unavailableReason());
    QMessageBox::warning(nullptr, tr("Словоформы недоступны"), matching->unavailableReason());
}

void WidgetClearLinesWithUnneededWords::rememberWordForms(bool on)
{
    if (session->state() != SessionStore::Owned)
        return;
    SessionSettings settings(session->directory());
    if (!settings.setWordForms(on))
        FileMessages::writeFailed(tr("Ошибка сохранения настроек сессии"), settings.filePath(), settings.errorString());
}

// The exact marking stays until the first analysis is ready, so switching
// the mode on never holds the window up.
void WidgetClearLinesWithUnneededWords::onMatchingChanged()
{
    if (!matching->isReady())
        return;
    highlighter->setMarkFinder([this](const QString &line) { return matching->marks(line); });
    followWordFormsInFrequencies();
}

// Covered words are taken as they stood before the gesture, so two forms of
// one entry both take it out rather than the second adding itself back.
void WidgetClearLinesWithUnneededWords::toggleWordForms(const QStringList &words, const QString &actionText)
{
    QStringList list = stopWordsModel->stringList();
    QStringList removed;
    QStringList added;
    for (const QString &word : words) {
        const QStringList covering = matching->coveringEntries(word);
        for (const QString &entry : covering) {
            list.removeAll(entry);
            if (!removed.contains(entry))
                removed.append(entry);
        }
        if (covering.isEmpty() && !added.contains(word))
            added.append(word);
    }
    const int firstAdded = list.size();
    changeStopWords(list + added, actionText);
    if (!added.isEmpty())
        showAddedStopWord(firstAdded);
    if (!removed.isEmpty())
        statusNote->removedCoveringEntries(removed);
}

void WidgetClearLinesWithUnneededWords::followWordFormsInFrequencies()
{
    if (!wordFrequencyWindow)
        return;
    if (!matching->wordForms()) {
        wordFrequencyWindow->setWordForms({});
        return;
    }
    if (!matching->isReady())
        return;
    wordFrequencyWindow->setWordForms(
        {[this](const QString &word) {
             matching->waitForAnalysis();
             return matching->coveringEntries(word);
         },
         [this](const QStringList &lines) { return matching->linesWithoutStopWords(lines, stopWords); }});
}
