// Round trips of the telling types: written as a request or a response of an
// operation that carries them, read back through the same registration, equal
// to what was written, "specified" flags included. Both styles, every kind of
// value, both encodings.

#include "Catalogue.h"
#include "ObjectBuilder.h"

#include "soap/MessageReader.h"
#include "soap/MessageWriter.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using soap::DateTime;
using soap::Value;

// Chooses the branch the test body takes: Request goes through writeRequest and readRequest,
// Response through writeResponse and readResponse.
enum class Direction { Request, Response };

// One row of the table below. The values sit behind a function, so none is built while the table
// is initialised at program start, and each call hands the test a fresh vector that it may move
// from.
struct RoundTrip {
    const char* name;
    const char* operation;
    Direction direction;
    // Request: one value per parameter sent. Response: the result, then one value
    // per parameter returned.
    std::function<std::vector<Value>()> values;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as RoundTrip. Without it a failing row would be reported as a dump of the struct's raw
// bytes.
std::ostream& operator<<(std::ostream& out, const RoundTrip& row)
{
    return out << row.name;
}

// Decodes as UTF-8, so accented literals in the rows depend on this source being saved and
// compiled as UTF-8.
Value text(const char* value)
{
    return Value(QString::fromUtf8(value));
}

// Takes 64 bits whatever the width of the member it is meant for: the rows pass 255 for an
// unsigned byte and 9223372036854775807 through the same helper.
Value integer(qint64 value)
{
    return Value::integer(value);
}

// A person nested three objects deep. The street holds an ampersand and angle brackets, which come
// back equal only if they are escaped on writing. The second e-mail is an empty text: it must
// return as an item of its own, so that the array still has two.
Value pessoa(const char* document)
{
    return object("WSCargas", "Pessoa2")
        .with("CPFCNPJ", text(document))
        .with("TipoPessoa", text("Juridica"))
        .with("Endereco", object("WSCargas", "Endereco2")
                              .with("Cidade", object("WSCargas", "Localidade2")
                                                  .with("CodigoIBGE", integer(3550308))
                                                  .with("SiglaUF", text("SP"))
                                                  .value())
                              .with("Logradouro", text("Rua da Consolação, 1 & 2 <fundos>"))
                              .value())
        .with("Emails", arrayOf(text("a@b.com"), text("")))
        .value();
}

// The two numbers are the ends of the signed 32-bit range, 2147483647 and -2147483648, so a reader
// or writer that narrows or drops a sign shows up here. The two people differ in their document
// alone, which tells a swap of Destinatario and Remetente.
Value protocolos()
{
    return object("WSCargas", "Protocolos2")
        .with("Destinatario", pessoa("12345678000195"))
        .with("Remetente", pessoa("98765432000110"))
        .with("protocoloIntegracaoCarga", integer(2147483647))
        .with("protocoloIntegracaoPedido", integer(-2147483648LL))
        .value();
}

// Mixes the harder cases in one object: a time with 250 milliseconds and an explicit third
// argument beside a midnight with neither, a product with a description beside one that has just a
// nested list, a negative fraction, and an array with no items. Volumes is set but empty, which
// has to stay distinct from the members that are not set here.
Value cargaIntegracao()
{
    return object("WSCargas", "CargaIntegracao2")
        .with("DataColeta", Value::dateTime(DateTime(QDate(2024, 3, 1), QTime(7, 30, 15, 250), -180)))
        .with("DataPrevisaoEntrega", Value::dateTime(DateTime(QDate(2024, 3, 2), QTime(0, 0))))
        .with("NumeroCarga", text("C-001"))
        .with("PesoBruto", Value::decimal("1234.5678"))
        .with("Produtos", arrayOf(object("WSCargas", "Produto2").with("Descricao", text("Café")).value(),
                                  object("WSCargas", "Produto2")
                                      .with("Lotes", arrayOf(object("WSCargas", "Lote2").with("Quantidade", Value::decimal("-0.5")).value()))
                                      .value()))
        .with("TipoPedido", text("Coleta"))
        .with("Volumes", arrayOf())
        .value();
}

// Just the postal code varies, so two array items built with it differ in a single member. The
// town code is a text here, while pessoa() sends the same digits as an integer.
Value cepStruct(const char* cep)
{
    return object("WS_CEP", "CepStruct")
        .with("cod_munic", text("3550308"))
        .with("cep", text(cep))
        .with("endereco", text("Praça da Sé"))
        .with("uf", text("SP"))
        .with("nome_munic", text("São Paulo"))
        .value();
}

// Each operation name is looked up in the catalogue, and the values must follow that operation's
// parameters in number and order. A Response row needs at least one value, because the first is
// taken as the result; the AS_Execute row therefore starts with an empty Value for a procedure.
// The stream row gives its length, 17, because the bytes contain a zero at index 8 where a plain C
// string would end.
const std::vector<RoundTrip> kRoundTrips{
    {"RetornoOf with Protocolos", "ICargas.AdicionarCarga", Direction::Response,
     [] {
         // The message text has angle brackets, an ampersand and double quotes, while Objeto
         // carries the whole tree of protocolos(), so escaping and deep nesting are tested in one
         // response.
         return valuesOf(object("WSCargas", "RetornoOfProtocolosVQbIXuKl2")
                             .with("CodigoMensagem", integer(200))
                             .with("DataRetorno", text("01/03/2024 07:30:00"))
                             .with("Mensagem", text("Carga integrada: <ok> & \"aceita\""))
                             .with("Objeto", protocolos())
                             .with("Status", Value::boolean(true))
                             .value());
     }},
    {"CargaIntegracao and Protocolos sent", "ICargas.AtualizarCarga", Direction::Request,
     [] { return valuesOf(cargaIntegracao(), protocolos()); }},
    {"PaginacaoOf in a RetornoOf", "ICargas.BuscaTiposDeOperacao", Direction::Response,
     [] {
         // Built from the inside out: modelo is moved into the page and the page into the result,
         // so neither variable may be used after its move.
         Value modelo = object("WSCargas", "ModeloVeicular2")
                            .with("DivisoesCapacidade", arrayOf(object("WSCargas", "DivisaoCapacidadeModeloVeicular2")
                                                                    .with("Capacidade", Value::decimal("30000"))
                                                                    .value()))
                            .with("TipoRodado", text("Cavalo"))
                            .value();
         // The second TipoOperacao2 has no member set. It must still come back as an item, an
         // object with nothing specified, or Itens would shrink from two to one and the comparison
         // would fail.
         Value pagina = object("WSCargas", "PaginacaoOfTipoOperacaoYCIsJlsP2")
                            .with("Itens", arrayOf(object("WSCargas", "TipoOperacao2")
                                                       .with("Ativo", Value::boolean(false))
                                                       .with("ModelosVeiculares", arrayOf(std::move(modelo)))
                                                       .value(),
                                                   object("WSCargas", "TipoOperacao2").value()))
                            .with("NumeroTotalDeRegistro", integer(2))
                            .value();
         // Objeto is the one member set on the outer object; the rest must be read back as not
         // specified, not as empty or zero.
         return valuesOf(object("WSCargas", "RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU2").with("Objeto", std::move(pagina)).value());
     }},
    {"an array of int", "ICargas.AgruparCargas", Direction::Request,
     [] { return valuesOf(arrayOf(integer(1), integer(-1), integer(2147483647))); }},
    {"every kind of plain parameter", "INFe.EnviarImagemCanhoto", Direction::Request,
     [] {
         // Ten values in the order of the operation's parameters. The coordinates are texts,
         // unlike those of the SMP row, which are decimals. The zero must come back as a value
         // that was sent, and the date passes an explicit third argument of 0, where other rows
         // leave it out.
         return valuesOf(text("-23.5505"), text("-46.6333"), integer(12), integer(0), text("tok"),
                         Value::dateTime(DateTime(QDate(2023, 12, 31), QTime(23, 59, 59), 0)), text("3523"), integer(123456),
                         integer(1), text("12.345.678/0001-95"));
     }},
    {"a raw stream body", "INFe.EnviarStreamImagemCanhoto", Direction::Request,
     [] { return valuesOf(Value::bytes(QByteArray("\x89PNG\r\n\x1a\n\0\xff binary", 17))); }},
    {"Retorno, document style", "SiviraFullWebServiceSoap.Autenticar", Direction::Response,
     [] { return valuesOf(object("WSIntegracaoRavex", "Retorno2").with("Id", integer(7)).with("Mensagem", text("ok")).value()); }},
    {"Retorno, RPC style", "SiviraFullWebServiceHttpGet.Autenticar", Direction::Response,
     [] { return valuesOf(object("WSIntegracaoRavex", "Retorno2").with("Identificador", text("")).value()); }},
    {"programacao with its recipients", "SiviraFullWebServiceSoap.sgrAdicionarProgramacao", Direction::Request,
     [] {
         // Decimals are given as texts, so 15000.250 does not pass through a binary double before
         // it is written. The weight appears both on the object and on its recipient, 15000.250
         // and 5000, so a member read at the wrong depth is noticed.
         Value programacao =
             object("WSIntegracaoRavex", "programacao")
                 .with("nrProgramacao", text("P1"))
                 .with("vlPeso", Value::decimal("15000.250"))
                 .with("dtPrevIniCarreg", Value::dateTime(DateTime(QDate(2024, 1, 10), QTime(6, 0))))
                 .with("dtPrevFimCarreg", Value::dateTime(DateTime(QDate(2024, 1, 10), QTime(18, 0))))
                 .with("destinatarios", arrayOf(object("WSIntegracaoRavex", "DestinatarioProgramacao")
                                                    .with("nmDestinatario", text("Loja 1"))
                                                    .with("vlPeso", Value::decimal("5000"))
                                                    .value()))
                 .value();
         // Four plain values come before the object, and the object is moved in last.
         return valuesOf(text("login"), text("senha"), text("123"), integer(4), std::move(programacao));
     }},
    {"reservations in a data set", "SiviraFullWebServiceSoap.sgrRetornaReservasCliente", Direction::Response,
     [] {
         // The rows sit in a member called Table but are of type Table1, so the reader must take
         // the item type from the registration and not from the member's name. The second row is
         // empty and has to be kept.
         Value reservas = object("WSIntegracaoRavex", "sgrRetornaReservasCliente")
                              .with("Table", arrayOf(object("WSIntegracaoRavex", "Table1").with("nrPlaca", text("XYZ9A99")).value(),
                                                     object("WSIntegracaoRavex", "Table1").value()))
                              .value();
         return valuesOf(object("WSIntegracaoRavex", "sgrRetornaReservasClienteResult2").with("Reservas", std::move(reservas)).value());
     }},
    {"SMP sent, with inherited members", "ISMP.InsereSMP", Direction::Request,
     [] {
         // Both coordinates are negative and written with six decimals. The point is moved into
         // the Pontos array of the object below.
         Value ponto = object("ApisulLogProd", "SMPPontoModeloIntegracao2")
                           .with("Coordenada", object("ApisulLogProd", "Coordenada2")
                                                   .with("Latitude", Value::decimal("-23.550520"))
                                                   .with("Longitude", Value::decimal("-46.633308"))
                                                   .value())
                           .with("Documentos", arrayOf(object("ApisulLogProd", "SMPPontoDocumentoSMPModeloIntegracao2").with("Numero", text("1")).value()))
                           .value();
         // ValorCarga has 22 significant digits. That is more than a double can hold and beyond
         // the range of a 64-bit integer, so it survives just when the decimal is carried as text
         // all the way.
         return valuesOf(integer(-1), object("ApisulLogProd", "SMPModeloIntegracao2")
                                         .with("CNPJCliente", text("12345678000195"))
                                         .with("Pontos", arrayOf(std::move(ponto)))
                                         .with("ValorCarga", Value::decimal("99999999999999999999.99"))
                                         .value());
     }},
    {"RetornoInsereSMP with its base's members", "ISMP.InsereSMP", Direction::Response,
     [] {
         // The integers sit at the limits of three widths: 32767 for 16 bits, -2147483648 for 32
         // bits and 9223372036854775807 for 64 bits. A conversion through a narrower type or a
         // double would change at least one of them.
         return valuesOf(object("ApisulLogProd", "RetornoInsereSMP2")
                             .with("Sucesso", Value::boolean(true))
                             .with("Mensagens", arrayOf(object("ApisulLogProd", "RetornoMensagem2").with("Codigo", integer(0)).value()))
                             .with("AnoSMP", integer(32767))
                             .with("IdSMP", integer(9223372036854775807LL))
                             .with("NumeroSMP", integer(-2147483648LL))
                             .value());
     }},
    {"CepStruct array, RPC encoded", "ISDMCep.ConsultaCep", Direction::Response,
     [] { return valuesOf(arrayOf(cepStruct("01001000"), cepStruct("01001-001"))); }},
    {"NFeStruct array, RPC encoded", "ISDM.ConsultaNotasDestinadas", Direction::Response,
     [] {
         // xmldestinatario is a text that is itself XML. It must be escaped when written, so that
         // the reader returns the same characters and does not meet a child element.
         return valuesOf(arrayOf(object("WS_MDE", "NFeStruct")
                                     .with("chave", text("3524"))
                                     .with("nnf", integer(1))
                                     .with("eventos", integer(-3))
                                     .with("xmldestinatario", text("<nfeProc versao=\"4.00\"/>"))
                                     .value()));
     }},
    {"an unsigned byte", "ISDM.XmlArmazenado", Direction::Response, [] { return valuesOf(integer(255)); }},
    {"variants both ways", "ISDMCep.AS_ApplyUpdates", Direction::Request,
     [] {
         // The array mixes an integer, a text, a boolean and a nested array, so the type of each
         // item has to travel with it for the reader to rebuild it. 2.5 has an exact binary form,
         // which lets the real be compared for equality.
         return valuesOf(text("dspCep"), arrayOf(integer(1), text("x"), Value::boolean(false), arrayOf(Value::real(2.5))), integer(-1),
                         Value::decimal("10.5"));
     }},
    {"variant result, in-out and out parameters", "ISDMCep.AS_ApplyUpdates", Direction::Response,
     [] { return valuesOf(integer(9000000000LL), Value::dateTime(DateTime(QDate(2024, 2, 29), QTime(12, 0))), integer(3)); }},
    {"requestTO with repeated fields, unqualified", "WSTransacional.execute", Direction::Request,
     [] {
         // The second field has a key and no value. The two must stay separate items, with the
         // missing value still unspecified, although the fields repeat without a shared meaning of
         // position.
         return valuesOf(object("WS_PamCard", "requestTO")
                             .with("context", text("viagem"))
                             .with("fields", arrayOf(object("WS_PamCard", "fieldTO").with("key", text("viagem.id")).with("value", text("1")).value(),
                                                     object("WS_PamCard", "fieldTO").with("key", text("viagem.placa")).value()))
                             .value());
     }},
    {"responseTO, unqualified", "WSTransacional.execute", Direction::Response,
     [] { return valuesOf(arrayOf(object("WS_PamCard", "fieldTO").with("value", text("OK")).value())); }},
    {"Latin-1 text with characters beyond it", "ATMWebSvrPortType.averbaCTe", Direction::Request,
     [] { return valuesOf(text("usuário"), text("s€nha ✓"), text("001"), text("<CTe>ação</CTe>")); }},
    {"Latin-1 response", "ATMWebSvrPortType.averbaCTe", Direction::Response, [] { return valuesOf(text("Averbação concluída")); }},
    {"a procedure, RPC style", "ISDMCep.AS_Execute", Direction::Response, [] { return valuesOf(Value(), text("params"), Value()); }},
};

// Adds no set-up of its own; it ties the RoundTrip parameter type to the test.
class RoundTrips : public ::testing::TestWithParam<RoundTrip> {};

// Runs one row: finds the operation, builds the values, writes the message, reads it and compares.
// Writer and reader are given the same types, and both directions use the interface and operation
// that the lookup returned.
TEST_P(RoundTrips, ReadBackEqualToWhatWasWritten)
{
    const RoundTrip& row = GetParam();
    const auto found = Catalogue::operation(QString::fromLatin1(row.operation));
    // Stops the row on a name the catalogue does not have, before found.interface and
    // found.operation are dereferenced.
    ASSERT_TRUE(found);
    const soap::MessageWriter writer(Catalogue::types());
    const soap::MessageReader reader(Catalogue::types());
    // Not const, because the response branch below takes the first value out of it.
    std::vector<Value> written = row.values();
    if (row.direction == Direction::Request) {
        const soap::SoapMessage message = writer.writeRequest(*found.interface, *found.operation, written);
        const std::vector<Value> read = reader.readRequest(*found.interface, *found.operation, message.content);
        // Compares whole vectors, so a missing, extra or reordered parameter fails as well as a
        // changed one. The message is printed on failure to show which side went wrong.
        EXPECT_EQ(read, written) << message.content.constData();
        return;
    }
    // The result is moved out first and the emptied slot erased after, so written is left with the
    // returned parameters alone. In the AS_ApplyUpdates response, 9000000000 becomes the result,
    // while the date and 3 remain.
    const Value result = std::move(written.front());
    written.erase(written.begin());
    const soap::SoapMessage message = writer.writeResponse(*found.interface, *found.operation, result, written);
    const soap::SoapResponse read = reader.readResponse(*found.interface, *found.operation, message.content);
    EXPECT_EQ(read.result, result) << message.content.constData();
    // Must be an assertion: the loop below indexes read.returned by the size of written and would
    // run past its end if fewer came back.
    ASSERT_EQ(read.returned.size(), written.size());
    // Each returned entry is a pair of name and value. The value is compared and the name labels
    // the failure.
    for (size_t i = 0; i < written.size(); ++i)
        EXPECT_EQ(read.returned[i].second, written[i]) << read.returned[i].first.toStdString();
}

// Without this line the parameterised test would have no rows to run. It stands after kRoundTrips,
// in the same source, so the table is initialised before it is used.
INSTANTIATE_TEST_SUITE_P(TellingTypes, RoundTrips, ::testing::ValuesIn(kRoundTrips));

} // namespace
