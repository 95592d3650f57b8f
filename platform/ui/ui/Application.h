#pragma once

#include "db/SilentAbort.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

namespace ui {

// The module's own application object (the host owns the QApplication). It owns
// the module's global objects and runs every event handler through the guarded
// dispatch: a handler that throws never lets the exception cross Qt's event loop.
// The silent abort is swallowed; any other exception goes to the installed
// exception handler (by default a plain error message). Inside our own code
// exceptions propagate normally: only the outermost entry from Qt is guarded.
//
// One instance is current at a time: the module creates it at load and deletes it
// at unload; instance() creates a default one (owned by the QApplication) when
// none exists, so tests and tools need no set-up.
class Application : public QObject {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(QObject* sender, const std::exception& error)>;

    explicit Application(QObject* parent = nullptr);
    ~Application() override;

    static Application* instance();

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // The handler of exceptions that reach the event loop; an empty one restores
    // the default message.
    void setExceptionHandler(ExceptionHandler handler);
    bool hasExceptionHandler() const { return bool(m_handler); }
    // Never throws: a handler that fails itself is reported by the default message.
    void handleException(QObject* sender, const std::exception& error) noexcept;
    static void showException(const std::exception& error);
    static QString messageOf(const std::exception& error);

    // Runs a handler for Qt: true when it finished, false when it threw (reported
    // or silently aborted).
    template <typename F>
    static bool guarded(F&& handler, QObject* sender = nullptr) noexcept;

    // Handles the window messages waiting now (repaints, posted calls) once.
    static void processMessages();

    // Objects that live as long as the application object (the global forms):
    // freed, in order of adoption, when it is deleted. Widgets cannot have a
    // QObject parent, so they are tracked instead.
    void own(QObject* object);
    QList<QObject*> ownedObjects() const;

private:
    static void reportUnknown(QObject* sender) noexcept;

    QString m_title = QStringLiteral("TALVO");
    ExceptionHandler m_handler;
    QList<QPointer<QObject>> m_owned;
};

template <typename F>
bool Application::guarded(F&& handler, QObject* sender) noexcept
{
    try {
        handler();
        return true;
    } catch (const db::SilentAbort&) {
    } catch (const std::exception& error) {
        instance()->handleException(sender, error);
    } catch (...) {
        reportUnknown(sender);
    }
    return false;
}

// Shorthand for Application::guarded.
template <typename F>
bool guarded(F&& handler, QObject* sender = nullptr) noexcept
{
    return Application::guarded(std::forward<F>(handler), sender);
}

} // namespace ui
