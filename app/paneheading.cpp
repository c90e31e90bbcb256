/*
 * Builds a pane heading from the label's text as it was at construction. Each setter stores either
 * a figure or the outdated flag and then calls show(), which rebuilds the whole text from m_title.
 * Because of that, earlier additions never pile up.
 */
#include "paneheading.h"

#include "groupednumber.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
// Additions go before the last closing tag, so they stay inside the heading's markup.
const QString headingEnd = QStringLiteral("</h3>");
}

// The title is read once here, so whatever the label holds at construction is the base that every
// show() starts from.
PaneHeading::PaneHeading(QLabel *label)
    : m_label(label), m_title(label->text())
{
}

void PaneHeading::setCount(int count)
{
    showFigure(GroupedNumber::text(count));
}

void PaneHeading::setCount(int part, int whole)
{
    showFigure(QCoreApplication::translate("WidgetClearLinesWithUnneededWords", "%1 из %2")
                   .arg(GroupedNumber::text(part), GroupedNumber::text(whole)));
}

void PaneHeading::setCount(int count, const QString &note)
{
    showFigure(QStringLiteral("%1 · %2").arg(GroupedNumber::text(count), note));
}

void PaneHeading::clearCount()
{
    showFigure(QString());
}

void PaneHeading::setOutdated(bool outdated)
{
    // Repeated calls with the same value skip the relabel that check() would otherwise cause on
    // every text change.
    if (outdated == m_outdated)
        return;
    m_outdated = outdated;
    show();
}

void PaneHeading::showFigure(const QString &figure)
{
    m_figure = figure;
    show();
}

void PaneHeading::show()
{
    QString additions;
    if (!m_figure.isEmpty())
        additions += QStringLiteral(" <span style=\"color:#8c8c8c; font-weight:normal\">%1</span>").arg(m_figure);
    if (m_outdated)
        additions += QStringLiteral(" <span style=\"color:#d35400\">%1</span>")
                         .arg(QCoreApplication::translate("WidgetClearLinesWithUnneededWords", "устарел"));
    QString text = m_title;
    const int end = text.lastIndexOf(headingEnd);
    // For "<h3>Слова</h3>" the spans land before "</h3>". A title without that tag gets them
    // appended at its end.
    text.insert(end < 0 ? text.size() : end, additions);
    m_label->setText(text);
}
