#include "suite/SchemaSteps.h"

#include "TalvoVersion.h"

#include <stdexcept>

namespace suite {

SchemaSteps SchemaSteps::program()
{
    // Version 1 is the schema of the scripts; no step yet. A change to the schema
    // is a new entry here (and TALVO_SCHEMA_VERSION one higher), never an edit of
    // the scripts alone: databases made before it get it only from a step.
    static_assert(TALVO_SCHEMA_VERSION == 1, "each schema version after 1 needs its step here");
    return SchemaSteps();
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
