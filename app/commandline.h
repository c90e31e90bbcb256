#pragma once

#include <QCommandLineParser>
#include <QStringList>

class QCoreApplication;

// The program's options: --help, --version and a file to load.
class CommandLine
{
public:
    CommandLine();

    // Help and the version are answered on the terminal, so they need no
    // display: they are told before the window's application object, which
    // cannot start without one, exists.
    bool needsNoWindow(int argc, char *argv[]);
    // Exits on help, the version or a wrong option, as the parser does.
    void process(const QCoreApplication &application);
    QStringList files() const;

private:
    QCommandLineParser m_parser;
};
