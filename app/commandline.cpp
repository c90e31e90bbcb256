/*
 * Wraps one QCommandLineParser set up with help, version and an optional FILE argument;
 * needsNoWindow parses the raw argv before any application object exists, then process lets the
 * same parser act on the real application and files returns the positional arguments.
 */
#include "commandline.h"

#include <QCoreApplication>

CommandLine::CommandLine()
{
    m_parser.setApplicationDescription(
        QCoreApplication::translate("main", "Очистка списка фраз от строк с минус-словами."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addPositionalArgument(QStringLiteral("FILE"),
                                   QCoreApplication::translate("main", "Исходный текст, загружаемый после сессии."),
                                   QStringLiteral("[FILE]"));
}

bool CommandLine::needsNoWindow(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Qt's own options, such as -platform, are unknown here; the window's
    // application object takes them out before the arguments are read.
    m_parser.parse(arguments);
    // The parser's process answers these three with output and an exit, so their presence alone
    // decides that no window is needed.
    return m_parser.isSet(QStringLiteral("help"))
        || m_parser.isSet(QStringLiteral("help-all")) || m_parser.isSet(QStringLiteral("version"));
}

void CommandLine::process(const QCoreApplication &application)
{
    m_parser.process(application);
}

QStringList CommandLine::files() const
{
    return m_parser.positionalArguments();
}
