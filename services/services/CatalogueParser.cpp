/*
 * Turns the text of one catalogue file into a CatalogueFile. The text is first cut into
 * statements, each with the line it began on; every statement is then tried as a top-level one and
 * otherwise read by the block that is open, a complex type, an interface or the register list.
 * m_block remembers that block, and its lines go to the type or interface appended last, so the
 * order of statements carries meaning. The first fault ends the parse with a CatalogueError. Type
 * names are stored as written and not looked up here.
 */
#include "services/CatalogueParser.h"

#include "services/CatalogueError.h"

#include <QRegularExpression>

namespace services {

namespace {

const QRegularExpression kSpaces(QStringLiteral("\\s+"));

// Patterns are compiled once: the catalogue has thousands of lines.
QRegularExpression whole(const QString& pattern)
{
    // The anchors bind tighter than an alternation: a pattern with a bare | at its top level would
    // be anchored on one side of each branch, so alternatives need a group.
    return QRegularExpression(QStringLiteral("^") + pattern + QStringLiteral("$"));
}

} // namespace

// The two lists run in parallel: lines[i] is the line on which all[i] began.
CatalogueFile CatalogueParser::parse(const QString& fileName, const QString& text)
{
    CatalogueParser parser(fileName);
    QList<int> lines;
    const QStringList all = statements(text, lines);
    for (qsizetype i = 0; i < all.size(); ++i)
        parser.parseStatement(all[i], lines[i]);
    if (parser.m_file.unit.isEmpty() == parser.m_file.model.isEmpty())
        throw CatalogueError(fileName, 0, QStringLiteral("a file describes either one unit or one model"));
    return parser.m_file;
}

// A # starts a comment at the beginning of the line or after a space. Inside a word it is kept, so
// a namespace URI with a fragment, such as urn:a#b, survives whole.
QString CatalogueParser::stripComment(const QString& line)
{
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == QLatin1Char('#') && (i == 0 || line[i - 1].isSpace()))
            return line.left(i);
    return line;
}

// Joins an operation whose parameter list runs over several lines into one statement.
QStringList CatalogueParser::statements(const QString& text, QList<int>& lines)
{
    QStringList result;
    QString pending;
    int pendingLine = 0;
    const QStringList rawLines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        // Comments go before lines are joined, so each line of a parameter list may carry its own
        // and a parenthesis in a comment does not upset the count below.
        const QString line = stripComment(rawLines[i]).trimmed();
        if (line.isEmpty())
            continue;
        if (pending.isEmpty())
            pendingLine = int(i) + 1;
        pending = pending.isEmpty() ? line : pending + QLatin1Char(' ') + line;
        // A statement stays open while it has more opening than closing parentheses. "operation
        // Ler(Ano: int," counts 1 to 0 and waits; joined with "Numero: int)" it counts 1 to 1 and
        // is complete, under the number of the first line.
        if (pending.count(QLatin1Char('(')) > pending.count(QLatin1Char(')')))
            continue;
        result.append(pending);
        lines.append(pendingLine);
        pending.clear();
    }
    // A list left open at the end of the text is handed on instead of dropped, so that it is
    // parsed like the rest and a fault in it is reported at the line where it began.
    if (!pending.isEmpty()) {
        result.append(pending);
        lines.append(pendingLine);
    }
    return result;
}

void CatalogueParser::fail(const QString& message) const
{
    // Throws in every case. The callers count on that: they read the captures of a match right
    // after the check, with no return in between.
    throw CatalogueError(m_file.fileName, m_line, message);
}

void CatalogueParser::parseStatement(const QString& statement, int line)
{
    m_line = line;
    // statements() yields trimmed, non-empty text, so there is at least one word and words.first()
    // is valid.
    const QStringList words = statement.split(kSpaces);
    // Top-level statements are tried first, so a new type or interface ends the open block without
    // an end mark. A member is not mistaken for one, because the colon sticks to its name:
    // "array:" is not the keyword "array".
    if (parseTopLevel(words, statement))
        return;
    switch (m_block) {
    case Block::Complex: parseMember(statement); return;
    case Block::Interface: parseInterfaceLine(words, statement); return;
    case Block::Register: parseRegistration(statement); return;
    case Block::None: break;
    }
    fail(QStringLiteral("unexpected statement \"%1\"").arg(statement));
}

// Returns false, with nothing changed, for a statement that is not top-level. The word count is
// part of the test for several keywords, which is how a two-word "namespace uri" falls through to
// the open interface.
bool CatalogueParser::parseTopLevel(const QStringList& words, const QString& statement)
{
    const QString& keyword = words.first();
    // "namespace prefix uri" declares a prefix; inside an interface, "namespace uri"
    // is the interface's own namespace.
    if (keyword == QLatin1String("namespace") && words.size() == 3) {
        // A prefix declared twice keeps the later URI.
        m_file.prefixes.insert(words[1], words[2]);
        m_block = Block::None;
    } else if (keyword == QLatin1String("model") && words.size() == 2) {
        m_file.model = words[1];
    } else if (keyword == QLatin1String("unit") && words.size() == 2) {
        m_file.unit = words[1];
    } else if (keyword == QLatin1String("uses") && words.size() == 2) {
        m_file.uses.append(words[1]);
    } else if (keyword == QLatin1String("elements") && words.size() == 2) {
        if (words[1] != QLatin1String("qualified") && words[1] != QLatin1String("unqualified"))
            fail(QStringLiteral("elements are qualified or unqualified"));
        // Holds for the types that follow; newType copies the setting into each one, so types
        // already read keep what was in force before.
        m_qualifiedElements = words[1] == QLatin1String("qualified");
        m_block = Block::None;
    } else if (keyword == QLatin1String("complex")) {
        // The four type keywords are recognised without a word count, so a malformed definition
        // gets the message that shows its expected form and not the general one.
        parseComplex(statement);
    } else if (keyword == QLatin1String("enum")) {
        parseEnumeration(statement);
    } else if (keyword == QLatin1String("array")) {
        parseArray(statement);
    } else if (keyword == QLatin1String("scalar")) {
        parseScalar(statement);
    } else if (keyword == QLatin1String("interface") && words.size() == 2) {
        InterfaceDefinition definition;
        definition.name = words[1];
        definition.line = m_line;
        m_file.interfaces.append(definition);
        // The interface is appended with its name alone; the lines after it fill it in until
        // another statement changes the block.
        m_block = Block::Interface;
    } else if (keyword == QLatin1String("register") && words.size() == 1) {
        m_block = Block::Register;
    } else {
        return false;
    }
    return true;
}

TypeDefinition CatalogueParser::newType(TypeDefinition::Kind kind, const QString& qualifiedName) const
{
    TypeDefinition definition;
    definition.kind = kind;
    definition.qualifiedName = qualifiedName;
    definition.qualifiedElements = m_qualifiedElements;
    definition.file = m_file.fileName;
    definition.line = m_line;
    return definition;
}

void CatalogueParser::parseComplex(const QString& statement)
{
    // The pattern is static, so it is compiled at the first call and reused. "complex wcg:Carga
    // extends wcg:Base" captures the name and the base; without "extends" the second capture is
    // empty, and so is the base.
    static const QRegularExpression complexPattern = whole(QStringLiteral(R"(complex\s+(\S+:\S+)(?:\s+extends\s+(\S+:\S+))?)"));
    const auto match = complexPattern.match(statement);
    if (!match.hasMatch())
        fail(QStringLiteral("expected \"complex prefix:Name [extends prefix:Base]\""));
    TypeDefinition definition = newType(TypeDefinition::Kind::Complex, match.captured(1));
    definition.base = match.captured(2);
    m_file.types.append(definition);
    m_block = Block::Complex;
}

void CatalogueParser::parseEnumeration(const QString& statement)
{
    static const QRegularExpression enumPattern = whole(QStringLiteral(R"(enum\s+(\S+:\S+)\s*=\s*(.+))"));
    const auto match = enumPattern.match(statement);
    if (!match.hasMatch())
        fail(QStringLiteral("expected \"enum prefix:Name = Value Value ...\""));
    TypeDefinition definition = newType(TypeDefinition::Kind::Enumeration, match.captured(1));
    definition.values = match.captured(2).split(kSpaces, Qt::SkipEmptyParts);
    m_file.types.append(definition);
    // An enumeration is complete in one statement, so the block is closed; a member line right
    // after it is a fault instead of going to an earlier complex type.
    m_block = Block::None;
}

void CatalogueParser::parseArray(const QString& statement)
{
    static const QRegularExpression arrayPattern = whole(QStringLiteral(R"(array\s+(\S+:\S+)\s+of\s+(\S+)\s+items\s+(\S+))"));
    const auto match = arrayPattern.match(statement);
    if (!match.hasMatch())
        fail(QStringLiteral("expected \"array prefix:Name of Type items ItemName\""));
    TypeDefinition definition = newType(TypeDefinition::Kind::Array, match.captured(1));
    // The item type may be any word, with or without a prefix, while the array's own name must
    // have one.
    definition.itemType = match.captured(2);
    definition.itemName = match.captured(3);
    m_file.types.append(definition);
    m_block = Block::None;
}

void CatalogueParser::parseScalar(const QString& statement)
{
    static const QRegularExpression scalarPattern = whole(QStringLiteral(R"(scalar\s+(\S+:\S+)\s+is\s+(\S+))"));
    const auto match = scalarPattern.match(statement);
    if (!match.hasMatch())
        fail(QStringLiteral("expected \"scalar prefix:Name is builtin\""));
    TypeDefinition definition = newType(TypeDefinition::Kind::Scalar, match.captured(1));
    definition.scalarBase = match.captured(2);
    m_file.types.append(definition);
    m_block = Block::None;
}

void CatalogueParser::parseMember(const QString& statement)
{
    // The type is matched lazily so that the suffixes land in their own groups. "Itens:
    // wcg:Item[]? items Item" gives the type wcg:Item, repeated, optional, with item name Item.
    // The brackets come before the question mark.
    static const QRegularExpression memberPattern = whole(QStringLiteral(R"((\w+):\s*(\S+?)(\[\])?(\?)?(?:\s+items\s+(\S+))?)"));
    const auto match = memberPattern.match(statement);
    if (!match.hasMatch())
        fail(QStringLiteral("expected a member \"Name: Type[?] [items ItemName]\""));
    MemberDefinition member;
    member.name = match.captured(1);
    member.type = match.captured(2);
    member.repeated = !match.captured(3).isEmpty();
    member.optional = !match.captured(4).isEmpty();
    member.itemName = match.captured(5);
    member.line = m_line;
    // Items of a repeated member stand directly in the owner, so without an "items" part they take
    // the member's own name: "Itens: wcg:Item[]" gives Itens. For other members the name stays
    // empty.
    if (member.repeated && member.itemName.isEmpty())
        member.itemName = member.name;
    // The last type is the open complex one: the block becomes Complex right after that type is
    // appended, and the other type statements close it.
    m_file.types.last().members.append(member);
}

void CatalogueParser::parseInterfaceLine(const QStringList& words, const QString& statement)
{
    InterfaceDefinition& definition = m_file.interfaces.last();
    const QString& keyword = words.first();
    // Stays empty unless the line has exactly two words, so a setting with its value missing or
    // with a word too many ends in the error below.
    const QString value = words.size() == 2 ? words[1] : QString();
    if (keyword == QLatin1String("operation")) {
        parseOperation(statement);
    } else if (keyword == QLatin1String("namespace") && !value.isEmpty()) {
        definition.nameSpace = value;
    } else if (keyword == QLatin1String("encoding") && !value.isEmpty()) {
        // "none" clears the encoding, which leaves the same state as never giving one.
        definition.encoding = value == QLatin1String("none") ? std::nullopt : std::optional<QString>(value);
    } else if (keyword == QLatin1String("action") && !value.isEmpty()) {
        // An empty action cannot be written as a word, so "empty" stands for it.
        definition.action = value == QLatin1String("empty") ? QString() : value;
    } else if (keyword == QLatin1String("style") && (value == QLatin1String("document") || value == QLatin1String("rpc"))) {
        definition.style = value == QLatin1String("document") ? soap::InvokeStyle::Document : soap::InvokeStyle::Rpc;
    } else if (keyword == QLatin1String("parameters")
               && (value == QLatin1String("qualified") || value == QLatin1String("unqualified"))) {
        definition.qualifiedParameters = value == QLatin1String("qualified");
    } else if (keyword == QLatin1String("method-info") && (words.size() == 1 || (words.size() == 3 && words[1] == QLatin1String("result-name")))) {
        definition.methodInfo = true;
        // A bare "method-info" leaves the name empty, which selects the default result name.
        definition.resultName = words.size() == 3 ? words[2] : QString();
    } else {
        fail(QStringLiteral("unexpected line in interface %1: \"%2\"").arg(definition.name, statement));
    }
}

void CatalogueParser::parseOperation(const QString& statement)
{
    // The parameter group reaches to the last closing parenthesis. "operation Ler(Ano: int) ->
    // wcg:Carga" gives Ler, "Ano: int" and wcg:Carga; without the arrow the result is empty.
    static const QRegularExpression operationPattern = whole(QStringLiteral(R"(operation\s+(\w+)\s*\((.*)\)\s*(?:->\s*(\S+))?)"));
    const auto match = operationPattern.match(statement);
    if (!match.hasMatch())
        fail(QStringLiteral("expected \"operation Name(parameters) [-> Result]\""));
    OperationDefinition operation;
    operation.name = match.captured(1);
    operation.result = match.captured(3);
    operation.line = m_line;
    const QString list = match.captured(2).trimmed();
    // Splitting an empty string yields one empty piece, which would fail as a parameter, so "()"
    // is handled apart. A trailing comma does leave such a piece and is refused.
    for (const QString& text : list.isEmpty() ? QStringList() : list.split(QLatin1Char(','))) {
        // The passing word must be followed by a space, so a parameter called "outro" is not read
        // as "out". Input is the default and has no word of its own: "in Ano: int" is refused.
        static const QRegularExpression paramPattern = whole(QStringLiteral(R"((in-out\s+|out\s+)?(\w+)\s*:\s*(\S+))"));
        const auto param = paramPattern.match(text.trimmed());
        if (!param.hasMatch())
            fail(QStringLiteral("operation %1: cannot read parameter \"%2\"").arg(operation.name, text.trimmed()));
        const QString passing = param.captured(1).trimmed();
        ParamDefinition definition;
        definition.passing = passing.isEmpty()                 ? soap::ParamPassing::In
                             : passing == QLatin1String("out") ? soap::ParamPassing::Out
                                                               : soap::ParamPassing::InOut;
        definition.name = param.captured(2);
        definition.type = param.captured(3);
        operation.params.append(definition);
    }
    // Added once all parameters have been read, since a fault in one of them throws before this
    // point.
    m_file.interfaces.last().operations.append(operation);
}

void CatalogueParser::parseRegistration(const QString& statement)
{
    Registration registration;
    registration.line = m_line;
    static const QRegularExpression renamedPattern = whole(QStringLiteral(R"((\w+)\s*=\s*(\S+:\S+))"));
    const auto renamed = renamedPattern.match(statement);
    static const QRegularExpression plainPattern = whole(QStringLiteral(R"((\S+:\S+)(\s+element)?)"));
    const auto plain = plainPattern.match(statement);
    // The renamed form has to be tested first: written without spaces, "A=wpd:B" matches the plain
    // pattern as well and would become one odd qualified name.
    if (renamed.hasMatch()) {
        registration.registeredName = renamed.captured(1);
        registration.qualifiedName = renamed.captured(2);
    } else if (plain.hasMatch()) {
        registration.qualifiedName = plain.captured(1);
        // The element mark belongs to the plain form; a renamed entry followed by "element"
        // matches neither pattern and is refused.
        registration.element = !plain.captured(2).isEmpty();
    } else {
        fail(QStringLiteral("expected \"prefix:Name [element]\" or \"Name = prefix:Name\""));
    }
    m_file.registrations.append(registration);
}

} // namespace services
