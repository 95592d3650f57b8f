// Translations: the dispatcher's languages and the re-labelling of open forms.
#include "support/UiDriver.h"

#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "ui/Form.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Language numbers start at 1, and Portuguese is active without being chosen. A number with no
// language gives an empty name and no error.
TEST(LangDispatcher, NumbersTheThreeLanguagesFromOne)
{
    lang::LangDispatcher dispatcher;
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(dispatcher.language(), QStringLiteral("Portuguese"));
    EXPECT_EQ(dispatcher.languageName(2), QStringLiteral("Spanish"));
    EXPECT_EQ(dispatcher.languageName(3), QStringLiteral("English"));
    EXPECT_EQ(dispatcher.languageName(4), QString());
}

// A small form with its translations. Each entry is tied to its target by object name, so the
// names given to the controls and those passed to siLang must match exactly.
class TranslatedForm : public ui::Form {
public:
    TranslatedForm() : ui::Form(nullptr, QStringLiteral("F_DetailGrid5"))
    {
        auto* layout = new QVBoxLayout(this);
        B_Novo = new ui::SpeedButton(this, QStringLiteral("B_Novo"), QStringLiteral("&Novo"));
        box = new ui::GroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Dados"));
        layout->addWidget(B_Novo);
        layout->addWidget(box);
        menu = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
        Novo1 = menu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), Qt::Key_Insert);
        siLang = new lang::LangComponent(this, QStringLiteral("siLang_F_DetailGrid5"));
        // An empty name stands for the form's own caption. Texts are listed by language number:
        // Portuguese, Spanish, English.
        siLang->addCaption(QString(), {"Detalhe", "Detalle", "Detail"});
        siLang->addCaption(QStringLiteral("B_Novo"), {"&Novo", "&Nuevo", "&New"});
        // The Spanish text is left empty on purpose, to exercise the fallback to the Portuguese
        // hint.
        siLang->addHint(QStringLiteral("B_Novo"), {"Gravar e inserir um registro", "", "Save and insert"});
        siLang->addCaption(QStringLiteral("GroupBox1"), {"Dados", "Datos", "Data"});
        siLang->addCaption(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
        // Belongs to no control; code fetches it by its key through text().
        siLang->addString(QStringLiteral("IDS_0"),
                          {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    }
    ui::SpeedButton* B_Novo;
    ui::GroupBox* box;
    ui::PopupMenu* menu;
    ui::MenuItem* Novo1;
    lang::LangComponent* siLang;
};

// The expected texts after a switch. The button and the menu item share one expected caption.
struct LanguageCase {
    int from;  // the language the open form shows before the switch
    int language;
    const char* caption;
    const char* button;
    const char* hint;
    const char* box;
    const char* ids0;
};

// Lets GoogleTest print a failing case as, for example, "2 to 3".
void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << c.from << " to " << c.language;
}

class LanguageSwitch : public ::testing::TestWithParam<LanguageCase> {};

// Sets two languages in turn, so that the second switch starts from translated texts and not from
// the design ones. This shows that a switch finds its texts by key and does not depend on what the
// controls currently display.
TEST_P(LanguageSwitch, RelabelsAnOpenForm)
{
    const LanguageCase& c = GetParam();
    lang::LangDispatcher dispatcher;
    TranslatedForm form;
    form.siLang->setDispatcher(&dispatcher);
    form.show();
    dispatcher.setActiveLanguage(c.from);
    dispatcher.setActiveLanguage(c.language);
    EXPECT_EQ(form.caption(), QString::fromUtf8(c.caption));
    EXPECT_EQ(form.B_Novo->text(), QString::fromUtf8(c.button));
    EXPECT_EQ(form.B_Novo->toolTip(), QString::fromUtf8(c.hint));
    EXPECT_EQ(form.box->title(), QString::fromUtf8(c.box));
    EXPECT_EQ(form.Novo1->text(), QString::fromUtf8(c.button));
    EXPECT_EQ(form.siLang->text(QStringLiteral("IDS_0")), QString::fromUtf8(c.ids0));
    // An unknown key gives an empty string.
    EXPECT_EQ(form.siLang->text(QStringLiteral("IDS_9")), QString());
}

// A hint without a text in a language keeps the Portuguese one; back to
// Portuguese, or to a number that names no language, every design text returns.
INSTANTIATE_TEST_SUITE_P(
    LangComponent, LanguageSwitch,
    ::testing::Values(
        LanguageCase{1, 2, "Detalle", "&Nuevo", "Gravar e inserir um registro", "Datos", "Desea borrar el registro?"},
        LanguageCase{2, 3, "Detail", "&New", "Save and insert", "Data", "Do you delete record?"},
        LanguageCase{3, 1, "Detalhe", "&Novo", "Gravar e inserir um registro", "Dados", "Deseja excluir registro?"},
        LanguageCase{3, 7, "Detalhe", "&Novo", "Gravar e inserir um registro", "Dados", "Deseja excluir registro?"}));

// The language is chosen before the form exists and is not changed afterwards, so setDispatcher
// itself has to apply it.
TEST(LangComponent, AFormCreatedLaterTakesTheActiveLanguage)
{
    lang::LangDispatcher dispatcher;
    dispatcher.setActiveLanguage(lang::LangDispatcher::English);
    TranslatedForm form;
    form.siLang->setDispatcher(&dispatcher);
    EXPECT_EQ(form.B_Novo->text(), QStringLiteral("&New"));
}

// The dispatcher counts the components attached to it, and each side must drop its link when the
// other is destroyed. The form goes first in the inner block, the dispatcher goes first at the
// end.
TEST(LangComponent, FormsAndDispatcherMayGoInEitherOrder)
{
    auto dispatcher = std::make_unique<lang::LangDispatcher>();
    {
        TranslatedForm form;
        form.siLang->setDispatcher(dispatcher.get());
        EXPECT_EQ(dispatcher->componentCount(), 1);
    }
    EXPECT_EQ(dispatcher->componentCount(), 0);
    TranslatedForm survivor;
    survivor.siLang->setDispatcher(dispatcher.get());
    // Destroying the dispatcher must clear the pointer in the surviving component, or the form's
    // own destruction would later reach a deleted object.
    dispatcher.reset();
    EXPECT_EQ(survivor.siLang->dispatcher(), nullptr);
}

} // namespace
