// HabilitaControles over a panel such as the request detail form locks and
// unlocks: edit boxes turn read-only, the other editing controls and the grid
// views are disabled, and what only holds controls is left alone.
#include "grid/BandedTableView.h"
#include "grid/TableView.h"
#include "shared/U_TALVO.h"
#include "ui/CheckBox.h"
#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/Panel.h"

#include <gtest/gtest.h>

namespace {

class HabilitaControlesTest : public ::testing::Test {
protected:
    ui::Panel panel{nullptr, QStringLiteral("Panel1")};
    ui::Panel* inner = new ui::Panel(&panel, QStringLiteral("Panel2"));
    ui::Edit* edit = new ui::Edit(&panel, QStringLiteral("edtCodigo"));
    ui::DBEdit* dbEdit = new ui::DBEdit(inner, QStringLiteral("DBEdit1"));
    ui::CheckBox* check = new ui::CheckBox(inner, QStringLiteral("chkUrgente"));
    ui::Label* label = new ui::Label(&panel, QStringLiteral("lblCodigo"));
    grid::TableView* view = new grid::TableView(inner, QStringLiteral("cxGridDBTableView1"));
    grid::BandedTableView* bandedView = new grid::BandedTableView(&panel, QStringLiteral("cxGridDBBandedTableView1"));
};

TEST_F(HabilitaControlesTest, LockingReachesEveryEditingControlAndGridViewAndUnlockingGivesThemBack)
{
    HabilitaControles(&panel, false);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(dbEdit->isReadOnly());
    EXPECT_TRUE(edit->isEnabled()) << "an edit box stays enabled, so its text can be copied";
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(view->isEnabled()) << "table view";
    EXPECT_FALSE(bandedView->isEnabled()) << "banded table view";
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(inner->isEnabled()) << "a panel only holds controls";

    HabilitaControles(&panel, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(dbEdit->isReadOnly());
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(bandedView->isEnabled());
}

} // namespace
