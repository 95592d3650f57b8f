#pragma once

#include <QColor>
#include <QVariant>

// The font colour of a row of the lot list, from the row's own values only (the
// grid paints thousands of rows; none of them may ask the database).
//
// The rules are tried in order; the first that matches gives the colour. "Counts"
// means the request was not written off, or the suite does not write requests off.
class SituationColour {
public:
    enum class Situation { Awaiting, Approved, Refused, Purchasing, Purchased, WrittenOff, Pending, Other };

    struct Row {
        QString aprovado;        // 'P', 'S', 'N' or 'I'
        double numeroProcesso;   // 0 when empty
        double ordemCompra;      // 0 when empty
        bool baixada;            // data_baixa is filled
    };

    static Situation situationOf(const Row& row, int utilizaBaixa);
    static QColor colourOf(Situation situation);
    // The colours the situation check boxes are written in.
    static QColor awaiting() { return colourOf(Situation::Awaiting); }
    static QColor approved() { return colourOf(Situation::Approved); }
    static QColor refused() { return colourOf(Situation::Refused); }
    static QColor purchasing() { return colourOf(Situation::Purchasing); }
    static QColor purchased() { return colourOf(Situation::Purchased); }

    // 6956042 in the suite's colour notation (0x00BBGGRR): the selected row,
    // white on it.
    static QColor selectionBackground();
    // A number of the row as the rule reads it: empty or not a number is 0.
    static double number(const QVariant& value);
};
