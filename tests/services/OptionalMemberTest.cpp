// Optional members leave the message until they are assigned; once assigned,
// even to an empty text, a zero, nil or an empty array, they are written.
// Required members are always written.

#include "Catalogue.h"

#include "soap/MessageReader.h"
#include "soap/MessageWriter.h"

#include <QXmlStreamReader>
#include <functional>
#include <gtest/gtest.h>

namespace {

using soap::Value;

// The names of the child elements of the first element of that local name.
QStringList childrenOf(const QByteArray& message, const QString& elementName)
{
    QXmlStreamReader xml(message);
    // Stops on the start tag of the wanted element, or at the end of the message if there is none;
    // the list is then empty, just as for an element without children.
    while (!xml.atEnd() && !(xml.isStartElement() && xml.name() == elementName))
        xml.readNext();
    QStringList names;
    // Counts the elements open below the wanted one. In <x><a><b/></a></x>, a starts at depth 0
    // and is listed, b starts at depth 1 and is not, and the end of x is met at depth 0, which
    // ends the loop.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && depth++ == 0)
            names << xml.name().toString();
        else if (xml.isEndElement() && depth-- == 0)
            break;
    }
    return names;
}

// Writes a request whose single argument is a new load. The callback gets the load before it is
// moved into the arguments, so whatever it assigns is in the message, and a callback that does
// nothing shows the untouched state.
QByteArray adicionarCarga(const std::function<void(soap::RemotableObject&)>& fill)
{
    const auto found = Catalogue::operation(QStringLiteral("ICargas.AdicionarCarga"));
    auto carga = Catalogue::create(QStringLiteral("WSCargas"), QStringLiteral("CargaIntegracao2"));
    fill(*carga);
    std::vector<Value> arguments;
    arguments.emplace_back(std::move(carga));
    return soap::MessageWriter(Catalogue::types()).writeRequest(*found.interface, *found.operation, arguments).content;
}

struct SpecifiedCase {
    const char* name;
    std::function<void(soap::RemotableObject&)> fill;
    QStringList written;
};

// GoogleTest prints a parameter through this operator, so a failing row shows its name instead of
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SpecifiedCase& row)
{
    return out << row.name;
}

class SpecifiedMembers : public ::testing::TestWithParam<SpecifiedCase> {};

// Compares names and order together: a member that is missing, extra or out of place fails the
// row.
TEST_P(SpecifiedMembers, WrittenOnlyOnceAssigned)
{
    const QByteArray message = adicionarCarga(GetParam().fill);
    EXPECT_EQ(childrenOf(message, QStringLiteral("cargaIntegracao")), GetParam().written) << message.constData();
}

INSTANTIATE_TEST_SUITE_P(
    CargaIntegracao, SpecifiedMembers,
    ::testing::Values(
        SpecifiedCase{"nothing assigned", [](soap::RemotableObject&) {}, {}},
        SpecifiedCase{"an empty text", [](soap::RemotableObject& carga) { carga.set("NumeroCarga", Value(QString())); }, {"NumeroCarga"}},
        SpecifiedCase{"a zero", [](soap::RemotableObject& carga) { carga.set("PesoBruto", Value::decimal("0")); }, {"PesoBruto"}},
        SpecifiedCase{"nil", [](soap::RemotableObject& carga) { carga.set("Remetente", Value()); }, {"Remetente"}},
        SpecifiedCase{"an empty array", [](soap::RemotableObject& carga) { carga.set("Produtos", Value::array()); }, {"Produtos"}},
        SpecifiedCase{"in member order, whatever the order of assignment",
                      [](soap::RemotableObject& carga) {
                          // Assigned as Volumes, DataColeta, Agrupador but expected as Agrupador,
                          // DataColeta, Volumes, so the order cannot come from the calls.
                          carga.set("Volumes", Value::array());
                          carga.set("DataColeta", Value::dateTime(soap::DateTime(QDate(2024, 5, 1), QTime(8, 0))));
                          carga.makeObject("Agrupador");
                      },
                      {"Agrupador", "DataColeta", "Volumes"}},
        SpecifiedCase{"assigned, then unassigned",
                      [](soap::RemotableObject& carga) {
                          // Unassigning takes back the mark as well as the text; otherwise an
                          // empty NumeroCarga would still be written.
                          carga.set("NumeroCarga", Value("12"));
                          carga.unassign("NumeroCarga");
                      },
                      {}}));

TEST(SpecifiedMembers, AnAssignedNilIsWrittenAsNil)
{
    // The child names alone cannot tell nil from an empty element, so this looks for the attribute
    // in the exact text, including the prefixes the writer chooses.
    const QByteArray message = adicionarCarga([](soap::RemotableObject& carga) { carga.set("Remetente", Value()); });
    EXPECT_TRUE(message.contains("<a:Remetente xsi:nil=\"true\"/>")) << message.constData();
}

TEST(SpecifiedMembers, RequiredMembersAreAlwaysWritten)
{
    const auto found = Catalogue::operation(QStringLiteral("SiviraFullWebServiceSoap.Autenticar"));
    // Nothing is assigned, so the one child expected, Id, appears because it is required, and its
    // text is the default 0.
    auto retorno = Catalogue::create(QStringLiteral("WSIntegracaoRavex"), QStringLiteral("Retorno2"));
    const QByteArray message =
        soap::MessageWriter(Catalogue::types()).writeResponse(*found.interface, *found.operation, Value(std::move(retorno))).content;
    EXPECT_EQ(childrenOf(message, QStringLiteral("AutenticarResult")), QStringList{"Id"});
    EXPECT_TRUE(message.contains(">0</")) << message.constData();

    const auto cep = Catalogue::create(QStringLiteral("WS_CEP"), QStringLiteral("CepStruct"));
    // On a fresh object a required member is stored although it is not specified: being written
    // does not depend on having been assigned.
    for (int i = 0; i < cep->memberCount(); ++i)
        EXPECT_TRUE(cep->isStored(i) && !cep->isSpecified(i)) << cep->member(i).name.toStdString();
}

// Read back, a member keeps the state it was written in: present and assigned,
// or absent and unassigned.
TEST(SpecifiedMembers, ReadingSetsTheFlagOfWhatTheMessageHolds)
{
    const auto found = Catalogue::operation(QStringLiteral("ICargas.AdicionarCarga"));
    // An empty text is the telling case: its content alone hardly differs from that of a member
    // never set, so the flag has to come from the element being present.
    const QByteArray message = adicionarCarga([](soap::RemotableObject& carga) { carga.set("Observacao", Value(QString())); });
    const std::vector<Value> read = soap::MessageReader(Catalogue::types()).readRequest(*found.interface, *found.operation, message);
    // An assertion rather than an expectation, because read[0] below needs the one argument to
    // exist.
    ASSERT_EQ(read.size(), 1u);
    // The reference points into the object held by read, so it is valid only as long as that
    // vector is.
    const soap::RemotableObject& carga = *read[0].object();
    EXPECT_TRUE(carga.isSpecified("Observacao"));
    EXPECT_EQ(carga.value("Observacao"), Value(QString()));
    EXPECT_FALSE(carga.isSpecified("NumeroCarga"));
    // An absent member yields a null value instead of an error, so isSpecified is what tells
    // whether the message held it.
    EXPECT_TRUE(carga.value("NumeroCarga").isNull());
}

} // namespace
