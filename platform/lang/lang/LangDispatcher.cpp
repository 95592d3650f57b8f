#include "lang/LangDispatcher.h"

#include "lang/LangComponent.h"

namespace lang {

namespace {
QPointer<LangDispatcher> s_main;
}

LangDispatcher* LangDispatcher::main()
{
    return s_main;
}

void LangDispatcher::setMain(LangDispatcher* dispatcher)
{
    s_main = dispatcher;
}

LangDispatcher::LangDispatcher(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

LangDispatcher::~LangDispatcher()
{
    // Components may outlive the dispatcher (forms freed after the data module):
    // they must not call back into a dead object.
    for (const auto& component : std::as_const(m_components))
        if (component)
            component->dispatcherDestroyed(this);
}

QString LangDispatcher::languageName(int language) const
{
    switch (language) {
    case Portuguese: return QStringLiteral("Portuguese");
    case Spanish: return QStringLiteral("Spanish");
    case English: return QStringLiteral("English");
    default: return {};
    }
}

void LangDispatcher::setActiveLanguage(int language)
{
    m_active = language;
    // A copy: applying a language may create or free forms.
    const auto components = m_components;
    for (const auto& component : components)
        if (component)
            component->setLanguage(language);
    emit activeLanguageChanged(language);
}

void LangDispatcher::registerComponent(LangComponent* component)
{
    if (!m_components.contains(component))
        m_components.append(component);
}

void LangDispatcher::unregisterComponent(LangComponent* component)
{
    m_components.removeAll(component);
    m_components.removeAll(nullptr);
}

} // namespace lang
