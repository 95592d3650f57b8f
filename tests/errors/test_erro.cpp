// The error window as the application's exception handler: what the user sees,
// what lands on the clipboard, and the online-accounting path that shows the
// inconsistency list instead and always leaves the server's list empty.
#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Query.h"
#include "grid/TableView.h"
#include "shared/Globals.h"
#include "shared/TF_Erro.h"
#include "shared/TF_ProcessarContabilizacaoInconsistencia.h"
#include "TalvoVersion.h"
#include "ui/Abort.h"
#include "ui/Application.h"
#include "ui/Memo.h"
#include "ui/MenuItem.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// The tests expect the window to drop the "ORA-20001: " prefix and the technical message to keep
// it. The line break shows how each copied part treats line ends.
const QString kTwoLineRaw = QStringLiteral("ORA-20001: Saldo insuficiente no almoxarifado.\nRevise a quantidade.");

// Closes every modal form that comes up, after letting a test look at it. A form
// that should never appear is then a recorded fact instead of a hung test.
class ModalWatch {
public:
    // Called once for each form recorded, while the form is still open. What a test needs from a
    // form that is released afterwards must be read here.
    std::function<void(ui::Form&)> inspect;
    // Guarded pointers: an entry turns null when its form is deleted, but still counts in the
    // size.
    QList<QPointer<ui::Form>> shown;
    // Kept as text, so the captions can be compared after the forms are gone.
    QStringList shownCaptions;

    // A zero-interval timer fires whenever an event loop runs idle, including the nested loop of a
    // modal form. That is how poll gets its turn while the code that opened the form is still
    // waiting for it.
    ModalWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(0);
    }

private:
    // Looks at the active modal widget on every tick and acts only on a ui::Form that is open and
    // has no result yet. It records the form, lets inspect see it, then closes it.
    void poll()
    {
        auto* form = qobject_cast<ui::Form*>(QApplication::activeModalWidget());
        // The flag stops a second entry when inspect itself runs events and the timer fires again.
        // The result check keeps a form that is already closing from being recorded twice.
        if (m_inspecting || !form || !form->isShowingModal() || form->modalResult() != ui::mrNone)
            return;
        shown.append(form);
        shownCaptions.append(form->caption());
        m_inspecting = true;
        if (inspect)
            inspect(*form);
        m_inspecting = false;
        // A form that inspect has closed keeps its own result, such as mrOk after Enter. Only a
        // form still waiting is cancelled, so a test can tell the two apart. The plain pointer is
        // used again here, so inspect must not destroy the form.
        if (form->isVisible() && form->modalResult() == ui::mrNone)
            form->setModalResult(ui::mrCancel);
    }

    QTimer m_timer;
    bool m_inspecting = false;
};

// Objects passed to deleteLater wait for a deferred-delete event, which ordinary event processing
// may hold back when no outer loop is running. Sending that event explicitly makes the deletion
// happen now.
void flushReleasedForms()
{
    test::UiDriver::settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Throws inside ui::guarded, so the error takes the route of one that escapes an event handler.
// The object thrown has the static type E, so pass the concrete exception; through a base
// reference the rest would be sliced off.
template <class E>
void raise(const E& error)
{
    ui::guarded([&error] { throw error; });
}

// Counts the rows of all companies, since there is no filter. The alias n gives the count a column
// name that the field can be declared and read by.
int inconsistencyRows()
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().add(QStringLiteral("select count(*) n from talvo_fis.inconsistencia_contabilizacao"));
    query.declareField(QStringLiteral("N"), db::FieldType::Integer);
    query.open();
    return query.fieldByName(QStringLiteral("N")).asInteger();
}

// The key serves twice: as chave, and as the number in documento, so key 10 gives "2025/10".
void insertInconsistency(int company, const QDateTime& date, int key, const QString& kind, const QString& text)
{
    db::Query insert(QStringLiteral("Data_Base"));
    insert.sql().add(QStringLiteral("insert into talvo_fis.inconsistencia_contabilizacao"));
    insert.sql().add(QStringLiteral("  (codigo_empresa, data, chave, especie, documento, descricao_erro)"));
    insert.sql().add(QStringLiteral("values (:empresa, :data, :chave, :especie, :documento, :descricao)"));
    insert.paramByName(QStringLiteral("empresa")).setAsInteger(company);
    insert.paramByName(QStringLiteral("data")).setValue(date);
    insert.paramByName(QStringLiteral("chave")).setAsInteger(key);
    insert.paramByName(QStringLiteral("especie")).setAsString(kind);
    insert.paramByName(QStringLiteral("documento")).setAsString(QStringLiteral("2025/%1").arg(key));
    insert.paramByName(QStringLiteral("descricao")).setAsString(text);
    insert.execSql();
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// The error window installed as the handler, over a fresh connection to the suite.
class ErrorWindowTest : public ::testing::Test {
protected:
    // Runs once for each test suite, so ErrorWindowTest and the two parameterised classes derived
    // from it each build and delete a fixture through the same static pointer.
    static void SetUpTestSuite() { s_suite = new SuiteFixture(); }
    static void TearDownTestSuite()
    {
        delete s_suite;
        s_suite = nullptr;
    }

    // The order matters: the connection is opened before the window is created, and F_Erro is set
    // before the handler that calls through it is installed.
    void SetUp() override
    {
        m_database = s_suite->open();
        erro = std::make_unique<TF_Erro>();
        F_Erro = erro.get();
        // Reads the global F_Erro at the time of the error and counts the call first, so a test
        // can prove that nothing came through.
        ui::Application::instance()->setExceptionHandler([this](QObject* sender, const std::exception& error) {
            ++handled;
            F_Erro->Translate(sender, error);
        });
    }

    // Takes things down in reverse: the handler goes first because it would call through F_Erro,
    // and released forms are really deleted while the database they may have queries on is still
    // open.
    void TearDown() override
    {
        ui::Application::instance()->setExceptionHandler({});
        F_Erro = nullptr;
        erro.reset();
        flushReleasedForms();
        m_database.reset();
    }

    static SuiteFixture* s_suite;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<TF_Erro> erro;
    // Counts only calls to the handler installed in SetUp; a test that installs its own handler
    // leaves it at 0.
    int handled = 0;
};

SuiteFixture* ErrorWindowTest::s_suite = nullptr;

// The abort ends the guarded code without counting as an error. The driver records the warning's
// text, and the empty watch shows that no ui::Form came up for either the warning or the abort.
TEST_F(ErrorWindowTest, SilentAbortNeverReachesTheHandler)
{
    test::UiDriver driver;
    ModalWatch watch;
    ui::guarded([] {
        ui::messageDlg(QStringLiteral("Informe o material!"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        ui::abort();
    });
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(driver.dialogTexts(), QStringList{QStringLiteral("Informe o material!")});
    EXPECT_TRUE(watch.shown.isEmpty());
    EXPECT_TRUE(erro->sMensagemTecnica.isEmpty());
}

TEST_F(ErrorWindowTest, ShowsTheServerWordingFocusedAndEnterClosesIt)
{
    ModalWatch watch;
    QString shownText;
    bool memoFocused = false;
    watch.inspect = [&](ui::Form& form) {
        // A failed ASSERT only leaves this lambda. The watch then cancels the form and the test
        // goes on to the checks after raise.
        ASSERT_EQ(&form, erro.get());
        // Qt reports a focus widget only for the active window, so the form is activated before
        // the focus is read.
        test::UiDriver::activate(&form);
        shownText = erro->Memo1->toPlainText();
        // With REPORT_SAMPLE_DIR set, the window is kept there as a picture to look at.
        const QString samples = QString::fromLocal8Bit(qgetenv("REPORT_SAMPLE_DIR"));
        if (!samples.isEmpty())
            form.grab().save(samples + QStringLiteral("/erro.png"));
        // Has to be read before Return is pressed, as that key closes the window.
        memoFocused = QApplication::focusWidget() == erro->Memo1;
        test::UiDriver::press(Qt::Key_Return);
    };
    raise(db::DbError(kTwoLineRaw));
    EXPECT_EQ(watch.shown.size(), 1);
    EXPECT_EQ(shownText, QStringLiteral("Saldo insuficiente no almoxarifado.\nRevise a quantidade."));
    EXPECT_TRUE(memoFocused);
    // The watch would have set mrCancel, so mrOk proves that the key press closed the window.
    EXPECT_EQ(erro->modalResult(), ui::mrOk);
    EXPECT_FALSE(erro->isVisible());
    EXPECT_EQ(erro->sMensagemTecnica, kTwoLineRaw);
}

TEST_F(ErrorWindowTest, CopiesTheShownAndTheTechnicalMessage)
{
    ModalWatch watch;
    watch.inspect = [&](ui::Form&) { erro->Copiarinformaestcnicas1->performClick(); };
    // A known text goes in first, so a copy action that did nothing would leave "antes" and fail
    // the comparison.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    raise(db::DbError(kTwoLineRaw));
    // The shown part is copied with every line break as a carriage return and line feed, while the
    // technical message keeps the bare line feed it arrived with.
    EXPECT_EQ(clipboardText(), QStringLiteral("****** Mensagem Exibida ******\r\n"
                                              "Saldo insuficiente no almoxarifado.\r\n"
                                              "Revise a quantidade.\r\n"
                                              "\r\n"
                                              "\r\n"
                                              "****** Mensagem Técnica ******\r\n"
                                              "ORA-20001: Saldo insuficiente no almoxarifado.\nRevise a quantidade.\r\n"
                                              "Versão: " TALVO_VERSION "\r\n"));
}

// Support needs to know which statement failed; the raw message stays what the
// wording function reads, and a value the user typed is never copied.
TEST_F(ErrorWindowTest, TheTechnicalTextNamesTheFailedStatementButNoValue)
{
    ModalWatch watch;
    watch.inspect = [&](ui::Form&) { erro->Copiarinformaestcnicas1->performClick(); };
    const QString insert = QStringLiteral("insert into talvo.talvo_session (name, c_value) values (null, :valor)");
    // Runs a real statement instead of raising a bare message, because the statement and parameter
    // lines come from a failed query. The error comes from the null given for name; the bound
    // value is only there to be looked for in the copied text.
    ui::guarded([&] {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().add(insert);
        query.paramByName(QStringLiteral("valor")).setAsString(QStringLiteral("VALOR-DIGITADO"));
        query.execSql();
    });
    ASSERT_EQ(watch.shown.size(), 1);
    // The statement says talvo.talvo_session, but the database's message has schema and table
    // joined by two underscores. The stored message is that raw text, without the extra lines that
    // the copy adds.
    EXPECT_EQ(erro->sMensagemTecnica, QStringLiteral("NOT NULL constraint failed: talvo__talvo_session.name"));
    const QString copied = clipboardText();
    // Comando holds the statement as it was written, with the placeholder :valor still in it.
    EXPECT_TRUE(copied.contains(QStringLiteral("****** Mensagem Técnica ******\r\n"
                                               "NOT NULL constraint failed: talvo__talvo_session.name\r\n"
                                               "Código nativo: 1299\r\n"
                                               "Comando: ") + insert + QStringLiteral("\r\n")))
        << copied.toStdString();
    // Only the presence of this line is checked, not the form in which the statement was sent.
    EXPECT_TRUE(copied.contains(QStringLiteral("Comando enviado: ")));
    // Parameters are listed by name alone, directly before the version line that ends the text.
    EXPECT_TRUE(copied.endsWith(QStringLiteral("Parâmetros: valor\r\nVersão: " TALVO_VERSION "\r\n")));
    EXPECT_FALSE(copied.contains(QLatin1String("VALOR-DIGITADO")));
}

// Serves each case struct here that has a name field. GoogleTest accepts only letters, digits and
// underscores in these names, and they must be unique within one instantiation.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

struct MarkerCase {
    const char* name;
    QString message;
    // True when the message should be taken for an online-accounting failure, which leads to the
    // inconsistency list instead of the error window.
    bool accounting;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct it prints.
void PrintTo(const MarkerCase& c, std::ostream* out)
{
    *out << '"' << c.message.toStdString() << '"';
}

class AccountingMarkerTest : public ErrorWindowTest, public ::testing::WithParamInterface<MarkerCase> {};

// The window's caption tells the two paths apart. No inconsistency is inserted beforehand, so the
// accounting path has nothing to list and must stay silent.
TEST_P(AccountingMarkerTest, IsFoundAnywhereButOnlyInCapitals)
{
    const MarkerCase& c = GetParam();
    // Stands for the message of an earlier error. The accounting path must leave it alone, while
    // the ordinary path overwrites it.
    erro->sMensagemTecnica = QStringLiteral("anterior");
    ModalWatch watch;
    raise(db::DbError(c.message));
    if (c.accounting) {
        // An empty list: no window at all, and the reset still ran.
        EXPECT_TRUE(watch.shown.isEmpty());
        EXPECT_EQ(erro->sMensagemTecnica, QStringLiteral("anterior"));
    } else {
        EXPECT_EQ(watch.shownCaptions, QStringList{QStringLiteral("Mensagem")});
        EXPECT_EQ(erro->sMensagemTecnica, c.message);
    }
    EXPECT_EQ(inconsistencyRows(), 0);
}

// The marker counts as a whole message or in the middle of one, but the match is case-sensitive:
// "ctb_online" and "Ctb_Online" are shown as ordinary errors.
INSTANTIATE_TEST_SUITE_P(
    Messages, AccountingMarkerTest,
    ::testing::Values(
        MarkerCase{"InsideAServerMessage", QStringLiteral("ORA-20100: a contabilização CTB_ONLINE recusou o documento"), true},
        MarkerCase{"Alone", QStringLiteral("CTB_ONLINE"), true},
        MarkerCase{"InSmallLetters", QStringLiteral("ORA-20100: ctb_online recusou o documento"), false},
        MarkerCase{"InMixedCase", QStringLiteral("Ctb_Online"), false}),
    caseName<MarkerCase>);

// With two rows waiting, the accounting failure opens the list once, and the table is empty after
// it closes. The contents are therefore captured by inspect, and only the row count in the table
// is checked later.
TEST_F(ErrorWindowTest, AccountingFailureListsTheInconsistenciesThenEmptiesTheList)
{
    const QDateTime day(QDate(2025, 3, 5), QTime(0, 0));
    insertInconsistency(1, day, 10, QStringLiteral("NOTA FISCAL"), QStringLiteral("Conta 3119 bloqueada."));
    insertInconsistency(1, day, 11, QStringLiteral("CONHECIMENTO"), QStringLiteral("Conta 3 sintética."));
    erro->sMensagemTecnica = QStringLiteral("anterior");
    ModalWatch watch;
    // Turns null when the form is deleted, which is what the last check relies on.
    QPointer<ui::Form> list;
    int rowsShown = 0;
    QString footer;
    watch.inspect = [&](ui::Form& form) {
        list = &form;
        auto* inconsistencies = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(&form);
        ASSERT_NE(inconsistencies, nullptr);
        rowsShown = inconsistencies->cxGrid1->model()->rowCount();
        // The footer of the first column carries the count as text, "Total:2" for the two rows
        // inserted above.
        footer = inconsistencies->cxGrid1->footerText(inconsistencies->cxGrid1->column(0));
    };
    raise(db::DbError(QStringLiteral("ORA-20100: CTB_ONLINE - Contabilização online recusou o documento")));
    EXPECT_EQ(watch.shownCaptions, QStringList{QStringLiteral("Inconsistências Contábeis")});
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(footer, QStringLiteral("Total:2"));
    EXPECT_EQ(inconsistencyRows(), 0);
    EXPECT_EQ(erro->sMensagemTecnica, QStringLiteral("anterior"));
    // The form is released through a deferred delete, so without this step the pointer could still
    // be set.
    flushReleasedForms();
    EXPECT_TRUE(list.isNull()) << "the inconsistency form is released after the failure";
}

// The same window object handles both errors. Copying on each one shows that the second copy
// replaces the clipboard, since a leftover of the first message would still contain "Saldo".
TEST_F(ErrorWindowTest, ASecondErrorReplacesEverythingOfTheFirst)
{
    ModalWatch watch;
    watch.inspect = [&](ui::Form&) { erro->Copiarinformaestcnicas1->performClick(); };
    raise(db::DbError(kTwoLineRaw));
    const QString second = QStringLiteral("ORA-20002: Lote fechado.");
    raise(db::DbError(second));
    EXPECT_EQ(watch.shown.size(), 2);
    EXPECT_EQ(erro->Memo1->toPlainText(), QStringLiteral("Lote fechado."));
    EXPECT_EQ(erro->sMensagemTecnica, second);
    EXPECT_FALSE(clipboardText().contains(QLatin1String("Saldo")));
}

// 700 words of 8 characters each, the space included, make 5600; the 400 X bring the text to 6000.
// The words force scrolling down, and the unbroken run of X can only fit if the memo also wraps
// inside a word.
QString longText()
{
    return QStringLiteral("palavra ").repeated(700) + QStringLiteral("X").repeated(400);
}

struct AwkwardCase {
    const char* name;
    // A function and not a stored exception, because the cases throw different types and each must
    // reach raise with its own.
    std::function<void()> raiseIt;
    // The text exactly as thrown, expected unchanged in sMensagemTecnica and in the technical part
    // of the copy.
    QString raw;
    // The text expected in the memo, where each line break is a single line feed.
    QString shown;
};

void PrintTo(const AwkwardCase& c, std::ostream* out)
{
    *out << c.name;
}

class AwkwardMessageTest : public ErrorWindowTest, public ::testing::WithParamInterface<AwkwardCase> {};

TEST_P(AwkwardMessageTest, IsShownReadableAndCopiedExactly)
{
    const AwkwardCase& c = GetParam();
    ModalWatch watch;
    bool wrapsAndScrolls = false;
    watch.inspect = [&](ui::Form&) {
        erro->Copiarinformaestcnicas1->performClick();
        const auto* memo = erro->Memo1;
        // The short cases lie well under 200 characters and the long one has 6000, so the limit
        // only separates the two kinds.
        const bool needsScrolling = c.shown.size() > 200;
        // A maximum of 0 means there is nothing to scroll. Sideways that must hold for every case;
        // downwards it must hold for the short texts and must not for the long one.
        wrapsAndScrolls = memo->horizontalScrollBar()->maximum() == 0
            && (memo->verticalScrollBar()->maximum() > 0) == needsScrolling;
    };
    c.raiseIt();
    ASSERT_EQ(watch.shown.size(), 1);
    EXPECT_EQ(erro->Memo1->toPlainText(), c.shown);
    EXPECT_TRUE(wrapsAndScrolls) << "no sideways scrolling; a long text scrolls down";
    EXPECT_EQ(erro->sMensagemTecnica, c.raw);
    const QString copied = clipboardText();
    // replace changes the string in place, so it works on a copy of the constant case. The line
    // feeds of the shown text become carriage return and line feed in this part of the copy.
    EXPECT_TRUE(copied.startsWith(QStringLiteral("****** Mensagem Exibida ******\r\n")
                                  + QString(c.shown).replace(QLatin1Char('\n'), QLatin1String("\r\n"))
                                  + QStringLiteral("\r\n\r\n\r\n")));
    // The raw text is compared as it is, so a lone carriage return must survive. These errors come
    // from no statement, hence the version line follows the message directly.
    EXPECT_TRUE(copied.endsWith(QStringLiteral("****** Mensagem Técnica ******\r\n") + c.raw
                                + QStringLiteral("\r\nVersão: " TALVO_VERSION "\r\n")));
}

// An empty message stays empty in the technical text while the window shows a fixed sentence. In
// the second case both "\r\n" and a lone "\r" are shown as "\n", and the accented letter is given
// as UTF-8 bytes because std::runtime_error holds plain bytes. The long case loses only its
// "ORA-20003: " prefix.
INSTANTIATE_TEST_SUITE_P(
    Messages, AwkwardMessageTest,
    ::testing::Values(
        AwkwardCase{"Empty", [] { raise(db::DbError(QString())); }, QString(),
                    QStringLiteral("Ocorreu um erro no banco de dados, sem mensagem do servidor.")},
        AwkwardCase{"QuotesAndLineBreaks",
                    [] { raise(std::runtime_error("O campo 'Nome' \"obrigat\xC3\xB3rio\"\r\nfalta\rainda")); },
                    QStringLiteral("O campo 'Nome' \"obrigatório\"\r\nfalta\rainda"),
                    QStringLiteral("O campo 'Nome' \"obrigatório\"\nfalta\nainda")},
        AwkwardCase{"VeryLong", [] { raise(db::DbError(QStringLiteral("ORA-20003: ") + longText())); },
                    QStringLiteral("ORA-20003: ") + longText(), longText().trimmed()}),
    caseName<AwkwardCase>);

TEST_F(ErrorWindowTest, OnlineAccountingRefusalThroughTheModuleHandlerShowsTheListThenResets)
{
    // As DBSync installs it: whatever escapes an event handler goes to F_Erro.
    ui::Application::instance()->setExceptionHandler(
        [](QObject* sender, const std::exception& error) { F_Erro->Translate(sender, error); });
    // Picks the lowest request id of company 3 from the suite's data instead of fixing a number.
    // Native queries name the table with two underscores where the update below uses a dot.
    const QVariant request = s_suite->nativeValue(QStringLiteral(
        "select min(id_solicitacao_compra) from talvo_mat__solicitacao_compra where codigo_empresa = 3"));
    ASSERT_TRUE(request.isValid());
    // Noted beforehand so that the last check can show that the refused update left the row as it
    // was.
    const QVariant commitmentBefore = s_suite->nativeValue(
        QStringLiteral("select codigo_empenho from talvo_mat__solicitacao_compra where id_solicitacao_compra = ?1"),
        {request});
    ModalWatch watch;
    QStringList kinds;
    QString description;
    watch.inspect = [&](ui::Form& form) {
        auto* inconsistencies = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(&form);
        ASSERT_NE(inconsistencies, nullptr);
        db::Query& rows = inconsistencies->Q_Inconsistencia;
        // Walks the form's own query while the form is open. The loop ends past the last row, so
        // the query goes back to the first before the description is read.
        for (rows.first(); !rows.eof(); rows.next())
            kinds << rows.fieldByName(QStringLiteral("ESPECIE")).asString();
        rows.first();
        description = rows.fieldByName(QStringLiteral("DESCRICAO")).asString();
    };
    // Company 3 posts online and its account 3119 is blocked.
    const bool finished = ui::guarded([&request] {
        // The query lives inside the guarded function, so it is already destroyed when the error
        // reaches the handler.
        db::Query update(QStringLiteral("Data_Base"));
        update.sql().add(QStringLiteral("update talvo_mat.solicitacao_compra set codigo_empenho = :empenho"));
        update.sql().add(QStringLiteral(" where id_solicitacao_compra = :id"));
        update.paramByName(QStringLiteral("empenho")).setAsInteger(3119);
        update.paramByName(QStringLiteral("id")).setAsInteger(request.toInt());
        update.execSql();
    });
    // False tells the caller that the function was cut short by an exception.
    EXPECT_FALSE(finished);
    EXPECT_EQ(watch.shownCaptions, QStringList{QStringLiteral("Inconsistências Contábeis")});
    EXPECT_EQ(kinds, QStringList{QStringLiteral("SOLICITAÇÃO DE COMPRA")});
    EXPECT_TRUE(description.contains(QLatin1String("bloqueada"))) << description.toStdString();
    EXPECT_EQ(inconsistencyRows(), 0);
    EXPECT_TRUE(erro->sMensagemTecnica.isEmpty()) << "the error window itself is not shown";
    EXPECT_EQ(s_suite->nativeValue(
                  QStringLiteral("select codigo_empenho from talvo_mat__solicitacao_compra where id_solicitacao_compra = ?1"),
                  {request}),
              commitmentBefore);
}

struct NoWordingCase {
    const char* name;
    bool withDatabase;  // a database that has none of the suite's packages
    QString raw;
    // A part of the expected text, compared without regard to case. It need not come from raw: the
    // accounting case expects the name grava_inconsistencia, which its message does not contain.
    QString shownContains;
};

void PrintTo(const NoWordingCase& c, std::ostream* out)
{
    *out << c.name;
}

// Without the server's wording the error is still seen, in its raw text.
class ErrorWindowWithoutWordingTest : public ::testing::TestWithParam<NoWordingCase> {
protected:
    void TearDown() override
    {
        // Repeats the reset at the end of the test, for a body that is left early by an exception.
        ui::Application::instance()->setExceptionHandler({});
        flushReleasedForms();
    }
};

TEST_P(ErrorWindowWithoutWordingTest, ShowsTheRawMessageWhenTheWordingQueryFails)
{
    const NoWordingCase& c = GetParam();
    std::unique_ptr<db::Database> database;
    if (c.withDatabase) {
        // Must be the name Data_Base, the one the queries in these tests ask for. Without this
        // object there is no connection of that name to run the wording query on.
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        database->setDriverName(QStringLiteral("SQLITE"));
        database->params() << QStringLiteral("SERVER NAME=:memory:");
        database->open();
    }
    // Declared after the database, so the window is destroyed before the connection.
    TF_Erro erro;
    ui::Application::instance()->setExceptionHandler(
        [&erro](QObject* sender, const std::exception& error) { erro.Translate(sender, error); });
    ModalWatch watch;
    raise(db::DbError(c.raw));
    // The error window also appears for the message with CTB_ONLINE: when the accounting path
    // fails itself, the user still gets a message.
    EXPECT_EQ(watch.shownCaptions, QStringList{QStringLiteral("Mensagem")});
    EXPECT_TRUE(erro.Memo1->toPlainText().contains(c.shownContains, Qt::CaseInsensitive))
        << erro.Memo1->toPlainText().toStdString();
    // Compared with the memo and not with c.raw, because in the accounting case the text shown is
    // that of the later failure and not the one raised.
    EXPECT_EQ(erro.sMensagemTecnica, erro.Memo1->toPlainText());
    // The handler holds a reference to the local erro, so it has to go before that object does.
    ui::Application::instance()->setExceptionHandler({});
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorWindowWithoutWordingTest,
    ::testing::Values(NoWordingCase{"NoConnectionAtAll", false,
                                    QStringLiteral("ORA-03113: end-of-file on communication channel"),
                                    QStringLiteral("ORA-03113: end-of-file on communication channel")},
                      NoWordingCase{"NoWordingFunction", true, QStringLiteral("ORA-00942: table or view does not exist"),
                                    QStringLiteral("ORA-00942: table or view does not exist")},
                      NoWordingCase{"NoAccountingPackage", true, QStringLiteral("ORA-20100: CTB_ONLINE recusou"),
                                    QStringLiteral("grava_inconsistencia")}),
    caseName<NoWordingCase>);

} // namespace
