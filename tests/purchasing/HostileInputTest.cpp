// What a hostile or careless user pastes into the request form's text boxes:
// quotes, comments, UNION, NUL and control characters, right-to-left marks, emoji,
// line breaks, a megabyte. Each is either saved exactly as the box holds it or
// refused with a message, the form stays usable, and no statement the form runs
// ever carries the text: it travels as a bound value (watched with the statement
// log).
#include "HostileCorpus.h"
#include "RequestFormFixture.h"

#include "db/Field.h"
#include "db/StatementLog.h"
#include "ui/DBEdit.h"
#include "ui/DBDateEdit.h"
#include "ui/DBMemo.h"
#include "ui/Label.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QTest>

namespace {

class HostilePaste : public RequestFormFixture, public ::testing::WithParamInterface<HostileText> {
protected:
    // Every statement text the form sends while step runs.
    QStringList statementsDuring(const std::function<void()>& step)
    {
        QStringList texts;
        db::StatementLog::setHook([&texts](const db::StatementLogEntry& entry) {
            texts << entry.statement << entry.sentStatement;
        });
        step();
        db::StatementLog::setHook({});
        return texts;
    }

    QVariant stored(const QString& column, const std::pair<qint64, qint64>& key)
    {
        return suite.nativeValue(QStringLiteral("select %1 from talvo_mat__solicitacao_compra where"
                                                " ano_solicitacao = ?1 and numero_solicitacao = ?2")
                                     .arg(column),
                                 {key.first, key.second});
    }

    std::pair<qint64, qint64> editableRequest()
    {
        const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 1 and ifnull(s.aprovado, 'P') <> 'S'"
                                                     " and ifnull(s.numero_processo, 0) = 0"));
        openRequest(key.first, key.second);
        form->vOrigem = QStringLiteral("P");
        return key;
    }
};

// The brand box: a line. What it keeps of the paste (a line edit drops line
// breaks' effect on nothing: it holds what it shows) is saved exactly, or the
// save is refused with a message and nothing changes.
TEST_P(HostilePaste, BrandIsSavedExactlyOrRefused)
{
    const auto key = editableRequest();
    const QVariant before = stored(QStringLiteral("marca"), key);
    QString shown;
    int messages = 0;
    const QStringList statements = statementsDuring([&] {
        withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
            f.DBEdit5->setFocus();
            f.DBEdit5->selectAll();
            QApplication::clipboard()->setText(GetParam().text);
            f.DBEdit5->paste();
            shown = f.DBEdit5->text();
            ASSERT_FALSE(shown.isEmpty()) << "nothing was pasted";
            f.DBEdit3->setFocus();
            try {
                f.B_GravaClick(f.B_Grava);
            } catch (const std::exception&) {
                ++messages;  // reaches the error window
            }
            messages += driver.dialogs().size();
        });
    });
    const QVariant after = stored(QStringLiteral("marca"), key);
    if (after == before && shown != before.toString())
        EXPECT_GT(messages, 0) << "refused without a word";
    else
        EXPECT_EQ(after.toString(), shown);
    for (const QString& text : statements)
        EXPECT_FALSE(shown.size() > 3 && text.contains(shown)) << text.left(200).toStdString();
}

// The two memos cut a paste at the column's size and say so; what they keep is
// saved exactly.
TEST_P(HostilePaste, MemosAreSavedExactly)
{
    const auto key = editableRequest();
    QString observacao;
    QString usoInterno;
    int refusals = 0;
    const QStringList statements = statementsDuring([&] {
        withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
            QApplication::clipboard()->setText(GetParam().text);
            // The columns' sizes: OBSERVACAO 1024, USO_INTERNO 250.
            for (const auto& [memo, maximum] : {std::pair{f.DBMemo1, 1024}, {f.DBMemo2, 250}}) {
                memo->setFocus();
                memo->selectAll();
                memo->paste();
                ASSERT_FALSE(memo->toPlainText().isEmpty()) << "nothing was pasted";
                EXPECT_LE(memo->toPlainText().size(), maximum);
            }
            if (GetParam().text.size() > 1024)
                EXPECT_FALSE(f.lblMemoCortado->isHidden()) << "cut without a word";
            observacao = f.DBMemo1->toPlainText();
            usoInterno = f.DBMemo2->toPlainText();
            f.DBEdit3->setFocus();
            try {
                f.B_GravaClick(f.B_Grava);
            } catch (const std::exception&) {
                ++refusals;  // reaches the error window
            }
        });
    });
    // A server keeps no NUL in a text: there such a paste is refused, with a message.
    if (SuiteFixture::onServer() && observacao.contains(QChar(0))) {
        EXPECT_GT(refusals, 0) << "not refused";
        return;
    }
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(stored(QStringLiteral("observacao"), key).toString(), observacao);
    EXPECT_EQ(stored(QStringLiteral("uso_interno"), key).toString(), usoInterno);
    for (const QString& text : statements)
        EXPECT_FALSE(observacao.size() > 3 && text.contains(observacao)) << text.left(200).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostilePaste, ::testing::ValuesIn(HostileCorpus::texts()),
                         [](const auto& info) { return std::string(info.param.name); });

class HostileTyping : public RequestFormFixture, public ::testing::WithParamInterface<HostileValue> {};

// Typed key by key into the delivery date and the quantity of a stored request,
// then left: whatever the row then holds is exactly what the box shows (a box
// that refuses says so; a date the calendar does not have never becomes another
// one, and no text becomes a number it does not read as).
TEST_P(HostileTyping, RowHoldsWhatTheBoxShowsOrKeepsItsValue)
{
    const HostileValue& c = GetParam();
    const bool isDate = c.kind == HostileValue::Kind::Date;
    const QString column = isDate ? QStringLiteral("PREVISAO_ENTREGA") : QStringLiteral("QUANTIDADE");
    const auto key = requestWhere(QStringLiteral("s.codigo_empresa = 1 and ifnull(s.aprovado, 'P') <> 'S'"
                                                 " and ifnull(s.numero_processo, 0) = 0"));
    openRequest(key.first, key.second);
    form->vOrigem = QStringLiteral("P");
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        QLineEdit* box = isDate ? static_cast<QLineEdit*>(f.AdrockDBDateTimeEdit2) : f.DBEdit3;
        ASSERT_FALSE(box->isReadOnly());
        const QVariant before = field(column).value();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        test::UiDriver::type(box, QString::fromLatin1(c.typed));
        const QString shown = isDate ? f.AdrockDBDateTimeEdit2->dateText() : f.DBEdit3->text();
        try {
            f.DBMemo1->setFocus();
            test::UiDriver::settle();
            isDate ? f.AdrockDBDateTimeEdit2->updateRecord() : f.DBEdit3->updateRecord();
        } catch (const std::exception&) {
            // refused through the error window
        }
        const db::Field& held = field(column);
        if (QLatin1String(c.name) == QLatin1String("date_29_february_of_a_leap_year"))
            EXPECT_EQ(held.asDateTime().date(), QDate(2024, 2, 29)) << "the typing reached the row";
        if (held.value() == before)
            return;
        if (isDate) {
            const QDate date = QDate::fromString(shown, QStringLiteral("dd/MM/yyyy"));
            ASSERT_TRUE(held.isNull() ? shown.isEmpty() : date.isValid())
                << "the row took a date the box does not show: " << shown.toStdString();
            if (!held.isNull())
                EXPECT_EQ(held.asDateTime().date(), date);
        } else {
            bool ok = false;
            const double typed = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(shown, &ok);
            ASSERT_TRUE(ok || held.isNull()) << "the row took a number the box does not show: " << shown.toStdString();
            if (ok)
                EXPECT_EQ(held.asFloat(), typed);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileTyping, ::testing::ValuesIn(HostileCorpus::values()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
