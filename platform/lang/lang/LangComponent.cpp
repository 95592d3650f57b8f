/*
 * Stores the texts of an owner's components per language and writes the chosen ones into those
 * components as Qt properties. The add calls only store; the components change when setLanguage
 * runs apply, which binding to a dispatcher also does. Texts added later therefore stay unseen
 * until the next setLanguage.
 */
#include "lang/LangComponent.h"

#include "lang/LangDispatcher.h"

#include <QVariant>
#include <QWidget>

namespace lang {

LangComponent::LangComponent(QObject* owner, const QString& name) : QObject(owner)
{
    setObjectName(name);
}

LangComponent::~LangComponent()
{
    if (m_dispatcher)
        m_dispatcher->unregisterComponent(this);
}

void LangComponent::setDispatcher(LangDispatcher* dispatcher)
{
    // Leaving the old dispatcher first stops its language changes from re-labelling this
    // component.
    if (m_dispatcher)
        m_dispatcher->unregisterComponent(this);
    m_dispatcher = dispatcher;
    if (dispatcher) {
        dispatcher->registerComponent(this);
        setLanguage(dispatcher->activeLanguage());
    }
}

void LangComponent::dispatcherDestroyed(LangDispatcher* dispatcher)
{
    if (m_dispatcher == dispatcher)
        m_dispatcher = nullptr;
}

void LangComponent::addCaption(const QString& component, const QStringList& texts)
{
    // A hash has no dependable iteration order, so a separate list keeps the order for apply.
    // Adding a component again replaces its texts but keeps its place.
    if (!m_captions.contains(component))
        m_captionOrder.append(component);
    m_captions.insert(component, texts);
}

void LangComponent::addHint(const QString& component, const QStringList& texts)
{
    if (!m_hints.contains(component))
        m_hintOrder.append(component);
    m_hints.insert(component, texts);
}

void LangComponent::addString(const QString& key, const QStringList& texts)
{
    m_strings.insert(key, texts);
}

void LangComponent::setLanguage(int language)
{
    m_language = language;
    apply();
}

QString LangComponent::text(const QString& key) const
{
    return textIn(key, m_language);
}

QString LangComponent::textIn(const QString& key, int language) const
{
    const auto it = m_strings.constFind(key);
    return it == m_strings.constEnd() ? QString() : pick(*it, language);
}

QString LangComponent::pick(const QStringList& texts, int language)
{
    // Languages count from 1, texts from 0: language 3 reads index 2, and with only two texts
    // falls back to index 0. An empty list gives an empty string.
    const int index = language - 1;
    if (index >= 0 && index < texts.size() && !texts.at(index).isEmpty())
        return texts.at(index);
    return texts.value(0);
}

QObject* LangComponent::findComponent(const QString& name) const
{
    QObject* owner = parent();
    if (!owner)
        return nullptr;
    if (name.isEmpty() || name == owner->objectName())
        return owner;
    return owner->findChild<QObject*>(name);
}

void LangComponent::applyCaption(QObject* target, const QString& text) const
{
    // The property must be declared: setProperty with an undeclared name would only create a
    // dynamic property that shows nothing.
    for (const char* property : {"caption", "text", "title"}) {
        if (target->metaObject()->indexOfProperty(property) >= 0) {
            target->setProperty(property, text);
            return;
        }
    }
    if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setWindowTitle(text);
}

void LangComponent::apply() const
{
    for (const QString& name : m_captionOrder)
        if (QObject* target = findComponent(name))
            applyCaption(target, pick(m_captions.value(name), m_language));
    for (const QString& name : m_hintOrder)
        if (QObject* target = findComponent(name))
            target->setProperty("toolTip", pick(m_hints.value(name), m_language));
}

} // namespace lang
