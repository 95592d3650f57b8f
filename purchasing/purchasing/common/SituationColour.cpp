/*
 * Sorts a request into a situation and gives that situation its colour. situationOf() works only
 * on the values in Row and on the write-off switch, and colourOf() maps its result. The tests
 * overlap, so moving one can change a row's colour.
 */
#include "purchasing/common/SituationColour.h"

#include "grid/BgrColor.h"

SituationColour::Situation SituationColour::situationOf(const Row& row, int utilizaBaixa)
{
    // A switch of 1 excludes written-off rows, 0 counts all rows, and another value counts none.
    const bool counts = (utilizaBaixa == 1 && !row.baixada) || utilizaBaixa == 0;
    const QString& ap = row.aprovado;
    if (ap == QLatin1String("P") && counts)
        return Situation::Awaiting;
    if (ap == QLatin1String("S") && row.numeroProcesso == 0 && counts)
        return Situation::Approved;
    if (ap == QLatin1String("N") && counts)
        return Situation::Refused;
    // An approved row with process 12 and order 0 stops here; with order 5 it goes on to
    // Purchased.
    if (row.numeroProcesso != 0 && row.ordemCompra == 0 && ap != QLatin1String("N") && counts)
        return Situation::Purchasing;
    if (row.ordemCompra > 0 && counts)
        return Situation::Purchased;
    if (utilizaBaixa == 1 && row.baixada)
        return Situation::WrittenOff;
    if (ap != QLatin1String("I"))
        return Situation::Pending;
    return Situation::Other;
}

// The platform's named colours: clPurple, clGreen, clRed, clBlue, clBlack, clGray.
QColor SituationColour::colourOf(Situation situation)
{
    switch (situation) {
    case Situation::Awaiting:
    case Situation::Pending: return QColor(0x80, 0x00, 0x80);
    case Situation::Approved: return QColor(0x00, 0x80, 0x00);
    case Situation::Refused: return QColor(0xFF, 0x00, 0x00);
    case Situation::Purchasing: return QColor(0x00, 0x00, 0xFF);
    case Situation::WrittenOff: return QColor(0x80, 0x80, 0x80);
    case Situation::Purchased:
    case Situation::Other: break;
    }
    return QColor(0x00, 0x00, 0x00);
}

QColor SituationColour::selectionBackground()
{
    // 6956042 is 0x6A240A, so blue is 0x6A, green 0x24 and red 0x0A: a dark blue.
    return grid::colorFromBgr(6956042);
}

double SituationColour::number(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    const double result = value.toDouble(&ok);
    return ok ? result : 0;
}
