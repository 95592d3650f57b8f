// talvo-host: the suite's host program for the purchase-request module. It opens
// the suite database, prepares the session, hands its connection to the module
// and opens the module's screen, then releases and unloads the module.

#include "host/HostMainWindow.h"
#include "host/HostOptions.h"
#include "host/HostSession.h"
#include "host/ModuleLoader.h"

#include "db/StatementLog.h"

#include <QApplication>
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

int runHost(const HostOptions& options)
{
    // Verbose runs show every statement beside the steps, the module's included:
    // host and module share the engine and so its log.
    if (g_verbose)
        db::StatementLog::setHook([](const db::StatementLogEntry& entry) { step(db::StatementLog::format(entry)); });
    HostSession session(options);
    session.open();
    step(QStringLiteral("connected"));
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("talvo-host"));
    QStringList arguments = QApplication::arguments();
    g_verbose = arguments.removeAll(QStringLiteral("--verbose")) > 0;
    const int closeAt = arguments.indexOf(QStringLiteral("--close-after"));
    if (closeAt > 0 && closeAt + 1 < arguments.size()) {
        closeWindowsAfter(arguments.at(closeAt + 1).toInt());
        arguments.remove(closeAt, 2);
    }
    HostOptions options;
    int exitCode = 0;
    if (!HostOptions::parse(arguments, options, exitCode))
        return exitCode;
    try {
        return runHost(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "talvo-host: %s\n", error.what());
        return 1;
    }
}
