#pragma once

#include "AdminRun.h"
#include "ScratchTarget.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// A test of talvo-admin's import, export and template on the backend of the run:
// a scratch target, files in its folder, and the tool run on them.
class MasterDataFixture : public ::testing::Test {
protected:
    void SetUp() override;

    AdminRun admin(const QStringList& arguments) const { return AdminRun::admin(arguments, m_target->environment()); }
    AdminRun import(const QString& kind, const QString& file, const QStringList& options = {}) const;
    // The suite's administrator: on the server the owner, whose login role the test
    // cluster has; on a file the demo's own administrator, so that the demo's rows
    // and the new suite's agree.
    QString adminUser() const;
    // An empty suite of company 1 with its administrator.
    void createEmpty() const;
    void createDemo() const;

    QString path(const QString& name) const;
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    // The file loaded, every row accepted.
    void load(const QString& kind, const QString& name, const QByteArray& csv) const;
    // What a material names, loaded: cost object 100, family 2 with group 9, warehouse
    // 1 of company 1, unit UN, identification 1.
    void loadWhatMaterialsName() const;

    // A table as the backend's own SQL names it.
    QString table(const QString& name) const;
    qint64 count(const QString& name, const QString& where = QStringLiteral("1 = 1")) const;
    QVariant value(const QString& sql) const { return m_target->nativeValue(sql); }

    std::unique_ptr<ScratchTarget> m_target;
};
