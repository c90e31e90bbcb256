#include "widgetclearlineswithunneededwords.h"
#include "ui_widgetclearlineswithunneededwords.h"

#include "addwordswindow.h"
#include "keywordsyntaxhighlighter.h"
#include "linefile.h"
#include "linefilter.h"
#include "paneheading.h"
#include "visiblewhitespacedelegate.h"
#include "wordfrequencywindow.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringListModel>

#include <exception>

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
    ui->lstStopWords->setItemDelegate(new VisibleWhitespaceDelegate(ui->lstStopWords));
    sourceHeading.reset(new PaneHeading(ui->lblSourceText));
    stopWordsHeading.reset(new PaneHeading(ui->lblStopWords));
    resultHeading.reset(new PaneHeading(ui->lblResult));

    setUpHighlighter();
    connectStopWordCounts();
    const QIcon endIcon(QStringLiteral(":/Images/end_64.ico"));
    ui->edtSourceText->setEndButtonIcon(endIcon);
    ui->edtResultText->setEndButtonIcon(endIcon);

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
        highlighter->clearKeywords();
        highlighter->addKeywords(stopWordsModel->stringList());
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

// The session is saved here, first, while the editors and the model it
// reads are still alive; the destroyed() signal would come too late.
WidgetClearLinesWithUnneededWords::~WidgetClearLinesWithUnneededWords()
{
    saveSession(defaultSessionDirectory);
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

void WidgetClearLinesWithUnneededWords::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!sessionLoaded) {
        loadSession(defaultSessionDirectory);
        sessionLoaded = true;
    }
}

void WidgetClearLinesWithUnneededWords::loadSession(const QString &directory)
{
    const QDir dir(directory);
    if (!dir.exists())
        return;
    if (dir.exists(sourceTextFileName))
        ui->edtSourceText->loadFromFile(dir.filePath(sourceTextFileName));
    QStringList stopWords;
    if (dir.exists(stopWordsFileName))
        stopWords = readStopWords(dir.filePath(stopWordsFileName));
    stopWordsModel->setStringList(stopWords);
    highlighter->clearKeywords();
    highlighter->addKeywords(stopWords);
}

QStringList WidgetClearLinesWithUnneededWords::readStopWords(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QMessageBox::critical(nullptr, tr("Ошибка при загрузке минус-слов"), file.errorString(),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return {};
    }
    return LineFile::read(file, LineFile::EveryLineTerminated);
}

void WidgetClearLinesWithUnneededWords::saveSession(const QString &directory)
{
    QDir dir = QDir::current();
    if (!dir.mkpath(directory))
        return;
    dir.cd(directory);
    try {
        saveSourceText(dir.filePath(sourceTextFileName));
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, tr("Ошибка сохранения исходного текста"), QString::fromLocal8Bit(e.what()),
                              QMessageBox::Ok, QMessageBox::NoButton);
    }
    try {
        saveStopWords(dir.filePath(stopWordsFileName));
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, tr("Ошибка сохранения минус-слов"), QString::fromLocal8Bit(e.what()),
                              QMessageBox::Ok, QMessageBox::NoButton);
    }
}

void WidgetClearLinesWithUnneededWords::saveSourceText(const QString &fileName)
{
    ui->edtSourceText->saveToFile(fileName);
}

// Written through a temporary file, so a failed save keeps the last list.
void WidgetClearLinesWithUnneededWords::saveStopWords(const QString &fileName)
{
    LineFile::write(fileName, stopWordsModel->stringList(), LineFile::EveryLineTerminated);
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
    ui->edtSourceText->loadFromFile(fileName);
}

void WidgetClearLinesWithUnneededWords::rememberFolderOf(const QString &fileName)
{
    fileDialogFolder = QFileInfo(fileName).absolutePath();
}

void WidgetClearLinesWithUnneededWords::clearSourceText()
{
    ui->edtSourceText->clear();
}

void WidgetClearLinesWithUnneededWords::saveResultTextToFile()
{
    const QString fileName =
        QFileDialog::getSaveFileName(nullptr, tr("Сохранение результата"), fileDialogFolder, QString());
    if (fileName.isEmpty())
        return;
    rememberFolderOf(fileName);
    ui->edtResultText->saveToFile(fileName);
}

void WidgetClearLinesWithUnneededWords::copyResultTextToClipboard()
{
    QGuiApplication::clipboard()->setText(ui->edtResultText->lines().join(QLatin1Char('\n')), QClipboard::Clipboard);
}

void WidgetClearLinesWithUnneededWords::clearResultText()
{
    ui->edtResultText->clear();
    resultHeading->clearCount();
}

// A click toggles the word; entries that differ from it only in letter case
// keep it from being added but are not removed.
void WidgetClearLinesWithUnneededWords::onSourceTextWordClicked(const QString &word)
{
    QStringList words = stopWordsModel->stringList();
    const bool listed = words.contains(word, Qt::CaseInsensitive);
    if (listed) {
        words.removeAll(word);
        highlighter->removeKeyword(word);
    } else {
        words.append(word);
        highlighter->addKeyword(word);
    }
    stopWordsModel->setStringList(words);
    if (!listed)
        showAddedStopWord(words.size() - 1);
}

void WidgetClearLinesWithUnneededWords::copyStopWordsToClipboard()
{
    QGuiApplication::clipboard()->setText(stopWordsModel->stringList().join(QLatin1Char('\n')), QClipboard::Clipboard);
}

// The model is emptied in place, so it keeps its connections and an edit
// made after clearing still re-marks the text.
void WidgetClearLinesWithUnneededWords::clearStopWords()
{
    stopWordsModel->setStringList({});
    highlighter->clearKeywords();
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
    const QStringList all = stopWordsModel->stringList() + words;
    highlighter->addKeywords(all);
    stopWordsModel->setStringList(all);
    if (!words.isEmpty())
        showAddedStopWord(all.size() - words.size());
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
    const QString word = stopWordsModel->stringList().at(current.row());
    stopWordsModel->removeRows(current.row(), 1, QModelIndex());
    highlighter->removeKeyword(word);
}

void WidgetClearLinesWithUnneededWords::onStopWordInserted(const QModelIndex &, int, int)
{
}

void WidgetClearLinesWithUnneededWords::onStopWordAboutToBeRemoved(const QModelIndex &, int first, int last)
{
    const QStringList words = stopWordsModel->stringList();
    for (int row = first; row <= last; ++row)
        highlighter->removeKeyword(words.at(row));
}

void WidgetClearLinesWithUnneededWords::processSourceText()
{
    const QStringList &source = ui->edtSourceText->lines();
    const QStringList kept = LineFilter::linesWithoutStopWords(source, stopWordsModel->stringList());
    ui->edtResultText->clear();
    ui->edtResultText->appendLines(kept);
    resultHeading->setCount(kept.size(), source.size());
}

void WidgetClearLinesWithUnneededWords::showWordFrequencies()
{
    if (!wordFrequencyWindow) {
        wordFrequencyWindow = new WordFrequencyWindow(this);
        connect(wordFrequencyWindow, SIGNAL(wordToggled(QString)), this, SLOT(onSourceTextWordClicked(QString)));
    }
    wordFrequencyWindow->setStopWords(stopWordsModel->stringList());
    wordFrequencyWindow->setSourceLines(ui->edtSourceText->lines());
    wordFrequencyWindow->show();
    wordFrequencyWindow->raise();
    wordFrequencyWindow->activateWindow();
}

// The editor says textChanged also when it moves its page window, so only
// a different line list counts as a change of the source.
void WidgetClearLinesWithUnneededWords::onSourceTextChanged()
{
    if (ui->edtSourceText->lines() != countedSourceLines)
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
