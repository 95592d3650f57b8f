#pragma once

#include "ui/Events.h"

#include <QObject>
#include <QPointer>
#include <QString>

// One entry of a detail form's saved states: what a view-only display changed,
// so the next new-record opening can give it back. Entry 0 holds the form's show
// handler; the others a speed button or menu item (enabled state) or a grid view
// (read-only state).
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;  // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = false;
    bool ReadOnly = false;
    ui::NotifyEvent OnShow;
};
