#include "module/TalvoModule.h"

#include "module/SchemaVersionCheck.h"

#include "db/ConnectionHandle.h"
#include "db/FormatSettings.h"
#include "db/Julian.h"
#include "grid/GridLibrary.h"
#include "purchasing/attachments/AttachmentViewFolder.h"
#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "shared/Globals.h"
#include "shared/LocalClock.h"
#include "shared/TDataModule_Library.h"
#include "shared/TF_Erro.h"
#include "framework/TF_PesquisaGlobal.h"
#include "framework/TF_PesquisaGlobal2.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_PesquisaGlobal5Report.h"
#include "framework/TF_Relatorio_Default5.h"
#include "shared/U_TALVO.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <type_traits>

namespace {

ui::Application* g_application = nullptr;

// Frees a global object, clearing the global first so nothing reaches a dying
// object. A form goes through its own free(), so its destroy handler runs while
// the whole form still exists.
template <typename T>
void freeGlobal(T*& global)
{
    T* object = global;
    global = nullptr;
    if (!object)
        return;
    if constexpr (std::is_base_of_v<ui::Form, T>)
        object->free();
    else
        delete object;
}

// Global forms are created hidden and owned by the module's application object.
template <typename T>
T* adopt(T* form)
{
    g_application->own(form);
    return form;
}

} // namespace

TalvoModule& TalvoModule::instance()
{
    static TalvoModule module;
    return module;
}

QString TalvoModule::clockWarning()
{
    return QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
}

void TalvoModule::load()
{
    if (m_loaded || !QApplication::instance())
        return;
    grid::initialize();
    g_application = new ui::Application();
    createGlobals();
    takeFormatSettings();
    m_loaded = true;
}

// The module reads and writes dates as dd/mm/yyyy whatever the host uses; the
// engine's formatting settings are one per process, shared with the host. So the module puts its date format in
// force while it is loaded (the host's own code running meanwhile sees it too)
// and gives the host its settings back, whole, when it is released.
void TalvoModule::takeFormatSettings()
{
    db::FormatSettings& settings = db::FormatSettings::global();
    m_hostFormatSettings = settings;
    settings.shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

void TalvoModule::giveBackFormatSettings()
{
    if (!m_hostFormatSettings)
        return;
    db::FormatSettings::global() = *m_hostFormatSettings;
    m_hostFormatSettings.reset();
}

void TalvoModule::createGlobals()
{
    // The shared dialogs first, then the data module; freeGlobals releases them
    // in the same order.
    F_PesquisaGlobal = adopt(ui::Form::create<TF_PesquisaGlobal>());
    F_PesquisaGlobal2 = adopt(ui::Form::create<TF_PesquisaGlobal2>());
    F_PesquisaGlobal5 = adopt(ui::Form::create<TF_PesquisaGlobal5>());
    F_PesquisaGlobal5Report = adopt(ui::Form::create<TF_PesquisaGlobal5Report>());
    F_Erro = adopt(ui::Form::create<TF_Erro>());
    DataModule_Library = new TDataModule_Library(g_application);
    TF_Relatorio_Default5::setLogoSource(&GetLogotipoEmpresa);
}

void TalvoModule::dbSync(db::ConnectionHandle* handle)
{
    load();
    ui::Application::instance();  // the application object's hidden window: nothing to create in Qt
    g_application->setExceptionHandler([](QObject* sender, const std::exception& error) {
        if (F_Erro)
            F_Erro->Translate(sender, error);
        else
            ui::Application::showException(error);
    });
    db::Database& database = DataModule_Library->Database1;
    database.closeDataSets();
    database.close();
    database.setHandle(handle);
    const QString parameters = LeParametrosSessao();
    database.setHandle(nullptr);
    database.params() = parameters.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    database.setHandle(handle);
    DataModule_Library->siLangDispatcher_Main.setActiveLanguage(
        languageFrom(database.paramValue(QStringLiteral("LANGUAGE"))));
}

int TalvoModule::languageFrom(const QString& value)
{
    bool ok = false;
    const int language = value.trimmed().toInt(&ok);
    return ok ? language : 1;
}

void TalvoModule::openScreen(bool modal)
{
    load();
    if (const auto refusal = SchemaVersionCheck::refusal(
            DataModule_Library->Database1, DataModule_Library->siLangDispatcher_Main.activeLanguage())) {
        ui::messageDlg(*refusal, ui::MsgDlgType::Error, ui::MsgDlgBtn::Ok);
        return;
    }
    // Created whole (its create handler run), as it will be freed whole.
    auto* screen = ui::Form::create<TF_SolicitacaoCompraLote>();
    g_application->own(screen);
    F_SolicitacaoCompraLote = screen;
    // A modal screen is freed in every outcome, and the global must not outlive it.
    std::unique_ptr<TF_SolicitacaoCompraLote, void (*)(TF_SolicitacaoCompraLote*)> modalScreen(
        modal ? screen : nullptr, [](TF_SolicitacaoCompraLote* freed) {
            if (F_SolicitacaoCompraLote == freed)
                F_SolicitacaoCompraLote = nullptr;
            freed->free();
        });
    const QDateTime server = GetDataHoraServidor();
    const QDateTime local = LocalClock::now();
    if (!modal) {
        screen->show();
        return;
    }
    const double difference = db::daysBetween(local, server);
    if (difference > kMaxClockDifferenceDays || difference < -kMaxClockDifferenceDays) {
        ui::messageDlg(clockWarning(), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        return;
    }
    screen->showModal();
}

void TalvoModule::exit()
{
    freeGlobals();
    grid::finalize();
    giveBackFormatSettings();
    // Viewed attachments are copies of database content: none outlives the module.
    AttachmentViewFolder::removeAll();
}

void TalvoModule::freeGlobals()
{
    freeGlobal(F_PesquisaGlobal);
    freeGlobal(F_PesquisaGlobal2);
    freeGlobal(F_PesquisaGlobal5);
    freeGlobal(F_PesquisaGlobal5Report);
    freeGlobal(F_Erro);
    freeGlobal(DataModule_Library);
    // The routine goes with the module; the framework must not keep calling it.
    TF_Relatorio_Default5::setLogoSource({});
}

void TalvoModule::unload()
{
    try {
        grid::checkFinalizedForUnload();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    F_SolicitacaoCompraLote = nullptr;
    delete g_application;
    g_application = nullptr;
    giveBackFormatSettings();
    AttachmentViewFolder::removeAll();
    m_loaded = false;
}
