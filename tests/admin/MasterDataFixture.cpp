/*
 * Prepares a scratch database for a test and runs the admin tool on it as a user would, with files
 * written to the target's folder. Set-up makes the target, one of the create helpers must then
 * build a suite in it, and the load helpers fill it through the tool's own import. Helpers that
 * assert end only themselves when they fail, not the test that called them.
 */
#include "MasterDataFixture.h"

#include <QFile>

void MasterDataFixture::SetUp()
{
    // A skip here also keeps the test's body from running, so no test meets an empty m_target.
    if (!ScratchTarget::unavailable().isEmpty())
        GTEST_SKIP() << ScratchTarget::unavailable().toStdString();
    m_target = std::make_unique<ScratchTarget>();
}

AdminRun MasterDataFixture::import(const QString& kind, const QString& file, const QStringList& options) const
{
    // Takes a bare file name, which path() puts in the target's folder.
    return admin(QStringList{QStringLiteral("import"), m_target->name(), kind, path(file)} + options);
}

QString MasterDataFixture::adminUser() const
{
    return m_target->onServer() ? m_target->target().user.toUpper() : QStringLiteral("TALVO");
}

void MasterDataFixture::createEmpty() const
{
    const AdminRun created = admin({QStringLiteral("create"), m_target->name(), QStringLiteral("--company"), QStringLiteral("1"),
                                    QStringLiteral("OFICINA SÃO JOÃO LTDA"), QStringLiteral("--admin"), adminUser()});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
}

void MasterDataFixture::createDemo() const
{
    const AdminRun created = admin({QStringLiteral("create"), m_target->name(), QStringLiteral("--demo")});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
}

QString MasterDataFixture::path(const QString& name) const
{
    return m_target->folder() + QLatin1Char('/') + name;
}

// Writes the bytes untouched, without text mode, because tests depend on exact line ends and
// encodings. It returns the name, not the path, so that the result can go straight to import().
QString MasterDataFixture::writeFile(const QString& name, const QByteArray& bytes) const
{
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return name;
}

void MasterDataFixture::load(const QString& kind, const QString& name, const QByteArray& csv) const
{
    const AdminRun loaded = import(kind, writeFile(name, csv));
    ASSERT_EQ(loaded.exitCode, 0) << kind.toStdString() << ": " << loaded.err.toStdString();
}

void MasterDataFixture::loadWhatMaterialsName() const
{
    // The order matters: group 9 names family 2, and the warehouse names cost object 100, so those
    // must be there first.
    load(QStringLiteral("cost-objects"), QStringLiteral("co.csv"), "CODIGO_OBJETO_CUSTO;DESCRICAO;ATIVO\r\n100;OFICINA;1\r\n");
    load(QStringLiteral("families"), QStringLiteral("fa.csv"), "CODIGO_FAMILIA;NOME\r\n2;FERRAGENS\r\n");
    load(QStringLiteral("groups"), QStringLiteral("gr.csv"),
         "CODIGO_FAMILIA;CODIGO_GRUPO;NOME;ATIVO;CONTA_CONTABIL;CODIGO_EMPENHO\r\n2;9;PARAFUSOS;1;;\r\n");
    load(QStringLiteral("warehouses"), QStringLiteral("wh.csv"),
         "CODIGO_ALMOXARIFADO;NOME;CODIGO_EMPRESA;CODIGO_OBJETO_CUSTO\r\n1;CENTRAL;1;100\r\n");
    load(QStringLiteral("units"), QStringLiteral("un.csv"), "CODIGO_UNIDADE_MEDIDA;DESCRICAO\r\nUN;UNIDADE\r\n");
    load(QStringLiteral("identifications"), QStringLiteral("id.csv"),
         "CODIGO_IDENTIFICACAO;DESCRICAO;CONFIRMA;COMPRA\r\n1;COMPRA DIRETA;0;1\r\n");
}

QString MasterDataFixture::table(const QString& name) const
{
    // On the file, talvo_mat.material is talvo_mat__material.
    return m_target->onServer() ? name : QString(name).replace(QLatin1Char('.'), QStringLiteral("__"));
}

qint64 MasterDataFixture::count(const QString& name, const QString& where) const
{
    return m_target->nativeValue(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table(name), where)).toLongLong();
}
