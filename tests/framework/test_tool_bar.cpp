// Every framework form builds its tool bar the same way: the white frame at the
// top (a 5-pixel margin, the bar, a line under it) and speed buttons with a
// glyph above the caption, 40 pixels high, left to right in the form's order.
#include "framework/TF_DetailGrid2.h"
#include "framework/TF_DetailGrid5.h"
#include "framework/TF_EntryGrid5.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_Single_Form5.h"
#include "ui/Bevel.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Builds each listed framework form without a database, shows it and checks that its tool bar
// follows the shared layout. A case carries the form's name, a factory and the expected buttons
// and width; the single parameterized test finds the bar's parts by object name or type and
// compares them with the case. Covering another form takes only one more line in the list at the
// end.
struct ToolBarCase {
    const char* form;
    std::function<std::unique_ptr<ui::Form>()> make;
    QStringList buttons;  // visible ones, left to right
    int buttonWidth;
};

// GoogleTest finds this overload by argument type and prints the form's name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const ToolBarCase& c, std::ostream* os)
{
    *os << c.form;
}

template <typename T>
std::function<std::unique_ptr<ui::Form>()> maker()
{
    // Construction is put off until the test calls the function: the case list can be evaluated
    // before a QApplication exists, and a widget cannot be created without one.
    return [] { return std::unique_ptr<ui::Form>(new T); };
}

class FrameworkToolBar : public ::testing::TestWithParam<ToolBarCase> {};

TEST_P(FrameworkToolBar, IsTheSharedFrameWithButtonsInOneStyle)
{
    const ToolBarCase& c = GetParam();
    std::unique_ptr<ui::Form> form = c.make();
    form->onShow = nullptr;  // no database behind these forms
    form->resize(700, 400);
    // The form must be shown before measuring, because isVisible() is false for children of a
    // hidden window.
    form->show();

    auto* frame = form->findChild<ui::Panel*>(QStringLiteral("Panel_ToolBar"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->mapTo(form.get(), QPoint(0, 0)), QPoint(0, 0)) << "across the top";
    EXPECT_EQ(frame->width(), form->width());
    auto* margin = frame->findChild<ui::Panel*>(QStringLiteral("Panel_TopToolBar"));
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->height(), 5);
    ASSERT_NE(frame->findChild<ui::Bevel*>(QStringLiteral("Bevel_Panel")), nullptr);
    auto* bar = frame->findChild<ui::ToolBar*>();
    ASSERT_NE(bar, nullptr);
    // With the margin at 0 and 5 pixels high, the bar has to start at 5.
    EXPECT_EQ(bar->y(), margin->y() + margin->height());

    QList<ui::SpeedButton*> buttons;
    for (ui::SpeedButton* b : bar->findChildren<ui::SpeedButton*>())
        if (b->isVisible())
            buttons << b;
    // findChildren follows the object tree, not the screen, so the buttons are sorted by x before
    // their names are compared as a left-to-right list.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList names;
    for (ui::SpeedButton* b : buttons) {
        names << b->objectName();
        EXPECT_EQ(b->size(), QSize(c.buttonWidth, 40)) << b->objectName().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_EQ(b->iconSize(), QSize(16, 16)) << b->objectName().toStdString();
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << b->objectName().toStdString();
    }
    // Comparing whole lists catches a missing button, an extra visible one and a wrong order
    // alike.
    EXPECT_EQ(names, c.buttons);
}

INSTANTIATE_TEST_SUITE_P(
    FrameworkForms, FrameworkToolBar,
    ::testing::Values(
        ToolBarCase{"TF_Single_Form5", maker<TF_Single_Form5>(), {"B_Sair"}, 65},
        ToolBarCase{"TF_EntryGrid5", maker<TF_EntryGrid5>(),
                    {"B_Novo", "B_Altera", "B_Exclui", "B_Localiza", "B_Filtro", "B_Print", "B_Exporta", "B_Sair"}, 65},
        ToolBarCase{"TF_DetailGrid5", maker<TF_DetailGrid5>(), {"B_Novo", "B_Grava", "B_Sair"}, 65},
        ToolBarCase{"TF_DetailGrid2", maker<TF_DetailGrid2>(), {"B_Novo", "B_Grava", "B_Sair"}, 76},
        ToolBarCase{"TF_PesquisaGlobal5", maker<TF_PesquisaGlobal5>(), {"B_OK", "B_Cancela", "B_Localiza"}, 65}));

} // namespace
