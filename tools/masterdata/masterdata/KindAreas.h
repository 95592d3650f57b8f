#pragma once

#include "masterdata/Kind.h"

#include <QList>

namespace masterdata {

// The kinds of each area of the suite, each area in the order its kinds load
// (a kind comes after the kinds it names). Kinds::all() puts the areas in order.
QList<Kind> organisationKinds();  // companies, cost objects, commitments, ledger accounts
QList<Kind> peopleKinds();        // employees, users and their rights
QList<Kind> catalogueKinds();     // warehouses, families and groups, units, materials, stock
QList<Kind> approvalKinds();      // approval-authority rules

} // namespace masterdata
