/*
 * Keeps the current application object, routes exceptions caught at Qt's edge to a handler or a
 * message box, and frees the adopted global objects at the end. Failures arrive from guarded()
 * through handleException(), which must let nothing escape because it is noexcept.
 */
#include "ui/Application.h"

#include "db/Exception.h"
#include "ui/Form.h"
#include "ui/MessageDlg.h"

#include <QCoreApplication>
#include <QDebug>
#include <stdexcept>

namespace ui {

namespace {
Application* s_current = nullptr;
}

Application::Application(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Application"));
    s_current = this;
}

Application::~Application()
{
    // Forms first, in the order they were adopted, with their destroy handlers.
    const auto owned = m_owned;
    // Emptied before the loop, so destroy handlers that call ownedObjects() get an empty list, not
    // half-freed objects.
    m_owned.clear();
    for (const auto& object : owned) {
        // Freeing an earlier object may have deleted this one; its QPointer is then null.
        if (!object)
            continue;
        if (auto* form = qobject_cast<Form*>(object.data()))
            form->free();
        else
            delete object.data();
    }
    // Cleared last, so destroy handlers calling instance() do not create a new object; a newer
    // current instance is left alone.
    if (s_current == this)
        s_current = nullptr;
}

Application* Application::instance()
{
    // The constructor sets s_current itself, so the pointer need not be kept here.
    if (!s_current)
        new Application(QCoreApplication::instance());
    return s_current;
}

void Application::setExceptionHandler(ExceptionHandler handler)
{
    m_handler = std::move(handler);
}

QString Application::messageOf(const std::exception& error)
{
    if (auto* ours = dynamic_cast<const db::Exception*>(&error))
        return ours->message();
    return QString::fromUtf8(error.what());
}

void Application::showException(const std::exception& error)
{
    messageDlg(messageOf(error), MsgDlgType::Error, MsgDlgBtn::Ok);
}

void Application::handleException(QObject* sender, const std::exception& error) noexcept
{
    if (dynamic_cast<const db::SilentAbort*>(&error))
        return;
    try {
        if (m_handler)
            m_handler(sender, error);
        else
            showException(error);
        return;
    } catch (const db::SilentAbort&) {
        return;
    } catch (const std::exception& handlerFailure) {
        // The handler could not show the error (its own query failed, say): say
        // so rather than lose both.
        qWarning() << "exception handler failed:" << messageOf(handlerFailure);
        // The message box may throw as well, and an exception leaving this noexcept method would
        // end the program.
        try {
            showException(handlerFailure);
        } catch (...) {
        }
    } catch (...) {
        qWarning() << "exception handler failed";
    }
}

void Application::reportUnknown(QObject* sender) noexcept
{
    instance()->handleException(sender, std::runtime_error("Unknown error"));
}

void Application::processMessages()
{
    // AllEvents includes user input, so other handlers can run before this returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Application::own(QObject* object)
{
    if (!object || m_owned.contains(object))
        return;
    m_owned.append(object);
}

QList<QObject*> Application::ownedObjects() const
{
    QList<QObject*> result;
    for (const auto& object : m_owned)
        if (object)
            result.append(object.data());
    return result;
}

} // namespace ui
