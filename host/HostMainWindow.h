#pragma once

#include <QMainWindow>
#include <functional>

// The host's main window in modeless mode: a menu entry opens the module's
// screen again, as the suite's menu does.
class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostMainWindow(std::function<void()> openScreen, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void openScreenGuarded();
    std::function<void()> m_openScreen;
};
