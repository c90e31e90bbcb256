/*
 * Checks the main window's build against a fixed design: object names, classes and parents, layout
 * contents and spacing, splitter areas, headings, buttons with their icons, tooltips and
 * shortcuts, editors, the stop-word table, accessible names, tab order, and how resizing and
 * dragging share the width. Each test gets a fresh window from init(), made inside a settings
 * sandbox in a temporary working directory, and cleanup() destroys both. Tests that need focus or
 * key presses first call showActive(). Data rows use the object's name as their tag, which child()
 * looks up.
 */
#include "settingssandbox.h"
#include "stringlisttextedit.h"
#include "widgetclearlineswithunneededwords.h"

#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// The window's object name, also expected as its title.
const QString windowName = QStringLiteral("WidgetClearLinesWithUnneededWords");

// The object name of a layout item; a spacer has none.
QString itemName(QLayoutItem *item)
{
    // The empty name is what the layout rows list for each spacer.
    if (item->widget())
        return item->widget()->objectName();
    if (item->layout())
        return item->layout()->objectName();
    return QString();
}

// Polls until a modal dialog runs, so the answer cannot come before it;
// the polling ends with the context object.
void rejectModalDialog(QObject *context, QString *seenClass)
{
    // The 20 ms timer takes context as its receiver, so a pending poll is dropped when context is
    // destroyed and no answer outlives its test.
    QTimer::singleShot(20, context, [context, seenClass] {
        // Only a QDialog counts; until one is the active modal widget, the poll schedules itself
        // again.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            rejectModalDialog(context, seenClass);
            return;
        }
        *seenClass = QString::fromLatin1(dialog->metaObject()->className());
        // Rejecting closes the dialog as if cancelled, so the test does not stay blocked in it.
        dialog->reject();
    });
}

QImage iconImage(const QIcon &icon)
{
    // Icons are compared as 64×64 images in one pixel format, since two QIcon objects loaded
    // separately cannot be compared directly.
    return icon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Lets QMargins be a column type in layouts_data().
Q_DECLARE_METATYPE(QMargins)

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void window();
    void objectTree_data();
    void objectTree();
    void layouts_data();
    void layouts();
    void splitterAreas();
    void headings_data();
    void headings();
    void buttons_data();
    void buttons();
    void menuButtons_data();
    void menuButtons();
    void editors_data();
    void editors();
    void stopWordTable();
    void accessibleNames();
    void tabOrder();
    void focusShownOnIconButtons();
    void shortcuts_data();
    void shortcuts();
    void resizeGoesToTextAreas_data();
    void resizeGoesToTextAreas();
    void splitterKeepsEveryArea_data();
    void splitterKeepsEveryArea();
    void statusLineTakesOneLine();

private:
    bool showActive();
    template<class T>
    T *child(const QString &name) const;

    // Made the current directory, so the session folder the window writes lands inside it.
    QTemporaryDir workDir;
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<WidgetClearLinesWithUnneededWords> form;
};

void TestForm::initTestCase()
{
    // Qt's own file dialog, a QDialog the test can find and reject, instead of a native one;
    // shortcuts() expects the class name QFileDialog.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(workDir.isValid());
    // Relative paths such as last_session resolve here from now on.
    QVERIFY(QDir::setCurrent(workDir.path()));
}

// The window saves its session into the working directory when it goes.
void TestForm::init()
{
    // removeRecursively() also returns true when the folder is not there, so the first test passes
    // this too.
    QVERIFY(QDir(QStringLiteral("last_session")).removeRecursively());
    // The sandbox comes before the window, so the window is made while it is in place.
    settings.reset(new SettingsSandbox);
    QVERIFY(settings->isValid());
    form.reset(new WidgetClearLinesWithUnneededWords);
}

void TestForm::cleanup()
{
    // The window goes first, while the sandbox it was made under still exists.
    form.reset();
    settings.reset();
}

bool TestForm::showActive()
{
    form->show();
    // Activation is asked for explicitly; the wait returns false if the window never becomes
    // active.
    QApplication::setActiveWindow(form.get());
    return QTest::qWaitForWindowActive(form.get());
}

template<class T>
T *TestForm::child(const QString &name) const
{
    // Searches all descendants; a missing or differently typed object gives null, which the tests
    // check.
    return form->findChild<T *>(name);
}

void TestForm::window()
{
    QCOMPARE(form->objectName(), windowName);
    QCOMPARE(form->windowTitle(), windowName);
    // A top-level window, with no parent.
    QVERIFY(!form->parent());
    QCOMPARE(form->size(), QSize(1001, 570));
    // The window sets no icon of its own.
    QVERIFY(!form->testAttribute(Qt::WA_SetWindowIcon));
    QCOMPARE(form->font().pointSize(), 9);
    // Each named child keeps the 9-point size as well.
    for (const char *name : {"lblSourceText", "edtSourceText", "lstStopWords", "btnProcessSourceText", "edtResultText"})
        QCOMPARE(child<QWidget>(QLatin1String(name))->font().pointSize(), 9);
}

void TestForm::objectTree_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");

    // Each entry's name becomes its row's tag, which objectTree() reads back as the name to find.
    const struct {
        const char *name;
        const char *className;
        const char *parent;
    } objects[] = {
        {"verticalLayout_2", "QVBoxLayout", "WidgetClearLinesWithUnneededWords"},
        {"splitter", "QSplitter", "WidgetClearLinesWithUnneededWords"},
        {"areaSourceText", "QWidget", "splitter"},
        {"verticalLayout", "QVBoxLayout", "areaSourceText"},
        {"lblSourceText", "QLabel", "areaSourceText"},
        {"edtSourceText", "StringListTextEdit", "areaSourceText"},
        {"horizontalLayout_2", "QHBoxLayout", "verticalLayout"},
        {"btnLoadSourceTextFromFile", "QPushButton", "areaSourceText"},
        {"btnClearSourceText", "QPushButton", "areaSourceText"},
        {"areaStopWords", "QWidget", "splitter"},
        {"verticalLayout_4", "QVBoxLayout", "areaStopWords"},
        {"lblStopWords", "QLabel", "areaStopWords"},
        {"lstStopWords", "QTableView", "areaStopWords"},
        {"horizontalLayout_3", "QHBoxLayout", "verticalLayout_4"},
        {"btnAddStopWord", "QPushButton", "areaStopWords"},
        {"btnRemoveStopWord", "QPushButton", "areaStopWords"},
        {"btnCopyStopWordsToClipboard", "QPushButton", "areaStopWords"},
        {"btnClearStopWords", "QPushButton", "areaStopWords"},
        {"btnShowWordFrequencies", "QPushButton", "areaStopWords"},
        {"btnWordForms", "QPushButton", "areaStopWords"},
        {"horizontalLayout_7", "QHBoxLayout", "verticalLayout_4"},
        {"btnLoadStopWordsFromFile", "QPushButton", "areaStopWords"},
        {"btnSaveStopWordsToFile", "QPushButton", "areaStopWords"},
        {"btnTidyStopWords", "QToolButton", "areaStopWords"},
        {"areaResult", "QWidget", "splitter"},
        {"horizontalLayout_4", "QHBoxLayout", "areaResult"},
        {"btnProcessSourceText", "QPushButton", "areaResult"},
        {"verticalLayout_5", "QVBoxLayout", "horizontalLayout_4"},
        {"lblResult", "QLabel", "areaResult"},
        {"edtResultText", "StringListTextEdit", "areaResult"},
        {"horizontalLayout", "QHBoxLayout", "verticalLayout_5"},
        {"btnSaveResultToFile", "QPushButton", "areaResult"},
        {"btnCopyResultToClipboard", "QPushButton", "areaResult"},
        {"btnClearResultText", "QPushButton", "areaResult"},
        {"lblStatus", "QLabel", "WidgetClearLinesWithUnneededWords"},
        {"horizontalLayout_8", "QHBoxLayout", "verticalLayout_5"},
        {"btnRemoveDuplicates", "QToolButton", "areaResult"},
        {"btnShowRemovedLines", "QPushButton", "areaResult"},
    };
    for (const auto &object : objects)
        QTest::newRow(object.name) << QString::fromLatin1(object.className) << QString::fromLatin1(object.parent);
}

void TestForm::objectTree()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    const QList<QObject *> found = form->findChildren<QObject *>(name);
    // Exactly one match, so a duplicated or misspelled name fails.
    QCOMPARE(found.size(), 1);
    QObject *object = found.first();
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    QVERIFY(object->parent());
    // Buttons and labels name their area widget as parent, not the layout placing them, because a
    // layout hands its widgets to the widget it manages; nested layouts name their outer layout.
    QCOMPARE(object->parent()->objectName(), parentName);

    // A layout whose parent is a widget must be the one installed on it.
    auto *layout = qobject_cast<QLayout *>(object);
    auto *owner = qobject_cast<QWidget *>(object->parent());
    if (layout && owner)
        QCOMPARE(owner->layout(), layout);
}

void TestForm::layouts_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QMargins>("margins");

    const QMargins none(0, 0, 0, 0);
    // The top layout alone has margins, 11 on each side; every other layout here has none.
    QTest::newRow("verticalLayout_2") << QStringList{"splitter", "lblStatus"} << 6 << QMargins(11, 11, 11, 11);
    QTest::newRow("verticalLayout") << QStringList{"lblSourceText", "edtSourceText", "horizontalLayout_2"} << 0 << none;
    // An empty name is a spacer; one on each side centres the buttons between them.
    QTest::newRow("horizontalLayout_2") << QStringList{"", "btnLoadSourceTextFromFile", "btnClearSourceText", ""} << 0
                                        << none;
    QTest::newRow("verticalLayout_4")
        << QStringList{"lblStopWords", "lstStopWords", "horizontalLayout_3", "horizontalLayout_7"} << 0 << none;
    // The list's own commands, then its files and tidying, in a row of their own.
    QTest::newRow("horizontalLayout_3")
        << QStringList{"", "btnAddStopWord", "btnRemoveStopWord", "btnCopyStopWordsToClipboard", "btnClearStopWords",
                       "btnShowWordFrequencies", "btnWordForms", ""}
        << 6 << none;
    QTest::newRow("horizontalLayout_7")
        << QStringList{"", "btnLoadStopWordsFromFile", "btnSaveStopWordsToFile", "btnTidyStopWords", ""} << 6 << none;
    QTest::newRow("horizontalLayout_4") << QStringList{"btnProcessSourceText", "verticalLayout_5"} << 6 << none;
    QTest::newRow("verticalLayout_5")
        << QStringList{"lblResult", "edtResultText", "horizontalLayout", "horizontalLayout_8"} << 0 << none;
    // The result's own commands, then the tools that look into it, so the
    // window fits a small screen.
    QTest::newRow("horizontalLayout")
        << QStringList{"", "btnSaveResultToFile", "btnCopyResultToClipboard", "btnClearResultText", ""} << 0 << none;
    QTest::newRow("horizontalLayout_8") << QStringList{"", "btnRemoveDuplicates", "btnShowRemovedLines", ""} << 0
                                        << none;
}

void TestForm::layouts()
{
    QFETCH(QStringList, items);
    QFETCH(int, spacing);
    QFETCH(QMargins, margins);

    auto *layout = child<QBoxLayout>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), spacing);
    QCOMPARE(layout->contentsMargins(), margins);
    // The count is checked first, so no extra item hides after the listed ones.
    QCOMPARE(layout->count(), items.size());
    for (int i = 0; i < items.size(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        QCOMPARE(itemName(item), items.at(i));
        // No item is given a stretch or an alignment of its own.
        QCOMPARE(layout->stretch(i), 0);
        QCOMPARE(item->alignment(), Qt::Alignment());
        if (QSpacerItem *spacer = item->spacerItem()) {
            // Every spacer keeps the 40×20 hint, Expanding sideways and Minimum in height.
            QCOMPARE(spacer->sizeHint(), QSize(40, 20));
            QCOMPARE(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
            QCOMPARE(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
        }
    }
}

void TestForm::splitterAreas()
{
    auto *splitter = child<QSplitter>(QStringLiteral("splitter"));
    QVERIFY(splitter);
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    // No area may be dragged down to nothing.
    QVERIFY(!splitter->childrenCollapsible());
    const QStringList areas{"areaSourceText", "areaStopWords", "areaResult"};
    QCOMPARE(splitter->count(), areas.size());
    for (int i = 0; i < areas.size(); ++i) {
        // The areas sit left to right in this order.
        QCOMPARE(splitter->widget(i)->objectName(), areas.at(i));
    }
}

void TestForm::headings_data()
{
    QTest::addColumn<QString>("text");

    // The empty window counts its empty source and list; nothing is processed yet.
    QTest::newRow("lblSourceText") << QStringLiteral("Исходный текст 0");
    QTest::newRow("lblStopWords") << QStringLiteral("Минус-слова 0");
    QTest::newRow("lblResult") << QStringLiteral("Рабочие слова");
}

void TestForm::headings()
{
    QFETCH(QString, text);

    auto *label = child<QLabel>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(label);
    // The heading is marked up as an h3 title; its visible text is compared after QTextDocument
    // strips the markup.
    QVERIFY(label->text().startsWith(QLatin1String("<h3>")));
    QTextDocument shown;
    shown.setHtml(label->text());
    QCOMPARE(shown.toPlainText(), text);
    // Rich text must stay allowed, or the markup would show as characters.
    QVERIFY(label->textFormat() != Qt::PlainText);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->margin(), 7);
    // A heading cannot be selected or clicked into.
    QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
}

void TestForm::buttons_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<int>("fixedSize");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QSizePolicy>("sizePolicy");

    const QString folder = QStringLiteral(":/Images/folder_64.ico");
    const QString trash = QStringLiteral(":/Images/trash_64.ico");
    const QString clipboard = QStringLiteral(":/Images/clipboard_64.ico");
    const QKeySequence none;
    // The size policy a plain QPushButton gets, for the buttons that keep it.
    const QSizePolicy usual = QPushButton().sizePolicy();
    // Only the process button is fixed, at 64 pixels with a 64-pixel icon.
    const QSizePolicy fixed(QSizePolicy::Fixed, QSizePolicy::Fixed);

    QTest::newRow("btnLoadSourceTextFromFile") << folder << 24 << 32
                                               << QStringLiteral("Загрузить исходный текст из файла (Ctrl+O)")
                                               << QKeySequence("Ctrl+O") << usual;
    QTest::newRow("btnClearSourceText") << trash << 24 << 32 << QStringLiteral("Очистить исходный текст") << none
                                        << usual;
    QTest::newRow("btnAddStopWord") << QStringLiteral(":/Images/plus_64.ico") << 24 << 32
                                    << QStringLiteral("Добавить минус-слово (Insert)") << QKeySequence(Qt::Key_Insert)
                                    << usual;
    // The remove icon is drawn at 26 pixels rather than 24.
    QTest::newRow("btnRemoveStopWord") << QStringLiteral(":/Images/delete_64.ico") << 26 << 32
                                       << QStringLiteral("Удалить минус-слово (Delete)") << QKeySequence(Qt::Key_Delete)
                                       << usual;
    QTest::newRow("btnCopyStopWordsToClipboard") << clipboard << 24 << 32 << QStringLiteral("Скопировать минус-слова")
                                                 << none << usual;
    QTest::newRow("btnClearStopWords") << trash << 24 << 32 << QStringLiteral("Очистить минус-слова") << none
                                       << usual;
    QTest::newRow("btnShowWordFrequencies") << QStringLiteral(":/Images/frequency_64.ico") << 24 << 32
                                            << QStringLiteral("Частота слов (Ctrl+F)") << QKeySequence("Ctrl+F")
                                            << usual;
    QTest::newRow("btnWordForms") << QStringLiteral(":/Images/wordforms_64.ico") << 24 << 32
                                  << QStringLiteral("Словоформы: минус-слово убирает строки со всеми его формами — "
                                                    "«диван» также «диваны», «диванов» (Ctrl+Shift+F)")
                                  << QKeySequence("Ctrl+Shift+F") << usual;
    QTest::newRow("btnProcessSourceText") << QStringLiteral(":/Images/right_64.ico") << 64 << 64
                                          << QStringLiteral("Обработать: строки без минус-слов — в рабочие слова "
                                                            "(Ctrl+Return)")
                                          << QKeySequence("Ctrl+Return") << fixed;
    QTest::newRow("btnSaveResultToFile") << QStringLiteral(":/Images/save_64.ico") << 24 << 32
                                         << QStringLiteral("Сохранить рабочие слова в файл (Ctrl+S)")
                                         << QKeySequence("Ctrl+S") << usual;
    QTest::newRow("btnCopyResultToClipboard") << clipboard << 24 << 32 << QStringLiteral("Скопировать рабочие слова")
                                              << none << usual;
    QTest::newRow("btnClearResultText") << trash << 24 << 32 << QStringLiteral("Очистить результат") << none
                                        << usual;
    QTest::newRow("btnLoadStopWordsFromFile") << folder << 24 << 32 << QStringLiteral("Загрузить минус-слова из файла")
                                              << none << usual;
    QTest::newRow("btnSaveStopWordsToFile") << QStringLiteral(":/Images/save_64.ico") << 24 << 32
                                            << QStringLiteral("Сохранить минус-слова в файл") << none << usual;
    QTest::newRow("btnShowRemovedLines") << QStringLiteral(":/Images/removedlines_64.ico") << 24 << 32
                                         << QStringLiteral("Удалённые строки") << none << usual;
}

void TestForm::buttons()
{
    QFETCH(QString, icon);
    QFETCH(int, iconSize);
    QFETCH(int, fixedSize);
    QFETCH(QString, toolTip);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QSizePolicy, sizePolicy);

    auto *button = child<QPushButton>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(button);
    // Icon-only flat buttons: no text, and equal minimum and maximum size, so the layout cannot
    // stretch them.
    QVERIFY(button->text().isEmpty());
    QVERIFY(button->isFlat());
    QCOMPARE(button->minimumSize(), QSize(fixedSize, fixedSize));
    QCOMPARE(button->maximumSize(), QSize(fixedSize, fixedSize));
    QCOMPARE(button->sizePolicy(), sizePolicy);
    QCOMPARE(button->iconSize(), QSize(iconSize, iconSize));
    QVERIFY(!button->icon().isNull());
    // The same pixels as the resource the row names.
    QCOMPARE(iconImage(button->icon()), iconImage(QIcon(icon)));
    QCOMPARE(button->toolTip(), toolTip);
    // Tooltips stay for 1000 ms; a button without one keeps the default -1.
    QCOMPARE(button->toolTipDuration(), toolTip.isEmpty() ? -1 : 1000);
    QCOMPARE(button->shortcut(), shortcut);
}

void TestForm::menuButtons_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QStringList>("menu");

    QTest::newRow("btnTidyStopWords")
        << QStringLiteral(":/Images/tidy_64.ico")
        << QStringLiteral("Навести порядок: убрать пробелы по краям, пустые и повторяющиеся минус-слова")
        << QStringList{"Навести порядок", "Навести порядок и упорядочить по алфавиту"};
    QTest::newRow("btnRemoveDuplicates") << QStringLiteral(":/Images/duplicates_64.ico")
                                         << QStringLiteral("Убрать повторы")
                                         << QStringList{"Убрать повторы", "Убрать повторы, не глядя на порядок слов"};
}

// A click runs the first command; the arrow beside the icon offers both.
void TestForm::menuButtons()
{
    QFETCH(QString, icon);
    QFETCH(QString, toolTip);
    QFETCH(QStringList, menu);

    auto *button = child<QToolButton>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(button);
    QVERIFY(button->text().isEmpty());
    QVERIFY(button->autoRaise());
    // MenuButtonPopup splits the button: the icon part clicks, the arrow opens the menu.
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    // Wider than the 32-pixel push buttons, at 44×32, with the same 24-pixel icon.
    QCOMPARE(button->minimumSize(), QSize(44, 32));
    QCOMPARE(button->maximumSize(), QSize(44, 32));
    QCOMPARE(button->iconSize(), QSize(24, 24));
    QCOMPARE(iconImage(button->icon()), iconImage(QIcon(icon)));
    QCOMPARE(button->toolTip(), toolTip);
    QCOMPARE(button->toolTipDuration(), 1000);
    QVERIFY(button->menu());
    QStringList texts;
    for (const QAction *action : button->menu()->actions())
        texts << action->text();
    // The menu entries in this order, the first being what a click runs.
    QCOMPARE(texts, menu);
}

void TestForm::editors_data()
{
    QTest::addColumn<Qt::CursorShape>("cursor");

    // Over the text area the source pane shows a pointing hand, the result an I-beam.
    QTest::newRow("edtSourceText") << Qt::PointingHandCursor;
    QTest::newRow("edtResultText") << Qt::IBeamCursor;
}

void TestForm::editors()
{
    QFETCH(Qt::CursorShape, cursor);

    auto *editor = child<StringListTextEdit>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(editor);
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(editor->isReadOnly());
    // Read-only with mouse selection only, so neither editor takes typed keys.
    QCOMPARE(editor->textInteractionFlags(), Qt::TextSelectableByMouse);
    QCOMPARE(editor->viewport()->cursor().shape(), cursor);

    QVERIFY(showActive());
    editor->setFocus();
    // Typed letters and Return on the focused editor must leave it empty.
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(editor->lines().isEmpty());
    QVERIFY(editor->document()->isEmpty());

    // The end button draws its arrow, whatever glyphs the fonts have.
    auto *endButton = editor->findChild<QPushButton *>();
    QVERIFY(endButton && endButton->isVisible());
    QVERIFY(endButton->text().isEmpty());
    QCOMPARE(iconImage(endButton->icon()), iconImage(QIcon(QStringLiteral(":/Images/end_64.ico"))));
    QCOMPARE(endButton->toolTip(), QStringLiteral("В конец текста (Ctrl+End)"));
}

void TestForm::stopWordTable()
{
    // The stop-word file goes into the session folder before the window is shown; the two rows
    // counted below come from it.
    QVERIFY(QDir().mkpath(QStringLiteral("last_session")));
    QFile words(QStringLiteral("last_session/stop_words.txt"));
    QVERIFY(words.open(QIODevice::WriteOnly));
    // Two words, each ending in a line feed.
    words.write("кот\nпёс\n");
    words.close();

    auto *table = child<QTableView>(QStringLiteral("lstStopWords"));
    QVERIFY(table);
    QVERIFY(!table->showGrid());
    QCOMPARE(table->gridStyle(), Qt::NoPen);
    QVERIFY(!table->wordWrap());
    QVERIFY(!table->isCornerButtonEnabled());
    QVERIFY(table->horizontalHeader()->isHidden());
    QVERIFY(table->horizontalHeader()->stretchLastSection());
    QVERIFY(!table->verticalHeader()->isHidden());
    // Rows are 30 pixels high, and the row numbers stay visible in the vertical header.
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 30);
    QVERIFY(!table->verticalHeader()->stretchLastSection());
    // Only a double click or F2 starts an edit, as in a file manager.
    QCOMPARE(table->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);

    QVERIFY(showActive());
    QAbstractItemModel *model = table->model();
    // The model belongs to the table.
    QCOMPARE(model->parent(), table);
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    QCOMPARE(table->rowHeight(0), 30);
    // With the header hidden and its last section stretched, the one column fills the viewport.
    QCOMPARE(table->columnWidth(0), table->viewport()->width());
}

// A screen reader says what every control is or does.
void TestForm::accessibleNames()
{
    QVERIFY(showActive());
    QList<QWidget *> controls;
    for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
        // Hidden buttons are left out; editors and the table are checked whether visible or not.
        if (button->isVisible())
            controls << button;
    }
    for (StringListTextEdit *editor : form->findChildren<StringListTextEdit *>())
        controls << editor;
    controls << child<QTableView>(QStringLiteral("lstStopWords"));
    for (QWidget *control : controls) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        // A blank name fails with the control's object and class name.
        QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(control->objectName() + QLatin1Char(' ') + control->metaObject()->className()));
    }
    QAccessibleInterface *process = QAccessible::queryAccessibleInterface(child<QWidget>("btnProcessSourceText"));
    // The process button also carries a description, and the result editor is named like its
    // heading.
    QVERIFY(!process->text(QAccessible::Description).isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(child<QWidget>("edtResultText"))->text(QAccessible::Name),
             QStringLiteral("Рабочие слова"));
}

// Tab walks the panes and their buttons from left to right and round again.
void TestForm::tabOrder()
{
    // The list ends where it began, so the step from the last button back to the first is checked
    // too.
    const QStringList order{"edtSourceText", "btnLoadSourceTextFromFile", "btnClearSourceText", "lstStopWords",
                            "btnAddStopWord", "btnRemoveStopWord", "btnCopyStopWordsToClipboard",
                            "btnClearStopWords", "btnShowWordFrequencies", "btnWordForms",
                            "btnLoadStopWordsFromFile", "btnSaveStopWordsToFile", "btnTidyStopWords",
                            "btnProcessSourceText",
                            "edtResultText", "btnSaveResultToFile", "btnCopyResultToClipboard",
                            "btnClearResultText", "btnRemoveDuplicates", "btnShowRemovedLines",
                            "edtSourceText"};
    QVERIFY(showActive());
    child<QWidget>(order.first())->setFocus();
    // Focus changes arrive through events, so each check retries until it holds.
    QTRY_VERIFY(child<QWidget>(order.first())->hasFocus());
    for (const QString &name : order.mid(1)) {
        // Tab goes to whichever widget holds focus now, as a user's key would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

// A flat icon button with the keyboard focus looks different from one without.
void TestForm::focusShownOnIconButtons()
{
    QVERIFY(showActive());
    auto *button = child<QPushButton>(QStringLiteral("btnCopyStopWordsToClipboard"));
    // Focus is put elsewhere first, so the first picture shows the button without it.
    child<QWidget>(QStringLiteral("lstStopWords"))->setFocus();
    QTRY_VERIFY(!button->hasFocus());
    const QImage unfocused = button->grab().toImage();
    // Focus arrives as by Tab, the way a keyboard user reaches the button.
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    // Two different grabs show that the focus is drawn.
    QVERIFY(button->grab().toImage() != unfocused);
}

void TestForm::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("fileDialog");

    // An empty focus leaves the keyboard focus wherever showing the window put it.
    QTest::newRow("Insert") << QKeySequence(Qt::Key_Insert) << QString() << QStringLiteral("btnAddStopWord") << false;
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << QString() << QStringLiteral("btnRemoveStopWord")
                            << false;
    // The same keys must still reach their buttons while the table, which could take them itself,
    // has focus.
    QTest::newRow("Delete in the table") << QKeySequence(Qt::Key_Delete) << QStringLiteral("lstStopWords")
                                         << QStringLiteral("btnRemoveStopWord") << false;
    QTest::newRow("Insert in the table") << QKeySequence(Qt::Key_Insert) << QStringLiteral("lstStopWords")
                                         << QStringLiteral("btnAddStopWord") << false;
    // These shortcuts open a modal file dialog, which the test rejects; the last column says so.
    QTest::newRow("Ctrl+O") << QKeySequence("Ctrl+O") << QString() << QStringLiteral("btnLoadSourceTextFromFile")
                            << true;
    QTest::newRow("Ctrl+S") << QKeySequence("Ctrl+S") << QString() << QStringLiteral("btnSaveResultToFile") << true;
    QTest::newRow("Ctrl+F") << QKeySequence("Ctrl+F") << QString() << QStringLiteral("btnShowWordFrequencies")
                            << false;
    QTest::newRow("Ctrl+Shift+F") << QKeySequence("Ctrl+Shift+F") << QString() << QStringLiteral("btnWordForms")
                                  << false;
    // Ctrl+Return processes even from the table.
    QTest::newRow("Ctrl+Return") << QKeySequence("Ctrl+Return") << QStringLiteral("lstStopWords")
                                 << QStringLiteral("btnProcessSourceText") << false;
}

void TestForm::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, focus);
    QFETCH(QString, button);
    QFETCH(bool, fileDialog);

    QVERIFY(showActive());
    if (!focus.isEmpty()) {
        child<QWidget>(focus)->setFocus();
        QTRY_VERIFY(child<QWidget>(focus)->hasFocus());
    }
    // Counts clicks on the button the row names.
    QSignalSpy clicked(child<QPushButton>(button), &QPushButton::clicked);
    QString dialogClass;
    // Lives on the stack, so any poll still pending stops when this test returns.
    QObject dialogWatch;
    if (fileDialog)
        rejectModalDialog(&dialogWatch, &dialogClass);

    // Sent to the window, to be routed as a real key press would be.
    QTest::keySequence(form.get(), keys);

    // A shortcut clicks its button with a short animation, from a timer.
    QTRY_COMPARE(clicked.count(), 1);
    if (fileDialog)
        QCOMPARE(dialogClass, QStringLiteral("QFileDialog"));
}

void TestForm::resizeGoesToTextAreas_data()
{
    QTest::addColumn<int>("change");

    QTest::newRow("wider") << 300;
    // Within what the text panes' buttons leave on the test's 800-pixel screen.
    QTest::newRow("narrower") << -30;
}

void TestForm::resizeGoesToTextAreas()
{
    QFETCH(int, change);

    QVERIFY(showActive());
    auto *splitter = child<QSplitter>(QStringLiteral("splitter"));
    const QList<int> before = splitter->sizes();
    // The window's change has to reach the splitter in full before the sizes are read.
    const int splitterWidth = splitter->width();

    form->resize(form->width() + change, form->height());
    QTRY_COMPARE(splitter->width(), splitterWidth + change);

    // Equal stretch factors make the splitter share the change in
    // proportion to the current widths of the two text areas.
    const QList<int> after = splitter->sizes();
    // The stop-word area in the middle keeps its width.
    QCOMPARE(after.at(1), before.at(1));
    QCOMPARE(after.at(0) + after.at(2), before.at(0) + before.at(2) + change);
    // Example: source 400 and result 200 before, 300 added: the share is 400 / 600, so the source
    // should grow by 200 and the result by 100.
    const double sourceShare = double(before.at(0)) / (before.at(0) + before.at(2));
    const int sourceChange = after.at(0) - before.at(0);
    // Two pixels allow for rounding.
    QVERIFY2(qAbs(sourceChange - change * sourceShare) <= 2,
             qPrintable(QStringLiteral("source area changed by %1 of %2").arg(sourceChange).arg(change)));
}

void TestForm::splitterKeepsEveryArea_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("distance");

    // Handle 0 sits before the first widget and is never shown, so the draggable handles are 1 and
    // 2; 2000 pixels is far past either edge, pushing an area against its minimum.
    QTest::newRow("first handle far left") << 1 << -2000;
    QTest::newRow("first handle far right") << 1 << 2000;
    QTest::newRow("second handle far left") << 2 << -2000;
    QTest::newRow("second handle far right") << 2 << 2000;
}

void TestForm::splitterKeepsEveryArea()
{
    QFETCH(int, handle);
    QFETCH(int, distance);

    QVERIFY(showActive());
    auto *splitter = child<QSplitter>(QStringLiteral("splitter"));
    QSplitterHandle *grip = splitter->handle(handle);
    const QList<int> before = splitter->sizes();
    // The press starts at the handle's centre, in its own coordinates.
    const QPoint start = grip->rect().center();
    const QPoint end = start + QPoint(distance, 0);

    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, start);
    // The move event is built by hand so it carries the held left button, which the handle needs
    // to treat the move as a drag.
    QMouseEvent move(QEvent::MouseMove, end, grip->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &move);
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, end);

    const QList<int> after = splitter->sizes();
    // The drag must have moved something.
    QVERIFY(after != before);
    for (int i = 0; i < after.size(); ++i)
        QVERIFY2(after.at(i) >= splitter->widget(i)->minimumSizeHint().width() && after.at(i) > 0,
                 qPrintable(QStringLiteral("area %1 is %2 wide").arg(i).arg(after.at(i))));
}

// The panes take every height the window gains; a long note is cut
// rather than widening the window.
void TestForm::statusLineTakesOneLine()
{
    QVERIFY(showActive());
    auto *note = child<QLabel>(QStringLiteral("lblStatus"));
    // A 2000-character note, far wider than the window.
    note->setText(QString(2000, QLatin1Char('x')));
    const int width = form->width();
    // The window grows 200 pixels taller at the same width.
    form->resize(width, form->height() + 200);

    // One line's height, with the extra 200 pixels going to the panes.
    QTRY_COMPARE(note->height(), note->sizeHint().height());
    QCOMPARE(form->width(), width);
    // Plain text, so a note is shown as it is and not read as markup.
    QCOMPARE(note->textFormat(), Qt::PlainText);
}

// QTEST_MAIN makes a full application, since the widgets need one.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
