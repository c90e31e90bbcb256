#pragma once

#include <QString>

class QLabel;

// A pane's heading: its title as the form gives it, followed by a figure in
// a lighter colour and, while what the pane shows is out of date, a mark
// saying so.
class PaneHeading
{
public:
    explicit PaneHeading(QLabel *label);

    void setCount(int count);
    // "part из whole"
    void setCount(int part, int whole);
    // The count followed by a note on how it came about.
    void setCount(int count, const QString &note);
    void clearCount();
    void setOutdated(bool outdated);
    bool isOutdated() const { return m_outdated; }

private:
    void showFigure(const QString &figure);
    void show();

    QLabel *m_label;
    QString m_title;
    QString m_figure;
    bool m_outdated = false;
};
