#pragma once

#include <QString>
#include <QStringList>

// Cuts SQL*Plus-style input into statements: a statement ends with ";" at the end
// of a line (the ";" is dropped); an anonymous block (BEGIN or DECLARE) runs to a
// line holding only "/" and keeps its own "END;". A "/" line also ends any other
// pending statement.
class StatementSplitter {
public:
    // Feeds one line; returns the statements it completed (zero or one).
    QStringList addLine(const QString& line);
    // What is left when the input ends (a statement without its terminator).
    QString remainder() const { return m_buffer.trimmed(); }

    // One statement given whole (a command-line argument) made ready to run.
    static QString normalize(const QString& statement);
    static bool isBlock(const QString& text);

private:
    QString take();
    QString m_buffer;
};
