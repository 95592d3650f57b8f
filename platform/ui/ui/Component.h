#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace ui {

class PopupMenu;

// Component kinds. Every control class of the platform declares the name of the
// control kind it stands for, as Q_CLASSINFO("TalvoKind", "TSpeedButton"), so
// code that walks a form by kind (the view-only display, HabilitaControles) can
// ask for it without knowing the C++ class. Kinds used so far:
//   TForm TPanel TBevel TGroupBox TPageControl TTabSheet TToolBar TToolButton
//   TSpeedButton TButton TLabel TImage TEdit TMemo TCheckBox TRadioButton
//   TRadioGroup TComboBox TDateEdit TPopupMenu TMenuItem
//   TDBEdit TDBMemo TDBCheckBox TDBRadioGroup TDBDateEdit TDBText
// (grid views declare their own, such as TDBGrid).
QString kindOf(const QObject* object);  // "" for an object of no kind
bool isKind(const QObject* object, const char* kind);

// Creation order of components: forms walk their components in the order they
// were created. Control constructors register themselves; classes of other
// layers call registerComponent in their constructors too.
void registerComponent(QObject* component);
qint64 creationSerial(const QObject* component);  // 0 when never registered

// The popup menu of a control or form: its shortcuts are looked up from the
// focused control up to the form, and it opens on a right click.
void setPopupMenu(QWidget* widget, PopupMenu* menu);
PopupMenu* popupMenu(const QWidget* widget);

// The control can take the focus: it and its parents up to its window are
// visible and enabled, and it accepts focus.
bool canFocus(const QWidget* widget);

} // namespace ui
