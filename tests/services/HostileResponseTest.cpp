// Responses a partner (or something in between) may send instead of the one
// expected: each is refused with a SoapError whose message says what is wrong
// and whose element path names the element at fault; none crashes, none gives
// back a silently empty object. Huge and deeply nested responses are refused
// within the reader's limits, without reading the rest.

#include "Catalogue.h"

#include "soap/MessageReader.h"
#include "soap/SoapError.h"
#include "soap/SoapFault.h"

#include <QIODevice>
#include <gtest/gtest.h>

namespace {

// The valid response that many of the rows and tests below alter. Edits look for exact pieces of
// it, such as ">ok<" or ">10<", so changing a value or the spacing here can leave them with
// nothing to replace.
const char* const kAdicionarCarga = R"(<?xml version="1.0" encoding="utf-8"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/">
  <s:Body>
    <AdicionarCargaResponse xmlns="http://tempuri.org/">
      <AdicionarCargaResult xmlns:a="http://schemas.datacontract.org/2004/07/SGT.WebService" xmlns:i="http://www.w3.org/2001/XMLSchema-instance">
        <a:CodigoMensagem>200</a:CodigoMensagem>
        <a:DataRetorno>01/03/2024 07:30:00</a:DataRetorno>
        <a:Mensagem>ok</a:Mensagem>
        <a:Objeto xmlns:b="http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga">
          <b:Remetente xmlns:c="http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Pessoas">
            <c:TipoPessoa>Juridica</c:TipoPessoa>
          </b:Remetente>
          <b:protocoloIntegracaoCarga>10</b:protocoloIntegracaoCarga>
        </a:Objeto>
        <a:Status>true</a:Status>
      </AdicionarCargaResult>
    </AdicionarCargaResponse>
  </s:Body>
</s:Envelope>)";

// Paths are made of local names without prefixes, joined by slashes. As a constant pointer to a
// literal it is ready before the table below, which calls result while it is being built.
const char* const kResult = "Envelope/Body/AdicionarCargaResponse/AdicionarCargaResult";

// The response above with one piece of it changed.
QByteArray adicionarCarga(const char* from, const char* to)
{
    QByteArray text(kAdicionarCarga);
    // If the piece were absent, replace would change nothing and the row would send a valid
    // response, so the missing piece is reported here by its text.
    EXPECT_TRUE(text.contains(from)) << from;
    // Every occurrence is replaced, so the piece should be long enough to match only what the row
    // means to change; ">10<" with its brackets matches the number and nothing else.
    return text.replace(from, to);
}

// Wraps a body in a SOAP 1.1 envelope. The prefixes s, xsi and xsd are declared here and may be
// used freely in the body; others, such as NS1 or soapenc, must be declared by the body itself.
// The body is read up to its terminating zero.
QByteArray envelope(const char* body)
{
    return QByteArray(R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema"><s:Body>)")
        + body + "</s:Body></s:Envelope>";
}

// One refused response and what the refusal must say. The operation is written as interface, dot,
// operation, the form Catalogue::operation looks up.
struct Hostile {
    const char* name;
    const char* operation;
    QByteArray response;
    const char* message;   // a part of the error's message
    // Compared whole, unlike the message. It is empty where the fault lies outside any element, as
    // with text that is not XML or with content after the closed envelope.
    QString path;          // the element named
};

// GoogleTest prints a row through this operator when a test fails; it is found because it shares
// the namespace of Hostile. Without it the row would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const Hostile& row)
{
    return out << row.name;
}

// Builds a path below the result element: result("/Status") ends in AdicionarCargaResult/Status.
QString result(const char* below = "")
{
    return QString::fromLatin1(kResult) + QString::fromLatin1(below);
}

// Edits keep the XML well formed unless that is the fault: renaming the response element changes
// its start and end tags together. The number rows sit just outside a range, 2147483648 being one
// more than the largest int. Rows with a document type declaration first drop 39 bytes, the 38 of
// the XML declaration and its newline, because an XML declaration is allowed only at the very
// start. "cut short" keeps two bytes from ">ok<", so the input ends after the "o", inside
// Mensagem.
const std::vector<Hostile> kHostile{
    {"not XML", "ICargas.AdicionarCarga", "Service Unavailable", "not well-formed XML", ""},
    {"an HTML page", "ICargas.AdicionarCarga", "<html><body>502 Bad Gateway</body></html>", "found element html where Envelope is expected", "html"},
    {"an empty message", "ICargas.AdicionarCarga", "", "not well-formed XML", ""},
    {"a SOAP 1.2 envelope", "ICargas.AdicionarCarga",
     adicionarCarga("http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/2003/05/soap-envelope"),
     "expected namespace http://schemas.xmlsoap.org/soap/envelope/", "Envelope"},
    {"the response element in another namespace", "ICargas.AdicionarCarga",
     adicionarCarga("xmlns=\"http://tempuri.org/\"", "xmlns=\"http://tempuri.org/v2\""), "expected namespace http://tempuri.org/",
     "Envelope/Body/AdicionarCargaResponse"},
    {"another operation's response", "ICargas.AdicionarCarga",
     QByteArray(kAdicionarCarga).replace("AdicionarCargaResponse", "AtualizarCargaResponse"),
     "found element AtualizarCargaResponse where AdicionarCargaResponse is expected", "Envelope/Body/AtualizarCargaResponse"},
    {"a member in another namespace", "ICargas.AdicionarCarga",
     adicionarCarga("<a:Mensagem>ok</a:Mensagem>", "<x:Mensagem xmlns:x=\"urn:other\">ok</x:Mensagem>"),
     "expected namespace http://schemas.datacontract.org/2004/07/SGT.WebService", result("/Mensagem")},
    {"a member without namespace", "ICargas.AdicionarCarga",
     adicionarCarga("<a:Mensagem>ok</a:Mensagem>", "<Mensagem xmlns=\"\">ok</Mensagem>"), "is in no namespace", result("/Mensagem")},
    {"no result element", "ICargas.AdicionarCarga",
     QByteArray(R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><AdicionarCargaResponse xmlns="http://tempuri.org/"/></s:Body></s:Envelope>)"),
     "required element AdicionarCargaResult is missing", "Envelope/Body/AdicionarCargaResponse"},
    {"an unknown member", "ICargas.AdicionarCarga",
     adicionarCarga("<b:protocoloIntegracaoCarga>", "<b:Bogus>1</b:Bogus><b:protocoloIntegracaoCarga>"),
     "element Bogus is not a member of Protocolos", result("/Objeto/Bogus")},
    {"a number beyond int", "ICargas.AdicionarCarga", adicionarCarga(">10<", ">2147483648<"), "2147483648 is out of the range of int",
     result("/Objeto/protocoloIntegracaoCarga")},
    {"a number below int", "ICargas.AdicionarCarga", adicionarCarga(">10<", ">-99999999999999999999<"), "is out of the range of int",
     result("/Objeto/protocoloIntegracaoCarga")},
    {"words for a number", "ICargas.AdicionarCarga", adicionarCarga(">10<", ">dez<"), "\"dez\" is not a valid int",
     result("/Objeto/protocoloIntegracaoCarga")},
    {"a decimal for an int", "ICargas.AdicionarCarga", adicionarCarga(">10<", ">10.5<"), "\"10.5\" is not a valid int",
     result("/Objeto/protocoloIntegracaoCarga")},
    {"a malformed flag", "ICargas.AdicionarCarga", adicionarCarga(">true<", ">yes<"), "\"yes\" is not a valid boolean", result("/Status")},
    {"a value no enumeration holds", "ICargas.AdicionarCarga", adicionarCarga(">Juridica<", ">Marciana<"),
     "\"Marciana\" is not a value of TipoPessoa", result("/Objeto/Remetente/TipoPessoa")},
    {"a member twice", "ICargas.AdicionarCarga",
     adicionarCarga("<a:Status>true</a:Status>", "<a:Status>true</a:Status><a:Status>false</a:Status>"),
     "member Status appears more than once", result("/Status")},
    {"text among the members", "ICargas.AdicionarCarga", adicionarCarga("<b:protocoloIntegracaoCarga>", "garbage<b:protocoloIntegracaoCarga>"),
     "text \"garbage", result("/Objeto")},
    {"an element inside a text", "ICargas.AdicionarCarga", adicionarCarga("<a:Mensagem>ok</a:Mensagem>", "<a:Mensagem>o<a:b/>k</a:Mensagem>"),
     "an element where text is expected", result("/Mensagem/b")},
    {"a type that is not the member's", "ICargas.AdicionarCarga", adicionarCarga("<a:Objeto ", "<a:Objeto i:type=\"a:RetornoOfboolean\" "),
     "is not Protocolos nor a type derived from it", result("/Objeto")},
    {"nil with content", "ICargas.AdicionarCarga", adicionarCarga("<a:Mensagem>ok</a:Mensagem>", "<a:Mensagem i:nil=\"true\"><a:x/></a:Mensagem>"),
     "a nil element holds content", result("/Mensagem")},
    {"cut short", "ICargas.AdicionarCarga", QByteArray(kAdicionarCarga).left(QByteArray(kAdicionarCarga).indexOf(">ok<") + 2),
     "not well-formed XML", result("/Mensagem")},
    {"more after the envelope", "ICargas.AdicionarCarga", QByteArray(kAdicionarCarga) + "<more/>", "not well-formed XML", ""},
    {"a second element in the body", "ICargas.AdicionarCarga",
     adicionarCarga("</AdicionarCargaResponse>", "</AdicionarCargaResponse><Outro xmlns=\"http://tempuri.org/\"/>"),
     "follows the operation's element", "Envelope/Body/Outro"},
    {"a document type declaration", "ICargas.AdicionarCarga",
     QByteArray("<!DOCTYPE s:Envelope [<!ENTITY x \"xx\">]>") + QByteArray(kAdicionarCarga).mid(39), "document type declaration", ""},
    {"an entity bomb", "ICargas.AdicionarCarga",
     QByteArray(R"(<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">)"
                R"(<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">]>)")
         + QByteArray(kAdicionarCarga).mid(39).replace(">ok<", ">&lol3;<"),
     "document type declaration", ""},
    {"a required member missing", "SiviraFullWebServiceSoap.Autenticar",
     envelope(R"(<AutenticarResponse xmlns="http://www.ravex.example/SiviraFullWebService"><AutenticarResult><Mensagem>ok</Mensagem></AutenticarResult></AutenticarResponse>)"),
     "required element Id is missing", "Envelope/Body/AutenticarResponse/AutenticarResult"},
    {"an impossible date", "SiviraFullWebServiceSoap.sgrRetornaReservasCliente",
     envelope(R"(<sgrRetornaReservasClienteResponse xmlns="http://www.ravex.example/SiviraFullWebService"><sgrRetornaReservasClienteResult><Reservas><Table><Table1><dtReserva>2024-02-30T10:00:00</dtReserva></Table1></Table></Reservas></sgrRetornaReservasClienteResult></sgrRetornaReservasClienteResponse>)"),
     "\"2024-02-30T10:00:00\" is not a valid dateTime",
     "Envelope/Body/sgrRetornaReservasClienteResponse/sgrRetornaReservasClienteResult/Reservas/Table/Table1/dtReserva"},
    {"a date as people write it", "SiviraFullWebServiceSoap.sgrRetornaReservasCliente",
     envelope(R"(<sgrRetornaReservasClienteResponse xmlns="http://www.ravex.example/SiviraFullWebService"><sgrRetornaReservasClienteResult><Reservas><Table><Table1><dtReserva>31/12/2024 10:00</dtReserva></Table1></Table></Reservas></sgrRetornaReservasClienteResult></sgrRetornaReservasClienteResponse>)"),
     "\"31/12/2024 10:00\" is not a valid dateTime",
     "Envelope/Body/sgrRetornaReservasClienteResponse/sgrRetornaReservasClienteResult/Reservas/Table/Table1/dtReserva"},
    {"an item of another name", "SiviraFullWebServiceSoap.sgrRetornaReservasCliente",
     envelope(R"(<sgrRetornaReservasClienteResponse xmlns="http://www.ravex.example/SiviraFullWebService"><sgrRetornaReservasClienteResult><Reservas><Table><Table2/></Table></Reservas></sgrRetornaReservasClienteResult></sgrRetornaReservasClienteResponse>)"),
     "found element Table2 where Table1 is expected",
     "Envelope/Body/sgrRetornaReservasClienteResponse/sgrRetornaReservasClienteResult/Reservas/Table/Table2"},
    {"a number beyond short", "ISMP.InsereSMP",
     envelope(R"(<InsereSMPResponse xmlns="http://tempuri.org/"><InsereSMPResult xmlns:a="http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno"><a:AnoSMP>40000</a:AnoSMP></InsereSMPResult></InsereSMPResponse>)"),
     "40000 is out of the range of short", "Envelope/Body/InsereSMPResponse/InsereSMPResult/AnoSMP"},
    {"a byte beyond 255, RPC style", "ISDM.XmlArmazenado",
     envelope(R"(<NS1:XmlArmazenadoResponse xmlns:NS1="urn:U_SDM-ISDM"><return xsi:type="xsd:unsignedByte">256</return></NS1:XmlArmazenadoResponse>)"),
     "256 is out of the range of unsignedByte", "Envelope/Body/XmlArmazenadoResponse/return"},
    {"an RPC member in a namespace", "ISDMCep.ConsultaCep",
     envelope(R"(<NS1:ConsultaCepResponse xmlns:NS1="urn:U_SDM-ISDMCep"><return><item><NS1:cep>1</NS1:cep></item></return></NS1:ConsultaCepResponse>)"),
     "expected no namespace", "Envelope/Body/ConsultaCepResponse/return/item/cep"},
    {"a variant of an unknown type", "ISDMCep.AS_GetProviderNames",
     envelope(R"(<NS1:AS_GetProviderNamesResponse xmlns:NS1="urn:U_SDM-ISDMCep" xmlns:x="urn:x"><return xsi:type="x:Thing">1</return></NS1:AS_GetProviderNamesResponse>)"),
     "is not a type a variant can hold", "Envelope/Body/AS_GetProviderNamesResponse/return"},
    {"a multi-reference value", "ISDMCep.ConsultaCep",
     envelope(R"(<NS1:ConsultaCepResponse xmlns:NS1="urn:U_SDM-ISDMCep"><return href="#1"/></NS1:ConsultaCepResponse><NS2:CepStructArray id="1" xmlns:NS2="urn:ActionWebService"/>)"),
     "refers to #1 elsewhere in the message", "Envelope/Body/ConsultaCepResponse/return"},
    {"an out parameter missing", "ISDMCep.AS_ApplyUpdates",
     envelope(R"(<NS1:AS_ApplyUpdatesResponse xmlns:NS1="urn:U_SDM-ISDMCep"><return xsi:type="xsd:int">1</return><OwnerData xsi:type="xsd:string"/></NS1:AS_ApplyUpdatesResponse>)"),
     "required element ErrorCount is missing", "Envelope/Body/AS_ApplyUpdatesResponse"},
};

// Needs no state of its own. The rows run under the suite name Responses/HostileResponses, so the
// plain tests below can use the name HostileResponses with the default fixture.
class HostileResponses : public ::testing::TestWithParam<Hostile> {};

// Each row goes the same way: find the operation, read the response against it, and expect the
// read to end in a SoapError. An exception of an unrelated type is not caught here and fails the
// test.
TEST_P(HostileResponses, RefusedNamingTheElement)
{
    const Hostile& row = GetParam();
    const auto found = Catalogue::operation(QString::fromLatin1(row.operation));
    // The interface and operation pointers are dereferenced below, so an unknown name has to end
    // the test here.
    ASSERT_TRUE(found);
    try {
        soap::MessageReader(Catalogue::types()).readResponse(*found.interface, *found.operation, row.response);
        // Reached only if the response was read without complaint. FAIL returns from the test
        // rather than throwing, so the handler below does not see it.
        FAIL() << "accepted";
    } catch (const soap::SoapError& error) {
        // Only a part is compared, which lets a row keep the telling words and leave out the rest.
        // The full text is printed on failure.
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(row.message))) << error.text().toStdString();
        EXPECT_EQ(error.elementPath(), row.path) << error.text().toStdString();
    }
}

// Tests are numbered by the row's position, starting at 0, so inserting a row in the middle shifts
// the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Responses, HostileResponses, ::testing::ValuesIn(kHostile));

TEST(HostileResponses, AFaultIsThrownWithTheServicesWords)
{
    const auto found = Catalogue::operation(QStringLiteral("ICargas.AdicionarCarga"));
    // The envelope has no XML declaration, so its bytes count as UTF-8, the default of XML, and
    // the accented letter in the fault string must survive the decoding. The detail holds nested
    // elements the reader has to get past.
    const QByteArray fault = envelope(
        "<s:Fault><faultcode>s:Client</faultcode><faultstring xml:lang=\"pt-BR\">Protocolo inválido</faultstring>"
        "<detail><x xmlns=\"urn:x\"><y/></x></detail></s:Fault>");
    try {
        soap::MessageReader(Catalogue::types()).readResponse(*found.interface, *found.operation, fault);
        FAIL() << "accepted";
    } catch (const soap::SoapFault& error) {
        // The code is expected as written, with its prefix, not resolved to a namespace.
        EXPECT_EQ(error.faultCode(), QStringLiteral("s:Client"));
        EXPECT_EQ(error.faultString(), QStringLiteral("Protocolo inválido"));
    }
}

// Serves a response that never ends (a valid start, then one text as long as the
// source cares to send), counting what it served.
class EndlessResponse : public QIODevice {
public:
    // Opened at once, since QIODevice refuses to read from a device that is not open.
    explicit EndlessResponse(qint64 size) : m_size(size) { open(QIODevice::ReadOnly); }
    // A sequential device has no total length to ask for and cannot seek, so a reader finds out
    // that the response is too large only by consuming it.
    bool isSequential() const override { return true; }
    qint64 served() const { return m_served; }

protected:
    // Fills the buffer up to maxSize or up to the end of the response, whichever comes first, and
    // returns 0 once m_size bytes have been given out.
    qint64 readData(char* data, qint64 maxSize) override
    {
        // Ends with the ">" that opens the text of Mensagem: one byte is kept from ">ok<", where
        // the "cut short" row keeps two. All that follows is therefore text of that one element.
        static const QByteArray start = QByteArray(kAdicionarCarga).left(QByteArray(kAdicionarCarga).indexOf(">ok<") + 1);
        qint64 count = 0;
        while (count < maxSize && m_served < m_size) {
            // m_served is also the position in the whole response, so the start is continued
            // correctly when it is split over several calls.
            data[count++] = m_served < start.size() ? start[m_served] : 'x';
            ++m_served;
        }
        return count;
    }
    // QIODevice requires this override; the device is read-only, so writing reports an error.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 m_size;
    // Counts what left this device, including bytes QIODevice or the reader has buffered but not
    // yet used.
    qint64 m_served = 0;
};

TEST(HostileResponses, AHundredMegabyteResponseIsRefusedWithoutReadingItAll)
{
    const auto found = Catalogue::operation(QStringLiteral("ICargas.AdicionarCarga"));
    const soap::MessageReader reader(Catalogue::types());
    // 104857600 bytes, more than six times the default limit of 16777216.
    EndlessResponse response(100 * 1024 * 1024);
    try {
        reader.readResponse(*found.interface, *found.operation, response);
        FAIL() << "accepted";
    } catch (const soap::SoapError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("larger than 16777216 bytes"))) << error.text().toStdString();
        // The limit is passed in the middle of the endless text, so the path names the element
        // still open there.
        EXPECT_EQ(error.elementPath(), result("/Mensagem"));
    }
    // Reading goes in blocks, so up to 64 KiB beyond the limit is tolerated: 16777216 + 65536 =
    // 16842752 bytes, far below the full size.
    EXPECT_LE(response.served(), reader.limits().maxBytes + 64 * 1024);
}

TEST(HostileResponses, ABufferBeyondTheLimitIsRefusedBeforeReading)
{
    const auto found = Catalogue::operation(QStringLiteral("ICargas.AdicionarCarga"));
    // A reader with small limits of its own, so that a short message is enough to pass them.
    const soap::MessageReader reader(Catalogue::types(), soap::MessageReader::Limits{1024, 64});
    QByteArray response(kAdicionarCarga);
    // The 2000 letters alone exceed the 1024 allowed, whatever the length of the rest.
    response.replace(">ok<", ">" + QByteArray(2000, 'x') + "<");
    EXPECT_THROW(reader.readResponse(*found.interface, *found.operation, response), soap::SoapError);
}

// What fits the limits is read whole, however many items it holds.
TEST(HostileResponses, ALargeResponseWithinTheLimitsIsRead)
{
    const auto found = Catalogue::operation(QStringLiteral("ICargas.BuscarCargasComCanhotosDigitalizados"));
    QByteArray items;
    // An item takes at most 20 bytes, 15 for its tags and 5 for its digits, so the list stays
    // within about 1000000 bytes, well under the default limit.
    for (int i = 0; i < 50000; ++i)
        items += "<b:int>" + QByteArray::number(i) + "</b:int>";
    const QByteArray response = envelope(
        "<BuscarCargasComCanhotosDigitalizadosResponse xmlns=\"http://tempuri.org/\"><BuscarCargasComCanhotosDigitalizadosResult "
        "xmlns:a=\"http://schemas.datacontract.org/2004/07/SGT.WebService\"><a:Objeto "
        "xmlns:w=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService\"><w:Itens "
        "xmlns:b=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">"
        + items + "</w:Itens></a:Objeto></BuscarCargasComCanhotosDigitalizadosResult></BuscarCargasComCanhotosDigitalizadosResponse>");
    const soap::SoapResponse read = soap::MessageReader(Catalogue::types()).readResponse(*found.interface, *found.operation, response);
    const soap::Value& itens = read.result.object()->object("Objeto")->value("Itens");
    // Must hold before back() is called below, which is undefined on an empty list.
    ASSERT_EQ(itens.items().size(), 50000u);
    // The last number written is also the last one read, so the end of the list was reached and
    // the order kept.
    EXPECT_EQ(itens.items().back(), soap::Value::integer(49999));
}

TEST(HostileResponses, DeepNestingIsRefusedWhereItPassesTheLimit)
{
    const auto found = Catalogue::operation(QStringLiteral("ICargas.AdicionarCarga"));
    // At 7 bytes for each pair of tags the header takes about 1400000 bytes, which is within the
    // byte limit, so depth is the only reason left to refuse it.
    const int depth = 200000;
    // Start and end tags balance, so the message is well formed. The nesting sits in the header,
    // outside anything the operation describes, and shows that the limit holds there too.
    QByteArray header = "<s:Header>" + QByteArray("<x>").repeated(depth) + QByteArray("</x>").repeated(depth) + "</s:Header>";
    QByteArray response(kAdicionarCarga);
    response.replace("<s:Body>", header + "<s:Body>");
    try {
        soap::MessageReader(Catalogue::types()).readResponse(*found.interface, *found.operation, response);
        FAIL() << "accepted";
    } catch (const soap::SoapError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("nested deeper than 64 levels"))) << error.text().toStdString();
        // 64 slashes separate 65 names: Envelope, Header and 63 times x. The path thus names the
        // first element beyond the 64 levels allowed.
        EXPECT_EQ(error.elementPath().count(QLatin1Char('/')), 64);
    }
}

// Variants nest arrays in arrays: the reader's own recursion stops at the limit.
TEST(HostileResponses, DeeplyNestedVariantsAreRefused)
{
    const auto found = Catalogue::operation(QStringLiteral("ISDMCep.AS_GetProviderNames"));
    // With 38 bytes for each nested item the message has about 3800000 bytes, again below the byte
    // limit.
    const int depth = 100000;
    // Each item declares itself an array, so the reader has to go into it to learn what the
    // variant holds. The xsi prefix comes from envelope, soapenc from the response element.
    const QByteArray array = "<item xsi:type=\"soapenc:Array\">";
    const QByteArray response =
        envelope((QByteArray(R"(<NS1:AS_GetProviderNamesResponse xmlns:NS1="urn:U_SDM-ISDMCep" xmlns:soapenc="http://schemas.xmlsoap.org/soap/encoding/"><return xsi:type="soapenc:Array">)")
                  + array.repeated(depth) + QByteArray("</item>").repeated(depth) + "</return></NS1:AS_GetProviderNamesResponse>")
                     .constData());
    try {
        soap::MessageReader(Catalogue::types()).readResponse(*found.interface, *found.operation, response);
        FAIL() << "accepted";
    } catch (const soap::SoapError& error) {
        // The number of levels is left out of the expected text, so this test does not depend on
        // the exact limit.
        EXPECT_TRUE(error.message().contains(QStringLiteral("nested deeper than"))) << error.text().toStdString();
    }
}

} // namespace
