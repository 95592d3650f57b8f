#pragma once

#include <QString>

namespace suite {

// talvo.pkg_erro.mensagem_erro: the raw text of a database failure turned into the
// Portuguese text a user reads. Constraint violations name the record and field;
// errors raised by the suite's own rules (ORA-20000 to ORA-20999) show their text;
// anything else comes back as it was, trimmed, and never empty.
class ErrorWording {
public:
    static QString userMessage(const QString& rawMessage);

    static QString recordName(const QString& table);  // "talvo_mat__material" / "TALVO_MAT.MATERIAL" -> "Material"
    static QString fieldName(const QString& column);   // "descricao" -> "Descrição"

private:
    static QString sqliteConstraint(const QString& text);
    static QString oracleError(const QString& text);
    static QString namedConstraint(const QString& constraint, bool childFound);
    static QString humanized(const QString& identifier);
};

} // namespace suite
