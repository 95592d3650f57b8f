/*
 * Reads a translation file into one table of texts for each language and looks keys up in the
 * selected one. Loading leaves the localizer inactive, so setActive(true) has to follow before
 * translations are used.
 */
#include "grid/Localizer.h"

#include "db/Exception.h"

#include <QFile>
#include <QTextStream>

namespace grid {

Localizer& Localizer::global()
{
    static Localizer localizer;
    return localizer;
}

void Localizer::loadFromFile(const QString& path)
{
    // Done before anything can throw, so a failed load does not leave earlier translations in use.
    m_active = false;
    m_languages.clear();
    m_texts.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw db::Exception(QStringLiteral("Não foi possível ler o arquivo de tradução %1: %2").arg(path, file.errorString()));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_languages << line.mid(1, line.size() - 2).trimmed();
            // Added together with the language name, so one index serves both lists.
            m_texts.append(QHash<QString, QString>());
            continue;
        }
        // The first '=' splits the line: "A=b=c" gives key A and text "b=c". A line with an empty
        // key is refused.
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || m_texts.isEmpty())
            throw db::Exception(QStringLiteral("Arquivo de tradução %1 inválido na linha %2").arg(path).arg(lineNumber));
        m_texts.last().insert(line.left(equals).trimmed(), line.mid(equals + 1));
    }
    m_index = 0;
}

void Localizer::setLanguageIndex(int index)
{
    if (m_languages.isEmpty())
        return;
    m_index = qBound(0, index, int(m_languages.size()) - 1);
}

QString Localizer::text(const QString& key, const QString& builtIn) const
{
    if (!m_active || m_index >= m_texts.size())
        return builtIn;
    return m_texts.at(m_index).value(key, builtIn);
}

} // namespace grid
