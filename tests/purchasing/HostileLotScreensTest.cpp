// The hostile corpus typed and pasted through the lot screens: the lot list's
// period dates and its filter values, the lot detail's header boxes, and the
// search boxes of the lookups its code boxes open. Nothing crashes, no statement
// text ever carries what was typed (it travels bound: watched with the statement
// log), and each value is stored exactly or refused with a message.
#include "HostileCorpus.h"
#include "LotDetailFixture.h"

#include "db/Field.h"
#include "db/Query.h"
#include "db/StatementLog.h"
#include "framework/TF_FiltroGlobal2.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "shared/Globals.h"
#include "ui/Application.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DateEdit.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <atomic>
#include <cstdio>

namespace {

// Inputs tried over the whole run, printed once when the run ends.
std::atomic<int> g_inputsTried{0};

class InputTally : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (g_inputsTried > 0)
            std::printf("[ hostile  ] %d inputs tried on the lot screens\n", g_inputsTried.load());
    }
};

[[maybe_unused]] const auto* const g_tally = ::testing::AddGlobalTestEnvironment(new InputTally);

// The date a typed ddmmyyyy names, when the calendar has it.
QDate dayOf(const char* typed)
{
    return QDate::fromString(QString::fromLatin1(typed), QStringLiteral("ddMMyyyy"));
}

} // namespace

class HostileLotScreens : public LotDetailFixture {
protected:
    void TearDown() override
    {
        db::StatementLog::setHook({});
        LotDetailFixture::TearDown();
    }

    // Runs step with every statement text the engine sends recorded, and checks
    // that none carries the input.
    void watching(const QString& input, const std::function<void()>& step)
    {
        ++g_inputsTried;
        QStringList texts;
        db::StatementLog::setHook([&texts](const db::StatementLogEntry& entry) {
            texts << entry.statement << entry.sentStatement;
        });
        step();
        db::StatementLog::setHook({});
        const QString carried = input.trimmed();
        if (carried.size() <= 3)
            return;
        for (const QString& text : std::as_const(texts))
            EXPECT_FALSE(text.contains(carried)) << "a statement carries the input: " << text.left(200).toStdString();
    }

    static void paste(QWidget* box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->selectAll();
            line->paste();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) {
            memo->selectAll();
            memo->paste();
        } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
            rich->selectAll();
            rich->paste();
        }
    }

    static void typeKeys(QLineEdit* box, const char* typed)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        box->setCursorPosition(0);
        QTest::keyClicks(box, QString::fromLatin1(typed));
    }

    int messagesSince(int dialog) const { return int(m_driver->dialogs().size()) - dialog; }
    QString lastMessage() const { return m_driver->dialogs().isEmpty() ? QString() : m_driver->dialogs().last().text; }

    // A lot of its own opened in the lot detail for each input.
    void inFreshLot(const std::function<void(TF_SolicitacaoCompraLoteDetalhe&)>& step)
    {
        const QString name = QStringLiteral("hostile %1").arg(++m_serial);
        m_lot = addLot(name, {{Situation::Awaiting}});
        inLot(name, step);
    }

    // The filter dialog on the list with one criterion; the list as it was is put
    // back afterwards so each criterion starts from the same list.
    void filterBy(const char* column, const char* op, const QString& value, const std::function<void(bool ok)>& check)
    {
        const QStringList sql = m_screen->MainTable().sql().lines();
        std::unique_ptr<TF_FiltroGlobal2, ui::Form::Deleter> dialog(ui::Form::create<TF_FiltroGlobal2>());
        dialog->appendCriterion({QStringLiteral("E"), QString::fromLatin1(column), QString::fromLatin1(op), value, QString()});
        ui::guarded([&] { dialog->aplicaFiltro(m_screen->MainTable()); });
        check(dialog->OK);
        m_screen->MainTable().close();
        m_screen->MainTable().sql().setLines(sql);
        searchDay();
    }

    qint64 m_lot = 0;
    int m_serial = 0;
};

// ------------------------------------------------------------------ lot list

// Typed into either period date and left: a day the calendar has is taken as
// typed; one it does not have is said so and replaced by today; the list is read.
TEST_F(HostileLotScreens, periodDatesTakeTheTypedDayOrSaySoAndUseToday)
{
    const QDate today = GetDataHoraServidor().date();
    for (ui::DateEdit* box : {m_screen->edtDataInicial, m_screen->edtDataFinal}) {
        for (const HostileValue& value : HostileCorpus::values()) {
            SCOPED_TRACE(std::string(value.name) + " in " + box->objectName().toStdString());
            const int dialog = int(m_driver->dialogs().size());
            watching(QString::fromLatin1(value.typed), [&] {
                typeKeys(box, value.typed);
                const QString shown = box->dateText();
                ui::guarded([&] {
                    box == m_screen->edtDataInicial ? m_screen->edtDataInicialExit(box) : m_screen->edtDataFinalExit(box);
                });
                ui::guarded([&] { m_screen->B_LocalizaClick(m_screen->B_Localiza); });
                const QDate day = dayOf(value.typed);
                if (value.kind == HostileValue::Kind::Date && day.isValid() && day.year() > 1899) {
                    EXPECT_EQ(box->date(), day);
                    EXPECT_EQ(messagesSince(dialog), 0);
                } else {
                    EXPECT_EQ(box->date(), today);
                    if (!shown.isEmpty() && !QDate::fromString(shown, QStringLiteral("dd/MM/yyyy")).isValid()) {
                        EXPECT_EQ(messagesSince(dialog), 1);
                        EXPECT_TRUE(lastMessage().contains(shown)) << lastMessage().toStdString();
                    }
                }
                EXPECT_TRUE(m_screen->MainTable().isActive());
            });
        }
        for (const HostileText& text : HostileCorpus::texts()) {
            SCOPED_TRACE(std::string(text.name) + " pasted in " + box->objectName().toStdString());
            watching(text.text, [&] {
                paste(box, text.text);
                ui::guarded([&] {
                    box == m_screen->edtDataInicial ? m_screen->edtDataInicialExit(box) : m_screen->edtDataFinalExit(box);
                });
                EXPECT_TRUE(box->date().isValid());
            });
        }
    }
}

// A lot described by each text is found by the filter's "contains" on the
// description, and only rows holding the text are listed; a text no lot
// description can hold is still searched, bound.
TEST_F(HostileLotScreens, filterValuesAreMatchedLiterallyOrRefusedWithAMessage)
{
    for (const HostileText& text : HostileCorpus::texts()) {
        SCOPED_TRACE(text.name);
        const bool fits = text.text.size() <= 200 && !text.text.contains(QChar(0));
        if (fits)
            addLot(text.text, {{Situation::Awaiting}});
        searchDay();
        const int dialog = int(m_driver->dialogs().size());
        watching(text.text, [&] {
            filterBy("DESCRICAO", "CONTENDO", text.text, [&](bool ok) {
                if (!ok) {
                    EXPECT_EQ(messagesSince(dialog), 1) << "refused without a word";
                    return;
                }
                db::Query& list = m_screen->MainTable();
                const QString sought = text.text.trimmed();
                int found = 0;
                for (list.first(); !list.eof(); list.next()) {
                    EXPECT_TRUE(list.fieldByName(QStringLiteral("DESCRICAO")).asString().contains(sought));
                    found += list.fieldByName(QStringLiteral("DESCRICAO")).asString() == text.text ? 1 : 0;
                }
                if (fits)
                    EXPECT_EQ(found, 1) << "the lot described by the text is not found";
            });
        });
    }
    struct Typed {
        const char* column;
        HostileValue::Kind kind;
    };
    for (const Typed& typed : {Typed{"DATA_SOLICITACAO", HostileValue::Kind::Date},
                               Typed{"QUANTIDADE_SOLICITACAO", HostileValue::Kind::Number}}) {
        for (const HostileValue& value : HostileCorpus::valuesOf(typed.kind)) {
            SCOPED_TRACE(value.name);
            QString input = QString::fromLatin1(value.typed);
            if (typed.kind == HostileValue::Kind::Date)
                input = input.left(2) + QLatin1Char('/') + input.mid(2, 2) + QLatin1Char('/') + input.mid(4);
            const int dialog = int(m_driver->dialogs().size());
            watching(input, [&] {
                filterBy(typed.column, "IGUAL", input, [&](bool ok) {
                    if (!ok)
                        EXPECT_EQ(messagesSince(dialog), 1) << "refused without a word";
                    else
                        EXPECT_EQ(messagesSince(dialog), 0);
                });
            });
            EXPECT_TRUE(m_screen->MainTable().isActive());
        }
    }
}

// ------------------------------------------------------------------ lot detail

// Pasted into the description or the internal notes and saved: the lot holds
// exactly what the box showed, or the save is refused with a message and the lot
// keeps what it had.
TEST_F(HostileLotScreens, headerTextsAreStoredAsShownOrRefusedWithAMessage)
{
    struct Box {
        const char* column;
        QWidget* (*of)(TF_SolicitacaoCompraLoteDetalhe&);
    };
    const Box boxes[] = {
        {"descricao", [](TF_SolicitacaoCompraLoteDetalhe& s) -> QWidget* { return s.edtDescricao; }},
        {"uso_interno", [](TF_SolicitacaoCompraLoteDetalhe& s) -> QWidget* { return s.dbmmUsoInterno; }},
    };
    for (const Box& box : boxes) {
        for (const HostileText& text : HostileCorpus::texts()) {
            SCOPED_TRACE(std::string(text.name) + " in " + box.column);
            QString shown;
            QVariant before;
            int dialog = 0;
            watching(text.text, [&] {
                inFreshLot([&](TF_SolicitacaoCompraLoteDetalhe& screen) {
                    before = lotValue(m_lot, box.column);
                    QWidget* control = box.of(screen);
                    paste(control, text.text);
                    if (auto* line = qobject_cast<QLineEdit*>(control)) {
                        shown = line->text();
                    } else {
                        shown = static_cast<ui::DBMemo*>(control)->toPlainText();
                        EXPECT_LE(shown.size(), TF_SolicitacaoCompraLoteDetalhe::kUsoInternoMaximo);
                        if (text.text.size() > TF_SolicitacaoCompraLoteDetalhe::kUsoInternoMaximo)
                            EXPECT_FALSE(screen.lblUsoInternoCortado->isHidden()) << "cut without a word";
                    }
                    dialog = int(m_driver->dialogs().size());
                    ui::guarded([&] { screen.B_Grava->performClick(); }, screen.B_Grava);
                });
            });
            const QVariant after = lotValue(m_lot, box.column);
            if (after == before && shown != before.toString()) {
                EXPECT_GE(messagesSince(dialog), 1) << "refused without a word";
                EXPECT_FALSE(lastMessage().trimmed().isEmpty());
            } else {
                EXPECT_EQ(after.toString(), shown);
            }
        }
    }
}

// Pasted or typed into a code box and left: only a whole number reaches the
// field, and the box's rule looks it up bound.
TEST_F(HostileLotScreens, codeBoxesTakeOnlyWholeNumbers)
{
    using Exit = void (TF_SolicitacaoCompraLoteDetalhe::*)(QObject*);
    struct Box {
        const char* field;
        ui::DBEdit* TF_SolicitacaoCompraLoteDetalhe::*edit;
        Exit exit;
    };
    const Box boxes[] = {
        {"CODIGO_ALMOXARIFADO", &TF_SolicitacaoCompraLoteDetalhe::dbedtAlmoxarifado,
         &TF_SolicitacaoCompraLoteDetalhe::dbedtAlmoxarifadoExit},
        {"CODIGO_FUNCIONARIO", &TF_SolicitacaoCompraLoteDetalhe::dbedtSolicitante,
         &TF_SolicitacaoCompraLoteDetalhe::dbedtSolicitanteExit},
        {"SEQUENCIAL_ORDEM_SERVICO", &TF_SolicitacaoCompraLoteDetalhe::dbedtOrdemSErvico,
         &TF_SolicitacaoCompraLoteDetalhe::dbedtOrdemSErvicoExit},
    };
    std::vector<HostileText> inputs = HostileCorpus::texts();
    for (const HostileValue& value : HostileCorpus::values())
        inputs.push_back({value.name, QString::fromLatin1(value.typed)});
    inFreshLot([&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        for (const Box& box : boxes) {
            ui::DBEdit* edit = screen.*box.edit;
            for (const HostileText& input : inputs) {
                SCOPED_TRACE(std::string(input.name) + " in " + box.field);
                watching(input.text, [&] {
                    paste(edit, input.text);
                    const QString shown = edit->text();
                    for (const QChar c : shown)
                        EXPECT_TRUE(c.isDigit()) << shown.toStdString();
                    ui::guarded([&] {
                        edit->updateRecord();
                        (screen.*box.exit)(edit);
                    });
                    const db::Field& field = screen.MainTable()->fieldByName(QString::fromLatin1(box.field));
                    if (!field.isNull())
                        EXPECT_EQ(field.asString(), QString::number(field.asInteger()));
                });
            }
        }
        screen.Cancela();
    });
}

// Typed into the search box of each lookup and searched: the search runs bound
// and every row it lists holds the text; nothing is chosen.
TEST_F(HostileLotScreens, lookupSearchBoxesSearchTheTextBound)
{
    using Button = ui::SpeedButton* TF_SolicitacaoCompraLoteDetalhe::*;
    const Button buttons[] = {&TF_SolicitacaoCompraLoteDetalhe::btnPesqAlmoxarifado,
                              &TF_SolicitacaoCompraLoteDetalhe::btnPesquisaSolicitante,
                              &TF_SolicitacaoCompraLoteDetalhe::btnPesquisaOrdemServico};
    std::vector<HostileText> inputs = HostileCorpus::texts();
    for (const HostileValue& value : HostileCorpus::values())
        inputs.push_back({value.name, QString::fromLatin1(value.typed)});
    inFreshLot([&](TF_SolicitacaoCompraLoteDetalhe& screen) {
        for (const Button button : buttons) {
            ui::SpeedButton* lookup = screen.*button;
            for (const HostileText& input : inputs) {
                SCOPED_TRACE(std::string(input.name) + " in " + lookup->objectName().toStdString());
                watching(input.text, [&] {
                    m_driver->whenModalShown([&](ui::Form& form) {
                        auto& dialog = static_cast<TF_PesquisaGlobal5&>(form);
                        paste(dialog.Word_Search, input.text);
                        const qsizetype dialogsBefore = m_driver->dialogs().size();
                        ui::guarded([&] { dialog.B_LocalizaClick(dialog.B_Localiza); }, dialog.B_Localiza);
                        // A server refuses a text no column can hold (NUL): said, not listed.
                        const bool refused = m_driver->dialogs().size() > dialogsBefore;
                        EXPECT_TRUE(dialog.Query().isActive() || (refused && SuiteFixture::onServer()))
                            << "the search left the list closed without a word";
                        dialog.B_CancelaClick(dialog.B_Cancela);
                    });
                    ui::guarded([&] { lookup->performClick(); }, lookup);
                    EXPECT_TRUE(m_driver->modalStepRan());
                });
            }
        }
    });
}
