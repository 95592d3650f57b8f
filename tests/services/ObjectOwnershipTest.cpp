// A data-type object owns what its members hold: freeing a result frees every
// object and every array of objects below it, and replacing a member frees
// what it held.

#include "Catalogue.h"

#include "soap/MessageReader.h"
#include "soap/MessageWriter.h"

#include <gtest/gtest.h>

namespace {

using soap::RemotableObject;
using soap::Value;

const QString kUnit = QStringLiteral("WSCargas");

// A result holding three loads, each with two drivers and a vehicle: 13 objects.
Value cargasResult()
{
    auto result = Catalogue::create(kUnit, QStringLiteral("RetornoOfArrayOfCargaVQbIXuKl2"));
    std::vector<Value> cargas;
    // Each round adds one load, two drivers and one vehicle, so 3 * 4 objects plus the result
    // itself make the 13 that the tests count.
    for (int i = 0; i < 3; ++i) {
        auto carga = Catalogue::create(kUnit, QStringLiteral("Carga2"));
        carga->set("NumeroCarga", Value(QString::number(i)));
        std::vector<Value> motoristas;
        for (int j = 0; j < 2; ++j) {
            auto motorista = Catalogue::create(kUnit, QStringLiteral("Motorista2"));
            motorista->set("Nome", Value(QStringLiteral("Motorista %1").arg(j)));
            motoristas.emplace_back(std::move(motorista));
        }
        carga->set("Motoristas", Value::array(std::move(motoristas)));
        // makeObject hands back a reference to the new member object, which stays owned by the
        // load, so this has to come before the load is moved into the list.
        carga->makeObject("Veiculo").set("Placa", Value("ABC1D23"));
        cargas.emplace_back(std::move(carga));
    }
    result->set("Objeto", Value::array(std::move(cargas)));
    result->set("Status", Value::boolean(true));
    return Value(std::move(result));
}

TEST(ObjectOwnership, FreeingAResultFreesEverythingItHolds)
{
    // The tests compare against this starting count, so objects that were alive beforehand do not
    // disturb the result.
    const int before = RemotableObject::liveCount();
    {
        Value result = cargasResult();
        EXPECT_EQ(RemotableObject::liveCount() - before, 13);
        // The clone is deep: it brings 13 objects of its own, hence 26, and both trees go at the
        // end of the block.
        Value copy = result.clone();
        EXPECT_EQ(RemotableObject::liveCount() - before, 26);
        EXPECT_EQ(copy, result);
    }
    EXPECT_EQ(RemotableObject::liveCount(), before);
}

TEST(ObjectOwnership, FreeingAReadResponseFreesEverythingItHolds)
{
    const auto list = Catalogue::operation(QStringLiteral("ICargas.BuscarCargasPorTransportador"));
    const int before = RemotableObject::liveCount();
    {
        // The value passed to the writer is a temporary that dies with this statement, so the 13
        // objects counted below are those the reader created.
        const QByteArray message = soap::MessageWriter(Catalogue::types()).writeResponse(*list.interface, *list.operation, cargasResult()).content;
        const soap::SoapResponse response =
            soap::MessageReader(Catalogue::types()).readResponse(*list.interface, *list.operation, message);
        EXPECT_EQ(RemotableObject::liveCount() - before, 13);
        ASSERT_EQ(response.result.object()->value("Objeto").items().size(), 3u);
    }
    EXPECT_EQ(RemotableObject::liveCount(), before);
}

TEST(ObjectOwnership, ReplacingOrUnassigningAMemberFreesWhatItHeld)
{
    const int before = RemotableObject::liveCount();
    auto carga = Catalogue::create(kUnit, QStringLiteral("Carga2"));
    // Each call creates the member and returns it, so the chain nests three objects under the
    // load: 1 + 3 = 4.
    carga->makeObject("Veiculo").makeObject("Proprietario").makeObject("Pessoa");
    EXPECT_EQ(RemotableObject::liveCount() - before, 4);
    // The new vehicle replaces the old one, and the owner and person below the old one go with it:
    // 4 - 3 + 1 = 2.
    carga->makeObject("Veiculo");
    EXPECT_EQ(RemotableObject::liveCount() - before, 2);
    // Unassigning frees the vehicle at once and leaves only the load itself.
    carga->unassign("Veiculo");
    EXPECT_EQ(RemotableObject::liveCount() - before, 1);
    carga.reset();
    EXPECT_EQ(RemotableObject::liveCount(), before);
}

} // namespace
