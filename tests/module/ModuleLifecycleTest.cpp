// The module as the host sees it: loaded with dlopen, synchronised with the host's
// connection, opening its screen, released and unloaded.

#include "ModuleHarness.h"

#include "support/UiDriver.h"

#include "db/DbError.h"
#include "db/Format.h"
#include "db/FormatSettings.h"
#include "db/Query.h"
#include "framework/TF_PesquisaGlobal.h"
#include "framework/TF_PesquisaGlobal2.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "module/SchemaVersionCheck.h"
#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "suite/SchemaSteps.h"
#include "shared/Globals.h"
#include "shared/TF_Erro.h"
#include "shared/LocalClock.h"
#include "shared/TDataModule_Library.h"
#include "shared/U_TALVO.h"
#include "ui/Form.h"
#include "ui/ModalResult.h"
#include "lang/LangDispatcher.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");

QStringList visibleModuleWindows()
{
    QStringList names;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<TF_SolicitacaoCompraLote*>(window))
            names << window->objectName();
    return names;
}

struct ClockReset {
    ~ClockReset() { LocalClock::setSource({}); }
};

// Records, by object name, each form whose destroy handler runs; the form's own
// handler still runs after the record. The names are copied out: a form's name
// may be text of a library that unloads with the module.
class DestroyRecorder {
public:
    void watch(ui::Form* form)
    {
        ASSERT_NE(form, nullptr);
        ui::NotifyEvent own = form->onDestroy;
        form->onDestroy = [this, own, name = form->objectName().toStdString()](QObject* sender) {
            m_destroyed += (m_destroyed.empty() ? "" : ",") + name;
            if (own)
                own(sender);
        };
    }
    const std::string& destroyed() const { return m_destroyed; }

private:
    std::string m_destroyed;
};

} // namespace

TEST(DBSync, TakesOverTheHostParametersAndLanguageAndDeletesTheRows)
{
    ModuleHarness harness;
    harness.writeHandOver({QStringLiteral("SERVER NAME=demo"), QStringLiteral("LANGUAGE=2"),
                           QStringLiteral("DEFAULT COMPANY=3")});
    harness.load();
    harness.dbSync();
    ASSERT_NE(DataModule_Library, nullptr);
    const db::Database& database = DataModule_Library->Database1;
    EXPECT_EQ(database.params(), (QStringList{QStringLiteral("SERVER NAME=demo"), QStringLiteral("LANGUAGE=2"),
                                              QStringLiteral("DEFAULT COMPANY=3")}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 2);
    EXPECT_EQ(lang::LangDispatcher::main(), &DataModule_Library->siLangDispatcher_Main);
    EXPECT_TRUE(database.isHandleShared());
    EXPECT_EQ(harness.handOverRows(), 0);
    EXPECT_EQ(GetUsuarioBanco(), QStringLiteral("TALVO"));
}

namespace {

struct LanguageCase {
    const char* name;
    QStringList rows;
};

void PrintTo(const LanguageCase& c, std::ostream* out)
{
    *out << c.name;
}

class LanguageFallback : public ::testing::TestWithParam<LanguageCase> {};

} // namespace

TEST_P(LanguageFallback, LanguageBecomesPortuguese)
{
    const QStringList& rows = GetParam().rows;
    ModuleHarness harness;
    harness.writeHandOver(rows);
    harness.load();
    harness.dbSync();
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_EQ(DataModule_Library->Database1.params(), rows);
    // The adopted handle works whatever the parameters say.
    EXPECT_EQ(GetUsuarioBanco(), QStringLiteral("TALVO"));
}

INSTANTIATE_TEST_SUITE_P(DBSync, LanguageFallback,
                         ::testing::Values(LanguageCase{"NoLanguageRow", {QStringLiteral("SERVER NAME=demo")}},
                                           LanguageCase{"NotAnInteger", {QStringLiteral("LANGUAGE=inglês")}},
                                           LanguageCase{"NoRowsAtAll", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DBSync, TwiceInARowClosesTheModuleQueriesAndAdoptsAgain)
{
    ModuleHarness harness;
    harness.writeHandOver({QStringLiteral("LANGUAGE=3")});
    harness.load();
    harness.dbSync();
    db::Query open(QStringLiteral("Data_Base"));
    open.sql().setText(QStringLiteral("select 1 UM from dual"));
    open.open();
    harness.writeHandOver({QStringLiteral("LANGUAGE=2")});
    harness.dbSync();
    EXPECT_FALSE(open.isActive());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 2);
    EXPECT_EQ(harness.handOverRows(), 0);
}

TEST(DBSync, RefusesAHandleOfAnotherSession)
{
    ModuleHarness harness;
    db::Database other(QStringLiteral("OTHER"), QStringLiteral("Another"));
    harness.suite().connect(other, QStringLiteral("TALVO"));
    harness.load();
    try {
        harness.module().dbSync(nullptr, other.handle(), nullptr);
        FAIL() << "a handle of another session was adopted";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Database handle owned by a different session"));
    }
    EXPECT_TRUE(other.isConnected());
}

namespace {

// The local clock is the server's, moved back by the minutes (negative: forward).
struct ClockCase {
    const char* name;
    int minutes;
    bool opens;
};

void PrintTo(const ClockCase& c, std::ostream* out)
{
    *out << c.minutes << " minutes";
}

class ModalClockCheck : public ::testing::TestWithParam<ClockCase> {
protected:
    ClockReset m_reset;
};

} // namespace

TEST_P(ModalClockCheck, OpensWithinThreeHoursAndWarnsBeyond)
{
    const ClockCase& c = GetParam();
    ModuleHarness harness;
    harness.load();
    harness.dbSync();
    LocalClock::setSource([minutes = c.minutes] { return GetDataHoraServidor().addSecs(-minutes * 60); });
    test::UiDriver driver;
    bool shown = false;
    driver.whenModalShown([&](ui::Form& form) {
        shown = true;
        form.setModalResult(ui::mrOk);
    });
    harness.module().exSolicitacaoCompraUsuario(nullptr, 1);
    EXPECT_EQ(shown, c.opens);
    EXPECT_EQ(driver.dialogTexts().contains(kClockWarning), !c.opens);
    EXPECT_TRUE(visibleModuleWindows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(OpenScreen, ModalClockCheck,
                         ::testing::Values(ClockCase{"ServerAhead2h59", 179, true},
                                           ClockCase{"ServerBehind2h59", -179, true},
                                           ClockCase{"ServerAhead3h01", 181, false},
                                           ClockCase{"ServerBehind3h01", -181, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a database of another schema version the module opens no screen: it says
// which version each has and how the database is brought in, and changes nothing.
TEST(OpenScreen, RefusesADatabaseOfAnotherSchemaVersion)
{
    ModuleHarness harness;
    harness.load();
    harness.dbSync();
    const QString record = SuiteFixture::onServer() ? QStringLiteral("talvo.versao_esquema") : QStringLiteral("talvo__versao_esquema");
    harness.suite().execNative(QStringLiteral("UPDATE %1 SET versao = 9").arg(record));
    test::UiDriver driver;
    bool shown = false;
    driver.whenModalShown([&](ui::Form& form) {
        shown = true;
        form.setModalResult(ui::mrOk);
    });
    harness.module().exSolicitacaoCompraUsuario(nullptr, 1);
    EXPECT_FALSE(shown);
    ASSERT_EQ(driver.dialogTexts().size(), 1);
    EXPECT_TRUE(driver.dialogTexts().first().contains(QStringLiteral("tem a versão 9 do esquema, mais nova que a versão %1 deste módulo").arg(suite::SchemaSteps::program().latest())))
        << driver.dialogTexts().first().toStdString();
    EXPECT_EQ(harness.suite().nativeValue(QStringLiteral("SELECT versao FROM %1").arg(record)).toInt(), 9);
}

namespace {

struct OlderDatabaseCase {
    const char* name;
    int language;
    const char* versions;
};

void PrintTo(const OlderDatabaseCase& c, std::ostream* out)
{
    *out << c.name;
}

class OlderDatabaseRefusal : public ::testing::TestWithParam<OlderDatabaseCase> {};

} // namespace

// A database older than the module is refused with both versions and the command
// that brings it in, whose target is the database as the host names it.
TEST_P(OlderDatabaseRefusal, NamesBothVersionsAndTheUpgradeCommand)
{
    const QString message = SchemaVersionCheck::message(1, 2, GetParam().language, QStringLiteral("/dados/suíte.db"));
    EXPECT_TRUE(message.contains(QString::fromUtf8(GetParam().versions))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(": talvo-admin upgrade /dados/suíte.db"))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    OpenScreen, OlderDatabaseRefusal,
    ::testing::Values(OlderDatabaseCase{"Portuguese", 1, "tem a versão 1 do esquema e este módulo usa a versão 2"},
                      OlderDatabaseCase{"Spanish", 2, "tiene la versión 1 del esquema y este módulo usa la versión 2"},
                      OlderDatabaseCase{"English", 3, "has schema version 1 and this module uses version 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenScreen, ModelessOpensWithoutClockCheckAndKeepsEachScreen)
{
    ClockReset reset;
    ModuleHarness harness;
    harness.load();
    harness.dbSync();
    LocalClock::setSource([] { return GetDataHoraServidor().addDays(2); });
    test::UiDriver driver;
    harness.module().exSolicitacaoCompraUsuario(nullptr, 0);
    TF_SolicitacaoCompraLote* first = F_SolicitacaoCompraLote;
    harness.module().exSolicitacaoCompraUsuario(nullptr, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(F_SolicitacaoCompraLote, first);
    EXPECT_EQ(visibleModuleWindows().size(), 2);
    EXPECT_TRUE(driver.dialogs().isEmpty());
    EXPECT_EQ(F_SolicitacaoCompraLote->caption(), QStringLiteral("Solicitação de Compra"));
}

TEST(LibExit, ReleasesEverythingAndUnloadsWithoutAWindowLeft)
{
    ModuleHarness harness;
    harness.load();
    harness.dbSync();
    harness.module().exSolicitacaoCompraUsuario(nullptr, 0);
    EXPECT_NE(F_PesquisaGlobal, nullptr);
    EXPECT_NE(F_PesquisaGlobal2, nullptr);
    EXPECT_NE(F_PesquisaGlobal5, nullptr);
    EXPECT_NE(F_Erro, nullptr);
    harness.exit();
    QApplication::processEvents();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(F_SolicitacaoCompraLote, nullptr);
    EXPECT_TRUE(visibleModuleWindows().isEmpty());
    // The host's own connection is not affected.
    EXPECT_TRUE(harness.hostDatabase().isConnected());
}

// The module's date format is in force while it is loaded; the host's settings,
// whatever they were, are its own again once the module is released.
TEST(LibExit, GivesTheHostItsFormatSettingsBack)
{
    db::FormatSettings& settings = db::FormatSettings::global();
    const db::FormatSettings defaults = settings;
    struct Restore {
        db::FormatSettings saved;
        ~Restore() { db::FormatSettings::global() = saved; }
    } restore{defaults};
    settings.shortDateFormat = QStringLiteral("yyyy-mm-dd");
    settings.decimalSeparator = QLatin1Char('.');
    const QDateTime day(QDate(2025, 3, 4), QTime(0, 0));

    ModuleHarness harness;
    harness.load();
    harness.dbSync();
    EXPECT_EQ(db::formatDateTime(QString(), day).toStdString(), "04/03/2025");
    harness.libExit();
    EXPECT_EQ(db::formatDateTime(QString(), day).toStdString(), "2025-03-04");
    harness.unload();
    EXPECT_EQ(settings.shortDateFormat.toStdString(), "yyyy-mm-dd");
    EXPECT_EQ(settings.decimalSeparator, QLatin1Char('.'));
}

// Forms used to be deleted outright, so a screen's destroy handler (closing its
// queries, say) never ran when the module freed it.
TEST(LibExit, FreesEveryFormThroughItsDestroyHandler)
{
    ModuleHarness harness;
    harness.load();
    harness.dbSync();
    harness.module().exSolicitacaoCompraUsuario(nullptr, 0);
    DestroyRecorder recorder;
    for (ui::Form* form : std::initializer_list<ui::Form*>{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                                                           F_Erro, F_SolicitacaoCompraLote})
        recorder.watch(form);
    harness.libExit();
    EXPECT_EQ(recorder.destroyed(), "F_PesquisaGlobal,F_PesquisaGlobal2,F_PesquisaGlobal5,F_Erro");
    // The modeless screen stays with the module's application object until unload.
    harness.unload();
    EXPECT_EQ(recorder.destroyed(), "F_PesquisaGlobal,F_PesquisaGlobal2,F_PesquisaGlobal5,F_Erro,F_SolicitacaoCompraLote");
}

TEST(OpenScreen, ModalScreenIsFreedThroughItsDestroyHandler)
{
    ClockReset reset;
    ModuleHarness harness;
    harness.load();
    harness.dbSync();
    LocalClock::setSource([] { return GetDataHoraServidor(); });
    test::UiDriver driver;
    DestroyRecorder recorder;
    driver.whenModalShown([&recorder](ui::Form& form) {
        recorder.watch(&form);
        form.setModalResult(ui::mrOk);
    });
    harness.module().exSolicitacaoCompraUsuario(nullptr, 1);
    EXPECT_EQ(recorder.destroyed(), "F_SolicitacaoCompraLote");
}

namespace {

// Resident memory of this process, in MiB, after giving freed memory back.
double residentMiB()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void openAndUnloadOnce(ModuleHarness& harness)
{
    harness.load();
    harness.dbSync();
    harness.module().exSolicitacaoCompraUsuario(nullptr, 0);
    harness.exit();
    QApplication::processEvents();
}

} // namespace

// A host opens and unloads the module many times in a working day: every cycle
// leaves nothing behind. The first cycles fill the caches of Qt and of the
// database library; from there on the process does not grow.
TEST(LibExit, AHundredCyclesLeaveNoWindowAndNoGrowth)
{
    ModuleHarness harness;
    constexpr int kWarmUp = 10;
    constexpr int kCycles = 100;
    for (int i = 0; i < kWarmUp; ++i)
        openAndUnloadOnce(harness);
    const double warm = residentMiB();
    for (int i = kWarmUp; i < kCycles; ++i)
        openAndUnloadOnce(harness);
    const double last = residentMiB();
    std::printf("resident memory after %d cycles %.1f MiB, after %d cycles %.1f MiB\n", kWarmUp, warm, kCycles, last);
    EXPECT_TRUE(visibleModuleWindows().isEmpty());
    EXPECT_EQ(F_SolicitacaoCompraLote, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    // 90 more cycles: well under a screen's worth of memory (a few MiB each).
    EXPECT_LT(last - warm, 8.0) << "resident after " << kWarmUp << " cycles " << warm << " MiB, after " << kCycles
                                << " cycles " << last << " MiB";
}
