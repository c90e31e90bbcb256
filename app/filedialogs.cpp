/*
 * Builds the open and save dialogs around two remembered values, the last folder and the last
 * source file, both read from UserSettings when the object is made and written back each time one
 * of them changes. Each dialog starts in the remembered folder, and the result dialog's suggested
 * name comes from the source file through resultNameFor. Callers remember a folder or source file
 * only after a file was picked, so a cancelled dialog leaves the settings as they were.
 */
#include "filedialogs.h"

#include "usersettings.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString folderKey = QStringLiteral("files/folder");
const QString sourceFileKey = QStringLiteral("files/source");

QString tr(const char *text)
{
    return QCoreApplication::translate("WidgetClearLinesWithUnneededWords", text);
}

// Without a parent, as the window's boxes; modal all the same. The name is
// put in after the filters, whose choice would change its extension.
QString ask(QFileDialog &dialog, const QString &suggestedName = QString())
{
    dialog.setNameFilters({tr("Текстовые файлы (*.txt *.csv *.tsv)"), tr("Все файлы (*)")});
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string when the dialog hands back no file, the same answer as a
    // cancel.
    return dialog.selectedFiles().value(0);
}

void keep(const QString &key, const QString &value)
{
    UserSettings settings;
    settings.setValue(key, value);
    settings.store();
}

} // namespace

FileDialogs::FileDialogs()
{
    const UserSettings settings;
    m_folder = settings.value(folderKey).toString();
    m_sourceFile = settings.value(sourceFileKey).toString();
}

QString FileDialogs::askSourceFile() const
{
    return askToOpen(tr("Загрузка исходного текста"));
}

QString FileDialogs::askResultFile() const
{
    return askToSave(tr("Сохранение результата"), resultNameFor(m_sourceFile));
}

QString FileDialogs::askToOpen(const QString &title) const
{
    QFileDialog dialog(nullptr, title, m_folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return ask(dialog);
}

// The suffix is added before the dialog asks whether to replace a file, so
// the question is about the file that will be written.
QString FileDialogs::askToSave(const QString &title, const QString &suggestedName) const
{
    QFileDialog dialog(nullptr, title, m_folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    return ask(dialog, suggestedName);
}

void FileDialogs::rememberFolderOf(const QString &fileName)
{
    m_folder = QFileInfo(fileName).absolutePath();
    keep(folderKey, m_folder);
}

void FileDialogs::rememberSourceFile(const QString &fileName)
{
    m_sourceFile = QFileInfo(fileName).absoluteFilePath();
    keep(sourceFileKey, m_sourceFile);
}

QString FileDialogs::resultNameFor(const QString &sourceFileName)
{
    if (sourceFileName.isEmpty())
        return tr("рабочие слова.txt");
    const QFileInfo source(sourceFileName);
    const QString suffix = source.suffix();
    // The case is ignored, so "list.CSV" gives "list_clean.CSV", keeping the suffix exactly as it
    // was written.
    const bool table = !suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive)
        || !suffix.compare(QLatin1String("tsv"), Qt::CaseInsensitive);
    // A name such as ".profile" has an empty complete base name, so the whole file name serves as
    // the base and ".profile" gives ".profile_clean.txt".
    const QString base = source.completeBaseName().isEmpty() ? source.fileName() : source.completeBaseName();
    return base + QStringLiteral("_clean.") + (table ? suffix : QStringLiteral("txt"));
}
