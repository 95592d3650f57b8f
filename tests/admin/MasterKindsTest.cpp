// The descriptions of the kinds of master data hold together: each reference names
// a kind by its whole key with the same types, no two columns of a kind answer to
// one header in any language, each example row is one the kind takes, and every
// column is its table's, of the type and size the database declares (on the
// embedded file and, postgresql.*, on the server).
#include "MasterDataFixture.h"

#include "masterdata/HeaderMap.h"
#include "masterdata/Kinds.h"
#include "masterdata/MasterTemplate.h"

#include "db/Database.h"
#include "db/NativeStatement.h"

#include <QSet>

namespace {

using masterdata::Kind;
using masterdata::Kinds;

TEST(MasterKinds, ReferencesNameAKindByItsWholeKey)
{
    QSet<QString> tables;
    for (const Kind& kind : Kinds::all()) {
        SCOPED_TRACE(kind.name.toStdString());
        EXPECT_FALSE(tables.contains(kind.table));
        tables << kind.table;
        EXPECT_FALSE(kind.keyIndexes().contains(-1));
        for (const masterdata::Reference& reference : kind.references) {
            const Kind* target = Kinds::find(reference.kind);
            ASSERT_NE(target, nullptr) << reference.kind.toStdString();
            const QList<int> columns = kind.indexesOf(reference.columns);
            ASSERT_EQ(columns.size(), target->key.size()) << reference.kind.toStdString();
            for (int i = 0; i < columns.size(); ++i) {
                ASSERT_GE(columns.at(i), 0) << reference.columns.at(i).toStdString();
                EXPECT_EQ(kind.columns.at(columns.at(i)).fieldType(), target->columns.at(target->keyIndexes().at(i)).fieldType())
                    << reference.columns.at(i).toStdString();
            }
        }
    }
}

TEST(MasterKinds, EachHeaderNamesOneColumnAndEachExampleIsTaken)
{
    for (const Kind& kind : Kinds::all()) {
        SCOPED_TRACE(kind.name.toStdString());
        QHash<QString, QString> columnOfHeader;
        for (const masterdata::Column& column : kind.columns)
            for (int language = 1; language <= 3; ++language) {
                const QString header = masterdata::HeaderMap::normalized(column.header.in(language));
                EXPECT_EQ(columnOfHeader.value(header, column.name), column.name) << header.toStdString();
                columnOfHeader.insert(header, column.name);
            }
        EXPECT_NO_THROW(masterdata::MasterTemplate::exampleRow(kind, 1));
    }
}

class MasterKindsOnDatabase : public MasterDataFixture {};

TEST_F(MasterKindsOnDatabase, EveryColumnIsItsTablesWithItsTypeAndSize)
{
    createEmpty();
    const auto database = m_target->open();
    for (const Kind& kind : Kinds::all()) {
        SCOPED_TRACE(kind.name.toStdString());
        QStringList names;
        for (const masterdata::Column& column : kind.columns)
            names << column.name;
        const auto statement =
            database->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(names.join(QStringLiteral(", ")), kind.table));
        EXPECT_FALSE(statement->step());
        for (int c = 0; c < kind.columns.size(); ++c) {
            const masterdata::Column& column = kind.columns.at(c);
            EXPECT_EQ(statement->columnType(c), column.fieldType()) << column.name.toStdString();
            if (column.fieldType() == db::FieldType::Text) {
                EXPECT_EQ(statement->columnSize(c), column.size) << column.name.toStdString();
            }
        }
    }
}

} // namespace
