#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace suite {

// The schema's history after version 1. Each step makes one version from the one
// before: its statements are Oracle SQL, written once and run through the engine on
// either backend (the adapter translates ALTER TABLE ... ADD, CREATE INDEX and the
// data changes), in one transaction with the change of the version record.
struct SchemaStep {
    int version = 0;      // the version the step makes
    QString description;  // what it changes, for the upgrade's report
    QStringList statements;
};

class SchemaSteps {
public:
    // This program's history: its last step makes TALVO_SCHEMA_VERSION.
    static SchemaSteps program();

    // Steps numbered 2, 3 ... in order; anything else is a programming error (throws).
    explicit SchemaSteps(const QList<SchemaStep>& steps = {});

    int latest() const { return 1 + int(m_steps.size()); }
    // The steps that bring a database of that version to the latest, in order.
    QList<SchemaStep> after(int version) const;

private:
    QList<SchemaStep> m_steps;
};

} // namespace suite
