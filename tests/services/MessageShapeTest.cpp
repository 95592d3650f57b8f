// The shape of written messages: the exact envelope of an RPC/encoded and of a
// document/literal request, SOAP-encoded arrays, Latin-1 messages, a derived
// object in a member of its base type, and what cannot be written at all.

#include "Catalogue.h"
#include "ObjectBuilder.h"

#include "soap/MessageReader.h"
#include "soap/MessageWriter.h"
#include "soap/SoapError.h"

#include <gtest/gtest.h>

namespace {

using soap::Value;

// Looks the operation up by its "Interface.Operation" name in the shared catalogue and only writes
// the message; nothing is sent. The name has to be one the catalogue holds, because the interface
// and operation found are dereferenced at once.
soap::SoapMessage request(const char* operation, std::vector<Value> arguments)
{
    const auto found = Catalogue::operation(QString::fromLatin1(operation));
    return soap::MessageWriter(Catalogue::types()).writeRequest(*found.interface, *found.operation, arguments);
}

TEST(MessageShape, AnRpcEncodedRequest)
{
    // The null string for the last parameter is still written, as an empty element with its type,
    // and the second argument keeps its leading zero because it travels as text.
    const soap::SoapMessage message = request("ISDMCep.ConsultaCep", valuesOf(Value("h"), Value("01001000"), Value(QString())));
    // Comparing the whole text also pins the order of the namespace declarations and the absence
    // of white space.
    EXPECT_EQ(message.content.toStdString(),
              R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" )"
              R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" )"
              R"(xmlns:soapenc="http://schemas.xmlsoap.org/soap/encoding/" xmlns:tns="urn:U_SDM-ISDMCep">)"
              R"(<soap:Body soap:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"><tns:ConsultaCep>)"
              R"(<pHashAut xsi:type="xsd:string">h</pHashAut><cep xsi:type="xsd:string">01001000</cep>)"
              R"(<pInfo xsi:type="xsd:string"></pInfo></tns:ConsultaCep></soap:Body></soap:Envelope>)");
    EXPECT_EQ(message.soapAction, QStringLiteral("urn:U_SDM-ISDMCep#ConsultaCep"));
    EXPECT_EQ(message.contentType, QStringLiteral("text/xml; charset=utf-8"));
}

TEST(MessageShape, ADocumentLiteralRequest)
{
    const soap::SoapMessage message = request("INFe.ExcluirNotaFiscalPorChave", valuesOf(Value("3524")));
    // A literal body carries no encodingStyle, no xsi:type and no soapenc declaration, and the
    // parameter element is qualified with tns, where the encoded request above leaves it
    // unqualified.
    EXPECT_EQ(message.content.toStdString(),
              R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" )"
              R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" )"
              R"(xmlns:tns="http://tempuri.org/"><soap:Body><tns:ExcluirNotaFiscalPorChave><tns:chaveNFe>3524</tns:chaveNFe>)"
              R"(</tns:ExcluirNotaFiscalPorChave></soap:Body></soap:Envelope>)");
    EXPECT_EQ(message.soapAction, QStringLiteral("http://tempuri.org/INFe/ExcluirNotaFiscalPorChave"));
}

TEST(MessageShape, DataContractMembersInTheirOwnNamespaces)
{
    // Only the members that are set appear. An element takes the namespace of the class that
    // declares it: Remetente is a member of the outer object and gets prefix a, while CPFCNPJ
    // inside it gets b. The parameter element itself stays in tns.
    const soap::SoapMessage message = request(
        "ICargas.AdicionarCarga",
        valuesOf(object("WSCargas", "CargaIntegracao2")
                     .with("NumeroCarga", Value("1"))
                     .with("Remetente", object("WSCargas", "Pessoa2").with("CPFCNPJ", Value("2")).value())
                     .value()));
    const QByteArray& content = message.content;
    EXPECT_TRUE(content.contains(R"(xmlns:a="http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga")"));
    EXPECT_TRUE(content.contains(R"(xmlns:b="http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Pessoas")"));
    EXPECT_TRUE(content.contains("<tns:cargaIntegracao><a:NumeroCarga>1</a:NumeroCarga><a:Remetente><b:CPFCNPJ>2</b:CPFCNPJ></a:Remetente></tns:cargaIntegracao>"))
        << content.constData();
}

TEST(MessageShape, SoapEncodedArrays)
{
    // The array is a result, so this goes through writeResponse. The count in arrayType follows
    // from the value: one struct gives CepStruct[1].
    const auto found = Catalogue::operation(QStringLiteral("ISDMCep.ConsultaCep"));
    const Value result = arrayOf(object("WS_CEP", "CepStruct").with("cep", Value("1")).value());
    const QByteArray content = soap::MessageWriter(Catalogue::types()).writeResponse(*found.interface, *found.operation, result).content;
    EXPECT_TRUE(content.contains(R"(<return xsi:type="soapenc:Array" soapenc:arrayType="a:CepStruct[1]"><item xsi:type="a:CepStruct">)"))
        << content.constData();
    EXPECT_TRUE(content.contains(R"(xmlns:a="urn:ActionWebService")"));
    EXPECT_TRUE(content.contains(R"(<cep xsi:type="xsd:string">1</cep>)"));
}

TEST(MessageShape, Latin1MessagesCarryOtherCharactersAsReferences)
{
    const soap::SoapMessage message =
        request("ATMWebSvrPortType.averbaCTe", valuesOf(Value("usuário"), Value("€"), Value("1"), Value("<x/>")));
    EXPECT_TRUE(message.content.startsWith(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)"));
    // In Latin-1 the letter á is the single byte E1. The hex escape ends there because the r after
    // it is no hex digit.
    EXPECT_TRUE(message.content.contains("usu\xe1rio"));
    // The euro sign is U+20AC, 8364 in decimal, which Latin-1 has no byte for, so a numeric
    // reference carries it.
    EXPECT_TRUE(message.content.contains("&#8364;"));
    EXPECT_TRUE(message.content.contains("&lt;x/&gt;"));
    EXPECT_EQ(message.contentType, QStringLiteral("text/xml; charset=ISO-8859-1"));
    EXPECT_EQ(message.soapAction, QStringLiteral("urn:ATMWebSvr#averbaCTe"));
}

TEST(MessageShape, WhatCannotBeWrittenIsRefused)
{
    // U+0001 is not a legal XML 1.0 character even as a reference, so it cannot be escaped like
    // the euro sign above.
    EXPECT_THROW(request("ISDMCep.ConsultaCep", valuesOf(Value("h"), Value("a\x01"), Value(""))), soap::SoapError);
    EXPECT_THROW(request("ISDMCep.ConsultaCep", valuesOf(Value("h"), Value("1"))), soap::SoapError);   // an argument short
    // Caught by hand because the text matters here: it must name the parameter, the operation, the
    // array item and the type expected. FAIL ends the test if nothing is thrown.
    try {
        request("ICargas.AgruparCargas", valuesOf(arrayOf(Value("um"))));
        FAIL() << "accepted";
    } catch (const soap::SoapError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("parameter ProtocoloCargas of AgruparCargas item takes int")))
            << error.text().toStdString();
    }
    // An object of another unit's class is not of the parameter's class.
    EXPECT_THROW(request("ISMP.InsereSMP", valuesOf(Value::integer(1), object("ApisulLog", "SMPModeloIntegracao2").value())),
                 soap::SoapError);
}

// A member declared with a base type holding an object of a derived type names
// the derived type, and is read back as one.
TEST(MessageShape, ADerivedObjectNamesItsType)
{
    // A registry of the test's own, so that these types stay out of the shared catalogue.
    soap::TypeRegistry types;
    soap::TypeInfo base;
    base.unit = "Test";
    base.name = "Base";
    base.nameSpace = "urn:t";
    base.xmlName = "Base";
    base.members.append(soap::MemberInfo{"A", soap::TypeRef::builtin(soap::XsdType::String), true, false, {}, "urn:t"});
    const auto baseInfo = types.registerType(base);
    // The copy keeps the unit and namespace of Base. Base has to be registered first, since the
    // pointer that returns is what links the two. The member list is then replaced, so Derived
    // itself lists only B and reaches A through its base.
    soap::TypeInfo derived = base;
    derived.name = derived.xmlName = "Derived";
    derived.base = baseInfo;
    derived.members = {soap::MemberInfo{"B", soap::TypeRef::builtin(soap::XsdType::Int), true, false, {}, "urn:t"}};
    types.registerType(derived);
    soap::InterfaceInfo interface;
    interface.unit = "Test";
    interface.name = "ITest";
    interface.nameSpace = "urn:i";
    interface.style = soap::InvokeStyle::Document;
    soap::OperationInfo operation;
    operation.name = "Put";
    // The parameter is declared as Base while the object passed below is a Derived; that
    // difference is why the type has to be named.
    operation.params.append(soap::ParamInfo{"value", soap::ParamPassing::In, soap::TypeRef::registered("Base"), {}, {}});
    interface.operations.append(operation);

    auto object = types.create("Test", "Derived");
    object->set("A", Value("a"));
    object->set("B", Value::integer(2));
    std::vector<Value> arguments;
    arguments.emplace_back(std::move(object));
    const soap::SoapMessage message = soap::MessageWriter(types).writeRequest(interface, interface.operations[0], arguments);
    // The inherited A is written before Derived's own B.
    EXPECT_TRUE(message.content.contains(R"(<tns:value xsi:type="a:Derived"><a:A>a</a:A><a:B>2</a:B></tns:value>)"))
        << message.content.constData();
    const std::vector<Value> read = soap::MessageReader(types).readRequest(interface, interface.operations[0], message.content);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].object()->type().name, QStringLiteral("Derived"));
    // Equality with the value written shows that the members survive the round trip as well as the
    // type.
    EXPECT_EQ(read[0], arguments[0]);
}

} // namespace
