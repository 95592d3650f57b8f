#pragma once

#include <QString>
#include <QStringList>

namespace lang {
class LangComponent;
}

// The messages of a lot's line rules in Portuguese, Spanish and English, kept in
// the request form's language component (keys LOTE_...), so they follow the
// language the form speaks. Values a message names are %1, %2 ... in its text.
class LotLineTexts {
public:
    // Adds the messages to the component unless they are already there.
    static void ensure(lang::LangComponent& component);
    // The message in the component's language with its values put in, in one pass
    // (a value that itself reads "%1" stays as typed).
    static QString format(const lang::LangComponent& component, const QString& key, const QStringList& values);
};
