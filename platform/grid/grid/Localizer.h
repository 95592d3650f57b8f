#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace grid {

// Translates the grid library's own texts (footer captions, empty-view text,
// menu captions) from a translation file beside the host program.
//
// File format: an INI-style text file in UTF-8 with one section per language, in
// the order the file lists them; each line "Key=Text". Lines starting with ';'
// or '#' are comments.
//     [Português (Brasil)]
//     NoDataToDisplay=<Nenhum dado para exibir>
//
// Until it is active the built-in texts are used.
class Localizer {
public:
    // Reads the file; throws db::Exception when it exists but cannot be read or
    // parsed. The localizer is left inactive either way.
    void loadFromFile(const QString& path);

    QStringList languages() const { return m_languages; }
    // Selects a language by its position (from 0); a position past the end is the last.
    void setLanguageIndex(int index);
    int languageIndex() const { return m_index; }
    void setActive(bool active) { m_active = active && !m_languages.isEmpty(); }
    bool isActive() const { return m_active; }

    // The translation of a key in the selected language, or the built-in text.
    QString text(const QString& key, const QString& builtIn) const;

    // The process-wide localizer the grid views consult.
    static Localizer& global();

private:
    QStringList m_languages;
    QList<QHash<QString, QString>> m_texts;
    int m_index = 0;
    bool m_active = false;
};

} // namespace grid
