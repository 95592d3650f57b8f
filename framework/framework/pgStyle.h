#pragma once

// Search style of the lookup dialogs: the list alone, or the list with the
// word-search panel (column, operator, text, case mode).
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };
