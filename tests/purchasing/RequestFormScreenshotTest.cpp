// Pictures of the request form for a request in each chart regime, in Portuguese
// and in English, saved when TALVO_SCREENSHOT_DIR is set (skipped otherwise).
#include "RequestFormFixture.h"

#include "lang/LangComponent.h"

#include <QDir>
#include <QPixmap>

// One picture: name ends both the test's name and the file's, so it must be unique and keep to
// letters, digits and underscores. unified is written to the plano_contas_unificado switch.
struct ShotCase {
    const char* name;
    int unified;
    int language;
};

class RequestFormScreenshot : public RequestFormFixture, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(RequestFormScreenshot, SavesTheForm)
{
    const QString dir = qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "TALVO_SCREENSHOT_DIR not set";
    const ShotCase& c = GetParam();
    // The switch is stored before the request is opened and shown, so the form comes up under the
    // regime being pictured.
    setSwitch(QStringLiteral("plano_contas_unificado"), c.unified);
    const auto key = requestWhere(QStringLiteral("s.tipo = 2 and s.codigo_empresa = 1 and ifnull(s.aprovado, 'P') <> 'S'"
                                                 " and s.codigo_empenho is not null and exists (select 1 from"
                                                 " talvo_mat__estoque e where e.codigo_material = s.codigo_material"
                                                 " and e.codigo_almoxarifado = s.codigo_almoxarifado and e.ativo = 1)"));
    openRequest(key.first, key.second);
    // If no request met the condition the key is 0/0 and the query is empty; stop before showing a
    // form without a row.
    ASSERT_FALSE(query.isEmpty());
    setLanguage(c.language);
    withRequest([&](TF_Detalhe_Solicitacao_Compra_Usuario& f) {
        // The picture is taken inside the step because runAndLeave closes the form afterwards.
        test::UiDriver::settle();
        QDir().mkpath(dir);
        EXPECT_TRUE(f.grab().save(QDir(dir).filePath(QStringLiteral("request_form_%1.png").arg(QLatin1String(c.name)))));
    });
}

// Both regimes (0 and 1) in languages 1 (pt) and 3 (en); the first case saves
// request_form_commitments_pt.png.
INSTANTIATE_TEST_SUITE_P(RequestForm, RequestFormScreenshot,
                         ::testing::Values(ShotCase{"commitments_pt", 0, 1}, ShotCase{"commitments_en", 0, 3},
                                           ShotCase{"unified_pt", 1, 1}, ShotCase{"unified_en", 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });
