/*
 * Attaches the platform's component data to plain Qt objects: the kind comes from class info,
 * while the creation serial and popup menu are dynamic properties, so no common base class is
 * needed.
 */
#include "ui/Component.h"

#include "ui/PopupMenu.h"

#include <QMetaClassInfo>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {
constexpr char kSerialProperty[] = "talvoSerial";
constexpr char kPopupProperty[] = "talvoPopupMenu";
constexpr char kPopupConnectedProperty[] = "talvoPopupConnected";
}

QString kindOf(const QObject* object)
{
    if (!object)
        return {};
    const QMetaObject* meta = object->metaObject();
    // The search includes base classes, so a subclass without its own kind reports the inherited
    // one.
    const int index = meta->indexOfClassInfo("TalvoKind");
    return index < 0 ? QString() : QString::fromLatin1(meta->classInfo(index).value());
}

bool isKind(const QObject* object, const char* kind)
{
    return kindOf(object) == QLatin1String(kind);
}

void registerComponent(QObject* component)
{
    static qint64 s_next = 0;
    // The first serial stays when base and derived constructors both register. Counting starts at
    // 1, which leaves 0 for unregistered objects.
    if (component && !component->property(kSerialProperty).isValid())
        component->setProperty(kSerialProperty, ++s_next);
}

qint64 creationSerial(const QObject* component)
{
    return component ? component->property(kSerialProperty).toLongLong() : 0;
}

void setPopupMenu(QWidget* widget, PopupMenu* menu)
{
    // Held through a QPointer, so a menu deleted later reads back as null.
    widget->setProperty(kPopupProperty, QVariant::fromValue(QPointer<QObject>(menu)));
    // Connected once per widget: the lambda looks up the menu at each click, so replacing or
    // clearing it needs no reconnection.
    if (!menu || widget->property(kPopupConnectedProperty).toBool())
        return;
    widget->setProperty(kPopupConnectedProperty, true);
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget, [widget](const QPoint& pos) {
        if (PopupMenu* current = popupMenu(widget))
            current->popup(widget->mapToGlobal(pos));
    });
}

PopupMenu* popupMenu(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return qobject_cast<PopupMenu*>(widget->property(kPopupProperty).value<QPointer<QObject>>().data());
}

bool canFocus(const QWidget* widget)
{
    // The window itself may still be on its way to the screen (a show handler
    // focusing its first field): only the control and its parents count.
    return widget && widget->isVisibleTo(widget->window()) && widget->isEnabled()
        && widget->focusPolicy() != Qt::NoFocus;
}

} // namespace ui
