#include "suite/SchemaSteps.h"

#include "TalvoVersion.h"

#include <stdexcept>

namespace suite {

SchemaSteps SchemaSteps::program()
{
    // Version 1 is the schema of the scripts. A change to the schema is a new entry
    // here (and TALVO_SCHEMA_VERSION one higher), never an edit of the scripts alone:
    // databases made before it get it only from a step.
    static_assert(TALVO_SCHEMA_VERSION == 2, "each schema version after 1 needs its step here");
    return SchemaSteps({
        // The lot detail lists a lot's lines by request key; with the lot and the key
        // in one index the embedded database reads the first lines of a large lot
        // without sorting all of them first.
        {2, QStringLiteral("índice das linhas de um lote pela chave da solicitação"),
         {QStringLiteral("CREATE INDEX talvo_mat.solicitacao_compra_ix7 ON talvo_mat.solicitacao_compra "
                         "(id_solicitacao_lote, ano_solicitacao, numero_solicitacao)")}},
    });
}

SchemaSteps::SchemaSteps(const QList<SchemaStep>& steps) : m_steps(steps)
{
    for (int i = 0; i < m_steps.size(); ++i)
        if (m_steps.at(i).version != i + 2)
            throw std::logic_error("schema steps must be numbered 2, 3 ... in order");
}

QList<SchemaStep> SchemaSteps::after(int version) const
{
    QList<SchemaStep> missing;
    for (const SchemaStep& step : m_steps)
        if (step.version > version)
            missing << step;
    return missing;
}

} // namespace suite
