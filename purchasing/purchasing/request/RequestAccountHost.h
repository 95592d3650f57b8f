#pragma once

#include "ui/MessageDlg.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QWidget;

namespace db {
class Field;
}

// What the account rules need from the form that shows them: the row they read
// and write, the boxes they open, close and focus, and the form's way of telling
// the user. The rules know this interface only, so the form and its rules do not
// depend on each other.
class RequestAccountHost {
public:
    // The classification's boxes and the box the rules send the user back to when
    // the material is missing.
    struct Boxes {
        QWidget* material = nullptr;
        QWidget* commitment = nullptr;
        QWidget* commitmentButton = nullptr;
        QWidget* commitmentLabel = nullptr;
        QWidget* costObject = nullptr;
        QWidget* costObjectButton = nullptr;
        QWidget* classification = nullptr;
    };

    virtual ~RequestAccountHost() = default;

    virtual Boxes accountBoxes() const = 0;
    virtual bool unifiedChart() const = 0;
    virtual int tipoSelecionado() const = 0;
    virtual db::Field& campo(const QString& name) const = 0;
    virtual db::Field* campoOpcional(const QString& name) const = 0;
    virtual bool estaEditando() const = 0;
    // Puts the row in edit so a rule may write it.
    virtual void editRow() = 0;
    // The cost-object box open for typing or closed.
    virtual void setCostObjectOpen(bool open) = 0;
    virtual void mensagem(const QString& key, ui::MsgDlgType kind, const QStringList& args = {}) = 0;
    // The rule's failure: focus back in the box, silent abort.
    [[noreturn]] virtual void ruleFailed(QWidget* box) = 0;
    virtual void focusBox(QWidget* box) = 0;
    // The global lookup dialog over sql with the values bound by name; null when cancelled.
    virtual QVariant lookup(const QString& sql, const QVariantMap& values = {}, int defaultField = 2) = 0;
    // A code chosen in a lookup goes to its column and the box's own exit rule runs.
    virtual void takeCommitment(const QVariant& code) = 0;
    virtual void takeCostObject(const QVariant& code) = 0;

protected:
    RequestAccountHost() = default;
    RequestAccountHost(const RequestAccountHost&) = default;
    RequestAccountHost& operator=(const RequestAccountHost&) = default;
};
