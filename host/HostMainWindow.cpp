#include "host/HostMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>

HostMainWindow::HostMainWindow(std::function<void()> openScreen, QWidget* parent)
    : QMainWindow(parent), m_openScreen(std::move(openScreen))
{
    setWindowTitle(QStringLiteral("TALVO - Sistemas Corporativos"));
    QMenu* materials = menuBar()->addMenu(QStringLiteral("&Materiais"));
    materials->addAction(QStringLiteral("&Solicitação de Compra"), this, &HostMainWindow::openScreenGuarded);
    materials->addSeparator();
    materials->addAction(QStringLiteral("Sai&r"), this, &QWidget::close);
    auto* hint = new QLabel(QStringLiteral("Materiais > Solicitação de Compra abre a tela de solicitações."), this);
    hint->setAlignment(Qt::AlignCenter);
    setCentralWidget(hint);
    resize(640, 400);
}

void HostMainWindow::openScreenGuarded()
{
    // The module's failures reach the host's call; the host's own loop must not see them.
    try {
        m_openScreen();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(error.what()));
    }
}

void HostMainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the host, as closing the suite's main window ends
    // the suite, whatever windows of the module are still around; Qt's last-window
    // rule left the process running after both windows had closed. exit, not quit:
    // Qt 6's quit asks every window to close first, and a module screen that hides
    // itself instead of closing refuses, which left the host running.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::exit(0);
}
