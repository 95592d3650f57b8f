// talvo-services as an integrator runs it: the list, one operation, and the
// request envelope for given values, which xmllint accepts and which reads back
// with the values given.

#include "Catalogue.h"

#include "soap/MessageReader.h"
#include "soap/RemotableObject.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Output is kept as raw bytes so that an envelope can go to the message reader and to xmllint
// exactly as the tool printed it. Errors are decoded, since the tests search them as text.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Starts the tool and waits up to 60 seconds; a tool that fails to start also fails the wait. The
// check is an EXPECT because ASSERT cannot be used in a function that returns a value, so the
// caller still receives a ToolRun. Arguments go as a list with no shell between, so brackets,
// spaces and ampersands in them need no quoting.
ToolRun services(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TALVO_SERVICES_TOOL), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return ToolRun{process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

// Relies on the layout of the list: an interface starts at the left margin and its operations are
// indented below it.
TEST(ServicesTool, ListsTheSixteenInterfacesWithTheirOperations)
{
    const ToolRun run = services({QStringLiteral("list")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int interfaces = 0;
    int operations = 0;
    // The conditional picks one of the two counters as an lvalue and the increment then applies to
    // it. The parentheses around the conditional are needed for that.
    for (const QString& line : lines)
        (line.startsWith(QLatin1Char(' ')) ? operations : interfaces)++;
    EXPECT_EQ(interfaces, 16);
    // One term for each of the 16 interfaces, 293 in all, so an operation added to the catalogue
    // means changing its interface's term. The 101 is ICargas, as the next check confirms.
    EXPECT_EQ(operations, 9 + 27 + 11 + 11 + 1 + 1 + 2 + 101 + 34 + 42 + 11 + 3 + 12 + 7 + 9 + 12);
    // The list is searched for a whole line, not for a part of one, so the spacing and the
    // indentation must match exactly.
    EXPECT_TRUE(lines.contains(QStringLiteral("ICargas  (unit WSCargas, document, 101 operations)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  AgruparCargas(ProtocoloCargas: ArrayOfint) -> RetornoOfint (RetornoOfint2)")));
}

TEST(ServicesTool, ShowsAnOperationsSignatureAndAction)
{
    const ToolRun run = services({QStringLiteral("show"), QStringLiteral("ICargas.AdicionarCarga")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // These are searches within the output, so text around the match is free, but the run of
    // spaces in the result line below is part of what is compared.
    EXPECT_TRUE(run.out.contains("SOAPAction: \"http://tempuri.org/ICargas/AdicionarCarga\"")) << run.out.constData();
    EXPECT_TRUE(run.out.contains("ICargas.AdicionarCarga(cargaIntegracao: CargaIntegracao (CargaIntegracao2))"));
    EXPECT_TRUE(run.out.contains("result:     element AdicionarCargaResult"));
}

TEST(ServicesTool, PrintsAnEnvelopeThatXmllintAcceptsAndThatReadsBack)
{
    // Each assignment is a path, an equals sign and a value. Together they cover a plain member, a
    // zero, an item of an array and a member of a nested object, and none of them creates the
    // objects on the way explicitly.
    const ToolRun run = services({QStringLiteral("envelope"), QStringLiteral("ICargas.AdicionarCarga"),
                              QStringLiteral("cargaIntegracao.NumeroCarga=C-1"), QStringLiteral("cargaIntegracao.PesoBruto=0"),
                              QStringLiteral("cargaIntegracao.Produtos[1].Descricao=Café & chá"),
                              QStringLiteral("cargaIntegracao.Remetente.TipoPessoa=Fisica")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const auto found = Catalogue::operation(QStringLiteral("ICargas.AdicionarCarga"));
    const std::vector<soap::Value> read = soap::MessageReader(Catalogue::types()).readRequest(*found.interface, *found.operation, run.out);
    // Asserted before read[0] is used. The reference taken next points into read, which therefore
    // has to outlive it.
    ASSERT_EQ(read.size(), 1u);
    const soap::RemotableObject& carga = *read[0].object();
    EXPECT_EQ(carga.value("NumeroCarga"), soap::Value("C-1"));
    EXPECT_EQ(carga.value("PesoBruto"), soap::Value::decimal("0"));
    // Indexes count from zero: setting Produtos[1] alone gives two items, with an item at index 0
    // filling the gap.
    EXPECT_EQ(carga.value("Produtos").items().size(), 2u);
    EXPECT_EQ(carga.value("Produtos").items()[1].object()->value("Descricao"), soap::Value("Café & chá"));
    EXPECT_EQ(carga.object("Remetente")->value("TipoPessoa"), soap::Value("Fisica"));
    // A member that was given no value stays unspecified after the round trip, so the tool does
    // not send blanks for it.
    EXPECT_FALSE(carga.isSpecified("Observacao"));

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The skip comes after the read-back checks, so those have already run, and a failure among
    // them still counts.
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint is not installed (scripts/setup.sh installs it)";
    QProcess lint;
    // The dash makes xmllint read standard input, and --noout keeps it from echoing the document,
    // leaving just its errors and exit code.
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("-")});
    lint.write(run.out);
    // Signals the end of input. With the channel left open xmllint would go on waiting for more
    // and the wait below would time out.
    lint.closeWriteChannel();
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
}

// Separates two exit codes: 1 when the command is understood but names a value, member or
// operation that cannot be used, and 2 when no command is given at all.
TEST(ServicesTool, RefusesWhatItCannotWriteNamingIt)
{
    const ToolRun badValue = services({QStringLiteral("envelope"), QStringLiteral("ICargas.AdicionarCarga"),
                                   QStringLiteral("cargaIntegracao.TipoPedido=Talvez")});
    EXPECT_EQ(badValue.exitCode, 1);
    EXPECT_TRUE(badValue.err.contains(QStringLiteral("cargaIntegracao.TipoPedido"))) << badValue.err.toStdString();
    // A refused value leaves standard output empty, so whoever pipes the envelope on does not
    // receive part of one.
    EXPECT_TRUE(badValue.out.isEmpty());
    const ToolRun unknownMember = services({QStringLiteral("envelope"), QStringLiteral("ICargas.AdicionarCarga"),
                                        QStringLiteral("cargaIntegracao.Nada=1")});
    EXPECT_EQ(unknownMember.exitCode, 1);
    EXPECT_TRUE(unknownMember.err.contains(QStringLiteral("has no member Nada"))) << unknownMember.err.toStdString();
    EXPECT_EQ(services({QStringLiteral("show"), QStringLiteral("ICargas.Nada")}).exitCode, 1);
    EXPECT_EQ(services({}).exitCode, 2);
}

// Counts read as a person writes them, in the language asked for.
TEST(ServicesTool, CountsOperationsInTheLanguageAskedFor)
{
    // Pairs an interface with one operation and one with 101 in each language, since the singular
    // and plural differ. The word document is the same in all three.
    const struct {
        const char* language;
        const char* one;
        const char* many;
    } cases[] = {{"1", "WSTransacional  (unidade WS_PamCard, document, 1 operação)", "ICargas  (unidade WSCargas, document, 101 operações)"},
                 {"2", "WSTransacional  (unidad WS_PamCard, document, 1 operación)", "ICargas  (unidad WSCargas, document, 101 operaciones)"},
                 {"3", "WSTransacional  (unit WS_PamCard, document, 1 operation)", "ICargas  (unit WSCargas, document, 101 operations)"}};
    for (const auto& c : cases) {
        const ToolRun run = services({QStringLiteral("--language"), QString::fromLatin1(c.language), QStringLiteral("list")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.one))) << run.out.constData();
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.many)));
    }
    // A language outside 1 to 3 is a usage error with exit code 2, like a call with no arguments;
    // it does not fall back to another language.
    EXPECT_EQ(services({QStringLiteral("--language"), QStringLiteral("4"), QStringLiteral("list")}).exitCode, 2);
}

// ISMP is declared alike by two units: each is reached through its unit's name.
TEST(ServicesTool, ReachesEachOfTwoInterfacesOfOneNameThroughItsUnit)
{
    for (const char* unit : {"ApisulLog", "ApisulLogProd"}) {
        SCOPED_TRACE(unit);
        const QString operation = QString::fromLatin1(unit) + QStringLiteral(".ISMP.InsereSMP");
        const ToolRun shown = services({QStringLiteral("show"), operation});
        ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        // The closing line feed matters: ApisulLog is the beginning of ApisulLogProd, so without
        // it the first check would also pass on the other unit's output.
        EXPECT_TRUE(QString::fromUtf8(shown.out).contains(QStringLiteral("unit:       ") + QString::fromLatin1(unit) + QLatin1Char('\n')));
        // Giving the token alone is enough for an envelope; the operation's other parameter may be
        // left out.
        const ToolRun enveloped = services({QStringLiteral("envelope"), operation, QStringLiteral("token=7")});
        ASSERT_EQ(enveloped.exitCode, 0) << enveloped.err.toStdString();
        EXPECT_TRUE(enveloped.out.contains("InsereSMP"));
    }
    // WSCargas is a known unit but does not declare ISMP. The unit in front must take part in the
    // lookup and not be dropped when the rest of the name would match.
    EXPECT_EQ(services({QStringLiteral("show"), QStringLiteral("WSCargas.ISMP.InsereSMP")}).exitCode, 1);
}

// Values no message can carry are refused with a message that names them, in
// the catalogue's own words, and nothing is printed.
TEST(ServicesTool, RefusesValuesNoMessageCanCarry)
{
    // The first literal is split because a hexadecimal escape takes in every hex digit that
    // follows, so the b would become part of it. 4294967296 is 2 to the power 32, which would wrap
    // to 0 in a 32-bit index; the twenty nines do not fit in 64 bits either, so there the
    // conversion of the digits has to be caught.
    const struct {
        const char* assignment;
        const char* message;
    } cases[] = {
        {"cargaIntegracao.NumeroCarga=a\x01" "b", "character U+0001 cannot be written in XML"},
        {"cargaIntegracao.Produtos[4294967296].Descricao=x", "cargaIntegracao.Produtos[4294967296].Descricao: index too large"},
        {"cargaIntegracao.Produtos[99999999999999999999].Descricao=x", "index too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        const ToolRun run = services({QStringLiteral("envelope"), QStringLiteral("ICargas.AdicionarCarga"),
                                      QString::fromUtf8(c.assignment)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

} // namespace
