#pragma once

#include <QString>

namespace db {

enum class SqlTokenKind {
    Word,              // identifier or keyword, as written
    QuotedIdentifier,  // "Código", text with the quotes
    String,            // 'text', with the quotes
    Number,
    Parameter,         // :name, text without the colon
    Symbol,            // ( ) , . ; + - * / || = <> != ^= < > <= >= := =>
    End,
};

// One token of an Oracle statement. `lead` holds the blanks and comments before it,
// so a translation that re-emits lead + text keeps every comment where it was.
struct SqlToken {
    SqlTokenKind kind = SqlTokenKind::End;
    QString text;
    QString lead;

    bool isWord(const char* upperWord) const
    {
        return kind == SqlTokenKind::Word && text.compare(QLatin1String(upperWord), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* symbol) const { return kind == SqlTokenKind::Symbol && text == QLatin1String(symbol); }
    QString upper() const { return text.toUpper(); }
};

} // namespace db
