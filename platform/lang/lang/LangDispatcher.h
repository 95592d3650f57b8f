#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace lang {

class LangComponent;

// The language switch shared by every translated form of the module. Languages are
// numbered from 1: 1 "Portuguese" (the design language), 2 "Spanish", 3 "English".
// Setting the active language re-labels every registered translation component at
// once, so open forms change language while they are shown.
class LangDispatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int Portuguese = 1;
    static constexpr int Spanish = 2;
    static constexpr int English = 3;

    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;

    // The module's shared dispatcher (the data module's siLangDispatcher_Main):
    // framework forms bind their translation components to it. nullptr until
    // set; cleared when that dispatcher is destroyed.
    static LangDispatcher* main();
    static void setMain(LangDispatcher* dispatcher);

    int languageCount() const { return 3; }
    // "" for a number that names no language.
    QString languageName(int language) const;
    int activeLanguage() const { return m_active; }
    QString language() const { return languageName(m_active); }
    // Any number is accepted; a language without a text falls back to Portuguese.
    void setActiveLanguage(int language);

    // Called by LangComponent::setDispatcher and its destructor.
    void registerComponent(LangComponent* component);
    void unregisterComponent(LangComponent* component);
    int componentCount() const { return int(m_components.size()); }

signals:
    void activeLanguageChanged(int language);

private:
    int m_active = Portuguese;
    QList<QPointer<LangComponent>> m_components;
};

} // namespace lang
