// What a derived screen sets in its constructor is what the screen runs with:
// the base forms' creation step (FormCreate, run once the whole object exists)
// fills in defaults only where the screen left them empty.
#include "framework/TF_DetailGrid2.h"
#include "framework/TF_DetailGrid5.h"
#include "ui/Edit.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A detail screen that sets its commit hook and the control focused first in
// its constructor, as the lot and request screens do; the designed active
// control is another one.
template <typename Base>
class ScreenWithSettings : public Base {
public:
    ScreenWithSettings()
    {
        designedActive = new ui::Edit(this->clientArea(), QStringLiteral("Edit1"));
        first = new ui::Edit(this->clientArea(), QStringLiteral("Edit2"));
        this->clientLayout()->addWidget(designedActive);
        this->clientLayout()->addWidget(first);
        designedActive->setFocus();
        this->FirstTabField = first;
        this->OnCommit = [this](bool deleting) { commits << deleting; };
    }
    ui::Edit* designedActive;
    ui::Edit* first;
    QList<bool> commits;
};

template <typename Base>
class DerivedScreenSettings : public ::testing::Test {};

using DetailGenerations = ::testing::Types<TF_DetailGrid5, TF_DetailGrid2>;
TYPED_TEST_SUITE(DerivedScreenSettings, DetailGenerations);

TYPED_TEST(DerivedScreenSettings, SurviveTheBasesCreationStep)
{
    std::unique_ptr<ScreenWithSettings<TypeParam>> screen(ui::Form::create<ScreenWithSettings<TypeParam>>());
    EXPECT_EQ(screen->FirstTabField, screen->first);
    ASSERT_TRUE(screen->OnCommit);
    screen->OnCommit(true);
    EXPECT_EQ(screen->commits, QList<bool>{true}) << "the screen's own commit hook";
}

// Without a setting of the screen, the defaults hold: the commit hook does
// nothing, and the fifth generation focuses its designed active control.
TEST(DerivedScreenSettings, LeftUnsetTheDefaultsApply)
{
    struct Plain : TF_DetailGrid5 {
        Plain()
        {
            edit = new ui::Edit(clientArea(), QStringLiteral("Edit1"));
            clientLayout()->addWidget(edit);
            edit->setFocus();
        }
        ui::Edit* edit;
    };
    std::unique_ptr<Plain> screen(ui::Form::create<Plain>());
    EXPECT_EQ(screen->FirstTabField, screen->edit);
    ASSERT_TRUE(screen->OnCommit);
    EXPECT_NO_THROW(screen->OnCommit(false));
}

} // namespace
