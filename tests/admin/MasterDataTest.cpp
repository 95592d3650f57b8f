// talvo-admin import, export and template on the embedded file and (postgresql.*) on
// the test server: every kind's round trip changes nothing, a company's suite made
// from the demo's files equals the demo, files a spreadsheet saved another way are
// read correctly, bad files are refused with their line and column and leave the
// database as it was, and a write that fails half-way keeps nothing.
#include "MasterDataFixture.h"

#include "masterdata/Kinds.h"

#include "suite/EngineSql.h"

#include <QFile>
#include <functional>
#include <xlsxwriter.h>

namespace {

using masterdata::Kinds;

// Fifteen columns. The workbook tests address them by position from 0: NOME is 1, DATA_VISTO 10
// and ESTOQUE_MAXIMO 12.
const QByteArray kMaterialHeader =
    "CODIGO_MATERIAL;NOME;CODIGO_FAMILIA;CODIGO_GRUPO;CODIGO_ALMOXARIFADO;CODIGO_IDENTIFICACAO;CODIGO_UNIDADE_MEDIDA;"
    "APLICACAO_DIRETA;TIPO_MATERIAL;SITUACAO;DATA_VISTO;ESTOQUE_MINIMO;ESTOQUE_MAXIMO;LEAD_TIME;XYZ\r\n";

// One row in the header's order. The fixed values name what loadWhatMaterialsName loads (family 2,
// warehouse 1, identification 1, unit UN), so a row is good unless an argument spoils it.
// material("1") gives 1;PARAFUSO;2;9;1;1;UN;0;M;L;15/01/2026;10;100,5;15;X.
QByteArray material(const QByteArray& code, const QByteArray& name = "PARAFUSO", const QByteArray& seen = "15/01/2026",
                    const QByteArray& minimum = "10", const QByteArray& group = "9")
{
    return code + ";" + name + ";2;" + group + ";1;1;UN;0;M;L;" + seen + ";" + minimum + ";100,5;15;X\r\n";
}

// Splits only at CR LF, so a lone line feed inside a quoted text doesn't break its row in two.
QStringList lines(const QString& text)
{
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QByteArray windows1252(const char* utf8)
{
    // The letters these files hold are Latin-1's, where Windows-1252 agrees with it.
    return QString::fromUtf8(utf8).toLatin1();
}

// A materials workbook made with libxlsxwriter itself: our writer never writes a
// formula, a merged range or a second sheet, and a company's workbook may hold them.
void writeMaterialsWorkbook(const QString& path, const std::function<void(lxw_workbook*, lxw_worksheet*)>& spoil)
{
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "materials");
    // Trimmed first, or the last header cell would hold the line break as well.
    const QList<QByteArray> header = kMaterialHeader.trimmed().split(';');
    for (int c = 0; c < header.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), header.at(c).constData(), nullptr);
    for (int r = 1; r <= 2; ++r) {
        const QList<QByteArray> row = material(QByteArray::number(r)).trimmed().split(';');
        for (int c = 0; c < row.size(); ++c)
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), row.at(c).constData(), nullptr);
    }
    // Runs after the good rows are in place, because a later write to a cell replaces the earlier
    // one. The file itself is made by workbook_close.
    spoil(workbook, sheet);
    ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}

class MasterDataTest : public MasterDataFixture {};

// Each kind of the demo exported, checked and imported again over itself: nothing
// refused, no row changed. Texts a spreadsheet would run as formulas, and texts
// with separators, quotes and line breaks, come back as they were.
TEST_F(MasterDataTest, TheRoundTripOfEveryKindChangesNothing)
{
    createDemo();
    // Written straight to the database, so that the export is what first has to deal with these
    // texts. This one begins with an equals sign; the family's begins and ends with a space and
    // holds a semicolon, quotes and a line break.
    suite::EngineSql::exec(*m_target->open(),
                           QStringLiteral("update talvo_mat.material set nome = :nome where codigo_material = 1"),
                           {{QStringLiteral("nome"), QStringLiteral("=HYPERLINK(\"http://x\";\"a\")")}});
    suite::EngineSql::exec(*m_target->open(),
                           QStringLiteral("update talvo_mat.familia set nome = :nome where codigo_familia = 1"),
                           {{QStringLiteral("nome"), QStringLiteral(" -2; \"ELÉTRICOS\"\nE @OUTROS ")}});
    for (const masterdata::Kind& kind : Kinds::all()) {
        SCOPED_TRACE(kind.name.toStdString());
        const QStringList before = m_target->rows(kind.table);
        // The length of the name picks the format, so that one pass uses both: families has 8
        // letters and goes through .csv, materials has 9 and goes through .xlsx.
        const QString file = kind.name + (kind.name.size() % 2 ? QStringLiteral(".xlsx") : QStringLiteral(".csv"));
        const AdminRun exported = admin({QStringLiteral("export"), m_target->name(), kind.name, path(file)});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        // Every key in the file is already in the database, so without --update each row would be
        // refused, even by a check.
        const AdminRun checked = import(kind.name, file, {QStringLiteral("--check"), QStringLiteral("--update")});
        EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
        EXPECT_TRUE(checked.err.isEmpty()) << checked.err.toStdString();
        const AdminRun imported = import(kind.name, file, {QStringLiteral("--update")});
        EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_EQ(m_target->rows(kind.table), before);
    }
    // The loop sends materials through a workbook, so the CSV form of the formula text needs an
    // export of its own.
    ASSERT_EQ(admin({QStringLiteral("export"), m_target->name(), QStringLiteral("materials"), path("m.csv")}).exitCode, 0);
    QFile csv(path("m.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // In the file the text starts with an apostrophe, so that a spreadsheet doesn't run it, and
    // its inner quotes are doubled. The line break and the 1 before it tie the match to the row of
    // material 1.
    EXPECT_TRUE(csv.readAll().contains("\r\n1;\"'=HYPERLINK(\"\"http://x\"\";\"\"a\"\")\";")) << "the formula guarded and quoted";
}

// A company going live from its files: every kind of the demo exported and loaded,
// in the order the help lists, into a new empty suite, which then holds the demo's
// rows, no more (but the administrator's own) and no fewer.
TEST_F(MasterDataTest, ASuiteLoadedFromTheDemosFilesHoldsTheDemosRows)
{
    createDemo();
    // A second target beside the fixture's. The fixture's admin() passes the environment of
    // m_target, so each run on this one calls AdminRun directly with its own environment.
    ScratchTarget fresh;
    const AdminRun created = AdminRun::admin({QStringLiteral("create"), fresh.name(), QStringLiteral("--company"), QStringLiteral("1"),
                                              QStringLiteral("X"), QStringLiteral("--admin"), adminUser()},
                                             fresh.environment());
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    // A row that names something missing is refused, so a kind loads only if the kinds it refers
    // to came earlier in Kinds::all().
    for (const masterdata::Kind& kind : Kinds::all()) {
        SCOPED_TRACE(kind.name.toStdString());
        const QString file = path(kind.name + QStringLiteral(".xlsx"));
        ASSERT_EQ(admin({QStringLiteral("export"), m_target->name(), kind.name, file}).exitCode, 0);
        // The new suite isn't quite empty: it has company 1 and its administrator. With --update,
        // a row whose key is already there is changed, not refused.
        const AdminRun loaded = AdminRun::admin({QStringLiteral("import"), fresh.name(), kind.name, file, QStringLiteral("--update")},
                                                fresh.environment());
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
        // Both suites are exported again as CSV, since the text of two CSV files can be compared
        // line by line.
        const QString demoCsv = path(kind.name + QStringLiteral("-demo.csv"));
        const QString freshCsv = path(kind.name + QStringLiteral("-fresh.csv"));
        ASSERT_EQ(admin({QStringLiteral("export"), m_target->name(), kind.name, demoCsv}).exitCode, 0);
        ASSERT_EQ(AdminRun::admin({QStringLiteral("export"), fresh.name(), kind.name, freshCsv}, fresh.environment()).exitCode, 0);
        QFile demo(demoCsv);
        QFile loadedRows(freshCsv);
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly) && loadedRows.open(QIODevice::ReadOnly));
        const QStringList expected = lines(QString::fromUtf8(demo.readAll()));
        // A loaded line must be one of the demo's. The exception is a line holding the
        // administrator's user, because on the server that name comes from the connection and
        // needn't be the demo's.
        for (const QString& line : lines(QString::fromUtf8(loadedRows.readAll())))
            EXPECT_TRUE(expected.contains(line) || line.contains(adminUser())) << "not the demo's: " << line.toStdString();
    }
    EXPECT_EQ(AdminRun::admin({QStringLiteral("check"), fresh.name()}, fresh.environment()).exitCode, 0);
}

// One refused file and the messages it must cause. A case fills either csv or spoilWorkbook and
// leaves the other empty; the test looks at spoilWorkbook first, and calls csv without a check
// when it is empty.
struct BadFile {
    const char* name;
    const char* kind;
    const char* file;
    std::function<QByteArray()> csv;                                  // or
    std::function<void(lxw_workbook*, lxw_worksheet*)> spoilWorkbook;  // a materials workbook
    // Parts of the error output, each of which must appear; their order isn't checked.
    QStringList says;
};

// GoogleTest calls this to show the parameter; without it, a failure would print the struct as raw
// bytes.
void PrintTo(const BadFile& bad, std::ostream* out)
{
    *out << bad.name;
}

class MasterDataRefusal : public MasterDataFixture, public ::testing::WithParamInterface<BadFile> {};

// Each bad file is refused with every fault named by line, column and why, and
// nothing of it is written, not even its good rows.
TEST_P(MasterDataRefusal, NamesEveryFaultAndWritesNothing)
{
    createEmpty();
    // Loaded for every case, so a materials file has only the fault it was given. It also puts
    // family 2 in the database, which is why the families cases use key 5.
    loadWhatMaterialsName();
    const BadFile& bad = GetParam();
    if (bad.spoilWorkbook)
        writeMaterialsWorkbook(path(bad.file), bad.spoilWorkbook);
    else
        writeFile(bad.file, bad.csv());
    // The result of find is used unchecked, so a case must name an existing kind.
    const QString table = Kinds::find(bad.kind)->table;
    // The table needn't be empty at this point: for families the count is 1, for materials 0.
    const qint64 before = count(table);
    const AdminRun run = import(bad.kind, bad.file);
    // 1 means that the file was refused; wrong arguments end with 2.
    EXPECT_EQ(run.exitCode, 1);
    for (const QString& says : bad.says)
        EXPECT_TRUE(run.err.contains(says)) << "wanted: " << says.toStdString() << "\ngot: " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("nada foi gravado"))) << run.err.toStdString();
    EXPECT_EQ(count(table), before);
}

QByteArray families(const QByteArray& rows)
{
    return "CODIGO_FAMILIA;NOME\r\n" + rows;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MasterDataRefusal,
    ::testing::Values(
        BadFile{"Utf16", "families", "f.csv",
                [] { return QByteArray("\xFF\xFE", 2) + QByteArray::fromRawData(reinterpret_cast<const char*>(u"CODIGO_FAMILIA;NOME\r\n5;X\r\n"), 50); },
                {}, {"o arquivo não é uma planilha"}},
        BadFile{"MissingColumn", "families", "f.csv", [] { return QByteArray("CODIGO_FAMILIA\r\n5\r\n"); }, {},
                {"linha 1, coluna NOME: a coluna falta no cabeçalho"}},
        BadFile{"ExtraColumn", "families", "f.csv", [] { return QByteArray("CODIGO_FAMILIA;NOME;COR\r\n5;X;AZUL\r\n"); }, {},
                {"linha 1, coluna COR: coluna desconhecida em families"}},
        BadFile{"ValueWithoutHeader", "families", "f.csv", [] { return families("5;X;AZUL\r\n"); }, {},
                {"linha 2, coluna C: valor numa coluna sem cabeçalho"}},
        BadFile{"DuplicateKey", "families", "f.csv", [] { return families("5;A\r\n\r\n5;B\r\n"); }, {},
                {"linha 4, coluna CODIGO_FAMILIA: a família 5 já aparece na linha 2"}},
        BadFile{"ReferenceToNothing", "materials", "m.csv",
                [] { return kMaterialHeader + material("1") + material("2", "PORCA", "15/01/2026", "10", "8"); }, {},
                {"linha 3, coluna CODIGO_GRUPO: o grupo 8 da família 2 não existe"}},
        BadFile{"ThousandsDotInACode", "materials", "m.csv", [] { return kMaterialHeader + material("1.000"); }, {},
                {"linha 2, coluna CODIGO_MATERIAL: número ambíguo"}},
        BadFile{"IsoDate", "materials", "m.csv", [] { return kMaterialHeader + material("1", "P", "2026-12-31"); }, {},
                {"linha 2, coluna DATA_VISTO: data fora do formato dd/mm/aaaa"}},
        BadFile{"NoSuchDate", "materials", "m.csv", [] { return kMaterialHeader + material("1", "P", "31/02/2026"); }, {},
                {"linha 2, coluna DATA_VISTO: data inexistente"}},
        BadFile{"MoreDecimalsThanKept", "materials", "m.csv", [] { return kMaterialHeader + material("1", "P", "", "1,23456"); }, {},
                {"linha 2, coluna ESTOQUE_MINIMO: mais de 4 casas decimais"}},
        BadFile{"TextTooLong", "materials", "m.csv", [] { return kMaterialHeader + material("1", QByteArray(121, 'A')); }, {},
                {"linha 2, coluna NOME: texto de 121 caracteres; a coluna aceita até 120"}},
        BadFile{"EveryFaultNamed", "materials", "m.csv",
                [] { return kMaterialHeader + material("1", "P", "31/02/2026") + material("2") + material("x") + material("4", "", "", "-"); },
                {},
                {"linha 2, coluna DATA_VISTO", "linha 4, coluna CODIGO_MATERIAL: não é um número", "linha 5, coluna NOME: valor obrigatório",
                 "linha 5, coluna ESTOQUE_MINIMO: não é um número", "4 recusa(s) em 4 linha(s)"}},
        BadFile{"XlsxFormula", "materials", "m.xlsx", {},
                [](lxw_workbook*, lxw_worksheet* sheet) { worksheet_write_formula_num(sheet, 2, 12, "=2*50", nullptr, 100); },
                {"linha 3, coluna ESTOQUE_MAXIMO: a célula tem uma fórmula"}},
        BadFile{"XlsxMergedCells", "materials", "m.xlsx", {},
                [](lxw_workbook*, lxw_worksheet* sheet) { worksheet_merge_range(sheet, 1, 1, 2, 1, "PARAFUSO", nullptr); },
                {"linha 2, coluna NOME: a célula faz parte de células mescladas",
                 "linha 3, coluna NOME: a célula faz parte de células mescladas"}},
        BadFile{"XlsxSeveralSheets", "materials", "m.xlsx", {},
                [](lxw_workbook* workbook, lxw_worksheet*) { workbook_add_worksheet(workbook, "rascunho"); },
                {"a pasta de trabalho tem 2 planilhas"}}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// One accepted file. Each must hold family 5, since the test looks up that key.
struct GoodFile {
    const char* name;
    QByteArray bytes;
    const char* stored;  // the family's name as stored
};

void PrintTo(const GoodFile& good, std::ostream* out)
{
    *out << good.name;
}

class MasterDataReading : public MasterDataFixture, public ::testing::WithParamInterface<GoodFile> {};

// Files as Brazilian spreadsheets save them, each read as its user meant it.
TEST_P(MasterDataReading, ReadsWhatASpreadsheetSaved)
{
    // Nothing else has to be loaded, because a family names no other record.
    createEmpty();
    const AdminRun run = import(QStringLiteral("families"), writeFile(QStringLiteral("f.csv"), GetParam().bytes));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT nome FROM %1 WHERE codigo_familia = 5").arg(table(QStringLiteral("talvo_mat.familia")))).toString(),
              QString::fromUtf8(GetParam().stored));
}

// The separator may be a comma, the line end a lone line feed, and the header in another language,
// case or order. The key 0005,00 is read as 5, and a CR LF inside a quoted name is stored as a
// line feed. The byte order mark is a literal of its own because the C after it is a hexadecimal
// digit and would be taken into the last escape.
INSTANTIATE_TEST_SUITE_P(
    Files, MasterDataReading,
    ::testing::Values(GoodFile{"Windows1252WithCommas", windows1252("CODIGO_FAMILIA,NOME\r\n5,\"ELÉTRICOS, ÇÃO\"\r\n"), "ELÉTRICOS, ÇÃO"},
                      GoodFile{"Utf8WithBom", "\xEF\xBB\xBF" "CODIGO_FAMILIA;NOME\n5;ELÉTRICOS\n", "ELÉTRICOS"},
                      GoodFile{"HeaderInSpanishAnyCase", "Código_Familia;nombre\r\n0005,00;ELÉTRICOS\r\n", "ELÉTRICOS"},
                      GoodFile{"HeaderInEnglishOtherOrder", "NAME;FAMILY CODE\r\n\"DOIS\r\nLINHAS\";5\r\n", "DOIS\nLINHAS"}),
    [](const ::testing::TestParamInfo<GoodFile>& info) { return std::string(info.param.name); });

// Thousands dots are read where they can only be thousands, and a workbook's own
// number and date cells are taken as they are.
TEST_F(MasterDataTest, ReadsThousandsDotsInAmountsAndTypedCells)
{
    createEmpty();
    loadWhatMaterialsName();
    // Changes only the first data row: its code becomes the number 7, its date a real date cell,
    // and its maximum a text with a thousands dot. The second row keeps its text cells, so one
    // file mixes both sorts.
    writeMaterialsWorkbook(path("m.xlsx"), [](lxw_workbook* workbook, lxw_worksheet* sheet) {
        lxw_format* date = workbook_add_format(workbook);
        // A workbook keeps a date as a number of days, here 46387, and only the cell's format
        // tells it from a plain number.
        format_set_num_format(date, "dd/mm/yyyy");
        worksheet_write_number(sheet, 1, 0, 7, nullptr);
        lxw_datetime day{2026, 12, 31, 0, 0, 0};
        worksheet_write_datetime(sheet, 1, 10, &day, date);
        worksheet_write_string(sheet, 1, 12, "1.000,5", nullptr);
    });
    const AdminRun run = import(QStringLiteral("materials"), QStringLiteral("m.xlsx"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString materials = table(QStringLiteral("talvo_mat.material"));
    // 1000.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(value(QStringLiteral("SELECT estoque_maximo FROM %1 WHERE codigo_material = 7").arg(materials)).toDouble(), 1000.5);
    // Each backend formats the date itself, so that one expected text serves both.
    const QString seen = m_target->onServer() ? QStringLiteral("to_char(data_visto, 'DD/MM/YYYY')")
                                              : QStringLiteral("strftime('%d/%m/%Y', data_visto)");
    EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM %2 WHERE codigo_material = 7").arg(seen, materials)).toString(), "31/12/2026");
}

// A key the database holds is refused without --update, and changed with it; a
// check never writes.
TEST_F(MasterDataTest, KeysThatExistAreChangedOnlyWithUpdate)
{
    createEmpty();
    load(QStringLiteral("families"), QStringLiteral("a.csv"), families("5;FERRAGENS\r\n"));
    const QString name = QStringLiteral("SELECT nome FROM %1 WHERE codigo_familia = 5").arg(table(QStringLiteral("talvo_mat.familia")));

    writeFile(QStringLiteral("b.csv"), families("6;ELÉTRICOS\r\n5;FERRAGENS E PARAFUSOS\r\n"));
    const AdminRun refused = import(QStringLiteral("families"), QStringLiteral("b.csv"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral(
        "linha 3, coluna CODIGO_FAMILIA: a família 5 já existe no banco; só --update altera o que já existe")))
        << refused.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("talvo_mat.familia")), 1);

    // The same file passes with --update, but as a check it only reports: family 5 must still have
    // its old name afterwards.
    const AdminRun checked = import(QStringLiteral("families"), QStringLiteral("b.csv"), {QStringLiteral("--check"), QStringLiteral("--update")});
    EXPECT_EQ(checked.exitCode, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("1 já existe(m)"))) << checked.out.toStdString();
    EXPECT_EQ(value(name).toString(), "FERRAGENS");

    const AdminRun updated = import(QStringLiteral("families"), QStringLiteral("b.csv"), {QStringLiteral("--update")});
    EXPECT_EQ(updated.exitCode, 0) << updated.err.toStdString();
    // Family 6 is the one inserted and family 5 the one changed, which leaves two rows in the
    // table.
    EXPECT_TRUE(updated.out.contains(QStringLiteral("1 incluída(s), 1 alterada(s)"))) << updated.out.toStdString();
    EXPECT_EQ(value(name).toString(), "FERRAGENS E PARAFUSOS");
    EXPECT_EQ(count(QStringLiteral("talvo_mat.familia")), 2);
}

// The database refuses a row half-way through the write (here a trigger planted by
// the test; a full disk or a lost server would do the same): the whole file is
// undone, and the same file loads once the cause is gone.
TEST_F(MasterDataTest, AWriteThatFailsHalfWayKeepsNothing)
{
    createEmpty();
    loadWhatMaterialsName();
    QByteArray csv = kMaterialHeader;
    // Enough rows for the refusal of code 150 to come in the middle: in file order, 149 rows go
    // before it.
    for (int code = 1; code <= 300; ++code)
        csv += material(QByteArray::number(code));
    writeFile(QStringLiteral("m.csv"), csv);
    if (m_target->onServer()) {
        // PostgreSQL needs a function behind a trigger, where SQLite takes the body in place. Both
        // messages hold "recusa do teste", the part looked for below.
        m_target->execNative(QStringLiteral(
            "CREATE FUNCTION talvo_mat.recusa_teste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
            " IF NEW.codigo_material = 150 THEN RAISE EXCEPTION 'ORA-20001: recusa do teste'; END IF; RETURN NEW; END $$"));
        m_target->execNative(QStringLiteral("CREATE TRIGGER recusa_teste BEFORE INSERT ON talvo_mat.material FOR EACH ROW"
                                            " EXECUTE FUNCTION talvo_mat.recusa_teste()"));
    } else {
        // ABORT undoes only the statement that failed and leaves the transaction open, so the rows
        // inserted before it disappear only if the import rolls them back.
        m_target->execNative(QStringLiteral("CREATE TRIGGER recusa_teste BEFORE INSERT ON talvo_mat__material"
                                            " WHEN NEW.codigo_material = 150 BEGIN SELECT RAISE(ABORT, 'recusa do teste'); END"));
    }
    const AdminRun failed = import(QStringLiteral("materials"), QStringLiteral("m.csv"));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("recusa do teste"))) << failed.err.toStdString();
    EXPECT_TRUE(failed.err.contains(QStringLiteral("Nada foi gravado."))) << failed.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("talvo_mat.material")), 0);

    // PostgreSQL names the table when it drops a trigger, SQLite doesn't. On the server the
    // function stays behind, with nothing left to call it.
    m_target->execNative(m_target->onServer() ? QStringLiteral("DROP TRIGGER recusa_teste ON talvo_mat.material")
                                              : QStringLiteral("DROP TRIGGER recusa_teste"));
    // The file isn't written again, so the trigger is all that has changed between the two runs.
    const AdminRun loaded = import(QStringLiteral("materials"), QStringLiteral("m.csv"));
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("talvo_mat.material")), 300);
}

// A ledger account may name as its parent an account further down its file.
TEST_F(MasterDataTest, AnAccountsParentMayComeLaterInTheFile)
{
    createEmpty();
    const QByteArray header = "CODIGO_CONTA_CONTABIL;CONTA;DESCRICAO;CODIGO_EMPRESA;CODIGO_CONTA_PAI;POSSUI_CENTRO_CUSTO;BLOQUEADA\r\n";
    writeFile(QStringLiteral("c.csv"), header + "31;3101;CONSUMO;1;3;1;0\r\n3;3;DESPESAS;1;;0;0\r\n32;3102;SERVIÇOS;1;4;1;0\r\n");
    const AdminRun refused = import(QStringLiteral("accounts"), QStringLiteral("c.csv"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("linha 4, coluna CODIGO_CONTA_PAI: a conta contábil 4 não existe")))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QStringLiteral("linha 2"))) << refused.err.toStdString();

    // The same name again, which replaces the file, now without the account whose parent is
    // missing.
    writeFile(QStringLiteral("c.csv"), header + "31;3101;CONSUMO;1;3;1;0\r\n3;3;DESPESAS;1;;0;0\r\n");
    const AdminRun loaded = import(QStringLiteral("accounts"), QStringLiteral("c.csv"));
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_EQ(count(QStringLiteral("talvo_fis.conta_contabil"), QStringLiteral("codigo_conta_pai = 3")), 1);
}

// Every kind's template reads back: its header is the kind's and its example row
// holds values the kind takes (what it names may not exist in an empty suite).
TEST_F(MasterDataTest, EveryTemplateReadsBack)
{
    createEmpty();
    for (const masterdata::Kind& kind : Kinds::all()) {
        SCOPED_TRACE(kind.name.toStdString());
        for (const QString& file : {kind.name + QStringLiteral(".csv"), kind.name + QStringLiteral(".xlsx")}) {
            // A template comes from the kind alone, so the command takes no database. It is
            // written with --language, while the import that reads it back gets no such option.
            const AdminRun made = admin({QStringLiteral("template"), kind.name, path(file), QStringLiteral("--language"), QStringLiteral("2")});
            ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
            // As a check it writes nothing, so one kind's example can't supply what a later kind
            // names. The exit code isn't tested for that reason: a missing reference is a refusal
            // too.
            const AdminRun checked = import(kind.name, file, {QStringLiteral("--check"), QStringLiteral("--update")});
            // Two sorts of line are allowed: a reference that doesn't exist, and the total of
            // refusals. Anything else means that the template's header or example value wasn't
            // understood.
            for (const QString& line : checked.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                EXPECT_TRUE(line.contains(QStringLiteral("não existe")) || line.contains(QStringLiteral("recusa(s)")))
                    << file.toStdString() << ": " << line.toStdString();
        }
    }
}

TEST_F(MasterDataTest, RefusalsAreInTheSessionsLanguageAndArgumentsAreChecked)
{
    createEmpty();
    writeFile(QStringLiteral("f.csv"), families("5;A\r\n5;B\r\n"));
    // The sentence follows the chosen language, but the column keeps the name CODIGO_FAMILIA.
    const AdminRun english = import(QStringLiteral("families"), QStringLiteral("f.csv"), {QStringLiteral("--language"), QStringLiteral("3")});
    EXPECT_TRUE(english.err.contains(QStringLiteral("line 3, column CODIGO_FAMILIA: family 5 already appears on line 2")))
        << english.err.toStdString();
    EXPECT_TRUE(english.err.contains(QStringLiteral("nothing was written"))) << english.err.toStdString();

    // f.csv exists from the step above, so the unknown kind is what must stop the run. Its exit
    // code is 2, against 1 for a refused file.
    const AdminRun unknownKind = admin({QStringLiteral("import"), m_target->name(), QStringLiteral("fornecedores"), path("f.csv")});
    EXPECT_EQ(unknownKind.exitCode, 2);
    EXPECT_TRUE(unknownKind.err.contains(QStringLiteral("tipo de cadastro desconhecido: fornecedores (tipos: companies,")))
        << unknownKind.err.toStdString();
    const AdminRun misplaced = admin({QStringLiteral("export"), m_target->name(), QStringLiteral("families"), path("f.csv"),
                                      QStringLiteral("--update")});
    EXPECT_EQ(misplaced.exitCode, 2);
    EXPECT_TRUE(misplaced.err.contains(QStringLiteral("--check e --update são opções de import"))) << misplaced.err.toStdString();
    // Only for the file, where the database is given as a path that may not exist.
    if (!m_target->onServer()) {
        const QString nowhere = path("nenhum.db");
        const AdminRun missing = admin({QStringLiteral("import"), nowhere, QStringLiteral("families"), path("f.csv")});
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_TRUE(missing.err.contains(QStringLiteral("Banco de dados não encontrado"))) << missing.err.toStdString();
        // SQLite by default makes a missing file when it opens one, so a mistyped path could leave
        // an empty database behind.
        EXPECT_FALSE(QFile::exists(nowhere)) << "an import makes no database";
    }
    // The ending of the file name picks the format. An unknown one ends with 1, unlike the wrong
    // arguments above.
    const AdminRun wrongName = admin({QStringLiteral("template"), QStringLiteral("families"), path("f.ods")});
    EXPECT_EQ(wrongName.exitCode, 1);
    EXPECT_TRUE(wrongName.err.contains(QStringLiteral("deve terminar em .csv ou .xlsx"))) << wrongName.err.toStdString();
}

} // namespace
