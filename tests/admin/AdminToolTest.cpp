// talvo-admin run as an administrator runs it, on the embedded file and (postgresql.*)
// on the test server: an empty suite made, checked and opened by the host; the
// upgrade of a database made before versions were recorded; and the refusals, each
// leaving the target as it was.
#include "AdminRun.h"
#include "ScratchTarget.h"

#include "suite/EngineSql.h"
#include "suite/SchemaSteps.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A new suite, like an upgraded one, is at the program's version.
QString latestVersionRow()
{
    return QStringLiteral("versao = %1").arg(suite::SchemaSteps::program().latest());
}

// Each test gets its own scratch target and drives the real programs against it. Results are then
// read through the target itself, so a test does not rely on the tool's own account of what it
// did.
class AdminToolTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the bodies may use m_target without a
    // null check.
    void SetUp() override
    {
        if (!ScratchTarget::unavailable().isEmpty())
            GTEST_SKIP() << ScratchTarget::unavailable().toStdString();
        m_target = std::make_unique<ScratchTarget>();
    }

    AdminRun admin(const QStringList& arguments) const { return AdminRun::admin(arguments, m_target->environment()); }

    // The suite's administrator: on the server the owner, whose login role is the
    // one the test cluster has; on a file any name.
    QString adminUser() const { return m_target->onServer() ? m_target->target().user : QStringLiteral("ana"); }

    // Company 7 and the single administrator are what the tests count on afterwards. The company
    // name has spaces and accents and travels as one argument, so quoting and encoding are
    // exercised too.
    AdminRun createEmpty() const
    {
        return admin({QStringLiteral("create"), m_target->name(), QStringLiteral("--company"), QStringLiteral("7"),
                      QStringLiteral("Oficina São João Ltda"), QStringLiteral("--admin"), adminUser()});
    }

    // A table as the backend's own SQL names it.
    QString table(const QString& name) const
    {
        // On the embedded file "talvo_fis.empresa" becomes "talvo_fis__empresa". The replacement
        // works on a copy, because QString::replace changes the string it is called on.
        return m_target->onServer() ? name : QString(name).replace(QLatin1Char('.'), QStringLiteral("__"));
    }

    // The default condition is always true, so counting a whole table uses the same statement.
    // Both texts go into the SQL unescaped and must be literals of the tests.
    qint64 count(const QString& name, const QString& where = QStringLiteral("1 = 1")) const
    {
        return m_target->nativeValue(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table(name), where)).toLongLong();
    }

    std::unique_ptr<ScratchTarget> m_target;
};

// Follows a new suite through its first uses: create, look at the rows, check, open in the host.
// Creation is an ASSERT, since nothing after it means anything without a database; the rest are
// EXPECTs, so one run shows every difference.
TEST_F(AdminToolTest, CreatesAnEmptySuiteThatChecksWellAndOpensInTheHost)
{
    const AdminRun created = createEmpty();
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(QStringLiteral("Suíte criada"))) << created.out.toStdString();

    // The two counts belong together: the first finds company 7, the second proves that no other
    // company was made with it.
    EXPECT_EQ(count(QStringLiteral("talvo_fis.empresa"), QStringLiteral("codigo_empresa = 7")), 1);
    EXPECT_EQ(count(QStringLiteral("talvo_fis.empresa")), 1);
    EXPECT_EQ(count(QStringLiteral("talvo.usuario"), QStringLiteral("codigo_empresa_padrao = 7 AND ativo = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("talvo.usuario_empresa"), QStringLiteral("codigo_empresa = 7")), 1);
    // The columns are prohibitions, so three zeros mean that the administrator may insert, update
    // and delete.
    EXPECT_EQ(count(QStringLiteral("talvo.permissao_programa"),
                    QStringLiteral("no_insert = 0 AND no_update = 0 AND no_delete = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("talvo.config_talvo")), 1);
    // An empty suite has no materials or requests; rows here would mean that demo data had slipped
    // in.
    EXPECT_EQ(count(QStringLiteral("talvo_mat.material")), 0);
    EXPECT_EQ(count(QStringLiteral("talvo_mat.solicitacao_compra")), 0);
    EXPECT_EQ(count(QStringLiteral("talvo.versao_esquema"), latestVersionRow()), 1);
    // Only a file has permissions to look at. The mask keeps the group and other bits, and
    // comparing with an empty set demands that none of them is on, whatever the owner's bits are.
    if (!m_target->onServer()) {
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther;
        EXPECT_EQ(QFile::permissions(m_target->name()) & others, QFileDevice::Permissions());
    }

    const AdminRun checked = admin({QStringLiteral("check"), m_target->name()});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
    EXPECT_FALSE(checked.out.contains(QStringLiteral("FALHA"))) << checked.out.toStdString();

    // The host is given the same user and company that createEmpty stored, so its log-in check has
    // to find them. --close-after makes it end by itself, and the text in its output shows that a
    // screen was really opened and closed, which exit code 0 alone would not.
    const AdminRun host = AdminRun::host({QStringLiteral("--database"), m_target->name(), QStringLiteral("--user"),
                                          adminUser(), QStringLiteral("--company"), QStringLiteral("7"),
                                          QStringLiteral("--verbose"), QStringLiteral("--close-after"), QStringLiteral("500")},
                                         m_target->environment());
    EXPECT_EQ(host.exitCode, 0) << host.err.toStdString();
    EXPECT_TRUE(host.out.contains(QStringLiteral("screen closed"))) << host.out.toStdString();
}

// The demo keeps its place beside the empty suite, and its data (lots, requests,
// attachments, sequences after the keys) checks well.
TEST_F(AdminToolTest, CreatesTheDemoThatChecksWell)
{
    // --demo takes the place of --company and --admin; the DemoWithCompany case below shows that
    // they cannot be combined.
    const AdminRun created = admin({QStringLiteral("create"), m_target->name(), QStringLiteral("--demo")});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.contains(QStringLiteral("1000 solicitações"))) << created.out.toStdString();
    EXPECT_EQ(count(QStringLiteral("talvo.versao_esquema"), latestVersionRow()), 1);
    const AdminRun checked = admin({QStringLiteral("check"), m_target->name()});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
}

// One faulty command line and the message it must give. The name becomes part of the test's name,
// so it may hold only letters and digits, and it must be unique in the list.
struct Refusal {
    const char* name;
    QStringList arguments;  // after "create TARGET"
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case;
// without it the parameter would appear as raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

// Takes the scratch target from the fixture and the case from the parameter, so every refusal
// starts on a target of its own.
class CreateRefusal : public AdminToolTest, public ::testing::WithParamInterface<Refusal> {};

// Every fault of the options is named at once, and nothing is made.
TEST_P(CreateRefusal, NamesTheFaultAndMakesNothing)
{
    const AdminRun run = admin(QStringList{QStringLiteral("create"), m_target->name()} + GetParam().arguments);
    EXPECT_NE(run.exitCode, 0);
    // The expected text is a plain UTF-8 literal with accents, so it is decoded explicitly. A part
    // of the message is enough to match.
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().says))) << run.err.toStdString();
    // Nothing made means something different for each backend: on the server the database exists
    // beforehand, so the schema must be absent; otherwise the file itself must not exist.
    if (m_target->onServer())
        EXPECT_EQ(m_target->nativeValue(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'talvo_mat'")).toInt(), 0);
    else
        EXPECT_FALSE(QFileInfo::exists(m_target->name()));
}

// The cases sit just beyond the limits where there is one: 0 is a number but no valid code, while
// "sete" is not a number at all and gets another message; a name of 101 characters is one over the
// 100 allowed.
INSTANTIATE_TEST_SUITE_P(
    Options, CreateRefusal,
    ::testing::Values(
        Refusal{"CodeZero", {"--company", "0", "X", "--admin", "ana"}, "O código da empresa deve ser um número"},
        Refusal{"CodeNotANumber", {"--company", "sete", "X", "--admin", "ana"}, "--company espera um código numérico"},
        Refusal{"NameTooLong", {"--company", "1", QString(101, QLatin1Char('x')), "--admin", "ana"}, "de 1 a 100 caracteres"},
        Refusal{"UserWithQuote", {"--company", "1", "X", "--admin", "an'a"}, "nome de usuário de até 30"},
        Refusal{"NoAdmin", {"--company", "1", "X"}, "create pede --company"},
        Refusal{"DemoWithCompany", {"--demo", "--company", "1", "X", "--admin", "ana"}, "--demo não leva"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The second run repeats the first exactly, so only the existing suite can be the reason for the
// refusal. One user remaining shows that it did not add its administrator again.
TEST_F(AdminToolTest, RefusesToCreateOverAnExistingSuite)
{
    ASSERT_EQ(createEmpty().exitCode, 0);
    const AdminRun again = createEmpty();
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("nada foi criado"))) << again.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("talvo.usuario")), 1);
}

// Starts from the version 1 fixture instead of createEmpty, which would already be at the latest
// version. The first upgrade has to record version 1 and then apply version 2; the second must
// find nothing to do and still succeed.
TEST_F(AdminToolTest, UpgradeRecordsVersionOneOfAnOlderDatabaseAndThenHasNothingToDo)
{
    m_target->loadVersionOneFixture();
    // Taken before the upgrade, to show afterwards that no request was lost or duplicated.
    const qint64 requests = count(QStringLiteral("talvo_mat.solicitacao_compra"));
    const AdminRun upgraded = admin({QStringLiteral("upgrade"), m_target->name()});
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("Versão 1 registrada"))) << upgraded.out.toStdString();
    EXPECT_TRUE(upgraded.out.contains(QStringLiteral("Versão 2: "))) << upgraded.out.toStdString();
    EXPECT_EQ(count(QStringLiteral("talvo.versao_esquema"), latestVersionRow()), 1);
    EXPECT_EQ(count(QStringLiteral("talvo_mat.solicitacao_compra")), requests);
    // The backup copy is expected for a file only, with a name that begins with the database's
    // own.
    if (!m_target->onServer()) {
        EXPECT_TRUE(upgraded.out.contains(QStringLiteral("Cópia de segurança: ") + m_target->name())) << upgraded.out.toStdString();
    }

    // Language 3 makes this answer English, so the expected text differs from the Portuguese one
    // above.
    const AdminRun again = admin({QStringLiteral("upgrade"), m_target->name(), QStringLiteral("--language"), QStringLiteral("3")});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("already at version %1").arg(suite::SchemaSteps::program().latest()))) << again.out.toStdString();
}

// A database of a newer version is refused by the tool, the host and (through the
// host) never reaches the module; nothing in it changes.
TEST_F(AdminToolTest, ANewerDatabaseIsRefusedByTheToolAndTheHost)
{
    // A sound suite is made first and only its version number is raised, so nothing but the
    // version can cause the refusals. The 9 has to stay above the program's latest version for
    // this test to hold.
    ASSERT_EQ(createEmpty().exitCode, 0);
    suite::EngineSql::exec(*m_target->open(), QStringLiteral("update talvo.versao_esquema set versao = 9"));

    const AdminRun upgraded = admin({QStringLiteral("upgrade"), m_target->name()});
    EXPECT_EQ(upgraded.exitCode, 1);
    EXPECT_TRUE(upgraded.err.contains(QStringLiteral("versão 9 do esquema, mais nova que a versão %1").arg(suite::SchemaSteps::program().latest()))) << upgraded.err.toStdString();

    // upgrade reports the newer version as an error, while check lists it among its findings on
    // standard output; both exit with 1.
    const AdminRun checked = admin({QStringLiteral("check"), m_target->name()});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_TRUE(checked.out.contains(QStringLiteral("FALHA  versão do esquema"))) << checked.out.toStdString();

    const AdminRun host = AdminRun::host({QStringLiteral("--database"), m_target->name(), QStringLiteral("--user"),
                                          adminUser(), QStringLiteral("--language"), QStringLiteral("3")},
                                         m_target->environment());
    EXPECT_EQ(host.exitCode, 1);
    EXPECT_TRUE(host.err.contains(QStringLiteral("schema version 9, newer than this program's version %1").arg(suite::SchemaSteps::program().latest()))) << host.err.toStdString();
    // The number is still 9, so neither the refused upgrade nor the host wrote its own version
    // over it.
    EXPECT_EQ(count(QStringLiteral("talvo.versao_esquema"), QStringLiteral("versao = 9")), 1);
}

// Covers two situations on a file: no database at all, then one that holds somebody else's table.
// A server target starts as an existing database without the suite, so it goes straight to the
// loop.
TEST_F(AdminToolTest, RefusesWhatIsNoSuiteDatabase)
{
    if (!m_target->onServer()) {
        const AdminRun missing = admin({QStringLiteral("check"), m_target->name()});
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_TRUE(missing.err.contains(QStringLiteral("Banco de dados não encontrado"))) << missing.err.toStdString();
        // Opening a missing path with SQLite would normally create it, so the absence of the file
        // is tested separately from the message.
        EXPECT_FALSE(QFileInfo::exists(m_target->name())) << "a check makes no file";
        m_target->execNative(QStringLiteral("CREATE TABLE notas (texto TEXT)"));
    }
    for (const char* command : {"upgrade", "check"}) {
        const AdminRun run = admin({QLatin1String(command), m_target->name()});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_TRUE(run.err.contains(QStringLiteral("não é um banco da suíte"))) << command << run.err.toStdString();
    }
}

// Each fault the check looks for, planted in a healthy suite, is named, and the
// exit status says so.
TEST_F(AdminToolTest, CheckNamesSequencesBehindAndUnreadableReports)
{
    // Both faults come from a single row: a lot whose key was not taken from the sequence and
    // whose report is not a PDF.
    ASSERT_EQ(createEmpty().exitCode, 0);
    {
        // The block ends the database object's life before the tool is started on the same target.
        const auto database = m_target->open();
        // On the server the owner is also the suite's administrator, whose writes need the role.
        suite::EngineSql::exec(*database, QStringLiteral("SET ROLE TALVO_USER"));
        // Key 5 is given outright, so the sequence has not moved and would still give 1, which the
        // check must report as behind the highest key 5. The two bytes "no" lack the "%PDF" that
        // opens a PDF file.
        suite::EngineSql::exec(*database,
                               QStringLiteral("insert into talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa,"
                                              " data_solicitacao, descricao, relatorio_aprovacao)"
                                              " values (5, 7, sysdate, 'LOTE', :relatorio)"),
                               {{QStringLiteral("relatorio"), QByteArray("no")}});
    }
    const AdminRun checked = admin({QStringLiteral("check"), m_target->name()});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_TRUE(checked.out.contains(QStringLiteral("talvo_mat.sq_solicitacao_lote daria 1, e a maior chave em uso é 5")))
        << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("não é um PDF): lote 5"))) << checked.out.toStdString();
}

// A plain TEST, since help needs no database and so also runs where no scratch target is
// available.
TEST(AdminToolHelp, AnswersWithoutADisplayInTheSessionLanguage)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables a program that tried to open a window would have no display to use,
    // so a normal answer shows that help does not need one.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("es_ES.UTF-8"));
    // LC_ALL and LC_MESSAGES take precedence over LANG, so values inherited from the tester's
    // session would hide the Spanish set here.
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_MESSAGES"));
    const AdminRun spanish = AdminRun::admin({QStringLiteral("--help")}, environment);
    EXPECT_EQ(spanish.exitCode, 0);
    EXPECT_TRUE(spanish.out.startsWith(QStringLiteral("Uso: talvo-admin COMANDO"))) << spanish.out.toStdString();
    EXPECT_TRUE(spanish.out.contains(QStringLiteral("crea una suite vacía"))) << spanish.out.toStdString();
    // LANG is still Spanish, so the English text proves that the option wins over the locale.
    const AdminRun english = AdminRun::admin({QStringLiteral("--help"), QStringLiteral("--language"), QStringLiteral("3")}, environment);
    EXPECT_TRUE(english.out.startsWith(QStringLiteral("Usage: talvo-admin COMMAND"))) << english.out.toStdString();
    // A wrong command line exits with 2, while the refusals tested above by exact code give 1, so
    // scripts can tell the two apart. The message goes to standard error in the locale's language.
    const AdminRun wrong = AdminRun::admin({QStringLiteral("remove"), QStringLiteral("x.db")}, environment);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("comando desconocido: remove"))) << wrong.err.toStdString();
}

} // namespace
