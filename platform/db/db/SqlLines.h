#pragma once

#include <QStringList>
#include <functional>

namespace db {

// The SQL of a query as a list of lines that callers search and edit by line.
// Every change tells the owner (the query closes itself and re-reads its parameters).
class SqlLines {
public:
    explicit SqlLines(std::function<void()> onChange = {}) : m_onChange(std::move(onChange)) {}

    int count() const { return int(m_lines.size()); }
    const QString& at(int index) const { return m_lines.at(index); }
    const QStringList& lines() const { return m_lines; }
    QString text() const;  // lines joined with "\n"
    // Index of the first line that contains the text (case-sensitive), or -1.
    int indexOfContaining(const QString& text) const;

    void setText(const QString& text);  // split at line breaks
    void setLines(const QStringList& lines);
    void setLine(int index, const QString& line);
    void add(const QString& line);
    void insert(int index, const QString& line);
    void removeAt(int index);
    void clear();

private:
    void changed();
    QStringList m_lines;
    std::function<void()> m_onChange;
};

} // namespace db
