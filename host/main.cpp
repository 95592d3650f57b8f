// talvo-host: the suite's host program for the purchase-request module. It opens
// the suite database, prepares the session, hands its connection to the module
// and opens the module's screen, then releases and unloads the module.

#include "host/HostMainWindow.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/ModuleLoader.h"

#include "db/ConnectionSettings.h"
#include "db/StatementLog.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

bool g_verbose = false;

void step(const QString& text)
{
    if (g_verbose)
        std::printf("talvo-host: %s\n", qPrintable(text));
    std::fflush(stdout);
}

// For unattended runs: closes every window of the process after a delay, again
// and again, so a modal screen ends as if the user had closed it.
void closeWindowsAfter(int milliseconds)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(milliseconds);
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                window->close();
    });
    timer->start();
}

// Said once, on the start that created the demo database: the user learns where
// the data lives and how to reach the company's database instead.
void tellDemoDatabaseCreated(const HostSession& session, int language)
{
    const QString settings = db::ConnectionSettings::settingsFilePath();
    const QStringList texts{
        QStringLiteral("Nenhum banco de dados configurado: foi criado o banco de demonstração em %1.\n\n"
                       "Para usar o banco da empresa, informe o servidor (SERVER NAME) em %2 "
                       "ou na variável TALVO_SERVER_NAME."),
        QStringLiteral("No hay base de datos configurada: se creó la base de demostración en %1.\n\n"
                       "Para usar la base de la empresa, indique el servidor (SERVER NAME) en %2 "
                       "o en la variable TALVO_SERVER_NAME."),
        QStringLiteral("No database is configured: the demo database was created in %1.\n\n"
                       "To use the company's database, give its server (SERVER NAME) in %2 "
                       "or in the TALVO_SERVER_NAME variable.")};
    const QString text = texts.at(qBound(1, language, 3) - 1).arg(session.databasePath(), settings);
    std::printf("talvo-host: %s\n", qPrintable(text.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stdout);
    QMessageBox::information(nullptr, QStringLiteral("TALVO"), text);
}

int runHost(const HostOptions& options)
{
    // Verbose runs show every statement beside the steps, the module's included:
    // host and module share the engine and so its log.
    if (g_verbose)
        db::StatementLog::setHook([](const db::StatementLogEntry& entry) { step(db::StatementLog::format(entry)); });
    HostSession session(options);
    session.open();
    step(QStringLiteral("connected"));
    if (session.createdDemoDatabase())
        tellDemoDatabaseCreated(session, options.language);
    ModuleLoader module(options.modulePath);
    module.load();
    step(QStringLiteral("module loaded"));
    session.writeHandOverRows();
    module.dbSync(nullptr, session.handle(), nullptr);
    step(QStringLiteral("synchronised; hand-over rows left: %1").arg(session.handOverRowCount()));
    if (options.modeless) {
        HostMainWindow window([&module] { module.exSolicitacaoCompraUsuario(nullptr, 0); });
        window.show();
        module.exSolicitacaoCompraUsuario(nullptr, 0);
        // The opening lets events through (the busy cursor, a slow server): a main
        // window closed meanwhile asked to end before the loop ran, when exit does nothing.
        if (window.isVisible())
            QApplication::exec();
    } else {
        module.exSolicitacaoCompraUsuario(nullptr, 1);
    }
    step(QStringLiteral("screen closed"));
    module.libExit();
    module.unload();
    step(QStringLiteral("module released and unloaded"));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    HostOptions options;
    int exitCode = 0;
    if (HostOptions::asksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        HostOptions::describeApplication();
        HostOptions::parse(QCoreApplication::arguments(), options, exitCode);
        return exitCode;
    }
    QApplication app(argc, argv);
    HostOptions::describeApplication();
    if (!HostOptions::parse(QApplication::arguments(), options, exitCode))
        return exitCode;
    g_verbose = options.verbose;
    if (options.closeAfterMilliseconds > 0)
        closeWindowsAfter(options.closeAfterMilliseconds);
    try {
        return runHost(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "talvo-host: %s\n", error.what());
        return 1;
    }
}
