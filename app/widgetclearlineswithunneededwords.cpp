#include "widgetclearlineswithunneededwords.h"
#include "ui_widgetclearlineswithunneededwords.h"

#include "filemessages.h"
#include "keywordsyntaxhighlighter.h"
#include "linefile.h"
#include "linefilter.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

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

    setUpHighlighter();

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
}

// The session is saved here, first, while the editors and the model it
// reads are still alive; the destroyed() signal would come too late.
WidgetClearLinesWithUnneededWords::~WidgetClearLinesWithUnneededWords()
{
    saveSession(defaultSessionDirectory);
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
    // Stray bytes were told of when the file was first loaded.
    if (dir.exists(sourceTextFileName) && loadSourceText(dir.filePath(sourceTextFileName))
        && ui->edtSourceText->loadedDecoding().used != "UTF-8")
        FileMessages::showDecoding(dir.filePath(sourceTextFileName), ui->edtSourceText->loadedDecoding());
    QStringList stopWords;
    if (dir.exists(stopWordsFileName))
        stopWords = readStopWords(dir.filePath(stopWordsFileName));
    stopWordsModel->setStringList(stopWords);
    highlighter->clearKeywords();
    highlighter->addKeywords(stopWords);
}

QStringList WidgetClearLinesWithUnneededWords::readStopWords(const QString &fileName)
{
    QStringList words;
    QString error;
    if (!LineFile::read(fileName, LineFile::EveryLineTerminated, &words, &error))
        FileMessages::readFailed(tr("Ошибка при загрузке минус-слов"), fileName, error);
    return words;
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
    if (!ui->edtSourceText->saveToFile(fileName))
        FileMessages::writeFailed(tr("Ошибка сохранения исходного текста"), fileName,
                                  ui->edtSourceText->errorString());
}

// Written through a temporary file, so a failed save keeps the last list.
void WidgetClearLinesWithUnneededWords::saveStopWords(const QString &fileName)
{
    QString error;
    if (!LineFile::write(fileName, stopWordsModel->stringList(), LineFile::EveryLineTerminated, &error))
        FileMessages::writeFailed(tr("Ошибка сохранения минус-слов"), fileName, error);
}

// A failed load keeps the text on screen.
bool WidgetClearLinesWithUnneededWords::loadSourceText(const QString &fileName)
{
    const bool loaded = ui->edtSourceText->loadFromFile(fileName);
    if (!loaded)
        FileMessages::readFailed(tr("Ошибка загрузки исходного текста"), fileName, ui->edtSourceText->errorString());
    return loaded;
}

void WidgetClearLinesWithUnneededWords::loadSourceTextFromFile()
{
    const QString fileName = QFileDialog::getOpenFileName(nullptr, tr("Загрузка исходного текста"), QString(),
                                                          tr("Текстовый файл (*.txt)"));
    if (!fileName.isEmpty() && loadSourceText(fileName) && !ui->edtSourceText->loadedDecoding().isPlainUtf8())
        FileMessages::showDecoding(fileName, ui->edtSourceText->loadedDecoding());
}

void WidgetClearLinesWithUnneededWords::clearSourceText()
{
    ui->edtSourceText->clear();
}

void WidgetClearLinesWithUnneededWords::saveResultTextToFile()
{
    const QString fileName = QFileDialog::getSaveFileName(nullptr, tr("Сохранение результата"), QString(), QString());
    if (!fileName.isEmpty() && !ui->edtResultText->saveToFile(fileName))
        FileMessages::writeFailed(tr("Ошибка сохранения результата"), fileName, ui->edtResultText->errorString());
}

void WidgetClearLinesWithUnneededWords::copyResultTextToClipboard()
{
    QGuiApplication::clipboard()->setText(ui->edtResultText->lines().join(QLatin1Char('\n')), QClipboard::Clipboard);
}

void WidgetClearLinesWithUnneededWords::clearResultText()
{
    ui->edtResultText->clear();
}

// A click toggles the word; entries that differ from it only in letter case
// keep it from being added but are not removed.
void WidgetClearLinesWithUnneededWords::onSourceTextWordClicked(const QString &word)
{
    QStringList words = stopWordsModel->stringList();
    if (words.contains(word, Qt::CaseInsensitive)) {
        words.removeAll(word);
        highlighter->removeKeyword(word);
    } else {
        words.append(word);
        highlighter->addKeyword(word);
    }
    stopWordsModel->setStringList(words);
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
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(window);
    auto *editor = new QPlainTextEdit(window);
    auto *button = new QPushButton(tr("Добавить слова"), window);
    layout->addWidget(editor);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, button, [this, editor, window] {
        addStopWords(editor->document()->toPlainText().split(QLatin1Char('\n'), Qt::KeepEmptyParts));
        window->close();
    }, Qt::DirectConnection);
    // An input window left open when the main window goes must not outlive
    // the window its button writes to.
    connect(this, &QObject::destroyed, window, [window] { delete window; });
    window->show();
}

void WidgetClearLinesWithUnneededWords::addStopWords(const QStringList &words)
{
    const QStringList all = stopWordsModel->stringList() + words;
    highlighter->addKeywords(all);
    stopWordsModel->setStringList(all);
}

void WidgetClearLinesWithUnneededWords::removeSelectedStopWord()
{
    const QModelIndex current = ui->lstStopWords->currentIndex();
    if (!current.isValid())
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
    ui->edtResultText->clear();
    ui->edtResultText->appendLines(
        LineFilter::linesWithoutStopWords(ui->edtSourceText->lines(), stopWordsModel->stringList()));
}
