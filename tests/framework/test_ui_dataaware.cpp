// Data-aware controls over a real query: what they show, when they write, and
// what happens when the text does not convert.
#include "support/UiDriver.h"
#include "support/UiMemoryTable.h"

#include "db/DbError.h"
#include "db/Field.h"
#include "ui/Abort.h"
#include "ui/Application.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBText.h"
#include "ui/Edit.h"
#include "ui/Form.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Binds a form's controls to a test table and drives them with key and mouse events, to follow a
// value from the current record to the screen and back. Typed text stays in the control until the
// control is left, the query posts or the active control is cleared; the check box and the radio
// group write at once. The DataAware fixture builds the form over the table's data source and
// activates its window, because the tests depend on focus changes. PRICE is bound twice, to an
// editor and to a plain text, so both views of one field can be compared.
class DataForm : public ui::Form {
public:
    explicit DataForm(db::DataSource& source) : ui::Form(nullptr, QStringLiteral("F_Data"))
    {
        auto* layout = new QVBoxLayout(this);
        dbName = new ui::DBEdit(this, QStringLiteral("DBEdit1"));
        dbPrice = new ui::DBEdit(this, QStringLiteral("DBEdit2"));
        dbMade = new ui::DBDateEdit(this, QStringLiteral("DBDateEdit1"));
        dbActive = new ui::DBCheckBox(this, QStringLiteral("DBCheckBox1"), QStringLiteral("Ativo"));
        dbKind = new ui::DBRadioGroup(this, QStringLiteral("DBRadioGroup1"), QStringLiteral("Origem"));
        dbText = new ui::DBText(this, QStringLiteral("DBText1"));
        other = new ui::Edit(this, QStringLiteral("Edit1"));
        for (QWidget* w : std::initializer_list<QWidget*>{dbName, dbPrice, dbMade, dbActive, dbKind, dbText, other})
            layout->addWidget(w);
        dbName->bind(&source, QStringLiteral("NAME"));
        dbPrice->bind(&source, QStringLiteral("PRICE"));
        dbMade->bind(&source, QStringLiteral("MADE"));
        // The checked and unchecked values are set before bind, so they are known when the control
        // first shows a record. The radio group below keeps the same order.
        dbActive->setValueChecked(QStringLiteral("S"));
        dbActive->setValueUnchecked(QStringLiteral("N"));
        dbActive->bind(&source, QStringLiteral("ACTIVE"));
        dbKind->setItems({QStringLiteral("Pedido"), QStringLiteral("Lote")});
        // Values pair with the items by position: P is Pedido at index 0 and L is Lote at index 1,
        // so a record with KIND L selects index 1.
        dbKind->setValues({QStringLiteral("P"), QStringLiteral("L")});
        dbKind->bind(&source, QStringLiteral("KIND"));
        dbText->bind(&source, QStringLiteral("PRICE"));
    }
    ui::DBEdit* dbName;
    ui::DBEdit* dbPrice;
    ui::DBDateEdit* dbMade;
    ui::DBCheckBox* dbActive;
    ui::DBRadioGroup* dbKind;
    ui::DBText* dbText;
    // Bound to no field; the tests move the focus here to leave a data-aware control.
    ui::Edit* other;
};

class DataAware : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the form exists, so the controls bound to PRICE find the format in place from
        // the start.
        table.query().fieldByName(QStringLiteral("PRICE")).setDisplayFormat(QStringLiteral("#,##0.00"));
        form = std::make_unique<DataForm>(table.source());
        ASSERT_TRUE(test::UiDriver::activate(form.get()));
    }
    db::Field& field(const char* name) { return table.query().fieldByName(QString::fromLatin1(name)); }
    // Focuses the control, selects its text and types over it.
    void retype(QWidget* control, const QString& text)
    {
        // The new text is left pending in the control: the caller decides what commits it, such as
        // Tab, post() or clearing the active control.
        control->setFocus();
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, text);
    }

    test::UiDriver driver;
    test::UiMemoryTable table;
    // Declared after the table so that the form and its controls are destroyed while the data
    // source they are bound to still exists.
    std::unique_ptr<DataForm> form;
};

TEST_F(DataAware, ShowsTheDisplayTextAndTheEditTextWhileFocused)
{
    form->other->setFocus();
    EXPECT_EQ(form->dbPrice->text(), QStringLiteral("10,50"));
    EXPECT_EQ(form->dbText->text(), QStringLiteral("10,50"));
    form->dbPrice->setFocus();
    // The focused editor drops the display format: 10.5 reads 10,50 at rest and 10,5 while being
    // edited.
    EXPECT_EQ(form->dbPrice->text(), QStringLiteral("10,5"));
    form->other->setFocus();
    EXPECT_EQ(form->dbPrice->text(), QStringLiteral("10,50"));
}

TEST_F(DataAware, TypingEditsTheQueryAndLeavingWritesTheFieldBeforeTheExitHandler)
{
    QString seenByExit;
    // The handler reads the field itself, so it sees gamma only if the write comes before the exit
    // event.
    form->dbName->onExit = [&](QObject*) { seenByExit = field("NAME").asString(); };
    retype(form->dbName, QStringLiteral("gamma"));
    // Typing alone moves the query into Edit, while the field keeps its old value until the
    // control is left.
    EXPECT_EQ(table.query().state(), db::DataSetState::Edit);
    EXPECT_EQ(field("NAME").asString(), QStringLiteral("alpha"));  // not before leaving
    test::UiDriver::press(Qt::Key_Tab);
    EXPECT_EQ(seenByExit, QStringLiteral("gamma"));
    EXPECT_EQ(field("NAME").asString(), QStringLiteral("gamma"));
}

TEST_F(DataAware, TextThatDoesNotConvertIsReportedAndKeepsTheFocusWithoutRunningExit)
{
    int exits = 0;
    form->dbPrice->onExit = [&](QObject*) { ++exits; };
    retype(form->dbPrice, QStringLiteral("12x"));
    test::UiDriver::press(Qt::Key_Tab);
    // Pending events are processed first, so the focus is checked where it finally rests and not
    // halfway through the refused move.
    test::UiDriver::settle();
    EXPECT_EQ(QApplication::focusWidget(), form->dbPrice);
    EXPECT_EQ(form->dbPrice->text(), QStringLiteral("12x"));
    EXPECT_EQ(exits, 0);
    // Exactly one dialog: giving the focus back must not report the same text a second time.
    ASSERT_EQ(driver.dialogs().size(), 1);
    EXPECT_EQ(driver.dialogs()[0].type, ui::MsgDlgType::Error);
    // Corrected, it is left normally.
    retype(form->dbPrice, QStringLiteral("12,25"));
    test::UiDriver::press(Qt::Key_Tab);
    // The count goes from 0 to 1 here, so the refused attempt did not run the handler late. The
    // comma is the decimal sign: 12,25 is stored as 12.25.
    EXPECT_EQ(exits, 1);
    EXPECT_DOUBLE_EQ(field("PRICE").asFloat(), 12.25);
}

// The detail forms finish an edit this way before saving (ExecutaOnExit).
TEST_F(DataAware, SettingNoActiveControlWritesTheTextEvenWithTheExitHandlerTakenOff)
{
    int exits = 0;
    form->dbName->onExit = [&](QObject*) { ++exits; };
    retype(form->dbName, QStringLiteral("delta"));
    // The handler is moved out and the member left empty, so clearing the active control writes
    // the text without running the handler.
    const ui::NotifyEvent taken = std::exchange(form->dbName->onExit, nullptr);
    form->setActiveControl(nullptr);
    EXPECT_EQ(field("NAME").asString(), QStringLiteral("delta"));
    EXPECT_EQ(exits, 0);
    form->dbName->onExit = taken;
    form->dbName->setFocus();
    EXPECT_EQ(exits, 0);
}

TEST_F(DataAware, ANonConvertingTextMakesSettingNoActiveControlFail)
{
    retype(form->dbPrice, QStringLiteral("abc"));
    // Called from code, the conversion error reaches the caller as an exception instead of ending
    // in a dialog as with Tab, so a save routine stops before it posts. The control stays active
    // for correction.
    EXPECT_THROW(form->setActiveControl(nullptr), db::DbError);
    EXPECT_EQ(form->activeControl(), form->dbPrice);
}

TEST_F(DataAware, PostingWritesTheTextOfTheFocusedControl)
{
    retype(form->dbName, QStringLiteral("omega"));
    // No focus change happens here: post() itself has to collect the pending text, or the record
    // would be posted with alpha.
    table.query().post();
    EXPECT_EQ(field("NAME").asString(), QStringLiteral("omega"));
    EXPECT_EQ(table.query().state(), db::DataSetState::Browse);
}

TEST_F(DataAware, KeysAreRefusedWhenTheFieldCannotChange)
{
    field("NAME").setReadOnly(true);
    retype(form->dbName, QStringLiteral("zzz"));
    EXPECT_EQ(form->dbName->text(), QStringLiteral("alpha"));
    // Still Browse: a refused key must not open an edit either.
    EXPECT_EQ(table.query().state(), db::DataSetState::Browse);
}

TEST_F(DataAware, ControlsFollowTheCurrentRecord)
{
    form->other->setFocus();
    table.query().next();
    EXPECT_EQ(form->dbName->text(), QStringLiteral("beta"));
    // The second record has no date to show, which gives an empty string and not a mask with
    // blanks.
    EXPECT_EQ(form->dbMade->dateText(), QString());
    EXPECT_FALSE(form->dbActive->isChecked());
    EXPECT_EQ(form->dbKind->itemIndex(), 1);
    table.query().prior();
    EXPECT_EQ(form->dbName->text(), QStringLiteral("alpha"));
    EXPECT_EQ(form->dbMade->dateText(), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(form->dbActive->isChecked());
    EXPECT_EQ(form->dbKind->itemIndex(), 0);
}

TEST_F(DataAware, CheckBoxAndRadioGroupWriteTheirValuesAtOnce)
{
    // The click lands 5 pixels from the left at half height, on the box itself. The first record
    // starts checked, so one click writes N.
    QTest::mouseClick(form->dbActive, Qt::LeftButton, {}, QPoint(5, form->dbActive->height() / 2));
    EXPECT_EQ(field("ACTIVE").asString(), QStringLiteral("N"));
    form->dbKind->button(1)->click();
    EXPECT_EQ(field("KIND").asString(), QStringLiteral("L"));
    EXPECT_EQ(table.query().state(), db::DataSetState::Edit);
}

TEST_F(DataAware, DateEditWritesTheTypedDateAndAnEmptyMaskWritesNull)
{
    // Only digits are typed and the mask supplies the separators; 01022025 is read day first, as 1
    // February 2025.
    retype(form->dbMade, QStringLiteral("01022025"));
    test::UiDriver::press(Qt::Key_Tab);
    EXPECT_EQ(field("MADE").asDateTime().date(), QDate(2025, 2, 1));
    form->dbMade->setFocus();
    QTest::keyClick(form->dbMade, Qt::Key_A, Qt::ControlModifier);
    // Deleting everything leaves a mask without digits, which counts as no date and is written as
    // null instead of being reported as a conversion error.
    QTest::keyClick(form->dbMade, Qt::Key_Delete);
    test::UiDriver::press(Qt::Key_Tab);
    EXPECT_TRUE(field("MADE").isNull());
}

TEST_F(DataAware, ControlsOutliveTheirDataSourceSafely)
{
    // A second source over the same query, so that it can be destroyed while the table and the
    // form's other controls stay intact.
    auto source = std::make_unique<db::DataSource>(&table.query());
    auto* edit = new ui::DBEdit(form.get(), QStringLiteral("DBEdit9"));
    edit->bind(source.get(), QStringLiteral("NAME"));
    EXPECT_EQ(edit->text(), QStringLiteral("alpha"));
    source.reset();
    // The control must have let go of the source by now: field() returns null, and the delete
    // below runs with the source already gone.
    EXPECT_EQ(edit->field(), nullptr);
    delete edit;
}

} // namespace
