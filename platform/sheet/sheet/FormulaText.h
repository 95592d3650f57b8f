#pragma once

#include <QString>

namespace sheet {

// A text a spreadsheet would take for a formula: it begins with = + - or @.
bool looksLikeFormula(const QString& text);

// CSV has no cell types, so a formula-looking text gets the leading apostrophe that
// spreadsheets themselves use to mark "this is text". We chose the apostrophe over a
// leading tab: it is visible, and a tab is whitespace that trimming (ours or the
// user's) removes, which would arm the formula again.
//
// The rule is reversible: one apostrophe is added when the text, after its own leading
// apostrophes, looks like a formula ("=1" -> "'=1", "'=1" -> "''=1"), and the reader
// removes one under the same condition, so every text survives the round trip and a
// user's "'abc" stays as it is.
QString guardCsvText(const QString& text);
QString unguardCsvText(const QString& text);

} // namespace sheet
