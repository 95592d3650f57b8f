#include "host/HostMainWindow.h"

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
