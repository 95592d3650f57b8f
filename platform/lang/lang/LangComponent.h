#pragma once

#include "lang/LangDispatcher.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace lang {

// The translation component of one form: the captions and hints of the form's
// components and the form's string constants (IDS_0 ...), one text per language
// (index 0 Portuguese, 1 Spanish, 2 English). Created with the form as parent;
// components are found by object name under it ("" or the form's own name is the
// form itself).
//
// A caption goes to the component's "caption" property when it has one, else to
// "text", else "title", else the window title; a hint goes to "toolTip".
// A missing or empty translation falls back to the Portuguese text.
class LangComponent : public QObject {
    Q_OBJECT
public:
    explicit LangComponent(QObject* owner, const QString& name = {});
    ~LangComponent() override;

    // Binds to the shared dispatcher and takes its active language at once.
    void setDispatcher(LangDispatcher* dispatcher);
    LangDispatcher* dispatcher() const { return m_dispatcher; }

    void addCaption(const QString& component, const QStringList& texts);
    void addHint(const QString& component, const QStringList& texts);
    void addString(const QString& key, const QStringList& texts);

    int language() const { return m_language; }
    void setLanguage(int language);  // re-labels the owner's components

    // The constant in the active language; "" for an unknown key.
    QString text(const QString& key) const;
    QString textIn(const QString& key, int language) const;

    // Called by the dispatcher when it goes first.
    void dispatcherDestroyed(LangDispatcher* dispatcher);

private:
    using Table = QHash<QString, QStringList>;
    static QString pick(const QStringList& texts, int language);
    QObject* findComponent(const QString& name) const;
    void applyCaption(QObject* target, const QString& text) const;
    void apply() const;

    Table m_captions;
    Table m_hints;
    Table m_strings;
    QStringList m_captionOrder;
    QStringList m_hintOrder;
    int m_language = 1;
    QPointer<LangDispatcher> m_dispatcher;
};

} // namespace lang
