#pragma once

#include "services/CatalogueFile.h"

#include <QString>
#include <QStringList>

namespace services {

// Reads the text of one catalogue file (the format is described in
// catalogue/FORMAT.md). Lines are statements; a statement that opens a block
// (complex, interface, register) takes the lines after it until the next
// statement. "#" starts a comment at the start of a line or after a blank; an
// operation's parameter list may run over several lines. Throws CatalogueError
// naming the file and line of anything it cannot read.
class CatalogueParser {
public:
    static CatalogueFile parse(const QString& fileName, const QString& text);

private:
    enum class Block { None, Complex, Interface, Register };

    CatalogueParser(const QString& fileName) { m_file.fileName = fileName; }
    void parseStatement(const QString& statement, int line);
    bool parseTopLevel(const QStringList& words, const QString& statement);
    void parseComplex(const QString& statement);
    void parseEnumeration(const QString& statement);
    void parseArray(const QString& statement);
    void parseScalar(const QString& statement);
    void parseMember(const QString& statement);
    void parseInterfaceLine(const QStringList& words, const QString& statement);
    void parseOperation(const QString& statement);
    void parseRegistration(const QString& statement);
    TypeDefinition newType(TypeDefinition::Kind kind, const QString& qualifiedName) const;
    [[noreturn]] void fail(const QString& message) const;

    static QString stripComment(const QString& line);
    static QStringList statements(const QString& text, QList<int>& lines);

    CatalogueFile m_file;
    Block m_block = Block::None;
    bool m_qualifiedElements = true;
    int m_line = 0;
};

} // namespace services
